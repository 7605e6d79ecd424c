/*
 * Makes one radio button per item, with the item index as its id in the button group, and rebuilds
 * the buttons when the items or the column count change. A selection made by click, arrow key or
 * SetItemIndex arrives at idToggled, which moves the focus settings to the checked button and then
 * raises Click. An event filter on each button takes the arrow keys before the button sees them.
 */
#include "platform/widgets/RadioGroup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(4);
    // A change toggles the old button off and the new one on; only the second counts, so Click
    // comes once.
    connect(&FButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        FollowSelection();
        emit Click();
    });
}

// The arrow keys select the next or the previous item in item order, from the last back to the first
// and the other way round, whichever way the items are laid out.
bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                     : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                 : 0;
    const auto count = static_cast<int>(FItems.size());
    if (step == 0 || count == 0)
        return QGroupBox::eventFilter(watched, event);
    // Adding count keeps the remainder from going negative: with 4 items, Up on item 0 gives -1,
    // then 3.
    const int next = ((FButtons.id(static_cast<QAbstractButton*>(watched)) + step) % count + count) % count;
    SetItemIndex(next);
    FButtons.button(next)->setFocus(Qt::TabFocusReason);
    return true;
}

// With nothing selected every button accepts Tab, or the keyboard could not enter the group.
void RadioGroup::FollowSelection() {
    QAbstractButton* selected = FButtons.checkedButton();
    for (QAbstractButton* button : FButtons.buttons())
        button->setFocusPolicy(button == selected || !selected ? Qt::StrongFocus : Qt::ClickFocus);
    setFocusProxy(selected);
}

void RadioGroup::setItems(const QStringList& items) {
    FItems = items;
    Relayout();
}

void RadioGroup::setColumns(int columns) {
    FColumns = std::max(columns, 1);
    Relayout();
}

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = FButtons.button(index))
        button->setChecked(true);
}

// The index is read before the buttons are deleted. Checking its new button raises Click again; an
// index of -1 or past the end selects nothing, hence the explicit FollowSelection.
void RadioGroup::Relayout() {
    const int checked = ItemIndex();
    for (QAbstractButton* button : FButtons.buttons()) {
        FButtons.removeButton(button);
        delete button;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    // Rounded up: 5 items in 2 columns give 3 rows, so item 3 starts the second column.
    const auto rows = static_cast<int>((FItems.size() + FColumns - 1) / FColumns);
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new QRadioButton(FItems[i], this);
        button->installEventFilter(this);
        FButtons.addButton(button, i);
        // Items run down each column first, as in the classic radio group.
        grid->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    SetItemIndex(checked);
    FollowSelection();
}
