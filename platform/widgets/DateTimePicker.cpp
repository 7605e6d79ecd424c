#include "platform/widgets/DateTimePicker.h"

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
    setCalendarPopup(true);
}

void DateTimePicker::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    emit Enter();
}
