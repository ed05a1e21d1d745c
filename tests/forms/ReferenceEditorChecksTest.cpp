// The reference editors refuse what no test could use: a standard sieve of no
// opening, and grading limits outside 0..100 or crossed.
#include "analysis/Specifications.h"
#include "forms/FormControls.h"
#include "forms/SieveSizesForm.h"
#include "forms/SpecForm.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"
#include "tests/TestSupport.h"

#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using testing_support::answers;

// Each case starts a fresh form from a one-sieve workspace, adds '#8' with the size under test and
// presses OK. Sizes from 0.001 through 10000 are taken; zero, blank, negative and anything above
// 10000 give one Error message and leave the list alone.
TEST(ReferenceEditorChecks, ASieveOfNoOpeningIsRefused) {
    TWorkspace workspace;
    struct Case {
        QString size;
        QString message; // empty: accepted
    };
    const Case cases[] = {
        {"0",
         "Sieve sizes must be greater than 0. Please change the size of '#8' and then click OK"},
        {"",
         "Sieve sizes must be greater than 0. Please change the size of '#8' and then click OK"},
        {"-2.36",
         "Sieve sizes must be greater than 0. Please change the size of '#8' and then click OK"},
        {"0.001", {}},
        {"10000", {}},
        {"10000.5",
         "Sieve sizes must be at most 10,000 mm. Please change the size of '#8' and then click OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        // Messages from the previous case would otherwise be counted against this one.
        answers().clear();
        // Reset for each case, since an accepted case has stored '#8' as a second sieve.
        workspace.SieveSizeList = {{4.75, "#4"}};
        TSieveSizeForm form(nullptr, &workspace);
        form.FormActivate();
        // Row 0 holds '#4' from the workspace and row 1 becomes the new sieve. The messages name
        // it by its column 0 label, '#8'.
        form.SizeGrid->setRowCount(2);
        SetGridText(form.SizeGrid, 1, 0, "#8");
        SetGridText(form.SizeGrid, 1, 1, c.size);
        form.OkBtnClick();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(workspace.SieveSizeList.size(), 2);
            continue;
        }
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text, c.message);
        EXPECT_EQ(answers().messages[0].caption, "Error");
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(workspace.SieveSizeList.size(), 1) << "nothing taken";
    }
}

// Each test gets its own new directory with a copy of the shipped database, so specifications
// stored or changed by one test never reach another. No. 4 is the only sieve, so it is the sieve
// every limit message names.
class SpecLimits : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::freshDir(QStringLiteral("grading-limits"));
        main.DatabaseDir = dir;
        main.VelastraDB.SetDatabaseName(
            testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir));
        main.SieveSizeList = {{4.75, QStringLiteral("No. 4")}};
    }
    QString dir;
    TWorkspace main;
};

TEST_F(SpecLimits, LimitsOutsideTheScaleOrCrossedAreRefused) {
    const QString range = "Limits must be between 0 and 100. Please change the limits of sieve "
                          "'No. 4' in 'NEW' and then click OK.";
    const QString crossed = "The lower limit must not be above the upper limit. Please change "
                            "the limits of sieve 'No. 4' in 'NEW' and then click OK.";
    struct Case {
        const char* lower;
        const char* upper;
        QString message; // empty: stored
    };
    // Equal limits pass, because only a lower limit above the upper one counts as crossed. Both
    // limits blank are stored, yet 90 over a blank upper limit is refused as crossed.
    const Case cases[] = {
        {"0", "100", {}},        {"50", "50", {}},      {"", "", {}},          {"-1", "10", range},
        {"10", "100.01", range}, {"101", "102", range}, {"60", "40", crossed}, {"90", "", crossed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + ".." + c.upper);
        answers().clear();
        TSpecForm form(nullptr, &main);
        form.show();
        form.InsertBtnClick();
        form.SpecID->setText("NEW");
        form.SpecName->setText("New");
        form.Grid->setItem(0, 2, new QTableWidgetItem(c.lower));
        form.Grid->setItem(0, 3, new QTableWidgetItem(c.upper));
        form.OkBtnClick();
        // The copied database holds two specifications (see ASpecIdUsedTwiceIsRefused), so a count
        // of 3 means 'NEW' was written.
        const bool stored = LoadSpecifications(&main).size() == 3;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers().messages.empty())
                << answers().messageTexts().join('|').toStdString();
            EXPECT_TRUE(stored);
            // Removing 'NEW' from both tables brings the count back to 2 and frees the ID for the
            // next case.
            main.VelastraDB.Execute("DELETE FROM Specs WHERE SpecID = 'NEW'");
            main.VelastraDB.Execute("DELETE FROM SpecData WHERE SpecID = 'NEW'");
            continue;
        }
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text, c.message);
        EXPECT_EQ(answers().messages[0].caption, "Error");
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_FALSE(stored);
    }
}

// A specification edited and left for another one is shown again with the
// message; specifications nobody changed are not held against the user.
TEST_F(SpecLimits, TheSpecificationAtFaultIsShown) {
    // Puts an out-of-range upper limit into C33-57 behind the form's back. OK still passes below,
    // because that specification is never edited.
    main.VelastraDB.Execute("UPDATE SpecData SET UpperLimit = 150 WHERE SpecID = 'C33-57'");
    TSpecForm form(nullptr, &main);
    form.show();
    // Row 0 of the first specification shown, C33-FA. A lower limit of 70 against its upper limit
    // of 100 passes the check.
    form.Grid->setItem(0, 2, new QTableWidgetItem("70")); // C33-FA's 3/8 in: 70..100 is fine
    form.OkBtnClick();
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join('|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TSpecForm again(nullptr, &main);
    again.show();
    // An upper limit of -5 is out of range. Next then leaves C33-FA before OK, so the form must
    // return to it (CurrentSpec 0) to report the fault.
    again.Grid->setItem(0, 3, new QTableWidgetItem("-5"));
    again.NextBtnClick();
    again.OkBtnClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.contains("in 'C33-FA'"));
    EXPECT_EQ(again.CurrentSpec, 0);
    EXPECT_EQ(again.SpecID->text(), "C33-FA");
}

TEST_F(SpecLimits, ASpecIdUsedTwiceIsRefused) {
    TSpecForm form(nullptr, &main);
    form.show();
    form.InsertBtnClick();
    // Differs from the shipped 'C33-FA' only in case, and is still refused as a duplicate. The
    // message quotes the ID as typed, and nothing is stored, so the count stays at 2.
    form.SpecID->setText("c33-fa");
    form.SpecName->setText("Copy");
    form.OkBtnClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "Two specifications have the Spec. ID 'c33-fa'. Please change one of them and then "
              "click OK.");
    EXPECT_EQ(LoadSpecifications(&main).size(), 2);
}

} // namespace
