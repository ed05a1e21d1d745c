// The specification editor over a copy of the shipped program database:
// loading, navigation, adding, deleting, the rows OK keeps, and a save that
// fails and leaves the database as its backup.
#include "forms/SpecForm.h"
#include "analysis/Specifications.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"
#include "tests/TestSupport.h"
#include "widgets/HelpViewer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::answers;

// Reads one grid row as cell texts, giving an empty string for any cell without an item, so rows
// the form never filled still compare as blanks.
QStringList gridRow(const QTableWidget* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return cells;
}

// Puts a fresh item in each of the first cells.size() columns; any column past the list keeps its
// old item.
void setGridRow(QTableWidget* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// Builds a specification with only an index, an ID and the name "Spec <id>" and no sieve rows;
// spec(2, "B") is named "Spec B".
TSpecification spec(int index, const char* id) {
    TSpecification s;
    s.Index = index;
    s.SpecID = QLatin1String(id);
    s.SpecName = QStringLiteral("Spec ") + QLatin1String(id);
    return s;
}

// Each test gets its own directory holding a copy of the shipped program database, and a workspace
// pointing at it.
class SpecForm : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::freshDir(QStringLiteral("specs"));
        database = testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
        main = std::make_unique<TWorkspace>();
        main->DatabaseDir = dir;
        main->VelastraDB.SetDatabaseName(database);
        // A new or blank specification's grid starts with one row per size listed here, largest
        // first, with both limits 0.
        main->SieveSizeList = {{4.75, QStringLiteral("No. 4")},
                               {2, QStringLiteral("No. 10")},
                               {0.075, QStringLiteral("No. 200")}};
    }

    // The stored specifications as "Index SpecID SpecName".
    QStringList storedSpecs() {
        QStringList out;
        // Reads back through LoadSpecifications on every call, so it shows what the database
        // holds, not the form's own list.
        for (const TSpecification& s : LoadSpecifications(main.get()))
            out << QStringLiteral("%1 %2 %3").arg(s.Index).arg(s.SpecID, s.SpecName);
        return out;
    }

    QString dir;
    QString database;
    std::unique_ptr<TWorkspace> main;
};

TEST_F(SpecForm, ShippedSpecificationsLoad) {
    TSpecForm form(nullptr, main.get());
    form.show();
    // The shipped database holds two specifications, and the first is shown on opening.
    ASSERT_EQ(form.SpecificationList.size(), 2);
    EXPECT_EQ(form.SpecID->text(), "C33-FA");
    EXPECT_EQ(form.SpecName->text(), "ASTM C33 Fine Aggregate");
    EXPECT_EQ(form.Agency->text(), "ASTM International");
    ASSERT_EQ(form.Grid->rowCount(), 7);
    EXPECT_EQ(gridRow(form.Grid, 0), QStringList({"3/8 in", "9.5", "100", "100"}));
    EXPECT_EQ(gridRow(form.Grid, 5), QStringList({"No. 50", "0.3", "5", "30"}));
    EXPECT_EQ(gridRow(form.Grid, 6), QStringList({"No. 100", "0.15", "0", "10"}));
    ASSERT_EQ(form.SpecCombo->count(), 2);
    EXPECT_EQ(form.SpecCombo->itemText(1), "C33-57");
}

