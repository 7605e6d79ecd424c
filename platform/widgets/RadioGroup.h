#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

// A titled group of radio buttons laid out in columns, addressed by item index; Click is raised
// whenever the selected item changes. As in the classic group, Tab reaches only the selected item and
// the arrow keys select the next or previous item, wrapping at the ends; the group's focus is its
// selected item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    void setColumns(int columns);
    int ItemIndex() const { return FButtons.checkedId(); }
    void SetItemIndex(int index);
    // The item buttons, in item order, for the window's tab order.
    QList<QAbstractButton*> Buttons() const { return FButtons.buttons(); }

signals:
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    void FollowSelection();

    QButtonGroup FButtons;
    QStringList FItems;
    int FColumns = 1;
};
