#pragma once

#include <QStringList>
#include <QTableWidget>

// A read-only text grid addressed like the classic string grid: Cells(column, row) with row 0 the
// header row (shown as the column titles), RowCount counting the header, and Row() the selected row,
// which is always a data row (1 or more). Whole rows are selected, one at a time.
class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int count);
    QString Cells(int column, int row) const;
    void SetCells(int column, int row, const QString& text);
    // Empties every cell of a row.
    void ClearRow(int row);
    int Row() const;
    void SetRow(int row);
    void SetColumns(const QStringList& titles, const QList<int>& widths);
};