TEST_F(SpecForm, NavigateEditAddAndSave) {
    TSpecForm form(nullptr, main.get());
    form.show();
    form.show(); // set-up runs once: the edit below survives a reactivation
    form.SpecName->setText(QStringLiteral("Fine"));
    form.NextBtnClick();
    EXPECT_EQ(form.SpecID->text(), "C33-57");
    form.NextBtnClick(); // at the end: nothing
    EXPECT_EQ(form.CurrentSpec, 1);
    form.PrevBtnClick();
    // The name typed before moving away is still there on coming back, so edits stay in the form's
    // list while navigating.
    EXPECT_EQ(form.SpecName->text(), "Fine");
    form.EndBtnClick();
    EXPECT_EQ(form.SpecID->text(), "C33-57");
    form.StartBtnClick();
    EXPECT_EQ(form.CurrentSpec, 0);
    // Picking from the combo shows that specification, just as the buttons do.
    form.SpecCombo->setCurrentIndex(1);
    EXPECT_EQ(form.SpecID->text(), "C33-57");

    // Insert appends a blank specification after the last one, shows it and adds it to the combo.
    form.InsertBtnClick();
    EXPECT_EQ(form.CurrentSpec, 2);
    EXPECT_EQ(form.SpecID->text(), "");
    ASSERT_EQ(form.Grid->rowCount(), 3);
    EXPECT_EQ(gridRow(form.Grid, 2), QStringList({"No. 200", "0.075", "0", "0"}));
    EXPECT_EQ(form.SpecCombo->count(), 3);

    form.SpecID->setText(QStringLiteral("NEW"));
    form.SpecName->setText(QStringLiteral("New spec"));
    setGridRow(form.Grid, 0, {"No. 4", "4.75", "", "90"}); // empty limit reads 0
    setGridRow(form.Grid, 1, {"", "2", "10", "20"});       // no label: dropped
    setGridRow(form.Grid, 2, {"No. 200", "0.0749", "1", "5"});
    form.Grid->setRowCount(5);
    setGridRow(form.Grid, 3, {"Tiny", "0.0001", "1", "2"}); // too small: dropped
    setGridRow(form.Grid, 4, {"Bad", "abc", "1", "2"});     // no number: dropped
    // OK saves, closes the dialog and leaves velastra.tmp beside the database as the backup.
    form.OkBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath("velastra.tmp")));

    // Indexes run 1 to 3 in list order, and the first specification keeps the name edited at the
    // start of the test.
    EXPECT_EQ(storedSpecs(),
              QStringList({"1 C33-FA Fine", "2 C33-57 ASTM C33 Size No. 57", "3 NEW New spec"}));
    const TSpecification stored = LoadSpecifications(main.get()).at(2);
    ASSERT_EQ(stored.SpecRows.size(), 2);
    // Three of the five grid rows are dropped. The entered size 0.0749 comes back as 0.075.
    EXPECT_EQ(stored.SpecRows[0], (TSpecData{4.75, 0, 90, "No. 4"}));
    EXPECT_EQ(stored.SpecRows[1], (TSpecData{0.075, 1, 5, "No. 200"}));
    TDataset q(&main->VelastraDB);
    q.SetSQL(QStringLiteral("SELECT * FROM SpecData WHERE SpecID = 'NEW' ORDER BY SieveIndex"));
    q.Open();
    q.Next();
    // Sizes are stored negated (4.75 as -4.75, 0.075 as -0.075), so ascending SieveIndex lists the
    // largest sieve first. The row read after Next is the No. 200 one, and SpecIndex carries the
    // specification's Index, 3.
    EXPECT_DOUBLE_EQ(q.FieldByName("SieveIndex").AsFloat(), -0.075);
    EXPECT_EQ(q.FieldByName("SpecIndex").AsInteger(), 3);
}

TEST_F(SpecForm, HelpOpensTheSpecificationsTopic) {
    TSpecForm form(nullptr, main.get());
    form.show();
    form.HelpBtn->click();
    // Help opens the shared viewer at the specifications anchor of the reference-data page. It is
    // closed afterwards so that it is not left visible.
    EXPECT_TRUE(HelpViewer()->isVisible());
    EXPECT_EQ(HelpViewer()->CurrentPage(), "reference-data.html");
    EXPECT_EQ(HelpViewer()->Browser->source().fragment(), "specifications");
    HelpViewer()->close();
}

TEST_F(SpecForm, DeleteShowsTheNeighbourAsBefore) {
    struct Case {
        int shown;
        QStringList left;
        const char* nowShown;
    };
    // After a delete, the one before the deleted one is shown, and deleting the first shows the
    // new last one. For example, deleting A from A, B, C leaves B, C showing C.
    const Case cases[] = {{0, {"B", "C"}, "C"}, {1, {"A", "C"}, "A"}, {2, {"A", "B"}, "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TSpecForm form(nullptr, main.get());
        // The list and the current index are set directly, without show(), so the delete works on
        // these three specifications rather than the database's.
        form.SpecificationList = {spec(1, "A"), spec(2, "B"), spec(3, "C")};
        form.CurrentSpec = c.shown;
        form.DeleteBtnClick();
        QStringList left;
        for (const TSpecification& s : form.SpecificationList)
            left << s.SpecID;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(form.SpecID->text(), c.nowShown);
        EXPECT_EQ(form.SpecCombo->currentText(), c.nowShown);
    }
}

TEST_F(SpecForm, DeletingTheLastLeavesAnEmptyOneThatOkRefuses) {
    TSpecForm form(nullptr, main.get());
    form.show();
    form.DeleteBtnClick();
    // Deleting both shipped specifications leaves one blank specification to fill rather than an
    // empty list.
    form.DeleteBtnClick();
    ASSERT_EQ(form.SpecificationList.size(), 1);
    EXPECT_EQ(form.SpecID->text(), "");
    EXPECT_EQ(form.Grid->rowCount(), 3);
    EXPECT_EQ(gridRow(form.Grid, 0), QStringList({"No. 4", "4.75", "0", "0"}));
    // OK refuses a blank SpecID or SpecName and stays open, so the two stored specifications
    // remain.
    form.OkBtnClick();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"A value must be entered in both the SpecID and SpecName text boxes."}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(storedSpecs().size(), 2) << "nothing written";
}

