#include "platform/desktop/AccessibleRole.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <functional>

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

// Calls back when a widget is shown or hidden.
class ShownWatcher : public QObject {
public:
    ShownWatcher(QObject* parent, std::function<void(bool)> changed) : QObject(parent), FChanged(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            FChanged(event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isVisible());
        return false;
    }

private:
    std::function<void(bool)> FChanged;
};

} // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    // The static's initialiser runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&WithOwnRole);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
}

QString SpokenText(const QString& text) {
    return QString(text).remove(QChar(0x2060));
}

void NameGroupsAfterTheirTitles(QWidget* window) {
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (group->accessibleName().isEmpty())
            group->setAccessibleName(QString(group->title()).remove(u'&'));
}

void TellComboBoxChanges(QComboBox* combo) {
    combo->setAccessibleDescription(combo->currentText());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        if (index >= 0 && combo->hasFocus() && !combo->view()->isVisible() && QAccessible::isActive()) {
            QAccessibleEvent moved(combo->view(), QAccessible::Focus);
            moved.setChild(index);
            QAccessible::updateAccessibility(&moved);
        }
        // After the item was told: the description changes on what is no longer the reader's focus,
        // and is not said a second time.
        combo->setAccessibleDescription(combo->currentText());
    });
}

void TellWhileShown(QLabel* notice, QWidget* control) {
    const auto tell = [notice, control](bool shown) {
        control->setAccessibleDescription(shown ? SpokenText(notice->text()) : QString());
    };
    notice->installEventFilter(new ShownWatcher(notice, tell));
}
