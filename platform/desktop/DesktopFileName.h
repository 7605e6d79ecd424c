#pragma once

class QWidget;

// Names the program's desktop file (QGuiApplication::desktopFileName, the launcher's name without .desktop) on
// a window of X11, as Qt does on Wayland with the app id: GNOME Shell reads _GTK_APPLICATION_ID and
// Plasma _KDE_NET_WM_DESKTOP_FILE to show the window under the launcher's name and icon (ネモリア) in
// their top bar, task list and banners, where they would otherwise fall back to WM_CLASS. Does nothing
// off X11, for a window not yet created, or when no desktop file name is set.
void NameDesktopFile(QWidget* window);
