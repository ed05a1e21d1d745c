/*
 * Shows a TCellTable (the grid's own cells or a bound table) through a QTableView, with an
 * optional fixed first table row shown as the column header. TGridModel turns table rows into
 * model rows by subtracting fixedRows_, and passes the table's change reports on as model signals
 * and editor updates. User moves of the current cell go through TGridSelection to AskMove, where
 * OnCellChanging and OnSelectCell may refuse them. TGridDelegate paints through PaintCell and
 * opens line editors that write each keystroke into the cell. The view is joined to its model only
 * by Attach, so every method that needs the view calls it first.
 */
#include "widgets/ColumnGrid.h"

#include "platform/NumberText.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

// ---- cell references

QString TGridCellRef::Text() const {
    // Reads through the grid, so the reference sees whichever table is bound at the time it is
    // read.
    return grid_->Cell(col_, row_);
}

// Writes through the grid, so the table reports the write and an editor open on this cell follows
// it.
TGridCellRef& TGridCellRef::operator=(const QString& text) {
    grid_->SetCell(col_, row_, text);
    return *this;
}

// ---- model: every row of the grid's cell table, the fixed header row included

class TGridModel : public QAbstractTableModel, public TCellTable::Observer {
public:
    // The own table reports to this model from the start, even before a view is attached.
    explicit TGridModel(TColumnGrid* grid) : QAbstractTableModel(grid), grid_(grid) {
        Own.View = this;
    }

    // The grid's own cells, and the cells shown: its own or a table bound to it.
    TCellTable Own{5};
    // Points at Own unless BindCells has swapped in another table; the grid's destructor points it
    // back at Own.
    TCellTable* Table = &Own;

    // Fixed rows are table rows the model leaves out: model row = table row - fixed(). With one
    // fixed row, table row 3 is model row 2.
    int fixed() const { return grid_->fixedRows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Show and SetFixedRows call SetMinRows(fixed() + 1) on the table; with one fixed row and
        // a two-row table the model has one row.
        return parent.isValid() ? 0 : Table->RowCount() - fixed();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : Table->ColCount();
    }
    // Display and edit read the same text, so an editor starts from what is shown.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return Table->Cell(index.column(), index.row() + fixed());
    }
    // Returns true even when the text is unchanged; the table decides whether the write changed
    // anything.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        grid_->SetCell(index.column(), index.row() + fixed(), value.toString());
        return true;
    }
    // Editable only when the column is not read-only and has an editor. The column is looked up in
    // columns_, which SetColCount and BindCells resize together with the table.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const auto& col = grid_->columns_[index.column()];
        if (!col.ReadOnly && col.Editor != TCellEditor::None) f |= Qt::ItemIsEditable;
        return f;
    }
    // The header's text is the table's row 0 when there is a fixed row; SetFixedRows hides the
    // header when there is none.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && fixed() > 0 &&
            section < Table->ColCount())
            return Table->Cell(section, 0);
        return QVariant();
    }

    // Shows another table; the old one is left unwatched.
    void Show(TCellTable* table) {
        // The reset brackets the swap, so the view drops every index into the old table. The old
        // table's View is cleared, so its later changes no longer reach this model.
        beginResetModel();
        Table->View = nullptr;
        Table = table;
        Table->SetMinRows(fixed() + 1);
        Table->View = this;
        endResetModel();
    }
    // Let SetFixedRows reset the model around a change the table does not report.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

    // ---- what the table tells of its changes
    void CellWritten(int col, int row, bool changed) override {
        if (changed) {
            if (row < fixed())
                emit headerDataChanged(Qt::Horizontal, col, col);
            else {
                const QModelIndex i = index(row - fixed(), col);
                emit dataChanged(i, i, {Qt::DisplayRole});
            }
        }
        grid_->SyncEditor(col, row);
    }
    // Table rows become model rows. With one fixed row, inserting table rows 4 to 5 is reported as
    // model rows 3 to 4.
    void RowsInserting(int first, int last) override {
        beginInsertRows(QModelIndex(), first - fixed(), last - fixed());
    }
    void RowsInserted() override { endInsertRows(); }
    void RowsRemoving(int first, int last) override {
        beginRemoveRows(QModelIndex(), first - fixed(), last - fixed());
    }
    void RowsRemoved() override { endRemoveRows(); }
    void Resetting() override { beginResetModel(); }
    void Reset() override { endResetModel(); }

private:
    TColumnGrid* grid_;
};

// ---- current-cell moves go through the grid's events

