#pragma once

class QWidget;

// A window with a title bar but no caption buttons (minimise, maximise, close), where the window
// manager honours the Motif hints: the window may be moved, and nothing else. Call it whenever the
// window is about to be shown (Qt writes its own hints when it creates the native window, which sets
// functions but no decorations, so that such a manager draws every button). Elsewhere it does nothing;
// the window still handles the requests of the buttons a manager draws anyway.
void ShowNoCaptionButtons(QWidget* window);
