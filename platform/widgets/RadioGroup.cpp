#include "platform/widgets/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(4);
    connect(&FButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        FollowSelection();
        emit Click();
    });
}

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

void RadioGroup::Relayout() {
    const int checked = ItemIndex();
    for (QAbstractButton* button : FButtons.buttons()) {
        FButtons.removeButton(button);
        delete button;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    const auto rows = static_cast<int>((FItems.size() + FColumns - 1) / FColumns);
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new QRadioButton(FItems[i], this);
        FButtons.addButton(button, i);
        // Items run down each column first, as in the classic radio group.
        grid->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    SetItemIndex(checked);
    FollowSelection();
}