class TGridSelection : public QItemSelectionModel {
public:
    // Parented to the grid, so it lives as long as the grid does.
    TGridSelection(QAbstractItemModel* model, TColumnGrid* grid)
        : QItemSelectionModel(model, grid), grid_(grid) {}

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override {
        // Only a user move to another valid cell asks AskMove; a refusal returns before the base
        // call, so the current cell stays. SetCurrent sets programmaticMove_ to skip the question;
        // TryMoveTo does not set it.
        if (!grid_->programmaticMove_ && index.isValid() && index != currentIndex() &&
            !grid_->AskMove(index.column(), index.row() + grid_->fixedRows_))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TColumnGrid* grid_;
};

// ---- editor keys reach the grid's key-up event

class TGridKeyFilter : public QObject {
public:
    // Parented to the editor, so it is deleted with that editor.
    TGridKeyFilter(TColumnGrid* grid, QObject* editor) : QObject(editor), grid_(grid) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            grid_->KeyDown(static_cast<QKeyEvent*>(event));
        else if (event->type() == QEvent::KeyRelease)
            grid_->KeyUp(static_cast<QKeyEvent*>(event));
        // The key is never consumed here: after the grid has seen it, the editor and the view's
        // own filter still get it.
        return QObject::eventFilter(watched, event);
    }

private:
    TColumnGrid* grid_;
};

// ---- the separator typed into a number cell

// ---- drawing and in-place editors

class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(TColumnGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The save and restore keep PaintCell's pen, brush and font from carrying over into the next
    // cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        grid_->PaintCell(*painter, index.column(), index.row() + grid_->fixedRows_, option.rect);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // Every editable column edits in a frameless QLineEdit; a Float column also gets a
        // validator.
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (grid_->columns_[index.column()].Editor == TCellEditor::Float) {
            const QString sep = QRegularExpression::escape(numtext::decimalSeparator());
            // Each part of the pattern is optional, so partial numbers are accepted while typing.
            // With "." as separator, "-", "1.", "1.5e" and "1.5e-3" all match. The separator is
            // escaped because "." is a pattern character.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(
                    QStringLiteral("[+-]?[0-9]*(%1[0-9]*)?([eE][+-]?[0-9]*)?").arg(sep)),
                edit));
            TakeEitherSeparator(edit);
        }
        const int col = index.column();
        const int row = index.row() + grid_->fixedRows_;
        // Each keystroke is written into the cell at once. QLineEdit emits textEdited only for
        // user edits, not for setText, so SyncEditor's setText does not write back.
        connect(edit, &QLineEdit::textEdited, grid_,
                [g = grid_, col, row](const QString& text) { g->SetCell(col, row, text); });
        // Remembered for closeEditor: the open editor, its cell and the text to put back on
        // Escape.
        grid_->editor_ = edit;
        grid_->editIndex_ = index;
        grid_->textBeforeEdit_ = grid_->Cell(col, row);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        // Also called for every change of the cell's text while it is edited,
        // keystrokes included: only a text from elsewhere replaces the editor's.
        const QString text = index.data(Qt::EditRole).toString();
        if (edit->text() == text) return;
        // Selecting all lets the next keystroke replace the new text.
        edit->setText(text);
        edit->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // On commit the final text is written once more; the table's change flag tells whether it
        // differed.
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

private:
    TColumnGrid* grid_;
};

// ---- the grid

TColumnGrid::TColumnGrid(QWidget* parent) : QTableView(parent) {
    // The view is joined to its model only when first needed (shown, or asked
    // for its current cell): a grid that is filled and read but never shown,
    // as in the hidden recalculation, skips the view's set-up.
    model_ = new TGridModel(this);
    // No selection is kept; the current cell is marked by the dotted frame PaintCell draws.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any printable key starts editing the current cell, as does a double click or the platform's
    // edit key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    // Rows keep the default height; the user cannot drag them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    SetDefaultRowHeight(18);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // OnClick runs inside a dlg::DeferredMessages scope, as every other hook call in the grid
    // does.
    connect(this, &QAbstractItemView::clicked, this, [this] {
        dlg::DeferredMessages deferred;
        if (OnClick) OnClick();
    });
    // The connection is kept so the destructor can break it before the grid is torn down.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    // A new grid has five columns and one row; the own table starts with five columns.
    SetColCount(5);
    SetRowCount(1);
}

// Focus changes during teardown must not call into a half-destroyed grid.
TColumnGrid::~TColumnGrid() {
    disconnect(focusConnection_);
    // A bound table may outlive the grid.
    model_->Table->View = nullptr;
    model_->Table = &model_->Own;
}

