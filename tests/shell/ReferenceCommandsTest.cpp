// The reference-data commands store what their editors accepted.
#include "forms/FormControls.h"
#include "forms/HydrometerTimesForm.h"
#include "forms/SieveSizesForm.h"
#include "forms/UserHydrometerForm.h"
#include "records/ReferenceTables.h"
#include "records/Workspace.h"
#include "tests/shell/ShellFixture.h"
#include "widgets/ColumnGrid.h"

#include <QPushButton>
#include <QTableWidget>

using namespace testing_support;

namespace {

using ReferenceCommands = ShellTest;

// Counts the records of a table in the program database. The name is concatenated, so only the
// fixed table names the tests pass go here.
int rows(TMainForm& form, const QString& table) {
    TDataset q(&form.Workspace->VelastraDB);
    q.SetSQL("SELECT * FROM " + table);
    q.Open();
    return q.RecordCount();
}

TEST_F(ReferenceCommands, SieveSizesOkIsStoredAndCancelIsNot) {
    auto form = makeMainForm();
    // The shipped program database holds 14 sieve sizes, which sets the counts 13 and 15 checked
    // in these tests.
    ASSERT_EQ(rows(*form, "Sizes"), 14);
    // Each queued modal answer runs in place of the command's modal dialog, and its return value
    // becomes that dialog's result.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSieveSizeForm&>(d);
        f.FormActivate();
        f.SizeGrid->setCurrentCell(0, 0);
        f.DeleteBtnClick(); // the 3 in sieve goes
        f.OkBtnClick();
        return f.result();
    });
    form->SieveSizes1Click();
    // Both the in-memory list and the table drop to 13, so OK stores and reloads.
    EXPECT_EQ(form->Workspace->SieveSizeList.size(), 13);
    EXPECT_EQ(rows(*form, "Sizes"), 13);

    form->HydrometerTimesMenuItemClick(); // unanswered: Cancel
    // The cancelled editor leaves the 7 shipped hydrometer times untouched.
    EXPECT_EQ(rows(*form, "HydrometerTimes"), 7);
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<THydrometerTimes&>(d);
        f.FormActivate();
        // Row 6 is the last of the 7 times, so the deletion leaves 6.
        f.TimeGrid->setCurrentCell(6, 0);
        f.DeleteBtnClick();
        f.OkBtnClick();
        return f.result();
    });
    form->HydrometerTimesMenuItemClick();
    EXPECT_EQ(form->Workspace->HydrometerTimeList.size(), 6);
    EXPECT_EQ(rows(*form, "HydrometerTimes"), 6);
}

TEST_F(ReferenceCommands, ASieveInsertedAtTheEndIsStoredInItsPlace) {
    auto form = makeMainForm();
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSieveSizeForm&>(d);
        f.FormActivate();
        f.SizeGrid->setCurrentCell(f.SizeGrid->rowCount() - 1, 0);
        // The new row lands after the finest sieve, out of order. It is only put in its place when
        // stored.
        f.InsertBtnClick(); // below No. 200
        SetGridText(f.SizeGrid, f.SizeGrid->currentRow(), 0, "No. 8");
        SetGridText(f.SizeGrid, f.SizeGrid->currentRow(), 1, "2.36");
        f.OkBtnClick();
        return f.result();
    });
    form->SieveSizes1Click();
    ASSERT_EQ(form->Workspace->SieveSizeList.size(), 15);
    // Sizes strictly fall along the list, so the list is kept coarse to fine after OK.
    for (int i = 1; i < form->Workspace->SieveSizeList.size(); ++i)
        EXPECT_GT(form->Workspace->SieveSizeList[i - 1].Size,
                  form->Workspace->SieveSizeList[i].Size)
            << i;
    EXPECT_EQ(form->Workspace->SieveSizeList.last().Label, "No. 200");
    // Stored in that order too.
    TDataset q(&form->Workspace->VelastraDB);
    q.SetSQL("SELECT Size FROM Sizes");
    q.Open();
    QList<double> stored;
    // No ORDER BY is given, so this reads the rows in the order the save wrote them.
    for (q.First(); !q.Eof(); q.Next())
        stored << q.FieldByName("Size").AsFloat();
    ASSERT_EQ(stored.size(), 15);
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], form->Workspace->SieveSizeList[i].Size) << i;
}

