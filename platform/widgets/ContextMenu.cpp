/*
 * Opens a menu on a widget by mouse or keyboard. Right clicks come through the custom context menu
 * signal and open it at the pointer; keys are caught earlier, by an event filter on the widget and
 * its children, which opens it below the widget with the first item active.
 */
#include "platform/widgets/ContextMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

class KeyboardMenuOpener : public QObject {
public:
    KeyboardMenuOpener(QWidget* target, QMenu* menu) : QObject(target), FTarget(target), FMenu(menu) {}

    // Below the control's left corner, as a keyboard-opened menu has no pointer to follow.
    void Open() {
        // A key press and a keyboard ContextMenu event may both ask; an open menu stays as it is.
        if (FMenu->isVisible())
            return;
        FMenu->popup(FTarget->mapToGlobal(FTarget->rect().bottomLeft()));
        if (!FMenu->actions().isEmpty())
            FMenu->setActiveAction(FMenu->actions().first());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Taken here, because the signal's handler would open the menu without an active item.
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            Open();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (!menuKey && !shiftF10)
            return false;
        Open();
        return true;
    }

private:
    QWidget* FTarget;
    QMenu* FMenu;
};

} // namespace

void OfferContextMenu(QWidget* target, QMenu* menu) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(target, &QWidget::customContextMenuRequested, menu,
                     [target, menu](const QPoint& at) { menu->popup(target->mapToGlobal(at)); });
    auto* opener = new KeyboardMenuOpener(target, menu);
    target->installEventFilter(opener);
    // Children added after this call are not watched.
    for (QWidget* child : target->findChildren<QWidget*>())
        child->installEventFilter(opener);
}