QString TColumnGrid::Cell(int col, int row) const {
    return model_->Table->Cell(col, row);
}

void TColumnGrid::SetCell(int col, int row, const QString& text) {
    model_->Table->SetCell(col, row, text);
}

TCellTable& TColumnGrid::Table() {
    return *model_->Table;
}

const TCellTable& TColumnGrid::Table() const {
    return *model_->Table;
}

// Passing null goes back to the grid's own cells. columns_ is grown or shrunk to the new table's
// column count; new columns get default settings. Stored widths are applied now only if the view
// is attached, otherwise Attach applies them.
void TColumnGrid::BindCells(TCellTable* table) {
    TCellTable* target = table ? table : &model_->Own;
    if (target == model_->Table) return;
    model_->Show(target);
    while (columns_.size() < target->ColCount())
        columns_.append(Column());
    while (columns_.size() > target->ColCount())
        columns_.removeLast();
    if (attached_)
        for (int c = 0; c < columns_.size(); ++c)
            horizontalHeader()->resizeSection(c, columns_[c].Width);
}

int TColumnGrid::ColCount() const {
    return model_->Table->ColCount();
}

// Never fewer than one column: SetColCount(0) gives one.
void TColumnGrid::SetColCount(int count) {
    count = std::max(1, count);
    while (columns_.size() < count)
        columns_.append(Column());
    while (columns_.size() > count)
        columns_.removeLast();
    model_->Table->SetColCount(count);
}

int TColumnGrid::RowCount() const {
    return model_->Table->RowCount();
}

void TColumnGrid::SetRowCount(int count) {
    model_->Table->SetRowCount(count);
}

// Only 0 or 1 fixed row is kept. The table's View is cleared while SetMinRows may add rows, so
// those rows are not reported to the model in the middle of its reset.
void TColumnGrid::SetFixedRows(int count) {
    count = std::clamp(count, 0, 1);
    if (count == fixedRows_) return;
    model_->beginReset();
    TCellTable* table = model_->Table;
    table->View = nullptr;
    fixedRows_ = count;
    table->SetMinRows(fixedRows_ + 1);
    table->View = model_;
    model_->endReset();
    horizontalHeader()->setVisible(fixedRows_ > 0);
}

// The clamp keeps an insert out of the fixed row and past-the-end rows at the end. With one fixed
// row, InsertRow(0) inserts at row 1 and InsertRow(99) in a 5-row table inserts at 5.
void TColumnGrid::InsertRow(int row) {
    model_->Table->InsertRow(std::clamp(row, fixedRows_, RowCount()));
}

void TColumnGrid::RemoveRow(int row) {
    // The fixed row and rows out of range are left alone.
    if (row < fixedRows_ || row >= RowCount()) return;
    model_->Table->RemoveRow(row);
}

void TColumnGrid::ClearRow(int row) {
    model_->Table->ClearRow(row);
}

// Returns 0 without a header row or for a column out of range. The width comes from the header's
// style for the row-0 text in the header's font.
int TColumnGrid::TitleWidth(int col) const {
    if (fixedRows_ == 0 || col < 0 || col >= ColCount()) return 0;
    // As the header measures a section, before it may be joined to the model.
    const QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = col;
    option.orientation = Qt::Horizontal;
    option.text = Cell(col, 0);
    option.fontMetrics = QFontMetrics(header->font());
    return header->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
        .width();
}

// Const so that const readers such as Col, Row and CellRect can attach. setModel gives the view a
// default selection model, which is replaced by TGridSelection and deleted. Column widths are
// applied here because the header has no sections before the model is set.
void TColumnGrid::Attach() const {
    if (attached_) return;
    auto* self = const_cast<TColumnGrid*>(this);
    self->attached_ = true;
    self->setItemDelegate(new TGridDelegate(self));
    self->setModel(model_);
    QItemSelectionModel* old = self->selectionModel();
    self->setSelectionModel(new TGridSelection(model_, self));
    delete old;
    for (int c = 0; c < columns_.size(); ++c)
        self->horizontalHeader()->resizeSection(c, columns_[c].Width);
}

// The model must be joined before the view first lays itself out.
void TColumnGrid::showEvent(QShowEvent* event) {
    Attach();
    QTableView::showEvent(event);
}

QRect TColumnGrid::CellRect(int col, int row) const {
    Attach();
    return visualRect(IndexOf(col, row));
}

