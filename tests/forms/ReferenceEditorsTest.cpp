/*
 * Tests the sieve-size and hydrometer-time editors against a TWorkspace. Each test builds a form
 * on a workspace and fills its grid by calling FormActivate, or by showing it. It then sets cell
 * texts with SetGridText and calls the button and grid-exit handlers directly. Messages the forms
 * would show are collected by testing_support::answers(), which cases clear so each count starts
 * from zero. The tests check that the workspace list changes only on an accepted OK. They also
 * check that grid exits turn blank or non-numeric sizes into "0", and how insert, delete and the
 * navigation buttons move the current row.
 */
#include "forms/FormControls.h"
#include "forms/HydrometerTimesForm.h"
#include "forms/SieveSizesForm.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using testing_support::answers;

namespace {

// Puts rows of (designation, size) texts into the sieve grid.
void FillSizes(TSieveSizeForm& form, const QList<QStringList>& rows) {
    // The row count is set first, so rows beyond the given list are dropped. Each inner list must
    // hold at least two texts, or rows[r][c] reads past its end.
    form.SizeGrid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            SetGridText(form.SizeGrid, r, c, rows[r][c]);
}

// Reads one column top to bottom, so a whole column can be compared with a QStringList in a single
// expectation.
QStringList Column(const QTableWidget* grid, int column) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << GridText(grid, r, column);
    return out;
}

} // namespace

// Sizes are shown in general format, without fixed decimals: 4.75 stays "4.75" and 0.075 stays
// "0.075".
TEST(SieveSizeForm, ActivationShowsTheListInGeneralFormat) {
    TWorkspace workspace;
    workspace.SieveSizeList = {{4.75, "#4"}, {0.075, "#200"}};
    TSieveSizeForm form(nullptr, &workspace);
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "Sieve Sizes");
    EXPECT_EQ(form.SizeGrid->horizontalHeaderItem(0)->text(), "Sieve No.");
    EXPECT_EQ(form.SizeGrid->horizontalHeaderItem(1)->text(), "Size (mm)");
    EXPECT_EQ(Column(form.SizeGrid, 0), QStringList({"#4", "#200"}));
    EXPECT_EQ(Column(form.SizeGrid, 1), QStringList({"4.75", "0.075"}));
}

TEST(SieveSizeForm, DuplicateSizesAndLabelsKeepTheDialogOpen) {
    TWorkspace workspace;
    // One grid per case. The accepted case has an empty text, and its two rows are then expected
    // to replace the list.
    struct Case {
        QList<QStringList> rows;
        QString text; // expected message, empty for none
        QString caption;
    };
    const QList<Case> cases = {
        {{{"#4", "4.75"}, {"#10", "2.0"}}, {}, {}},
        {{{"#4", "4.75"}, {"#10", "2.0"}, {"#4", "4.0"}},
         "You have entered two sieves sizes with a Label of '#4' , please remove (or rename) one "
         "of then and then click OK",
         "Duplicate Sieve Labels added."},
        {{{"#4", "4.75"}, {"#10", "2.0"}, {"#5", "4.75"}},
         "You have entered two sieves with a size of '4.75' , please change the size of one and "
         "then click OK",
         "Duplicate Sieve Sizes added."},
        // Sizes are compared by their text: 2 and 2.00 are one size.
        {{{"#4", "2"}, {"#10", "2.00"}},
         "You have entered two sieves with a size of '2' , please change the size of one and then "
         "click OK",
         "Duplicate Sieve Sizes added."},
    };
    // Every case starts from a new form and the one-entry list {1, "old"}, so a refused OK can be
    // seen to leave that list alone. Clearing answers makes the message count this case's own.
    for (const Case& c : cases) {
        answers().clear();
        workspace.SieveSizeList = {{1, "old"}};
        TSieveSizeForm form(nullptr, &workspace);
        form.FormActivate();
        FillSizes(form, c.rows);
        form.OkBtnClick();
        if (c.text.isEmpty()) {
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            // The accepted grid replaces the list, so it holds the two grid rows, and "2.0" is
            // read back as the number 2.0.
            ASSERT_EQ(workspace.SieveSizeList.size(), 2);
            EXPECT_EQ(workspace.SieveSizeList[1].Label, "#10");
            EXPECT_EQ(workspace.SieveSizeList[1].Size, 2.0);
            continue;
        }
        // The caption is streamed so a failed count names the case that broke.
        ASSERT_EQ(answers().messages.size(), 1u) << c.caption.toStdString();
        EXPECT_EQ(answers().messages[0].text, c.text);
        EXPECT_EQ(answers().messages[0].caption, c.caption);
        // The refusal is a plain box with only an OK button and no icon.
        EXPECT_EQ(answers().messages[0].buttons, dlg::Ok);
        EXPECT_EQ(answers().messages[0].icon, dlg::Icon::None);
        EXPECT_NE(form.result(), QDialog::Accepted);
        // A refused OK touches nothing the program uses: a Cancel now leaves
        // the program-wide list as it was.
        ASSERT_EQ(workspace.SieveSizeList.size(), 1);
        EXPECT_EQ(workspace.SieveSizeList[0].Label, "old");
    }
}

