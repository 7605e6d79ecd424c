#pragma once

#include <QAccessible>

class QComboBox;
class QLabel;
class QWidget;

// Gives a window the role a screen reader announces it by, in place of the one its class has: a message
// box or an alarm is an alert, whose text a screen reader speaks when it opens, not a plain dialog of
// which only the title and the focused button are read; a window that appears without the focus is a
// notification, which a reader speaks as it appears. Set it before the window is first shown; it may
// change later.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// The text as a screen reader should be told it: without the invisible joiners that keep quoted names
// from breaking across lines on screen.
QString SpokenText(const QString& text);

// Names every group box inside the window after its own title. Qt names a widget inside a group box
// after that group's title, and a group box is a widget like any other: a group inside a group is
// announced with the outer group's title and its own caption is never told.
void NameGroupsAfterTheirTitles(QWidget* window);

// Tells a screen reader the item a closed combo box moves to with the arrow keys, and the item it has
// when the focus arrives. Qt changes the value silently: the reader asks a combo box for its selected
// item, which Qt does not offer, and ignores the name change Qt sends instead. The item is told as the
// one the focus moved to, as a combo box whose list is open tells it, and the focus stays on the combo
// box; the item set is the combo box's description, which a reader says after its name and role.
void TellComboBoxChanges(QComboBox* combo);

// Tells a screen reader a notice that appears in a window after the window was presented (a reader
// reads a window's labels only as it opens): while the notice is shown, its text is the description
// of the control that has the focus then, which a reader says at once, and again whenever it comes
// back to it.
void TellWhileShown(QLabel* notice, QWidget* control);
