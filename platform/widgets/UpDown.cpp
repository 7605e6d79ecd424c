/*
 * A pair of arrow buttons that steps a whole number held in an associated line edit. Arrow clicks
 * and the field's Up and Down keys meet in Step, while program changes enter through SetPosition;
 * both pass through OfferChange, where a listener can refuse the value. The field's text can be
 * edited directly, so Position reads it back before a change is worked out.
 */
#include "platform/widgets/UpDown.h"

#include "platform/widgets/UpDownField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (Direction direction : {Direction::Up, Direction::Down}) {
        auto* button = new QToolButton(this);
        button->setArrowType(direction == Direction::Up ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        // Without focus on the arrows, clicking one leaves the focus in the field, so stepping
        // does not raise Exit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        layout->addWidget(button);
    }
}

// The field must not be null, and its accessible name must be set before this call, because the
// arrows' names are built from it here once.
void UpDown::SetAssociate(QLineEdit* field) {
    FField = field;
    if (auto* spinField = qobject_cast<UpDownField*>(field))
        spinField->BindTo(this);
    // Each arrow is named after the field it steps, for a screen reader ("時を増やす").
    const QList<QToolButton*> arrows = findChildren<QToolButton*>();
    for (QToolButton* arrow : arrows)
        arrow->setAccessibleName(field->accessibleName() + (arrow->arrowType() == Qt::UpArrow
                                                                ? QStringLiteral("を増やす")
                                                                : QStringLiteral("を減らす")));
    field->installEventFilter(this);
    field->setEnabled(isEnabled());
}

// Adopts the field's text only if it is a number within range; otherwise the last good position
// stands. With a range of 0 to 23 and a position of 8, typing 99 or emptying the field still gives
// 8.
int UpDown::Position() {
    if (FField) {
        bool ok = false;
        const int value = FField->text().toInt(&ok);
        if (ok && value >= FMin && value <= FMax)
            FPosition = value;
    }
    return FPosition;
}

void UpDown::SetPosition(int value) {
    value = std::clamp(value, FMin, FMax);
    // Position() also refreshes FPosition from the text, so the direction on the next line is
    // judged against what the user typed.
    if (value != Position())
        OfferChange(value, value > FPosition ? Direction::Up : Direction::Down);
}

void UpDown::Step(Direction direction) {
    const int current = Position();
    int next = direction == Direction::Up ? current + 1 : current - 1;
    // With a range of 0 to 23, Up from 23 gives 24, which becomes 0 when wrapping and stays 23
    // otherwise.
    if (next > FMax)
        next = FWrap ? FMin : FMax;
    if (next < FMin)
        next = FWrap ? FMax : FMin;
    // At an end without wrapping, the change is still offered, but Click is not raised because the
    // position stays the same.
    if (OfferChange(next, direction) && FPosition != current)
        emit Click(direction);
}

// Listeners refuse by clearing allow, which is read as soon as the emit returns, so they must be
// connected directly, not queued.
bool UpDown::OfferChange(int value, Direction direction) {
    bool allow = true;
    emit ChangingEx(allow, value, direction);
    if (!allow)
        return false;
    // Stored before the text is set, so the position is already new when the field reports its
    // text change.
    FPosition = value;
    if (FField && FField->text() != QString::number(value)) {
        FField->setText(QString::number(value));
        if (auto* spinField = qobject_cast<UpDownField*>(FField))
            spinField->TellValue();
    }
    return true;
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // The classic field's exit: the focus went to another control. A window that merely lost the focus
    // (a box, a menu, an alarm popping up, another program) does not leave the field.
    if (watched == FField && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            emit Exit();
    }
    if (watched == FField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? Direction::Up : Direction::Down);
            return true;
        }
        // Typed characters other than digits are dropped; editing keys and shortcuts (paste) pass.
        const QString text = key->text();
        // Backspace and similar keys carry no printable text, so they pass; only the ASCII digits
        // 0 to 9 count as digits.
        const bool typed = !text.isEmpty() && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier);
        if (typed && !(text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::changeEvent(QEvent* event) {
    // Like the classic control, enabling or disabling the arrows does the same to their field.
    if (event->type() == QEvent::EnabledChange && FField)
        FField->setEnabled(isEnabled());
    QWidget::changeEvent(event);
}
