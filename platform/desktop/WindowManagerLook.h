#pragma once

#include "platform/desktop/TitleBarLook.h"

#include <optional>

// The running X11 window manager: its name, and how it draws its title bars.

// The name it gives itself (the _NET_WM_NAME of its check window): "Openbox", "KWin", "Xfwm4"; empty
// off X11 and while none runs. Asked until a manager answers (a login may start the program first),
// then kept: the round trips would wait, in a burst of alarms, for the manager to finish with every
// window before.
QString WindowManagerName();

struct ManagerTitleBar {
    TitleBarLook Look;
    // The height of its frame above a window's contents, in device pixels: the border, the bar and the
    // line below it. 0 when the manager did not say.
    int HeightPx = 0;
    // The dots per inch its font's points are drawn at.
    qreal FontDpi = 96;
};

// How the running manager draws its title bars, from its settings and theme and from the frame it
// gives a window: for openbox and KWin, whose look the program copies; nothing for any other. The
// settings are read once; the height is asked again until the manager has told it.
std::optional<ManagerTitleBar> WindowManagerTitleBar();