// Empty and invalid sizes become 0 when the grid is left; a half-filled row
// is never dropped unseen: a size without its sieve's number, or a number
// whose size is 0, keeps the dialog open with a message naming the row.
TEST(SieveSizeForm, EmptyAndInvalidSizesBecomeZeroAndHalfFilledRowsAreRefused) {
    TWorkspace workspace;
    workspace.SieveSizeList = {{1, "old"}};
    TSieveSizeForm form(nullptr, &workspace);
    form.FormActivate();
    // The five rows are a valid sieve, a size of only spaces, a size without a number, a size that
    // is no number, and a wholly empty row.
    FillSizes(form, {{"#4", "4.75"}, {"#8", "  "}, {"", "1.18"}, {"#16", "abc"}, {"", ""}});
    // The exit rewrites "  ", "abc" and "" as "0" and keeps "1.18". Sieve numbers are left as
    // typed.
    form.SizeGridExit();
    EXPECT_EQ(Column(form.SizeGrid, 1), QStringList({"4.75", "0", "1.18", "0", "0"}));
    // The first refused row is the third, shown 1-based in the message. It has index 2, and the
    // cursor is put on its empty Sieve No. cell.
    form.OkBtnClick();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"The sieve of 1.18 mm in row 3 has no Sieve No. Please enter its "
                           "number, or delete the row, and then click OK"}));
    EXPECT_EQ(answers().messages[0].caption, "Error");
    EXPECT_EQ(form.SizeGrid->currentRow(), 2);
    EXPECT_EQ(form.SizeGrid->currentColumn(), 0);
    EXPECT_NE(form.result(), QDialog::Accepted);

    // #8 has size 0 now: no sieve of no opening is taken.
    answers().clear();
    // The same form is reused with two rows. Because OK runs the grid exit first, "" becomes 0, so
    // '#8' is refused and the cursor lands on its size, column 1.
    FillSizes(form, {{"#4", "4.75"}, {"#8", ""}});
    form.OkBtnClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.contains("'#8'"));
    EXPECT_EQ(form.SizeGrid->currentRow(), 1);
    EXPECT_EQ(form.SizeGrid->currentColumn(), 1);

    answers().clear();
    // A wholly empty row is dropped without a message, so only #4 is stored.
    FillSizes(form, {{"#4", "4.75"}, {"", ""}});
    form.OkBtnClick(); // the grid's exit runs first, as when OK takes the focus
    EXPECT_TRUE(answers().messages.empty());
    ASSERT_EQ(workspace.SieveSizeList.size(), 1);
    EXPECT_EQ(workspace.SieveSizeList[0].Label, "#4");
}

TEST(SieveSizeForm, InsertAndDeleteRows) {
    TWorkspace workspace;
    TSieveSizeForm form(nullptr, &workspace);
    form.FormActivate();
    FillSizes(form, {{"a", "4"}, {"b", "3"}, {"c", "2"}, {"d", "1"}});
    // Insert places an empty row after the current one and makes the new row current: b at index 1
    // is followed by the new row at 2.
    form.SizeGrid->setCurrentCell(1, 0); // data row 2 of 4
    form.InsertBtnClick();
    EXPECT_EQ(Column(form.SizeGrid, 0), QStringList({"a", "b", "", "c", "d"}));
    EXPECT_EQ(form.SizeGrid->currentRow(), 2);

    // Delete keeps the number of rows; the row above becomes current.
    form.SizeGrid->setCurrentCell(3, 0);
    // Deleting "c" at index 3 shifts "d" up and adds an empty row at the end, so there are still
    // five rows, and index 2 becomes current.
    form.DeleteBtnClick();
    EXPECT_EQ(Column(form.SizeGrid, 0), QStringList({"a", "b", "", "d", ""}));
    EXPECT_EQ(form.SizeGrid->currentRow(), 2);
    // At row 0 there is no row above, so after the delete the current row stays 0.
    form.StartBtnClick();
    form.DeleteBtnClick();
    EXPECT_EQ(Column(form.SizeGrid, 0), QStringList({"b", "", "d", "", ""}));
    EXPECT_EQ(form.SizeGrid->currentRow(), 0);

    // Navigation stops at the ends: Prev on the first row and Next on the last leave the current
    // row where it is.
    form.PrevBtnClick();
    EXPECT_EQ(form.SizeGrid->currentRow(), 0);
    form.EndBtnClick();
    EXPECT_EQ(form.SizeGrid->currentRow(), 4);
    form.NextBtnClick();
    EXPECT_EQ(form.SizeGrid->currentRow(), 4);
    form.PrevBtnClick();
    EXPECT_EQ(form.SizeGrid->currentRow(), 3);
}

