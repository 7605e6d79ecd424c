#pragma once

#include <functional>

// The session ends the program with SIGTERM at a logout (and a terminal with SIGHUP or SIGINT): the
// program then ends as its Exit command ends it, from the event loop. The handler only writes a byte
// into a pipe of its own, which the event loop reads (nothing else is safe inside a signal handler).
void EndOnTerminationSignals(std::function<void()> end);
