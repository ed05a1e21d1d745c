#pragma once

#include "platform/CellTable.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>

class QKeyEvent;
class QPainter;
class TColumnGrid;
class TGridModel;

// One cell of a grid, read and written as text: grid->Cells[col][row] = "X".
class TGridCellRef {
public:
    TGridCellRef(TColumnGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}
    operator QString() const { return Text(); }
    QString Text() const;
    TGridCellRef& operator=(const QString& text);
    TGridCellRef& operator=(const TGridCellRef& other) { return *this = other.Text(); }
    bool isEmpty() const { return Text().isEmpty(); }

private:
    TColumnGrid* grid_;
    int col_;
    int row_;
};

class TGridColumnCells {
public:
    TGridColumnCells(TColumnGrid* grid, int col) : grid_(grid), col_(col) {}
    TGridCellRef operator[](int row) const { return TGridCellRef(grid_, col_, row); }

private:
    TColumnGrid* grid_;
    int col_;
};

class TGridCells {
public:
    explicit TGridCells(TColumnGrid* grid) : grid_(grid) {}
    TGridColumnCells operator[](int col) const { return TGridColumnCells(grid_, col); }

private:
    TColumnGrid* grid_;
};

// The in-place editor of a column.
enum class TCellEditor {
    None,  // cells cannot be edited
    Text,  // any text
    Float, // a real number: digits, sign, exponent, the regional separator
};

// A grid of text cells addressed as Cells[col][row], rows and columns counted
// from 0 including a fixed header row when there is one. It stands in for the
// string and column grids of the Windows forms:
//  - at least one row below the fixed rows always exists, as those grids had;
//    shrinking drops the texts of the removed rows, growing adds empty rows;
//  - the cell being edited is written on every keystroke, so a key-up handler
//    can recalculate as the user types;
//  - moving the current cell asks OnSelectCell and OnCellChanging, which may
//    refuse; setting it from code with SetCurrent asks neither; arrows, Home,
//    End and Tab go on to the nearest cell OnSelectCell allows, skipping the
//    others, and Space on a cell without an editor is a click on it;
//  - each cell is drawn by default (background, text at the top-left corner)
//    and then handed to OnDrawCell, which may paint over it.
class TColumnGrid : public QTableView {
public:
    explicit TColumnGrid(QWidget* parent = nullptr);
    ~TColumnGrid() override;

    TGridCells Cells{this};
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    // The cells shown: the grid's own, or a table bound to it with BindCells,
    // which the grid then shows and edits in place (nullptr gives back its
    // own). A bound table outlives the binding.
    TCellTable& Table();
    const TCellTable& Table() const;
    void BindCells(TCellTable* table);

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    // 0 or 1: a fixed first row is the header, its cells the column titles.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);

    // Rows: InsertRow puts an empty row at `row`, moving it and those below
    // down; RemoveRow takes one away (the last remaining row is emptied
    // instead); ClearRow empties every cell of a row.
    void InsertRow(int row);
    void RemoveRow(int row);
    void ClearRow(int row);

    // The current cell (-1 when there is none).
    int Col() const;
    int Row() const;
    void SetCurrent(int col, int row);

    // Columns.
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;
    // The width a column's title in the fixed row needs (0 without one).
    int TitleWidth(int col) const;
    void SetColumnName(int col, const QString& name);
    QString ColumnName(int col) const;
    void SetColumnReadOnly(int col, bool readOnly);
    bool ColumnReadOnly(int col) const;
    // Background of a column's cells; invalid for the default (white).
    void SetColumnColor(int col, const QColor& color);
    QColor ColumnColor(int col) const;
    void SetColumnEditor(int col, TCellEditor editor);
    TCellEditor ColumnEditor(int col) const;

    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const;
    QColor GridLineColor = QColor(192, 192, 192);

    // Events.
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(int oldRow, int oldCol, int newRow, int newCol, bool& allow)> OnCellChanging;
    std::function<void()> OnClick;
    std::function<void(int key)> OnKeyUp;
    // Focus left the grid and its editor.
    std::function<void()> OnExit;
    std::function<void(QPainter& painter, int col, int row, const QRect& rect)> OnDrawCell;

    // Draws one cell into a painter: the default drawing, then OnDrawCell.
    void PaintCell(QPainter& painter, int col, int row, const QRect& rect);
    // Draws the whole grid into an image of its viewport's size (for tests).
    QImage RenderCells();

    // Starts editing the current cell as a user would (F2); the editor, or nullptr.
    QWidget* EditCurrent();
    // The open editor, or nullptr.
    QWidget* Editor() const;

    // The move a user's arrow, Tab or click would try; exposed for tests.
    bool TryMoveTo(int col, int row);
    // The next (or previous) cell that may be selected, row by row from the
    // current one: where Tab (Shift+Tab) goes. False from the last (first)
    // such cell, where Tab leaves the grid.
    bool NextSelectableCell(bool forward, int& col, int& row);
    // Where a cell is drawn in the viewport.
    QRect CellRect(int col, int row) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class TGridModel;
    friend class TGridDelegate;
    friend class TGridSelection;
    friend class TGridKeyFilter;

    struct Column {
        QString Name;
        bool ReadOnly = false;
        QColor Color;
        TCellEditor Editor = TCellEditor::Text;
        int Width = 64;
    };

    void Attach() const;
    void WatchEditorKeys();
    // Keys pressed in the grid or its editor; a key-up counts only after its
    // own key-down. The events handed to the form from here show their
    // message boxes after the event (dlg::DeferredMessages).
    void KeyDown(const QKeyEvent* event);
    void KeyUp(const QKeyEvent* event);

    bool AskMove(int col, int row);
    bool Selectable(int col, int row);
    // The first cell that may be selected from (col, row) on, stepping by
    // (dc, dr) (a step off the end of a row goes on in the next row when
    // `wrapRows`); an invalid index when there is none.
    QModelIndex ScanSelectable(int col, int row, int dc, int dr, bool wrapRows);
    // Space on a cell that is not edited acts as a click on it.
    bool ClickCurrent();
    QModelIndex IndexOf(int col, int row) const;
    void SyncEditor(int col, int row);
    void FocusChanged(QWidget* old, QWidget* now);

    TGridModel* model_;
    QList<Column> columns_;
    int fixedRows_ = 0;
    bool programmaticMove_ = false;
    bool attached_ = false;
    QPointer<QWidget> editor_;
    QModelIndex editIndex_;
    QString textBeforeEdit_;
    QMetaObject::Connection focusConnection_;
    QSet<int> keysDown_;
    QPointer<QWidget> watchedEditor_;
};
