/*
 * Edits the workspace's list of sieves in a two-column grid, with the sieve's number in one column
 * and its size in mm in the other. On the first show the grid is filled from a copy of the
 * workspace's list. The buttons move the current cell, insert rows and delete them, and leaving
 * the grid sets blank or unreadable sizes to 0. OK rebuilds SizeList from the grid and checks it
 * row by row and for duplicates. It then sorts the list and writes it to the workspace, putting
 * the old list back if OnAccept refuses it.
 */
#include "forms/SieveSizesForm.h"

#include "forms/FormControls.h"
#include "platform/NumberText.h"
#include "records/ImportLimits.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/FocusExit.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indexes in the grid, shared by the filling code, the checks and RefuseRow.
constexpr int kLabelColumn = 0;
constexpr int kSizeColumn = 1;

} // namespace

TSieveSizeForm::TSieveSizeForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("SieveSizeForm"));
    setWindowTitle(QStringLiteral("Sieve Sizes"));
    setToolTip(QStringLiteral("Enter sieve numbers and sizes."));

    // One row to start with; FormActivate sets the real number of rows once the dialog is shown.
    SizeGrid = new QTableWidget(1, 2, this);
    SizeGrid->setToolTip(QStringLiteral("Sieve sizes"));
    SizeGrid->setHorizontalHeaderLabels({QStringLiteral("Sieve No."), QStringLiteral("Size (mm)")});
    SizeGrid->verticalHeader()->hide();
    SizeGrid->setColumnWidth(kLabelColumn, 106);
    SizeGrid->setColumnWidth(kSizeColumn, 103);
    SizeGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SizeGrid->setTabKeyNavigation(true);
    SizeGrid->setMinimumSize(106 + 103 + 24, 260);

    BuildListEditor(this, SizeGrid, QStringLiteral("sieve size"), QStringLiteral("OK"),
                    QStringLiteral("&Help"));
    // The grid's exit: the focus leaves the grid and its cell editors.
    OnExit(SizeGrid, [this] { platform::runGuarded([this] { SizeGridExit(); }); });
}

void TSieveSizeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid is filled on the first show only, so a later show keeps the grid as it stands.
    if (activated_) return;
    activated_ = true;
    platform::runGuarded([this] { FormActivate(); });
}

void TSieveSizeForm::FormActivate() {
    // A copy: the workspace's list itself changes only in OkBtnClick, after every check has
    // passed.
    SizeList = workspace_ ? workspace_->SieveSizeList : QList<TSieveSizes>();
    // An empty list gives no rows: Insert adds the first.
    SizeGrid->setRowCount(static_cast<int>(SizeList.size()));
    for (int i = 0; i < SizeList.size(); ++i) {
        SetGridText(SizeGrid, i, kLabelColumn, SizeList[i].Label);
        SetGridText(SizeGrid, i, kSizeColumn, numtext::formatGeneral(SizeList[i].Size));
    }
    SizeGrid->setCurrentCell(0, kLabelColumn);
}

void TSieveSizeForm::StartBtnClick() {
    // std::max because currentColumn() is -1 when no cell is current; the navigation buttons then
    // land in the first column.
    if (SizeGrid->rowCount() > 0)
        SizeGrid->setCurrentCell(0, std::max(0, SizeGrid->currentColumn()));
}

void TSieveSizeForm::PrevBtnClick() {
    const int row = SizeGrid->currentRow();
    if (row > 0) SizeGrid->setCurrentCell(row - 1, std::max(0, SizeGrid->currentColumn()));
}

void TSieveSizeForm::NextBtnClick() {
    const int row = SizeGrid->currentRow();
    if (row < SizeGrid->rowCount() - 1)
        SizeGrid->setCurrentCell(row + 1, std::max(0, SizeGrid->currentColumn()));
}

void TSieveSizeForm::EndBtnClick() {
    if (SizeGrid->rowCount() > 0)
        SizeGrid->setCurrentCell(SizeGrid->rowCount() - 1, std::max(0, SizeGrid->currentColumn()));
}

void TSieveSizeForm::InsertBtnClick() {
    const int row = SizeGrid->currentRow();
    // With no current row the new row goes at the end; otherwise it goes just below, so a current
    // row 2 gives a new, empty row 3.
    const int at = row < 0 ? SizeGrid->rowCount() : row + 1;
    SizeGrid->insertRow(at);
    SizeGrid->setCurrentCell(at, std::max(0, SizeGrid->currentColumn()));
}

void TSieveSizeForm::DeleteBtnClick() {
    const int row = SizeGrid->currentRow();
    if (row < 0) return;
    // The rows below move up; the grid keeps its number of rows.
    SizeGrid->removeRow(row);
    SizeGrid->insertRow(SizeGrid->rowCount());
    // The row above the deleted one becomes current, or the top row when row 0 was deleted.
    SizeGrid->setCurrentCell(row > 0 ? row - 1 : 0, std::max(0, SizeGrid->currentColumn()));
}