TEST_F(SpecForm, FailedSaveLeavesTheDatabaseAsItWas) {
    // The trigger aborts every insert into SpecData, so the save fails after it has begun writing.
    main->VelastraDB.Execute(QStringLiteral("CREATE TRIGGER RefuseRows BEFORE INSERT ON SpecData "
                                            "BEGIN SELECT RAISE(ABORT, 'rows refused'); END"));
    // The database is closed before the form opens it, so that the file's bytes can be read whole
    // as the state before the save.
    main->VelastraDB.Close();
    QFile db(database);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray before = db.readAll();
    db.close();
    TSpecForm form(nullptr, main.get());
    form.show();
    form.SpecName->setText(QStringLiteral("Renamed"));
    form.OkBtnClick();
    // The message ends with the database's own error, capitalised and given a full stop: "rows
    // refused" becomes "Rows refused."
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"The specifications could not be saved.\n\nRows refused."}));
    // Stays open with what was typed, for another try.
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SpecName->text(), "Renamed");
    main->VelastraDB.Close();
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    // The file is byte for byte as before the save, and the backup the save made is itself a sound
    // database.
    EXPECT_EQ(db.readAll(), before);
    EXPECT_EQ(testing_support::integrityOf(QDir(dir).filePath("velastra.tmp")), "ok");
    EXPECT_EQ(storedSpecs(),
              QStringList({"1 C33-FA ASTM C33 Fine Aggregate", "2 C33-57 ASTM C33 Size No. 57"}));
}

// Another program holds a write lock on the program database for longer than
// the save waits: the save fails with one message in words, the editor stays
// open with what was typed, and what the other program commits afterwards
// stays. Once it has let go, OK stores.
TEST_F(SpecForm, AFailedSaveNeverUndoesAnotherWritersCommit) {
    // With so short a wait, the save gives up within about 50 ms while the other connection holds
    // the lock.
    main->VelastraDB.SetBusyTimeout(50);
    TSpecForm form(nullptr, main.get()); // the Specifications command's editor, its OK
    form.show();
    form.SpecName->setText(QStringLiteral("Renamed"));
    {
        testing_support::OtherConnection other(database);
        // BEGIN IMMEDIATE takes the write lock at once, so the save cannot start writing at all.
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        other.exec(QStringLiteral("INSERT INTO Templates (Name) VALUES ('Theirs')"));
        form.OkBtnClick();
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text,
                  "The specifications could not be saved.\n\nAnother copy of Velastra, or "
                  "another program, was saving into the database and did not finish in time "
                  "(database is locked).");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.SpecName->text(), "Renamed");
        // The other program commits only after the save has failed. The checks below show that its
        // row survives, so the failed save did not copy a backup over the database.
        other.exec(QStringLiteral("COMMIT"));
    }
    TDataset q(&main->VelastraDB);
    q.SetSQL(QStringLiteral("SELECT * FROM Templates WHERE Name = 'Theirs'"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    q.Close();
    EXPECT_EQ(storedSpecs(),
              QStringList({"1 C33-FA ASTM C33 Fine Aggregate", "2 C33-57 ASTM C33 Size No. 57"}));
    // The live database passes its integrity check, and neither the renamed specification nor any
    // other change was stored.
    EXPECT_EQ(testing_support::integrityOf(database), "ok");

    // With the lock released, the same OK stores the name still in the editor.
    form.OkBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(storedSpecs(), QStringList({"1 C33-FA Renamed", "2 C33-57 ASTM C33 Size No. 57"}));
}

TEST_F(SpecForm, EmptyTableStartsWithOneToFill) {
    // With both tables emptied, the form opens on one blank specification with a grid of the three
    // sieve sizes, and OK stores it with index 1.
    main->VelastraDB.Execute(QStringLiteral("DELETE FROM Specs"));
    main->VelastraDB.Execute(QStringLiteral("DELETE FROM SpecData"));
    TSpecForm form(nullptr, main.get());
    form.show();
    ASSERT_EQ(form.SpecificationList.size(), 1);
    EXPECT_EQ(form.Grid->rowCount(), 3);
    form.SpecID->setText(QStringLiteral("ONE"));
    form.SpecName->setText(QStringLiteral("First"));
    form.OkBtnClick();
    EXPECT_EQ(storedSpecs(), QStringList({"1 ONE First"}));
}

} // namespace
