#pragma once

// Runs the program inside an existing QApplication: takes the single-instance lock, creates the main
// window, the alarm list window and the About box in this order, and runs the event loop until the
// main window closes. Returns the process exit code: 1 when the lock cannot be taken or another copy
// runs, 0 otherwise, including after a start-up failure, which is shown in one message box.
int RunProgram();

// Prepares the QApplication: Japanese texts and fonts, the window icon.
void SetUpApplication(class QApplication& app);

// Selects Qt's X11 platform in a Wayland session that also offers X11, unless the user chose one:
// only X11 lets an alarm window put itself on top of every window and take the focus.
void PreferX11OnWayland();
