// Two copies of the program edit the grading specifications of one program
// database: each OK stores what its editor changed and keeps what the other
// stored meanwhile; a specification both changed is asked about.
#include "analysis/Specifications.h"
#include "forms/SpecForm.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"
#include "tests/TestSupport.h"

#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::answers;

// Both workspaces name the same copy of the shipped database, so two editors act like two program
// copies sharing it. Each test gets a new directory, so what one test stores never reaches
// another. The tests expect the copy to start with C33-FA and then C33-57.
class SharedSpecifications : public ::testing::Test {
protected:
    void SetUp() override {
        const QString dir = testing_support::freshDir(QStringLiteral("shared-specs"));
        const QString file =
            testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
        // Both copies share one two-sieve list. An added specification then gets one row per
        // sieve, which is why a stored line lists limits for No. 4 and No. 200.
        for (TWorkspace* w : {&a, &b}) {
            w->DatabaseDir = dir;
            w->VelastraDB.SetDatabaseName(file);
            w->SieveSizeList = {{4.75, QStringLiteral("No. 4")},
                                {0.075, QStringLiteral("No. 200")}};
        }
    }

    // The stored specifications as "SpecID SpecName: label lower-upper ...".
    QStringList stored() {
        QStringList out;
        // Reading through a is enough: both workspaces name one file, so this shows what either
        // copy stored.
        for (const TSpecification& s : LoadSpecifications(&a)) {
            QString line = s.SpecID + ' ' + s.SpecName + ':';
            for (const TSpecData& r : s.SpecRows)
                line += QStringLiteral(" %1 %2-%3")
                            .arg(r.SieveLabel)
                            .arg(r.LowerLimit)
                            .arg(r.UpperLimit);
            out << line;
        }
        return out;
    }

    // An editor opened on a copy's workspace.
    static std::unique_ptr<TSpecForm> open(TWorkspace& copy) {
        // Each editor is opened before either saves in most tests, so both start from the same
        // stored list, which the conflict messages call "since you opened this list".
        auto form = std::make_unique<TSpecForm>(nullptr, &copy);
        form->show();
        return form;
    }

    // Inserts a new specification whose name is the ID followed by " name". It sets columns 2 and
    // 3, the lower and upper limit, of every sieve row to the same texts. With two sieves, B1
    // stores as "B1 B1 name: No. 4 10-20 No. 200 10-20".
    static void add(TSpecForm& form, const char* id, const char* lower, const char* upper) {
        form.InsertBtnClick();
        form.SpecID->setText(QLatin1String(id));
        form.SpecName->setText(QLatin1String(id) + QStringLiteral(" name"));
        for (int r = 0; r < form.Grid->rowCount(); ++r) {
            form.Grid->setItem(r, 2, new QTableWidgetItem(QLatin1String(lower)));
            form.Grid->setItem(r, 3, new QTableWidgetItem(QLatin1String(upper)));
        }
    }

    // Both copies rename C33-FA; the second to save is asked and answers.
    void bothRename(dlg::Result answer, const char* expected) {
        // The second editor saves first. When the first saves its own rename of C33-FA, it meets
        // the change. The queued answer is consumed by that single Yes/No question, and the stored
        // first specification shows which name won.
        auto first = open(a);
        auto second = open(b);
        second->SpecName->setText(QStringLiteral("Theirs"));
        second->OkBtnClick();
        first->SpecName->setText(QStringLiteral("Mine"));
        answers().messageAnswers.push_back(answer);
        first->OkBtnClick();
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text,
                  "Another user has changed the specification 'C33-FA' since you opened this "
                  "list.\nKeep your version? (No keeps theirs.)");
        EXPECT_EQ(answers().messages[0].buttons, dlg::Yes | dlg::No);
        const QStringList specs = stored();
        ASSERT_EQ(specs.size(), 2);
        EXPECT_TRUE(specs[0].startsWith(expected)) << specs[0].toStdString();
    }

    TWorkspace a;
    TWorkspace b;
};

// Neither copy touched an existing specification, so no question is asked. Both additions follow
// the shipped two, in the order the copies saved.
TEST_F(SharedSpecifications, WhatEachCopyAddedStays) {
    auto first = open(a);
    auto second = open(b);
    add(*second, "B1", "10", "20");
    second->OkBtnClick();
    add(*first, "A1", "30", "40");
    first->OkBtnClick();
    EXPECT_EQ(first->result(), QDialog::Accepted);
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join('|').toStdString();
    const QStringList specs = stored();
    ASSERT_EQ(specs.size(), 4) << specs.join('\n').toStdString();
    EXPECT_TRUE(specs[0].startsWith("C33-FA "));
    EXPECT_TRUE(specs[1].startsWith("C33-57 "));
    EXPECT_EQ(specs[2], "B1 B1 name: No. 4 10-20 No. 200 10-20");
    EXPECT_EQ(specs[3], "A1 A1 name: No. 4 30-40 No. 200 30-40");
}

// A deletion and an edit in one copy, an edit of another specification in the
// other: all three stay.
TEST_F(SharedSpecifications, EditsAndDeletionsOfDifferentSpecificationsAllStay) {
    auto first = open(a);
    auto second = open(b);
    // Next moves the second editor from C33-FA, shown on opening, to C33-57.
    second->NextBtnClick(); // C33-57
    second->SpecName->setText(QStringLiteral("Renamed by B"));
    second->OkBtnClick();

    first->SpecName->setText(QStringLiteral("Renamed by A")); // C33-FA
    first->OkBtnClick();
    const QStringList specs = stored();
    ASSERT_EQ(specs.size(), 2);
    EXPECT_TRUE(specs[0].startsWith("C33-FA Renamed by A:")) << specs[0].toStdString();
    EXPECT_TRUE(specs[1].startsWith("C33-57 Renamed by B:")) << specs[1].toStdString();

    // The third editor opens after both saves, so it starts from the stored list. Its deletion
    // meets no concurrent change and asks nothing.
    auto third = open(b);
    third->DeleteBtnClick(); // C33-FA goes, C33-57 is shown
    third->OkBtnClick();
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(stored()[0].startsWith("C33-57 Renamed by B:"));
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join('|').toStdString();
}

TEST_F(SharedSpecifications, ASpecificationBothChangedKeepsMineWhenAskedTo) {
    bothRename(dlg::Result::Yes, "C33-FA Mine:");
}

TEST_F(SharedSpecifications, ASpecificationBothChangedKeepsTheirsWhenAskedTo) {
    bothRename(dlg::Result::No, "C33-FA Theirs:");
}

// The other copy deleted the specification this one edits: asked, and kept
// when the user says so.
TEST_F(SharedSpecifications, AnEditOfADeletedSpecificationIsAskedAbout) {
    auto first = open(a);
    auto second = open(b);
    // The second copy removes C33-FA and saves before the first copy stores its rename of it.
    second->DeleteBtnClick(); // C33-FA
    second->OkBtnClick();
    ASSERT_EQ(stored().size(), 1);

    first->SpecName->setText(QStringLiteral("Mine"));
    answers().messageAnswers.push_back(dlg::Result::Yes);
    first->OkBtnClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "Another user has deleted the specification 'C33-FA' since you opened this "
              "list.\nKeep your version of it? (No leaves it deleted.)");
    const QStringList specs = stored();
    ASSERT_EQ(specs.size(), 2);
    // The kept specification is stored after C33-57, at index 1 instead of its former first place.
    EXPECT_TRUE(specs[1].startsWith("C33-FA Mine:")) << specs[1].toStdString();
}

} // namespace
