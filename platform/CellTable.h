#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Text cells in rows and columns, addressed as (col, row): what a grid holds,
// apart from the grid. At least MinRows rows always exist, as in the grids of
// the Windows forms: shrinking drops the texts of the removed rows, growing
// adds empty rows, and removing the last row empties it instead. A view that
// shows the table is told of every change as it happens.
class TCellTable {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        // A cell was written (changed or not).
        virtual void CellWritten(int col, int row, bool changed) = 0;
        virtual void RowsInserting(int first, int last) = 0;
        virtual void RowsInserted() = 0;
        virtual void RowsRemoving(int first, int last) = 0;
        virtual void RowsRemoved() = 0;
        virtual void Resetting() = 0;
        virtual void Reset() = 0;
    };

    explicit TCellTable(int cols = 1, int minRows = 1);

    QString Cell(int col, int row) const;
    // Out-of-range cells are ignored.
    void SetCell(int col, int row, const QString& text);

    int ColCount() const { return cols_; }
    void SetColCount(int count);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    void SetRowCount(int count);
    int MinRows() const { return minRows_; }
    void SetMinRows(int count);

    // An empty row at `row` (0 to RowCount()), moving it and those below down.
    void InsertRow(int row);
    void RemoveRow(int row);
    void ClearRow(int row);

    Observer* View = nullptr;

private:
    QStringList EmptyRow() const;

    QList<QStringList> rows_;
    int cols_ = 1;
    int minRows_ = 1;
};
