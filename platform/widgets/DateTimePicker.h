#pragma once

#include <QDateTimeEdit>

// A date field with a drop-down calendar. Enter is raised when it receives the focus, Change when the
// user changes its date; the program's own changes (SetDateTime, SetMinDate) raise nothing, as with
// the classic control.
class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);

    void SetDateTime(const QDateTime& value);
    // The earliest date offered; an earlier date held moves up to it.
    void SetMinDate(const QDate& date);

signals:
    void Enter();
    void Change();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnsureCalendar();

    bool FProgramChange = false;
    bool FCalendarBuilt = false;
};
