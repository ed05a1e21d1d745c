/*
 * Tests the new-, select- and plot-sieve dialogs and the sample form, each built on the workspace
 * of a main window whose database is a fresh copy of a shipped blank project. ProjectFixture
 * stores keys through AddAnalyses. Each test then builds a dialog, fills it with FormActivate and
 * drives it through its button handlers. Messages and modal dialogs go to answers(), where tests
 * queue replies (a Cancel, or a lambda that plays a modal dialog) and read back each message's
 * text, caption, icon and buttons. Lists are read back as TSieveKey values, which PrintTo spells
 * out when a comparison fails.
 */
#include "forms/FormControls.h"
#include "forms/NewSieveForm.h"
#include "forms/PlotSieveForm.h"
#include "forms/SampleForm.h"
#include "forms/SelectSieveForm.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"
#include "widgets/FloatEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using testing_support::answers;

namespace {

// A main window whose project database holds the given keys, in that order,
// in both Sieves and SieveTestData.
class ProjectFixture : public ::testing::Test {
protected:
    // Every dialog in these tests is built on this window's Workspace, so all of them read the
    // database that SetUp names.
    TMainForm main;

    void SetUp() override {
        // The shipped blank database is copied into a directory from freshDir and the copy is
        // opened, so inserted rows go to the copy and never to the shipped file.
        main.Workspace->Data.SetDatabaseName(testing_support::copyShippedDatabase(
            "velastrablank.mdb", testing_support::freshDir("project")));
    }

    // Each key becomes one row in Sieves and one in SieveTestData, all under project 'P1', with
    // the three IDs bound as named parameters; rows are inserted in the list's order.
    void AddAnalyses(const QList<TSieveKey>& keys) {
        for (const TSieveKey& k : keys)
            for (const char* table : {"Sieves", "SieveTestData"})
                main.Workspace->Data.Execute(
                    QStringLiteral("INSERT INTO %1 (ProjectNumber, BoreholeNumber, "
                                   "SampleNumber, TestNumber) VALUES ('P1', :b, :s, "
                                   ":t)")
                        .arg(QLatin1String(table)),
                    {{"b", k.BoreholeNumber}, {"s", k.SampleNumber}, {"t", k.TestNumber}});
    }
};

// Reads columns 0 to 2 of every row, top to bottom, as borehole, sample and test, so a list
// compares directly against a QList<TSieveKey>.
template <typename List> QList<TSieveKey> ListRows(const List* list) {
    QList<TSieveKey> rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows << TSieveKey{GridText(list, r, 0), GridText(list, r, 1), GridText(list, r, 2)};
    return rows;
}

// The exact warning expected whenever OK is pressed on a key that is already stored.
const QString kTaken = "A unique combination of Borehole ID, Sample ID, and Test ID must be used "
                       "for this sieve analysis.";

} // namespace

// Lets googletest print a key as borehole/sample/test, for example BH1/S1/T1, when a comparison of
// keys or key lists fails.
void PrintTo(const TSieveKey& k, std::ostream* os) {
    *os << k.BoreholeNumber.toStdString() << "/" << k.SampleNumber.toStdString() << "/"
        << k.TestNumber.toStdString();
}

using NewSieveForm = ProjectFixture;

