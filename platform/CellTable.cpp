/*
 * Keeps each row as a list of exactly ColCount strings and tells the optional View of each change.
 * Row changes are bracketed by a before call (RowsInserting or RowsRemoving with the first and
 * last index) and an after call. A column change resets the whole view. The row count never falls
 * below minRows_, so RemoveRow on a table at its minimum clears the row instead of removing it.
 */
#include "platform/CellTable.h"

#include <algorithm>

// The column count is at least 1; SetRowCount then creates the minimum number of empty rows.
TCellTable::TCellTable(int cols, int minRows) : cols_(std::max(1, cols)), minRows_(minRows) {
    SetRowCount(minRows_);
}

QString TCellTable::Cell(int col, int row) const {
    if (row < 0 || row >= rows_.size() || col < 0 || col >= cols_) return {};
    return rows_[row][col];
}

void TCellTable::SetCell(int col, int row, const QString& text) {
    if (row < 0 || row >= rows_.size() || col < 0 || col >= cols_) return;
    QString& cell = rows_[row][col];
    // The view is told of every write, with changed false when the text was already the same.
    const bool changed = cell != text;
    if (changed) cell = text;
    if (View) View->CellWritten(col, row, changed);
}

QStringList TCellTable::EmptyRow() const {
    QStringList row;
    row.reserve(cols_);
    for (int i = 0; i < cols_; ++i)
        row.append(QString());
    return row;
}

void TCellTable::SetColCount(int count) {
    count = std::max(1, count);
    // A column change is reported as a full reset, since every row changes shape.
    if (View) View->Resetting();
    cols_ = count;
    for (QStringList& r : rows_) {
        while (r.size() < count)
            r.append(QString());
        while (r.size() > count)
            r.removeLast();
    }
    if (View) View->Reset();
}

void TCellTable::SetRowCount(int count) {
    // Raised to the minimum: with minRows 3, SetRowCount(1) leaves or makes 3 rows.
    count = std::max(count, minRows_);
    const int old = RowCount();
    if (count > old) {
        if (View) View->RowsInserting(old, count - 1);
        rows_.reserve(count);
        for (int i = old; i < count; ++i)
            rows_.append(EmptyRow());
        if (View) View->RowsInserted();
    } else if (count < old) {
        if (View) View->RowsRemoving(count, old - 1);
        rows_.resize(count);
        if (View) View->RowsRemoved();
    }
}

void TCellTable::SetMinRows(int count) {
    minRows_ = std::max(0, count);
    // Reapplies the minimum: raising it adds empty rows, lowering it keeps the existing rows.
    SetRowCount(RowCount());
}

void TCellTable::InsertRow(int row) {
    // Out-of-range positions insert at the start or the end.
    row = std::clamp(row, 0, RowCount());
    if (View) View->RowsInserting(row, row);
    rows_.insert(row, EmptyRow());
    if (View) View->RowsInserted();
}

void TCellTable::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    // At the minimum the row stays and its cells are emptied through SetCell, so each write is
    // reported.
    if (RowCount() <= minRows_) {
        ClearRow(row);
        return;
    }
    if (View) View->RowsRemoving(row, row);
    rows_.removeAt(row);
    if (View) View->RowsRemoved();
}

void TCellTable::ClearRow(int row) {
    for (int c = 0; c < cols_; ++c)
        SetCell(c, row, QString());
}