// Deleting the first of three times shifts the others up and leaves an empty third row.
// TimeGridExit writes "0" into it, and OK stores three times, the last of them 0.
TEST(HydrometerTimes, DeletingTheFirstTimeLeavesAnEmptyRowThatOkStoresAsZero) {
    TWorkspace workspace;
    workspace.HydrometerTimeList = {{1}, {2}, {5}};
    THydrometerTimes form(nullptr, &workspace);
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "Hydrometer Times");
    EXPECT_EQ(form.TimeGrid->horizontalHeaderItem(0)->text(), "Time");
    form.StartBtnClick();
    form.DeleteBtnClick();
    EXPECT_EQ(Column(form.TimeGrid, 0), QStringList({"2", "5", ""}));
    form.TimeGridExit();
    EXPECT_EQ(Column(form.TimeGrid, 0), QStringList({"2", "5", "0"}));
    form.OkBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(workspace.HydrometerTimeList.size(), 3);
    EXPECT_EQ(workspace.HydrometerTimeList[2].Time, 0.0);

    // Any other row takes the last row away.
    THydrometerTimes again(nullptr, &workspace);
    again.FormActivate();
    again.TimeGrid->setCurrentCell(1, 0);
    again.DeleteBtnClick();
    EXPECT_EQ(Column(again.TimeGrid, 0), QStringList({"2", "0"}));
    // The row count drops to two, and the current row stays at index 1, which now holds the former
    // last row.
    EXPECT_EQ(again.TimeGrid->currentRow(), 1);
}

// Each case gives a grid of times and the value the duplicate message is expected to show.
TEST(HydrometerTimes, DuplicatesAreComparedAsSinglePrecisionText) {
    TWorkspace workspace;
    struct Case {
        QStringList times;
        QString shown; // the value in the message, empty when accepted
    };
    // "0.5" and "0.50" count as one time. In the second case the shown value is 0.1 after a trip
    // through single precision, written as 0.100000001490116.
    const QList<Case> cases = {
        {{"0.5", "0.50"}, "0.5"},
        {{"0.1", "1", "0.1"}, "0.100000001490116"},
        {{"0.25", "0.5", "1"}, {}},
    };
    for (const Case& c : cases) {
        answers().clear();
        // One stored time (15) makes the outcome visible: an accepted OK grows the list to three,
        // and a refusal leaves it at one.
        workspace.HydrometerTimeList = {{15}};
        THydrometerTimes form(nullptr, &workspace);
        form.FormActivate();
        // The row count is set directly, so the grid holds exactly the case's times.
        form.TimeGrid->setRowCount(c.times.size());
        for (int r = 0; r < c.times.size(); ++r)
            SetGridText(form.TimeGrid, r, 0, c.times[r]);
        form.OkBtnClick();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(workspace.HydrometerTimeList.size(), 3);
            continue;
        }
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text, "Duplicate hydrometer times with value: '" + c.shown +
                                                  "'. Please remove one the values from the list.");
        EXPECT_EQ(answers().messages[0].caption, "ERROR->Duplicate hydrometer times.");
        EXPECT_EQ(answers().messages[0].icon, dlg::Icon::None);
        EXPECT_NE(form.result(), QDialog::Accepted);
        ASSERT_EQ(workspace.HydrometerTimeList.size(), 1); // untouched until an accepted OK
    }
}

TEST(SieveSizeForm, LeavingTheGridForAnotherControlRunsItsExit) {
    TWorkspace workspace;
    workspace.SieveSizeList = {{4.75, "#4"}};
    TSieveSizeForm form(nullptr, &workspace);
    form.show(); // the first showing fills the grid
    form.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(GridText(form.SizeGrid, 0, 1), "4.75");
    SetGridText(form.SizeGrid, 0, 1, "abc");
    form.SizeGrid->setFocus();
    // Moving the keyboard focus from the grid to OK should run the grid's exit, which rewrites
    // "abc" as "0".
    form.OkBtn->setFocus();
    QApplication::processEvents();
    // Where the platform gives no widget keyboard focus, the exit never runs, so the test is
    // skipped instead of failed.
    if (QApplication::focusWidget() != form.OkBtn) GTEST_SKIP() << "no keyboard focus here";
    EXPECT_EQ(GridText(form.SizeGrid, 0, 1), "0");
    form.hide();
}

// An empty list gives a grid of no rows. Insert on it adds row 0 and makes it current, and OK
// stores the single time 30.
TEST(HydrometerTimes, AnEmptyListStartsWithoutRowsAndInsertAddsOne) {
    TWorkspace workspace;
    THydrometerTimes form(nullptr, &workspace);
    form.FormActivate();
    EXPECT_EQ(form.TimeGrid->rowCount(), 0);
    form.InsertBtnClick();
    ASSERT_EQ(form.TimeGrid->rowCount(), 1);
    EXPECT_EQ(form.TimeGrid->currentRow(), 0);
    SetGridText(form.TimeGrid, 0, 0, "30");
    form.OkBtnClick();
    ASSERT_EQ(workspace.HydrometerTimeList.size(), 1);
    EXPECT_EQ(workspace.HydrometerTimeList[0].Time, 30.0);
}
