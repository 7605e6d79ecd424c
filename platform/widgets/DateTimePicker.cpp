#include "platform/widgets/DateTimePicker.h"

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
    setCalendarPopup(true);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!FProgramChange)
            emit Change();
    });
}

void DateTimePicker::SetDateTime(const QDateTime& value) {
    FProgramChange = true;
    setDateTime(value);
    FProgramChange = false;
}

void DateTimePicker::SetMinDate(const QDate& date) {
    FProgramChange = true;
    setMinimumDate(date);
    FProgramChange = false;
}

void DateTimePicker::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    emit Enter();
}
