#include "platform/widgets/StringGrid.h"

#include <QHeaderView>

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    // Tab leaves the grid for the next control, as in the classic grid, and moves no selection.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SetRowCount(2);
    SetRow(1);
}

void StringGrid::SetRowCount(int count) {
    // One header row and at least one data row, as in the classic grid with a fixed row. A selection
    // on a row that went away moves to the last row, so it never falls back onto the header.
    setRowCount(std::max(count, 2) - 1);
    if (currentRow() < 0)
        setCurrentCell(rowCount() - 1, std::max(currentColumn(), 0));
}

QString StringGrid::Cells(int column, int row) const {
    if (row == 0) {
        const QTableWidgetItem* header = horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* cell = item(row - 1, column);
    return cell ? cell->text() : QString();
}

void StringGrid::SetCells(int column, int row, const QString& text) {
    if (row == 0) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        return;
    }
    QTableWidgetItem* cell = item(row - 1, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row - 1, column, cell);
    }
    cell->setText(text);
    // A cell too narrow for its text shows it cut; the whole of it can be read when the mouse rests on it.
    cell->setToolTip(text);
}

void StringGrid::ClearRow(int row) {
    for (int column = 0; column < columnCount(); ++column)
        SetCells(column, row, QString());
}

int StringGrid::Row() const {
    return std::max(currentRow(), 0) + 1;
}

void StringGrid::SetRow(int row) {
    setCurrentCell(row - 1, std::max(currentColumn(), 0));
}

void StringGrid::SetColumns(const QStringList& titles, const QList<int>& widths) {
    setColumnCount(static_cast<int>(titles.size()));
    for (int column = 0; column < titles.size(); ++column) {
        SetCells(column, 0, titles[column]);
        setColumnWidth(column, widths.value(column));
    }
}