TEST_F(ReferenceCommands, HydrometersOkReplacesTheListInPlaceAndStoresIt) {
    auto form = makeMainForm();
    // The address is taken before OK. Windows keep a pointer to this list (see UserHydrometerList
    // in the sieve tests), so OK must replace its entries, not the object.
    const THydrometerClass* list = &form->Workspace->UserHydrometerList;
    form->HydrometersMenuItemClick(); // unanswered: Cancel
    EXPECT_EQ(rows(*form, "UserHydrometers"), form->Workspace->UserHydrometerList.Count());
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TUserDefinedHydrometerForm&>(d);
        f.FormActivate();
        // Row 0 of the grid holds the headings. An empty class still shows one blank row (see
        // TheHydrometerEditorShowsTheStoredList), so that row is reused; otherwise a row is
        // appended. For example, 1 stored entry gives RowCount 2, and the new row is 2.
        const int row = f.Grid->RowCount() - (f.GetHydrometerClass().Empty() ? 1 : 0);
        f.Grid->SetRowCount(row + 1);
        const QStringList cells = {"BS-1", "195.15", "-3.8481", "0.5", "1"};
        for (int c = 0; c < 5; ++c)
            f.Grid->SetCell(c, row, cells[c]);
        f.OkBtn->click();
        return f.result();
    });
    const int before = form->Workspace->UserHydrometerList.Count();
    form->HydrometersMenuItemClick();
    EXPECT_EQ(&form->Workspace->UserHydrometerList, list);
    ASSERT_EQ(form->Workspace->UserHydrometerList.Count(), before + 1);
    EXPECT_EQ(form->Workspace->UserHydrometerList.Entries.last().Name, "BS-1");
    EXPECT_EQ(rows(*form, "UserHydrometers"), before + 1);
}

// Another program keeps the program database locked for longer than a save
// waits: each list editor says so in words and stays open with what was
// typed; OK once the lock is gone stores it.
TEST_F(ReferenceCommands, AFailedListSaveKeepsItsEditorOpen) {
    auto form = makeMainForm();
    const QString database = form->Workspace->VelastraDB.DatabaseName();
    form->Workspace->VelastraDB.Close();
    // A 50 ms busy timeout makes the save give up quickly while the other connection holds its
    // write lock.
    form->Workspace->VelastraDB.SetBusyTimeout(50);
    const QString locked = "Another copy of Velastra, or another program, was saving into the "
                           "database and did not finish in time (database is locked).";
    OtherConnection other(database);

    // BEGIN IMMEDIATE takes SQLite's write lock at once, so every write from the program fails
    // with "database is locked" until COMMIT.
    other.exec("BEGIN IMMEDIATE");
    answers().modalAnswers.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TSieveSizeForm&>(d);
        f.FormActivate();
        f.SizeGrid->setCurrentCell(f.SizeGrid->rowCount() - 1, 0);
        f.InsertBtnClick();
        SetGridText(f.SizeGrid, f.SizeGrid->currentRow(), 0, "No. 8");
        SetGridText(f.SizeGrid, f.SizeGrid->currentRow(), 1, "2.36");
        f.OkBtnClick();
        // The failed OK leaves the dialog open with the inserted row and all 15 sizes still in the
        // editor.
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(GridText(f.SizeGrid, f.SizeGrid->rowCount() - 1, 0), "No. 8");
        EXPECT_EQ(f.SizeList.size(), 15);
        // Releasing the lock lets the second OK store the same edit without anything being typed
        // again.
        other.exec("COMMIT");
        f.OkBtnClick();
        return f.result();
    });
    form->SieveSizes1Click();
    // Exactly one message, from the failed attempt; the retry succeeds silently.
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "The sieve sizes could not be saved.\n\n" + locked +
                  "\n\nYour changes are still in the editor: click OK to try again.");
    EXPECT_EQ(rows(*form, "Sizes"), 15);

    answers().clear();
    other.exec("BEGIN IMMEDIATE");
    answers().modalAnswers.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TUserDefinedHydrometerForm&>(d);
        f.FormActivate();
        const QStringList cells = {"Lab", "190", "-3", "0.5", "1"};
        for (int c = 0; c < 5; ++c)
            f.Grid->SetCell(c, 1, cells[c]);
        f.OkBtn->click();
        EXPECT_NE(f.result(), QDialog::Accepted);
        // Cell takes the column first, so this is the name typed into row 1.
        EXPECT_EQ(f.Grid->Cell(0, 1), "Lab");
        // Nothing of the failed save shows in the program's list.
        EXPECT_TRUE(form->Workspace->UserHydrometerList.Empty());
        other.exec("COMMIT");
        f.OkBtn->click();
        return f.result();
    });
    form->HydrometersMenuItemClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    // Only the start of the message is checked here; the tail about retrying is checked above for
    // the sieve editor.
    EXPECT_TRUE(answers().messages[0].text.startsWith(
        "The user-defined hydrometers could not be saved.\n\n" + locked));
    ASSERT_EQ(form->Workspace->UserHydrometerList.Count(), 1);
    EXPECT_EQ(rows(*form, "UserHydrometers"), 1);
}

