#pragma once

// Adds the usage dialogs to the dialog launcher: "connectionHistory", "connectionReport" and "traffic".
void registerHistoryDialogs();
