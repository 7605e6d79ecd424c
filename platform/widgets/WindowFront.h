#pragma once

class QWidget;

// Shows a top-level window and brings it to the front: a hidden window appears, a minimised one is
// restored (the window manager may have minimised it, and without a taskbar it could not be found
// again), and it is raised and activated.
void ShowInFront(QWidget* window);
