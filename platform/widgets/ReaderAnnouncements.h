#pragma once

class QComboBox;
class QLabel;
class QWidget;

// What a screen reader is told of a window's controls beyond what Qt tells it.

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
