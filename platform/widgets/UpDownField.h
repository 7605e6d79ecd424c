#pragma once

#include <QLineEdit>
#include <QPointer>

class UpDown;

// The field of an up-down pair (the classic edit bound to its up-down). A screen reader is shown it as
// what it is, a spin button with a number between the pair's bounds, not a plain text: it then says the
// value when the focus arrives and the new value at each step (Up, Down, an arrow), where a text's
// steps were heard only as "text unselected". A class of its own, so that its accessibility is asked
// for before Qt's for a line edit.
class UpDownField : public QLineEdit {
    Q_OBJECT
public:
    explicit UpDownField(QWidget* parent = nullptr);

    // The pair's up-down, whose bounds are the spin button's (UpDown::SetAssociate binds it).
    void BindTo(UpDown* upDown);
    UpDown* Bound() const { return FUpDown; }

    // Tells a screen reader that the value changed (a step, a program change).
    void TellValue();

private:
    QPointer<UpDown> FUpDown;
};
