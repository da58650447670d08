#pragma once

// Connects the parts of the client: hands the stores what they need of the operations and the engine,
// registers the dialogs of each feature, and routes the UI port's requests to the screens. Called once by
// the program's start-up and by the test programs that run screens or operations; calling it again changes
// nothing.
void wireApplication();
