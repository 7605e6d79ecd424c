#pragma once

#include <functional>

// Waits about this many milliseconds in a nested event loop, so windows keep painting and input is
// handled meanwhile: the classic "process the messages, then sleep" without freezing anything.
void PauseWithEvents(int milliseconds);

// Test seam: while set, a pause processes the pending events and then calls the observer with its
// length instead of waiting.
void SetPauseObserverForTest(std::function<void(int)> observer);
