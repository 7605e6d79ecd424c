#pragma once

class QMenu;
class QWidget;

// Gives a control a pop-up menu that opens as the classic control's does: with a right click, and
// from the keyboard with the Menu key or Shift+F10 (the first item then highlighted, so that Enter
// chooses it and a screen reader says it). Keys reach a compound control's inner field (a date
// picker's edit), so the keys are watched on the control and every child it has.
void OfferContextMenu(QWidget* target, QMenu* menu);
