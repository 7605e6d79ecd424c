#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

// A titled group of radio buttons laid out in columns, addressed by item index; Click is raised
// whenever the selected item changes.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    void setColumns(int columns);
    int ItemIndex() const { return FButtons.checkedId(); }
    void SetItemIndex(int index);

signals:
    void Click();

private:
    void Relayout();

    QButtonGroup FButtons;
    QStringList FItems;
    int FColumns = 1;
};
