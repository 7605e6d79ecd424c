/*
 * Gives assistive technology names, descriptions and focus events for existing widgets. The combo
 * box and notice functions install lasting hooks that end with the widget they watch, while group
 * naming is a single pass over the groups present at the call.
 */
#include "platform/widgets/ReaderAnnouncements.h"

#include "platform/SpokenText.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace {

// Calls back when a widget is shown or hidden.
class ShownWatcher : public QObject {
public:
    ShownWatcher(QObject* parent, std::function<void(bool)> changed) : QObject(parent), FChanged(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            FChanged(event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isVisible());
        // Returning false lets the watched widget still handle its own show or hide.
        return false;
    }

private:
    std::function<void(bool)> FChanged;
};

} // namespace

void NameGroupsAfterTheirTitles(QWidget* window) {
    // A name set beforehand is kept, and the mnemonic marker is dropped, so "&Sound" is announced
    // as "Sound".
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (group->accessibleName().isEmpty())
            group->setAccessibleName(QString(group->title()).remove(u'&'));
}

void TellComboBoxChanges(QComboBox* combo) {
    combo->setAccessibleDescription(combo->currentText());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        // Index -1 means no item is selected, so there is none to point the reader at.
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

// The text is read at each show, so set it before showing the notice; hiding clears the control's
// description.
void TellWhileShown(QLabel* notice, QWidget* control) {
    const auto tell = [notice, control](bool shown) {
        control->setAccessibleDescription(shown ? SpokenText(notice->text()) : QString());
    };
    notice->installEventFilter(new ShownWatcher(notice, tell));
}
