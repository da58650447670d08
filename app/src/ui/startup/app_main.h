#pragma once

// The entry of the client library: runs the start-up sequence (see Startup) and then the event loop.
// Returns the process exit code.
int appMain(int argc, char **argv);
