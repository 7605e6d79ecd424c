#pragma once

#include <QWidget>

class QLineEdit;

// Two arrow buttons bound to a field (the classic edit-and-up-down pair). The position is read back
// from the field's text whenever it is asked for; a step offers the next position, with wrap-around,
// to ChangingEx first and writes the plain number into the field only when allowed; Click follows a
// step that changed the position. The Up and Down keys in the field step as the arrows do. The field
// takes only digits from the keyboard (a pasted text is not filtered), and Exit is raised when the
// focus moves from it to another control (not when the whole window loses the focus).
class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Up, Down };

    explicit UpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* field);
    QLineEdit* Associate() const { return FField; }
    void setMin(int value) { FMin = value; }
    void setMax(int value) { FMax = value; }
    void setWrap(bool wrap) { FWrap = wrap; }
    int Min() const { return FMin; }
    int Max() const { return FMax; }

    int Position();
    // A program change: nothing happens when the value equals the position read back from the field.
    void SetPosition(int value);
    void Step(Direction direction);

signals:
    void ChangingEx(bool& allowChange, int newValue, UpDown::Direction direction);
    void Click(UpDown::Direction direction);
    void Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool OfferChange(int value, Direction direction);

    QLineEdit* FField = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FWrap = false;
};