TEST_F(NewSieveForm, ListsTheStoredKeysAndRefusesATakenOneWithoutRegardToCase) {
    AddAnalyses({{"BH1", "S1", "T1"}, {"BH2", "S2", "T1"}});
    TNewSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "New Sieve Analysis");
    EXPECT_EQ(form.SieveList->model()->headerData(1, Qt::Horizontal).toString(), "Sample ID");
    EXPECT_EQ(ListRows(form.SieveList),
              QList<TSieveKey>({{"BH1", "S1", "T1"}, {"BH2", "S2", "T1"}}));

    struct Case {
        QString borehole, sample, test;
        bool taken;
    };
    const QList<Case> cases = {
        {"BH1", "S1", "T1", true},
        {"bh1", "s1", "t1", true},     // the database does not tell case apart
        {"  BH2 ", "S2", " T1", true}, // keys are stored trimmed
        {"BH1", "S1", "T2", false},
        {"BH1", "S2", "T1", false},
    };
    for (const Case& c : cases) {
        // Both resets run before each case, so a message or an Accepted result left by the
        // previous case cannot satisfy this case's checks.
        answers().clear();
        form.setResult(QDialog::Rejected);
        form.BoreholeID->setText(c.borehole);
        form.SampleID->setText(c.sample);
        form.TestID->setText(c.test);
        form.OkBtnClick();
        if (c.taken) {
            // Streaming the borehole text names the failing case, since the loop has no other
            // label.
            ASSERT_EQ(answers().messages.size(), 1u) << c.borehole.toStdString();
            EXPECT_EQ(answers().messages[0].text, kTaken);
            EXPECT_EQ(answers().messages[0].caption, "Warning");
            EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Warning);
            EXPECT_EQ(form.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
        // What the caller reads is the trimmed key.
        EXPECT_EQ(form.BoreholeID->text(), c.borehole.trimmed());
        // The sample field is not checked here; the borehole and test fields carry the padded
        // inputs.
        EXPECT_EQ(form.TestID->text(), c.test.trimmed());
    }
}

// No rows are inserted: the list still shows four blank rows, and OK with all three IDs empty is
// accepted without a message, since no stored key matches.
TEST_F(NewSieveForm, AnEmptyProjectKeepsFourEmptyRowsAndTakesAnyKey) {
    TNewSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    EXPECT_EQ(form.SieveList->rowCount(), 4);
    form.OkBtnClick();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

using SelectSieveForm = ProjectFixture;

// The keys are inserted out of order and with a lower-case s2, so the list order can only come
// from the query's ordering.
TEST_F(SelectSieveForm, ListsAnalysesBySampleNumberAsTheDatabaseOrdersThem) {
    AddAnalyses({{"BH1", "S10", "T1"}, {"BH2", "s2", "T1"}, {"BH3", "S1", "T2"}});
    TSelectSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    // isVisibleTo(&form) checks visibility relative to the form itself, which works while the form
    // is never shown.
    EXPECT_FALSE(form.PrintSieveBox->isVisibleTo(&form));
    EXPECT_TRUE(form.PrintSieveBox->isChecked());
    EXPECT_TRUE(form.PrintDataSheetBox->isChecked());
    // Text order without case: S1, S10, s2.
    EXPECT_EQ(ListRows(form.SieveList),
              QList<TSieveKey>({{"BH3", "S1", "T2"}, {"BH1", "S10", "T1"}, {"BH2", "s2", "T1"}}));
    // After filling, the first row is current, so OK is enabled without any click.
    EXPECT_EQ(CurrentSieve(&form), TSieveKey({"BH3", "S1", "T2"}));
    EXPECT_TRUE(form.OkBtn->isEnabled());

    // The range covers rows 1 and 2 in all three columns and adds to the current first row, so all
    // three keys come back in list order.
    form.SieveList->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    EXPECT_EQ(SelectedSieves(&form),
              QList<TSieveKey>({{"BH3", "S1", "T2"}, {"BH1", "S10", "T1"}, {"BH2", "s2", "T1"}}));
    form.SieveListDblClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SelectSieveForm, OkNeedsAChosenAnalysis) {
    {
        TSelectSieveForm form(nullptr, main.Workspace.get());
        // The warning comes from FormActivate itself, with nothing stored, before any button is
        // touched.
        form.FormActivate(); // empty project
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text, "There are no sieve analyses in the database.");
        EXPECT_EQ(answers().messages[0].caption, "Warning");
        EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Warning);
        EXPECT_FALSE(form.OkBtn->isEnabled());
        form.SieveListDblClick();
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
    AddAnalyses({{"BH1", "S1", "T1"}});
    TSelectSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    // With the selection cleared, OK is disabled and clicking it does not accept; the current
    // sieve reads back as a default-constructed key.
    form.SieveList->clearSelection();
    EXPECT_FALSE(form.OkBtn->isEnabled());
    form.OkBtnClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(SelectedSieves(&form).isEmpty());
    EXPECT_EQ(CurrentSieve(&form), TSieveKey{});
}

using PlotSieveForm = ProjectFixture;

