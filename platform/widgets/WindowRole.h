#pragma once

#include <QAccessible>

class QWidget;

// Gives a window the role a screen reader announces it by, in place of the one its class has: a message
// box or an alarm is an alert, whose text a screen reader speaks when it opens, not a plain dialog of
// which only the title and the focused button are read; a window that appears without the focus is a
// notification, which a reader speaks as it appears. Set it before the window is first shown; it may
// change later.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);