// Returns -1 when there is no current cell.
int TColumnGrid::Col() const {
    Attach();
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

// Returns a table row, fixed rows counted, or -1 with no current cell.
int TColumnGrid::Row() const {
    Attach();
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + fixedRows_ : -1;
}

// programmaticMove_ skips AskMove, so the hooks are not asked; NoUpdate leaves the selection
// untouched. A fixed row or a cell out of range gives an invalid index and no move.
void TColumnGrid::SetCurrent(int col, int row) {
    Attach();
    const QModelIndex i = IndexOf(col, row);
    if (!i.isValid()) return;
    programmaticMove_ = true;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    programmaticMove_ = false;
}

// Unlike SetCurrent, the hooks are asked; comparing the current index afterwards tells whether the
// move was allowed.
bool TColumnGrid::TryMoveTo(int col, int row) {
    Attach();
    const QModelIndex i = IndexOf(col, row);
    if (!i.isValid()) return false;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    return currentIndex() == i;
}

// The width is kept even before attaching, so Attach and BindCells can apply it later.
void TColumnGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    columns_[col].Width = width;
    if (attached_) horizontalHeader()->resizeSection(col, width);
}

int TColumnGrid::ColWidth(int col) const {
    return col >= 0 && col < columns_.size() ? columns_[col].Width : 0;
}

void TColumnGrid::SetColumnName(int col, const QString& name) {
    if (col >= 0 && col < columns_.size()) columns_[col].Name = name;
}

QString TColumnGrid::ColumnName(int col) const {
    return col >= 0 && col < columns_.size() ? columns_[col].Name : QString();
}

void TColumnGrid::SetColumnReadOnly(int col, bool readOnly) {
    if (col >= 0 && col < columns_.size()) columns_[col].ReadOnly = readOnly;
}

bool TColumnGrid::ColumnReadOnly(int col) const {
    return col >= 0 && col < columns_.size() && columns_[col].ReadOnly;
}

void TColumnGrid::SetColumnColor(int col, const QColor& color) {
    if (col >= 0 && col < columns_.size()) columns_[col].Color = color;
}

QColor TColumnGrid::ColumnColor(int col) const {
    return col >= 0 && col < columns_.size() ? columns_[col].Color : QColor();
}

void TColumnGrid::SetColumnEditor(int col, TCellEditor editor) {
    if (col >= 0 && col < columns_.size()) columns_[col].Editor = editor;
}

TCellEditor TColumnGrid::ColumnEditor(int col) const {
    return col >= 0 && col < columns_.size() ? columns_[col].Editor : TCellEditor::None;
}

void TColumnGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
}

int TColumnGrid::DefaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

// The cell is drawn in layers: column colour (white if none), text inset by 2 pixels, the
// OnDrawCell hook with its own painter state, grid lines on the right and bottom, and the dotted
// frame on the focused current cell while no editor is open.
void TColumnGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) {
    const QColor color = ColumnColor(col);
    painter.fillRect(rect, color.isValid() ? color : QColor(255, 255, 255));
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Cell(col, row));
    if (OnDrawCell) {
        painter.save();
        OnDrawCell(painter, col, row, rect);
        painter.restore();
    }
    painter.setPen(GridLineColor);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (col == Col() && row == Row() && hasFocus() && !editor_) {
        QPen focus(palette().color(QPalette::Text));
        focus.setStyle(Qt::DotLine);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Draws only the body rows into an image the size of the viewport, skipping cells with no visible
// rectangle or lying outside the image.
QImage TColumnGrid::RenderCells() {
    Attach();
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int r = fixedRows_; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) {
            const QRect rect = visualRect(IndexOf(c, r));
            if (rect.isValid() && rect.intersects(image.rect())) {
                painter.save();
                PaintCell(painter, c, r, rect);
                painter.restore();
            }
        }
    return image;
}

// Opens the editor on the current cell as the edit key would. Returns editor_ as set by
// createEditor, null if none is open.
QWidget* TColumnGrid::EditCurrent() {
    Attach();
    const QModelIndex i = currentIndex();
    if (!i.isValid()) return nullptr;
    QTableView::edit(i, QAbstractItemView::EditKeyPressed, nullptr);
    WatchEditorKeys();
    return editor_;
}

// watchedEditor_ keeps one editor from getting a second filter.
void TColumnGrid::WatchEditorKeys() {
    // Installed after the view's own filter, so that it runs first and also
    // sees the keys that filter takes (Enter, Escape, Tab).
    if (!editor_ || editor_ == watchedEditor_) return;
    watchedEditor_ = editor_;
    editor_->installEventFilter(new TGridKeyFilter(this, editor_));
}