TEST_F(PlotSieveForm, OnlyTheSelectColumnTakesTheCurrentCell) {
    TPlotSieveForm form(nullptr, main.Workspace.get());
    EXPECT_TRUE(form.PlotCurrent->isChecked());
    EXPECT_EQ(form.SeriesGrid->rowCount(), 4);
    EXPECT_EQ(form.SeriesGrid->horizontalHeaderItem(3)->text(), "Select");
    EXPECT_FALSE(form.SelectBtn->isVisibleTo(&form));
    // Only column 3, the Select column, may become the current cell; columns 0 to 2 return false.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(form.SeriesGridSelectCell(c, 1), c == 3);

    form.SeriesGrid->setCurrentCell(2, 3);
    // Because the move to column 0 is refused, the current cell stays at row 2, column 3.
    form.SeriesGrid->setCurrentCell(1, 0); // refused: stays on row 3's Select cell
    EXPECT_EQ(form.SeriesGrid->currentRow(), 2);
    EXPECT_EQ(form.SeriesGrid->currentColumn(), 3);
    form.SeriesGridClick();
    EXPECT_TRUE(form.SelectBtn->isVisibleTo(&form));
    // The Select button is laid over the current cell: it has the cell's size, and its position is
    // the cell's top-left mapped from the viewport to the form.
    const QRect cell = form.SeriesGrid->visualRect(form.SeriesGrid->model()->index(2, 3));
    EXPECT_EQ(form.SelectBtn->size(), cell.size());
    EXPECT_EQ(form.SelectBtn->pos(), form.SeriesGrid->viewport()->mapTo(&form, cell.topLeft()));
}

TEST_F(PlotSieveForm, SelectFillsTheCurrentRowAndAnAnalysisMayBeChosenTwice) {
    AddAnalyses({{"BH1", "S1", "T1"}, {"BH2", "S2", "T1"}});
    TPlotSieveForm form(nullptr, main.Workspace.get());
    // The user picks the second analysis of the list.
    const auto pickSecond = [](QDialog& d) {
        auto& select = dynamic_cast<TSelectSieveForm&>(d);
        EXPECT_EQ(select.windowTitle(), "Select Sieve Analysis");
        select.FormActivate();
        select.SieveList->setCurrentCell(1, 0);
        select.OkBtnClick();
        return select.result();
    };
    for (int row : {0, 2}) {
        // One answer is queued per pass, so the select dialog for grid rows 0 and 2 picks the
        // second key both times.
        answers().modalAnswers.push_back(pickSecond);
        form.SeriesGrid->setCurrentCell(row, 3);
        form.SeriesGridClick();
        form.SelectBtnClick();
        EXPECT_FALSE(form.SelectBtn->isVisibleTo(&form));
    }
    // A cancelled selection leaves the row as it was.
    form.SeriesGrid->setCurrentCell(1, 3);
    // No answer is queued for this third dialog, so it is recorded but not accepted, and row 1
    // stays unfilled.
    form.SelectBtnClick();
    EXPECT_EQ(answers().modalForms.size(), 3u);

    // The rows picked at grid rows 0 and 2 are checked here as 1 and 3; indices 0, 2, 4 and 5 stay
    // inactive.
    for (int t : {1, 3}) {
        EXPECT_TRUE(SeriesRowActive(&form, t));
        EXPECT_EQ(SeriesRowKey(&form, t), TSieveKey({"BH2", "S2", "T1"}));
    }
    for (int t : {0, 2, 4, 5})
        EXPECT_FALSE(SeriesRowActive(&form, t)) << t;
    EXPECT_EQ(GridText(form.SeriesGrid, 0, 3), "Active");
}

using SampleForm = ProjectFixture;

