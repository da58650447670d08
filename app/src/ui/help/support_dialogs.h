#pragma once

// The support and content dialogs by name: "version", "upgrade", "terms", "privacy", "logUpload".
void registerSupportDialogs();
