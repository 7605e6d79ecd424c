/*
 * Adjusts what assistive technology is told about widgets: a role is stored as a dynamic property
 * and read back by an accessibility factory, group boxes are named from their titles, and combo
 * box changes raise focus events.
 */
#include "platform/desktop/AccessibleRole.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "nemoriaAccessibleRole";

// Returning null leaves the object to Qt's other factories, so only widgets carrying the property
// get the substitute interface.
QAccessibleInterface* WithOwnRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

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
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        // An index of -1 means no item is selected, so there is none to tell.
        if (index < 0 || !combo->hasFocus() || combo->view()->isVisible() || !QAccessible::isActive())
            return;
        QAccessibleEvent moved(combo->view(), QAccessible::Focus);
        moved.setChild(index);
        QAccessible::updateAccessibility(&moved);
    });
}
