#include "platform/widgets/WindowRole.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "nemoriaAccessibleRole";

// The role is read each time it is asked for: a window may change it while it lives (an alarm shown
// at the login, then popped up).
class WidgetWithOwnRole : public QAccessibleWidget {
public:
    explicit WidgetWithOwnRole(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(widget()->property(kRoleProperty).toInt());
    }
};

QAccessibleInterface* WithOwnRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(kRoleProperty).isValid())
        return nullptr;
    return new WidgetWithOwnRole(static_cast<QWidget*>(object));
}

} // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(&WithOwnRole);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
}