void TSieveSizeForm::SizeGridExit() {
    // Each size that is blank or fails to parse becomes "0", so later steps see a number in every
    // size cell. For example, "abc" becomes "0", and OK then refuses it if its row has a label.
    for (int row = 0; row < SizeGrid->rowCount(); ++row) {
        const QString text = GridText(SizeGrid, row, kSizeColumn);
        double value = 0;
        if (text.trimmed().isEmpty() || !numtext::tryParse(text, value))
            SetGridText(SizeGrid, row, kSizeColumn, QStringLiteral("0"));
    }
}

void TSieveSizeForm::OkBtnClick() {
    SizeGridExit(); // the grid loses the focus to the button first
    // A size typed without its sieve's number is not dropped unseen.
    for (int row = 0; row < SizeGrid->rowCount(); ++row) {
        const QString label = GridText(SizeGrid, row, kLabelColumn);
        const QString size = GridText(SizeGrid, row, kSizeColumn);
        // Rows with a label pass, and so do rows whose size reads as 0, such as the blanks set to
        // "0" above; those unlabelled rows are dropped below without a message.
        if (!label.trimmed().isEmpty() || StrToFloatOrZero(size) == 0) continue;
        RefuseRow(QStringLiteral("The sieve of %1 mm in row %2 has no Sieve No. Please enter its "
                                 "number, or delete the row, and then click OK")
                      .arg(size.trimmed())
                      .arg(row + 1),
                  row, kLabelColumn);
        return;
    }
    SizeList.clear();
    // rows[i] holds the grid row of SizeList[i], so that a refusal can put the current cell on the
    // row that was at fault.
    QList<int> rows;
    for (int row = 0; row < SizeGrid->rowCount(); ++row) {
        const QString label = GridText(SizeGrid, row, kLabelColumn);
        const QString size = GridText(SizeGrid, row, kSizeColumn);
        // After SizeGridExit no size is blank, so the rows left out here are the ones without a
        // label.
        if (label.trimmed().isEmpty() || size.trimmed().isEmpty()) continue;
        SizeList.append(TSieveSizes{StrToFloatOrZero(size), label});
        rows.append(row);
    }
    // A sieve of no opening would be drawn at the chart's edge in every new
    // analysis; one out of range would make the analyses it is copied into
    // unreadable to the import.
    for (int i = 0; i < SizeList.size(); ++i) {
        const TSieveSizes& sieve = SizeList[i];
        if (sieve.Size <= 0) {
            RefuseRow(
                QStringLiteral("Sieve sizes must be greater than 0. Please change the size of "
                               "'%1' and then click OK")
                    .arg(sieve.Label),
                rows[i], kSizeColumn);
            return;
        }
        if (!ImportedSizeInRange(sieve.Size)) {
            RefuseRow(
                QStringLiteral("Sieve sizes must be at most 10,000 mm. Please change the size "
                               "of '%1' and then click OK")
                    .arg(sieve.Label),
                rows[i], kSizeColumn);
            return;
        }
    }
    // Reads this form's SizeList, so it has to run after the list is rebuilt above.
    if (!CheckDuplicateSieveSizes(this)) return;
    // A sieve added below the finest one still takes its place by size.
    SortSieveSizes(SizeList);
    if (workspace_) {
        const QList<TSieveSizes> before = workspace_->SieveSizeList;
        // The new list is in place while OnAccept runs; if OnAccept returns false, the old list is
        // restored and the dialog stays open.
        workspace_->SieveSizeList = SizeList;
        if (OnAccept && !OnAccept()) {
            workspace_->SieveSizeList = before;
            return;
        }
    }
    accept();
}

void TSieveSizeForm::RefuseRow(const QString& text, int row, int column) {
    dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
    // The focus returns to the grid and the faulty cell becomes current, so the user can correct
    // it in place.
    SizeGrid->setFocus(Qt::OtherFocusReason);
    SizeGrid->setCurrentCell(row, column);
}

void TSieveSizeForm::HelpBtnClick() {
    ShowHelpContext(225);
}

// Stops after one message at the first duplicate pair it finds. Sizes are compared by their
// formatted text, so two values that format alike count as the same size. Labels are compared
// exactly, so capitals and small letters differ.
bool CheckDuplicateSieveSizes(TSieveSizeForm* form) {
    const QList<TSieveSizes>& list = form->SizeList;
    for (int i = 0; i < list.size(); ++i) {
        const QString size = numtext::formatGeneral(list[i].Size);
        for (int j = 0; j < list.size(); ++j) {
            // Each pair is checked twice, once from each side; only the same entry is skipped.
            if (j == i) continue;
            if (numtext::formatGeneral(list[j].Size) == size) {
                dlg::messageBox(
                    QStringLiteral("You have entered two sieves with a size of '") + size +
                        QStringLiteral("' , please change the size of one and then "
                                       "click OK"),
                    QStringLiteral("Duplicate Sieve Sizes added."), dlg::Ok, dlg::Icon::None);
                return false;
            }
            if (list[j].Label == list[i].Label) {
                dlg::messageBox(
                    QStringLiteral("You have entered two sieves sizes with a Label of '") +
                        list[i].Label +
                        QStringLiteral("' , please remove (or rename) one of then and then click "
                                       "OK"),
                    QStringLiteral("Duplicate Sieve Labels added."), dlg::Ok, dlg::Icon::None);
                return false;
            }
        }
    }
    return true;
}
