#pragma once

#include <QDateTimeEdit>

// A date field with a drop-down calendar; Enter is raised when it receives the focus.
class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);

signals:
    void Enter();

protected:
    void focusInEvent(QFocusEvent* event) override;
};