TEST_F(SampleForm, FieldsGoInAndComeBack) {
    TSieve in;
    in.BoreholeNumber = "BH1";
    in.SampleNumber = "S1";
    in.TestNumber = "T1";
    in.Description = "Sandy gravel\nwith cobbles";
    in.Location = "Pit 3";
    in.Source = "Quarry";
    in.Client = "ACME";
    in.CollectedBy = "JS";
    in.UserDefined1 = "U1";
    in.Northing = 1234.5;
    in.Easting = -0.25;
    in.Depth = 3;
    in.Length = 0.1;
    TSampleForm form(nullptr, main.Workspace.get());
    SetSampleInformation(&form, in);
    EXPECT_TRUE(form.BoreholeID->isReadOnly());
    EXPECT_EQ(form.Northing->text(), "1234.5");
    TSieve out;
    GetSampleInformation(&form, out);
    // The text fields are compared in pairs so that a failure shows both values; the numbers are
    // checked separately below.
    for (const auto& [a, b] :
         QList<std::pair<QString, QString>>{{in.BoreholeNumber, out.BoreholeNumber},
                                            {in.SampleNumber, out.SampleNumber},
                                            {in.TestNumber, out.TestNumber},
                                            {in.Description, out.Description},
                                            {in.Location, out.Location},
                                            {in.Source, out.Source},
                                            {in.Client, out.Client},
                                            {in.CollectedBy, out.CollectedBy},
                                            {in.UserDefined1, out.UserDefined1}})
        EXPECT_EQ(a, b);
    // Exact double equality holds because each number goes through the edit's text and is read
    // back from it.
    EXPECT_EQ(out.Northing, 1234.5);
    EXPECT_EQ(out.Easting, -0.25);
    EXPECT_EQ(out.Depth, 3.0);
    EXPECT_EQ(out.Length, 0.1);
}

TEST_F(SampleForm, EditingTheKeyNeedsTheQuestionAndAFreeKey) {
    AddAnalyses({{"BH1", "S1", "T1"}});
    TSampleForm form(nullptr, main.Workspace.get());
    TSieve sieve;
    sieve.BoreholeNumber = "BH1";
    sieve.SampleNumber = "S1";
    sieve.TestNumber = "T1";
    SetSampleInformation(&form, sieve);
    form.FormActivate();
    EXPECT_FALSE(form.IDsEdited);

    // The question cancelled: no New dialog.
    answers().messageAnswers.push_back(dlg::Result::Cancel);
    form.EditIDClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "Editing the IDs will result in all of the data being saved under the IDs. "
              "Continue?");
    EXPECT_EQ(answers().messages[0].caption, "Warning");
    EXPECT_EQ(answers().messages[0].buttons, dlg::Ok | dlg::Cancel);
    EXPECT_TRUE(answers().modalForms.empty());
    EXPECT_FALSE(form.IDsEdited);

    // The New dialog cancelled.
    form.EditIDClick();
    // No modal answer is queued this time, so the New dialog opens and is not accepted; the IDs
    // and the IDsEdited flag stay as they were.
    EXPECT_EQ(answers().modalForms, std::vector<QString>({"TNewSieveForm"}));
    EXPECT_FALSE(form.IDsEdited);
    EXPECT_EQ(form.BoreholeID->text(), "BH1");

    // A taken key is refused by the New dialog; a free one is taken.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& newSieve = dynamic_cast<TNewSieveForm&>(d);
        newSieve.FormActivate();
        // The New dialog opens with an empty borehole field, not the current IDs.
        EXPECT_TRUE(newSieve.BoreholeID->text().isEmpty());
        newSieve.BoreholeID->setText("bh1");
        newSieve.SampleID->setText("s1");
        newSieve.TestID->setText("t1");
        // bh1/s1/t1 differs from the stored BH1/S1/T1 only in case, so it is refused as taken.
        newSieve.OkBtnClick();
        EXPECT_NE(newSieve.result(), QDialog::Accepted);
        // " T2 " is trimmed to "T2", which makes a free key, and the second OK accepts it.
        newSieve.TestID->setText(" T2 ");
        newSieve.OkBtnClick();
        return newSieve.result();
    });
    form.EditIDClick();
    EXPECT_TRUE(form.IDsEdited);
    // The form takes the New dialog's trimmed fields as typed, lower case included.
    EXPECT_EQ(form.BoreholeID->text(), "bh1");
    EXPECT_EQ(form.SampleID->text(), "s1");
    EXPECT_EQ(form.TestID->text(), "T2");

    // Every showing starts afresh.
    form.FormActivate();
    // FormActivate clears IDsEdited, so an ID edit made during an earlier showing does not carry
    // over.
    EXPECT_FALSE(form.IDsEdited);
}