// The hydrometer editor shows the list as it is stored when it opens, with
// what another copy of the program added and deleted since this one started.
TEST_F(ReferenceCommands, TheHydrometerEditorShowsTheStoredList) {
    auto form = makeMainForm();
    // A second workspace on the same database file acts as another copy of the program writing
    // behind the main window's back.
    TWorkspace other;
    other.VelastraDB.SetDatabaseName(form->Workspace->VelastraDB.DatabaseName());
    LoadUserHydrometers(&other);
    SUserDefHydro lab;
    lab.Name = "Lab";
    other.UserHydrometerList.AddOrUpdate(lab);
    SaveUserHydrometers(&other);

    QStringList shown;
    answers().modalAnswers.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TUserDefinedHydrometerForm&>(d);
        f.FormActivate();
        for (int r = 1; r < f.Grid->RowCount(); ++r)
            shown << f.Grid->Cell(0, r);
        // Returning Rejected closes the editor without storing, so only the other copy writes.
        return int(QDialog::Rejected);
    });
    form->HydrometersMenuItemClick();
    EXPECT_EQ(shown, QStringList({"Lab"}));

    other.UserHydrometerList.Entries.clear();
    SaveUserHydrometers(&other);
    shown.clear();
    answers().modalAnswers.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TUserDefinedHydrometerForm&>(d);
        f.FormActivate();
        for (int r = 1; r < f.Grid->RowCount(); ++r)
            shown << f.Grid->Cell(0, r);
        return int(QDialog::Rejected);
    });
    form->HydrometersMenuItemClick();
    // Once the other copy has emptied the list, the editor shows its single blank row rather than
    // the "Lab" loaded earlier.
    EXPECT_EQ(shown, QStringList({""}));
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(ReferenceCommands, AMissingHydrometerTableIsMadeAtStart) {
    auto form = makeMainForm();
    // The table is dropped and the connection closed, so the next window opens the same folder
    // without it.
    form->Workspace->VelastraDB.Execute("DROP TABLE UserHydrometers");
    form->Workspace->VelastraDB.Close();
    answers().clear();
    // makeForm reuses the database folder the preferences still name, unlike makeMainForm which
    // would make a new one.
    auto again = makeForm();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(again->Workspace->UserHydrometerList.Empty());
    EXPECT_TRUE(again->Workspace->VelastraDB.GetTableNames().contains("UserHydrometers"));
}

} // namespace