// Auto-repeats are left out, so a held key is recorded once.
void TColumnGrid::KeyDown(const QKeyEvent* event) {
    if (!event->isAutoRepeat()) keysDown_.insert(event->key());
}

void TColumnGrid::KeyUp(const QKeyEvent* event) {
    // A key that went down elsewhere (the Return that closed a message box)
    // is not the grid's.
    if (event->isAutoRepeat() || !keysDown_.remove(event->key())) return;
    // The hook runs only for a key whose press the grid or its editor saw.
    dlg::DeferredMessages deferred;
    if (OnKeyUp) OnKeyUp(event->key());
}

QWidget* TColumnGrid::Editor() const {
    return editor_;
}

// Every cell may be selected unless OnSelectCell clears the flag.
bool TColumnGrid::Selectable(int col, int row) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(col, row, canSelect);
    return canSelect;
}

// Steps before testing, so the start cell is never returned. With wrapRows, running off a row's
// end continues on the next row. With three columns and one fixed row, stepping forward from (2,
// 1) tests (0, 2). Leaving the grid or entering the fixed row gives an invalid index.
QModelIndex TColumnGrid::ScanSelectable(int col, int row, int dc, int dr, bool wrapRows) {
    const int cols = ColCount(), rows = RowCount();
    while (true) {
        col += dc;
        row += dr;
        if (wrapRows && col >= cols) {
            col = 0;
            ++row;
        } else if (wrapRows && col < 0) {
            col = cols - 1;
            --row;
        }
        if (col < 0 || col >= cols || row < fixedRows_ || row >= rows) return QModelIndex();
        if (Selectable(col, row)) return IndexOf(col, row);
    }
}

// With no current cell the scan starts just outside the body: forward from (-1, first body row),
// so (0, first body row) is tested first; backward from (ColCount(), last row), so the last cell
// is tested first.
bool TColumnGrid::NextSelectableCell(bool forward, int& col, int& row) {
    Attach();
    const QModelIndex cur = currentIndex();
    const QModelIndex next =
        cur.isValid()
            ? ScanSelectable(cur.column(), cur.row() + fixedRows_, forward ? 1 : -1, 0, true)
            : (forward ? ScanSelectable(-1, fixedRows_, 1, 0, true)
                       : ScanSelectable(ColCount(), RowCount() - 1, -1, 0, true));
    if (!next.isValid()) return false;
    col = next.column();
    row = next.row() + fixedRows_;
    return true;
}

QModelIndex TColumnGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Every move goes on to the nearest cell that may be selected; with none
    // in its direction the current cell stays.
    const QModelIndex cur = currentIndex();
    const int cols = ColCount(), rows = RowCount();
    if (!cur.isValid()) {
        const QModelIndex first = ScanSelectable(-1, fixedRows_, 1, 0, true);
        // With no cell that may be selected, the view's own move is used.
        return first.isValid() ? first : QTableView::moveCursor(action, modifiers);
    }
    const int col = cur.column(), row = cur.row() + fixedRows_;
    const auto orStay = [&cur](const QModelIndex& i) { return i.isValid() ? i : cur; };
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (action) {
    case MoveNext:
    case MovePrevious: {
        int c = col, r = row;
        // Tab and Backtab wrap along rows; at the first or last selectable cell they stay.
        return NextSelectableCell(action == MoveNext, c, r) ? IndexOf(c, r) : cur;
    }
    case MoveRight:
        return orStay(ScanSelectable(col, row, 1, 0, false));
    case MoveLeft:
        return orStay(ScanSelectable(col, row, -1, 0, false));
    case MoveDown:
        return orStay(ScanSelectable(col, row, 0, 1, false));
    case MoveUp:
        return orStay(ScanSelectable(col, row, 0, -1, false));
    // Ctrl+Home goes to the first selectable cell of the grid, Home alone to the first in the
    // current row.
    case MoveHome:
        return orStay(ctrl ? ScanSelectable(-1, fixedRows_, 1, 0, true)
                           : ScanSelectable(-1, row, 1, 0, false));
    // Ctrl+End goes to the last selectable cell of the grid, End alone to the last in the current
    // row.
    case MoveEnd:
        return orStay(ctrl ? ScanSelectable(cols, rows - 1, -1, 0, true)
                           : ScanSelectable(cols, row, -1, 0, false));
    case MovePageDown:
    case MovePageUp: {
        // As far as a page goes, back to the nearest cell that may be selected.
        const QModelIndex page = QTableView::moveCursor(action, modifiers);
        // A page move that stays on the current row is taken without asking Selectable.
        if (!page.isValid()) return cur;
        const int target = page.row() + fixedRows_;
        if (target == row || Selectable(col, target)) return IndexOf(col, target);
        // The scan runs from the page target back toward the current row, so Page Down lands on
        // the nearest selectable row above the target.
        return orStay(ScanSelectable(col, target, 0, action == MovePageDown ? -1 : 1, false));
    }
    }
    return cur;
}

