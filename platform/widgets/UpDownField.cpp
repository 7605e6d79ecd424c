#include "platform/widgets/UpDownField.h"

#include "platform/widgets/UpDown.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace {

// The field as a spin button: its number (a field being typed into may hold none yet: 0), the pair's
// bounds, a step of 1; its name and focus as every widget's.
class SpinButton : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinButton(UpDownField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

    QVariant currentValue() const override { return Field()->text().toInt(); }
    void setCurrentValue(const QVariant& value) override {
        if (UpDown* upDown = Field()->Bound())
            upDown->SetPosition(value.toInt());
    }
    QVariant maximumValue() const override { return Field()->Bound() ? Field()->Bound()->Max() : 0; }
    QVariant minimumValue() const override { return Field()->Bound() ? Field()->Bound()->Min() : 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    UpDownField* Field() const { return static_cast<UpDownField*>(widget()); }
};

QAccessibleInterface* SpinButtonFor(const QString& className, QObject* object) {
    if (className != QLatin1StringView(UpDownField::staticMetaObject.className()))
        return nullptr;
    return new SpinButton(static_cast<UpDownField*>(object));
}

} // namespace

// Before the field's first change: Qt asks for a widget's accessibility at its first change already.
UpDownField::UpDownField(QWidget* parent) : QLineEdit(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&SpinButtonFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void UpDownField::BindTo(UpDown* upDown) {
    FUpDown = upDown;
}

void UpDownField::TellValue() {
    QAccessibleValueChangeEvent changed(this, text().toInt());
    QAccessible::updateAccessibility(&changed);
}
