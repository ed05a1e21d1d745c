/*
 * Edits the list of standard hydrometer reading times in a one-column grid built by
 * BuildListEditor. The first showing copies the workspace's list into the grid, and the toolbar
 * buttons move through rows or insert and delete them. Leaving the grid turns any unreadable cell
 * into 0. OK reads the grid back into TimeList and refuses duplicates. It then swaps the list into
 * the workspace and lets OnAccept store it, restoring the old list when that fails.
 */
#include "forms/HydrometerTimesForm.h"

#include "forms/FormControls.h"
#include "platform/NumberText.h"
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

constexpr int kTimeColumn = 0;

} // namespace

THydrometerTimes::THydrometerTimes(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("HydrometerTimes"));
    setWindowTitle(QStringLiteral("Hydrometer Times"));

    TimeGrid = new QTableWidget(1, 1, this);
    TimeGrid->setToolTip(QStringLiteral("Times to use when specifying hydrometer results"));
    TimeGrid->setHorizontalHeaderLabels({QStringLiteral("Time")});
    TimeGrid->verticalHeader()->hide();
    TimeGrid->setColumnWidth(kTimeColumn, 230);
    TimeGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    TimeGrid->setTabKeyNavigation(true);
    TimeGrid->setMinimumSize(230 + 24, 260);

    BuildListEditor(this, TimeGrid, QStringLiteral("time"), QStringLiteral("Ok"),
                    QStringLiteral("Help"));
    // The grid's exit: the focus leaves the grid and its cell editors.
    OnExit(TimeGrid, [this] { platform::runGuarded([this] { TimeGridExit(); }); });
}

void THydrometerTimes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later showings keep the grid as the user left it; only the first showing fills it.
    if (activated_) return;
    activated_ = true;
    platform::runGuarded([this] { FormActivate(); });
}

void THydrometerTimes::FormActivate() {
    TimeList = workspace_ ? workspace_->HydrometerTimeList : QList<TTimes>();
    // An empty list gives no rows: Insert adds the first.
    TimeGrid->setRowCount(static_cast<int>(TimeList.size()));
    for (int i = 0; i < TimeList.size(); ++i)
        SetGridText(TimeGrid, i, kTimeColumn, numtext::formatGeneral(TimeList[i].Time));
    TimeGrid->setCurrentCell(0, kTimeColumn);
}

void THydrometerTimes::StartBtnClick() {
    if (TimeGrid->rowCount() > 0) TimeGrid->setCurrentCell(0, kTimeColumn);
}

void THydrometerTimes::PrevBtnClick() {
    const int row = TimeGrid->currentRow();
    if (row > 0) TimeGrid->setCurrentCell(row - 1, kTimeColumn);
}

void THydrometerTimes::NextBtnClick() {
    const int row = TimeGrid->currentRow();
    if (row < TimeGrid->rowCount() - 1) TimeGrid->setCurrentCell(row + 1, kTimeColumn);
}

void THydrometerTimes::EndBtnClick() {
    if (TimeGrid->rowCount() > 0) TimeGrid->setCurrentCell(TimeGrid->rowCount() - 1, kTimeColumn);
}

void THydrometerTimes::InsertBtnClick() {
    const int row = TimeGrid->currentRow();
    // With no current row the new row goes at the end, otherwise just below the current one:
    // current row 2 of 5 puts the empty row at 3.
    const int at = row < 0 ? TimeGrid->rowCount() : row + 1;
    TimeGrid->insertRow(at);
    TimeGrid->setCurrentCell(at, kTimeColumn);
}

void THydrometerTimes::DeleteBtnClick() {
    const int row = TimeGrid->currentRow();
    if (row < 0) return;
    // The rows below move up. Deleting the first row keeps the number of rows
    // (with an empty last row); any other row takes the last row away.
    TimeGrid->removeRow(row);
    // With 3 rows, deleting row 0 leaves 2 and the insert makes 3 again, with row 0 current.
    // Deleting row 2 leaves 2 rows, and the current cell moves to row 1.
    if (row == 0) TimeGrid->insertRow(TimeGrid->rowCount());
    if (TimeGrid->rowCount() > 0)
        TimeGrid->setCurrentCell(std::min(row, TimeGrid->rowCount() - 1), kTimeColumn);
}

void THydrometerTimes::TimeGridExit() {
    for (int row = 0; row < TimeGrid->rowCount(); ++row) {
        double value = 0;
        // Empty cells fail to parse too, so a row just inserted and left blank reads 0 afterwards.
        if (!numtext::tryParse(GridText(TimeGrid, row, kTimeColumn), value))
            SetGridText(TimeGrid, row, kTimeColumn, QStringLiteral("0"));
    }
}

void THydrometerTimes::OkBtnClick() {
    TimeGridExit(); // the grid loses the focus to the button first
    TimeList.clear();
    for (int row = 0; row < TimeGrid->rowCount(); ++row)
        TimeList.append(TTimes{StrToFloatOrZero(GridText(TimeGrid, row, kTimeColumn))});
    if (!CheckDuplicateTimes(this)) return;
    if (workspace_) {
        // The old list is kept so that a failed OnAccept leaves the workspace as it was, while the
        // dialog keeps the typed grid.
        const QList<TTimes> before = workspace_->HydrometerTimeList;
        workspace_->HydrometerTimeList = TimeList;
        if (OnAccept && !OnAccept()) {
            workspace_->HydrometerTimeList = before;
            return;
        }
    }
    accept();
}

void THydrometerTimes::HelpBtnClick() {
    ShowHelpContext(227);
}

bool CheckDuplicateTimes(THydrometerTimes* form) {
    const QList<TTimes>& list = form->TimeList;
    for (int i = 0; i < list.size(); ++i) {
        // Times are compared as single-precision text, so two values that differ only past float
        // precision count as the same. Two blank rows, both turned into 0, also clash.
        const QString text = FloatToText(static_cast<float>(list[i].Time));
        for (int j = 0; j < list.size(); ++j) {
            if (j == i || FloatToText(static_cast<float>(list[j].Time)) != text) continue;
            dlg::messageBox(QStringLiteral("Duplicate hydrometer times with value: '") + text +
                                QStringLiteral("'. Please remove one the values from the list."),
                            QStringLiteral("ERROR->Duplicate hydrometer times."), dlg::Ok,
                            dlg::Icon::None);
            // Only the first duplicate found is reported.
            return false;
        }
    }
    return true;
}
