#pragma once

#include <functional>

class QObject;

// Runs then about this many milliseconds from now, from the event loop: the classic "process the
// messages, then sleep" without a nested loop, so nothing waits on the stack and an exit ends the
// program at once. then never runs once context is gone (whoever asked has stopped).
void PauseThen(QObject* context, int milliseconds, std::function<void()> then);

// Test seam: while set, a pause calls the observer with its length and then runs at the next pass of
// the event loop, without waiting.
void SetPauseObserverForTest(std::function<void(int)> observer);
