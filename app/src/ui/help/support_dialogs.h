#pragma once

// The support and content dialogs by name: "version", "upgrade", "terms", "privacy", "memberService",
// "logUpload", "aboutUs", "recommand".
void registerSupportDialogs();
