/*
 * Edits a list of user-defined hydrometers in a five-column grid whose row 0 is the header. On
 * each showing, FormActivate fills the grid from EditList and records in rowNumbers_ the Indx of
 * the entry each grid row came from; Insert and Delete keep that list aligned with the grid rows.
 * At OK, RefuseHalfFilledRow first rejects any partly filled row. OkBtnClick then writes the
 * complete rows back into EditList, and OnAccept, when set, decides whether the dialog closes.
 */
#include "forms/UserHydrometerForm.h"

#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "records/ProgramState.h"
#include "widgets/ColumnGrid.h"
#include "widgets/CommandGuard.h"
#include "widgets/FixedLayout.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

TUserDefinedHydrometerForm::TUserDefinedHydrometerForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("British Standard Hydrometers"));
    setFixedSize(652, 300);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    ToolBar = new QToolBar(this);
    ToolBar->setGeometry(0, 0, 652, 28);
    InsertBtn = ToolBar->addAction(QStringLiteral("Insert"));
    InsertBtn->setToolTip(QStringLiteral("Insert a sieve size"));
    DeleteBtn = ToolBar->addAction(QStringLiteral("Delete"));
    DeleteBtn->setToolTip(QStringLiteral("Delete this sieve size"));
    connect(InsertBtn, &QAction::triggered, this, platform::guarded([this] { InsertBtnClick(); }));
    connect(DeleteBtn, &QAction::triggered, this, platform::guarded([this] { DeleteBtnClick(); }));

    Grid = new TColumnGrid(this);
    Grid->setGeometry(8, 34, 636, 220);
    Grid->SetColCount(5);
    Grid->SetFixedRows(1);
    // Row 0 is the fixed header; the second row is the empty data row shown until FormActivate
    // fills the grid.
    Grid->SetRowCount(2);
    const QStringList headers = {
        QStringLiteral("Hydrometer Name"), QStringLiteral("Calibration Factor A"),
        QStringLiteral("Calibration Factor B"), QStringLiteral("Meniscus Correction"),
        QStringLiteral("Reading in disparent")};
    const int widths[] = {118, 118, 123, 108, 144};
    for (int c = 0; c < 5; ++c) {
        Grid->SetCell(c, 0, headers[c]);
        Grid->SetColWidth(c, widths[c]);
        Grid->SetColumnEditor(c, c == 0 ? TCellEditor::Text : TCellEditor::Float);
    }
    // canSelect is left as the grid passed it; only the position is remembered, for Insert and
    // Delete.
    Grid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        GridSelectCell(col, row, canSelect);
    };

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setGeometry(403, 266, 75, 25);
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(486, 266, 75, 25);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setGeometry(569, 266, 75, 25);
    HelpBtn->setAutoDefault(false);
    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] {
                // A row begun but not finished is neither taken nor dropped unseen.
                if (RefuseHalfFilledRow()) return;
                OkBtnClick();
                // With no OnAccept the dialog closes after OkBtnClick; when OnAccept returns false
                // it stays open, with EditList already updated from the grid.
                if (!OnAccept || OnAccept()) accept();
            }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        CancelBtnClick();
        reject();
    });
    FitFixedLayoutToText(this);
}

void TUserDefinedHydrometerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // filledForShowing_ is cleared on every hide, so each new showing refills the grid from
    // EditList and drops whatever was left in it last time.
    if (!filledForShowing_) platform::runGuarded([this] { FormActivate(); });
}

void TUserDefinedHydrometerForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    filledForShowing_ = false;
}

void TUserDefinedHydrometerForm::FormActivate() {
    filledForShowing_ = true;
    // Entry 0 stands for the header row, so rowNumbers_[r] belongs to grid row r.
    rowNumbers_ = {0};
    if (EditList.Empty()) {
        // An empty list still gets one blank data row to type into, numbered 0 as new.
        Grid->SetRowCount(2);
        Grid->ClearRow(1);
        rowNumbers_ << 0;
        return;
    }
    Grid->SetRowCount(EditList.Count() + 1);
    for (int i = 0; i < EditList.Count(); ++i) {
        const SUserDefHydro& e = EditList[i];
        const int row = i + 1;
        rowNumbers_ << e.Indx;
        Grid->SetCell(0, row, e.Name);
        Grid->SetCell(1, row, numtext::formatGeneral(e.FactorA));
        Grid->SetCell(2, row, numtext::formatGeneral(e.FactorB));
        Grid->SetCell(3, row, numtext::formatGeneral(e.Cm));
        Grid->SetCell(4, row, numtext::formatGeneral(e.Ro));
    }
}

void TUserDefinedHydrometerForm::GridSelectCell(int col, int row, bool&) {
    SelectedRow = row;
    SelectedCol = col;
}

