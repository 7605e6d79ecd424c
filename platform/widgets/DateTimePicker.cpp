#include "platform/widgets/DateTimePicker.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// The drop-down calendar in the Japanese manner: the year before the month ("2026年12月"), Sunday red
// and Saturday blue, no week numbers, and the days that cannot be chosen (before the earliest date)
// drawn greyed out.
class PickerCalendar : public QCalendarWidget {
public:
    explicit PickerCalendar(QWidget* parent = nullptr) : QCalendarWidget(parent) {
        setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        QTextCharFormat sunday, saturday;
        sunday.setForeground(QColor(0xc6, 0x28, 0x28));
        saturday.setForeground(QColor(0x1e, 0x5a, 0xc8));
        setWeekdayTextFormat(Qt::Sunday, sunday);
        setWeekdayTextFormat(Qt::Saturday, saturday);
        auto* month = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        auto* year = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        auto* yearEdit = findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
        QWidget* bar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        auto* layout = bar ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
        if (!month || !year || !yearEdit || !layout)
            return;
        layout->removeWidget(year);
        layout->removeWidget(yearEdit);
        const int at = layout->indexOf(month);
        layout->insertWidget(at, yearEdit);
        layout->insertWidget(at, year);
        yearEdit->setSuffix(QStringLiteral("年"));
        const auto showYear = [year](int shown) { year->setText(QStringLiteral("%1年").arg(shown)); };
        connect(this, &QCalendarWidget::currentPageChanged, year, showYear);
        showYear(yearShown());
    }

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override {
        if (date >= minimumDate() && date <= maximumDate()) {
            QCalendarWidget::paintCell(painter, rect, date);
            return;
        }
        painter->save();
        painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

} // namespace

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

// A calendar costs about a quarter of the main window's start (its navigation icons come from the icon
// theme), so it is built when the user first may open it: a press on the field or a key in it.
void DateTimePicker::EnsureCalendar() {
    if (!FCalendarBuilt) {
        FCalendarBuilt = true;
        setCalendarWidget(new PickerCalendar(this));
    }
}

void DateTimePicker::mousePressEvent(QMouseEvent* event) {
    EnsureCalendar();
    QDateTimeEdit::mousePressEvent(event);
}

void DateTimePicker::keyPressEvent(QKeyEvent* event) {
    EnsureCalendar();
    QDateTimeEdit::keyPressEvent(event);
}

void DateTimePicker::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    emit Enter();
}
