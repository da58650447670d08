#pragma once

// Connects the parts of the client: hands the stores what they need of the operations and the engine,
// registers the dialogs of each feature, and routes the UI port's requests to the screens. Called once by
// the program's start-up and by the test programs that run screens or operations; calling it again changes
// nothing.
void wireApplication();

// The end of a run, after the last QML engine and its windows are gone and before the application object
// goes (the program's start-up and the screen-test programs call it): ends the service requests and the
// node reach tests in flight, lets the coroutines waiting on them finish, and deletes the objects released with deleteLater() that no
// event loop will reach any more. Without it their frames and objects would outlive the application.
void shutDownApplication();