void TUserDefinedHydrometerForm::InsertBtnClick() {
    // Before any cell has been chosen the remembered row is the header row;
    // Insert then adds a row at the end.
    if (SelectedRow < 1 || SelectedRow == Grid->RowCount() - 1) {
        Grid->SetRowCount(Grid->RowCount() + 1);
        SelectedRow = Grid->RowCount() - 1;
        Grid->SetCurrent(std::max(0, Grid->Col()), SelectedRow);
    } else {
        Grid->InsertRow(SelectedRow);
        Grid->SetCurrent(std::max(0, Grid->Col()), SelectedRow);
        // This keeps rowNumbers_ in step with the grid: with numbers {0, 7, 8, 9} and row 2
        // selected, the list becomes {0, 7, 0, 8, 9}, and the inserted row counts as new. Rows
        // appended at the end get no entry, which OkBtnClick reads as 0.
        if (SelectedRow < rowNumbers_.size()) rowNumbers_.insert(SelectedRow, 0);
    }
}

void TUserDefinedHydrometerForm::DeleteBtnClick() {
    // The first data row is emptied rather than removed; before any cell has
    // been chosen nothing is deleted.
    if (SelectedRow > 1) {
        Grid->RemoveRow(SelectedRow);
        // Deleting row 2 of {0, 7, 8, 9} leaves {0, 7, 9}, so the rows below keep their
        // hydrometers.
        if (SelectedRow < rowNumbers_.size()) rowNumbers_.removeAt(SelectedRow);
    } else if (SelectedRow == 1) {
        Grid->ClearRow(1);
        if (rowNumbers_.size() > 1) rowNumbers_[1] = 0;
    }
    // Keeps the remembered row inside the grid: deleting the last of three data rows (row 3 of 4)
    // leaves SelectedRow at 2.
    SelectedRow = std::min(SelectedRow, Grid->RowCount() - 1);
}

bool TUserDefinedHydrometerForm::IsRowComplete(int row) const {
    for (int c = 0; c < 5; ++c)
        if (Grid->Cell(c, row).isEmpty()) return false;
    return true;
}

bool TUserDefinedHydrometerForm::RefuseHalfFilledRow() {
    const QStringList columns = {
        QStringLiteral("Hydrometer Name"), QStringLiteral("Calibration Factor A"),
        QStringLiteral("Calibration Factor B"), QStringLiteral("Meniscus Correction"),
        QStringLiteral("Reading in disparent")};
    // Rows are checked from the top and the first partly filled one is reported. A row with every
    // cell blank (typed stays false) or with none blank (missing stays -1) passes. For example,
    // name 'H1' with factor A filled and factor B blank gives "Hydrometer 'H1' has no Calibration
    // Factor B".
    for (int row = 1; row < Grid->RowCount(); ++row) {
        int missing = -1;
        bool typed = false;
        for (int c = 0; c < 5; ++c) {
            if (Grid->Cell(c, row).trimmed().isEmpty()) {
                if (missing < 0) missing = c;
            } else {
                typed = true;
            }
        }
        if (!typed || missing < 0) continue;
        const QString name = Grid->Cell(0, row);
        const QString text =
            missing == 0
                ? QStringLiteral("The hydrometer in row %1 has no name. Please enter its name, or "
                                 "delete the row, and then click OK.")
                      .arg(row)
                : QStringLiteral("Hydrometer '%1' has no %2. Please enter it, or delete the row, "
                                 "and then click OK.")
                      .arg(name, columns[missing]);
        dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
        // Focus and the current cell go to the missing cell, and SelectedRow and SelectedCol
        // follow it, so that Delete acts on this row.
        Grid->setFocus(Qt::OtherFocusReason);
        Grid->SetCurrent(missing, row);
        SelectedRow = row;
        SelectedCol = missing;
        return true;
    }
    return false;
}

void TUserDefinedHydrometerForm::OkBtnClick() {
    // With only the header row there is nothing to take, and EditList is left as it was.
    if (Grid->RowCount() <= 1) return;
    // ClearFlags before the loop and Purge after it bracket the pass; an entry matched by row
    // number is marked Present here directly, and every other row goes through AddOrUpdate.
    EditList.ClearFlags();
    for (int row = 1; row < Grid->RowCount(); ++row) {
        if (!IsRowComplete(row)) continue;
        SUserDefHydro entry;
        entry.Name = Grid->Cell(0, row);
        entry.FactorA = StrToFloatOrZero(Grid->Cell(1, row));
        entry.FactorB = StrToFloatOrZero(Grid->Cell(2, row));
        entry.Cm = StrToFloatOrZero(Grid->Cell(3, row));
        entry.Ro = StrToFloatOrZero(Grid->Cell(4, row));
        // A row still showing its hydrometer's name is that hydrometer, though
        // another may have the same name; any other row is matched by name.
        const int32_t number = row < rowNumbers_.size() ? rowNumbers_[row] : 0;
        int at = -1;
        // The search runs only for rows filled from a hydrometer and stops at the first entry with
        // both the same Indx and the same name; a renamed row matches none.
        for (int i = 0; number != 0 && at < 0 && i < EditList.Count(); ++i)
            if (EditList[i].Indx == number && EditList[i].Name == entry.Name) at = i;
        if (at < 0) {
            EditList.AddOrUpdate(entry);
            continue;
        }
        SUserDefHydro& e = EditList[at];
        // The name is not copied, since it already equals the row's.
        e.FactorA = entry.FactorA;
        e.FactorB = entry.FactorB;
        e.Cm = entry.Cm;
        e.Ro = entry.Ro;
        e.Present = true;
    }
    EditList.Purge();
}