// Space acts as a click only in columns that cannot be edited. Returning false lets Space reach
// the view, where in an editable column it starts editing.
bool TColumnGrid::ClickCurrent() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return false;
    const Column& column = columns_[cur.column()];
    if (column.Editor != TCellEditor::None && !column.ReadOnly) return false;
    dlg::DeferredMessages deferred;
    // As a click on the cell: it is selected, then clicked.
    if (!Selectable(cur.column(), cur.row() + fixedRows_)) return false;
    if (OnClick) OnClick();
    viewport()->update();
    return true;
}

void TColumnGrid::keyPressEvent(QKeyEvent* event) {
    // Recorded first, so the key's release counts as the grid's even when Enter or Space stops
    // here.
    KeyDown(event);
    // Enter stays in the grid: passed on, it would press the dialog's default
    // button and close it while the user is entering values.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Keypad Space counts as plain Space; any other modifier lets the key through.
    if (event->key() == Qt::Key_Space &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && ClickCurrent()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TColumnGrid::keyReleaseEvent(QKeyEvent* event) {
    // The base handler runs first, then OnKeyUp.
    QTableView::keyReleaseEvent(event);
    KeyUp(event);
}

void TColumnGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Only the editor made by the delegate is tracked; another editor goes straight to the base.
    if (editor == editor_) {
        editor_ = nullptr;
        // Escape puts back the text the cell had when editing began.
        if (hint == QAbstractItemDelegate::RevertModelCache && editIndex_.isValid())
            SetCell(editIndex_.column(), editIndex_.row() + fixedRows_, textBeforeEdit_);
        editIndex_ = QModelIndex();
    }
    QTableView::closeEditor(editor, hint);
}

bool TColumnGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the current cell is edited: a refused move must not open an editor
    // on the cell it was refused for.
    if (index.isValid() && index != currentIndex()) return false;
    const bool editing = QTableView::edit(index, trigger, event);
    // The base call may have created an editor that now needs watching.
    WatchEditorKeys();
    return editing;
}

// OnCellChanging is asked only when there is a current cell, and takes rows before columns: old
// row, old column, new row, new column. If it allows the move, OnSelectCell decides.
bool TColumnGrid::AskMove(int col, int row) {
    dlg::DeferredMessages deferred;
    const QModelIndex cur = currentIndex();
    if (OnCellChanging && cur.isValid()) {
        bool allow = true;
        OnCellChanging(cur.row() + fixedRows_, cur.column(), row, col, allow);
        if (!allow) return false;
    }
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(col, row, canSelect);
    return canSelect;
}

// A fixed row gives a negative model row and so an invalid index: with one fixed row, IndexOf(0,
// 0) is invalid.
QModelIndex TColumnGrid::IndexOf(int col, int row) const {
    return model_->index(row - fixedRows_, col);
}

// Only an editor open on the written cell is updated, and only when its text differs.
void TColumnGrid::SyncEditor(int col, int row) {
    if (!editor_ || !editIndex_.isValid()) return;
    if (editIndex_.column() != col || editIndex_.row() + fixedRows_ != row) return;
    auto* edit = qobject_cast<QLineEdit*>(editor_);
    const QString text = Cell(col, row);
    if (edit && edit->text() != text) edit->setText(text);
}

void TColumnGrid::FocusChanged(QWidget* old, QWidget* now) {
    const auto inGrid = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    // Leaving the grid forgets pressed keys, so a release after focus comes back does not reach
    // OnKeyUp.
    if (inGrid(old) && !inGrid(now)) keysDown_.clear();
    // Focus going to another window (a message box) is no exit, as on Windows,
    // where a control's exit means another control of its own form took focus.
    if (inGrid(old) && !inGrid(now) && now && now->window() == window() && OnExit) {
        dlg::DeferredMessages deferred;
        OnExit();
    }
}
