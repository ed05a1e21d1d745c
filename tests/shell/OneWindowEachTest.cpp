// Each analysis and each template is open in one window at most, and the
// save questions of Close and Exit say which window they are about.
#include "forms/SampleForm.h"
#include "tests/graphs/WindowState.h"
#include "tests/shell/CommandsFixture.h"

#include <QDir>
#include <QMdiArea>
#include <QPointer>

using namespace testing_support;

namespace {

class OneWindowEach : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
    }
};

// Opening an analysis that is open brings its window, with its unsaved
// edits, to the front; keys are told apart as the database tells them.
TEST_F(OneWindowEach, OpeningAnOpenAnalysisBringsItsWindowToTheFront) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH1", "S2", "T3")));
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH9", "S2", "T3")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T3"));
    QPointer<TSieveForm> first = main->ActiveGraphWindow();
    ASSERT_TRUE(first);
    first->Page.Sieve.TestedBy = "edited";
    SetSaved(first, false);
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH9", "S2", "T3"));
    ASSERT_EQ(windows().size(), 2);

    ASSERT_TRUE(OpenSieveWindow(main.get(), "bh1", " s2", "T3"));
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(main->ActiveGraphWindow(), first.data());
    EXPECT_EQ(first->Page.Sieve.TestedBy, "edited");
    EXPECT_FALSE(first->Saved);
    EXPECT_TRUE(answers().messages.empty());

    // A key that differs beyond case is another analysis.
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH1", "S2", "T4")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T4"));
    EXPECT_EQ(windows().size(), 3);
}

// Keys that differ only in the case of any of the 26 letters are one
// analysis; '@' and '`', which lie beside 'A' and 'a', are two.
TEST_F(OneWindowEach, KeysOfOtherLetterCaseAreOneAnalysisOverTheWholeAlphabet) {
    for (const char* borehole : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "A@", "A`"})
        main->DestroyGraphWindow(analysisWindow(sampleAnalysis(borehole, "S2", "T3")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "S2", "T3"));
    QPointer<TSieveForm> first = main->ActiveGraphWindow();
    ASSERT_TRUE(OpenSieveWindow(main.get(), "abcdefghijklmnopqrstuvwxyz", "s2", "t3"));
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(main->ActiveGraphWindow(), first.data());
    ASSERT_TRUE(OpenSieveWindow(main.get(), "A@", "S2", "T3"));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "A`", "S2", "T3"));
    EXPECT_EQ(windows().size(), 3);
    EXPECT_TRUE(answers().messages.empty());
}

// A window whose analysis was given new numbers, not yet saved, still shows
// the analysis stored under the old ones (its save removes them): opening
// those brings it to the front, instead of a second window whose edits its
// save would then delete. The analysis another copy stored under the new
// numbers meanwhile is another one, and opens in a window of its own.
TEST_F(OneWindowEach, OpeningTheNumbersARenamedWindowCameFromBringsThatWindow) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH1", "S2", "T3")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T3"));
    QPointer<TSieveForm> renamed = main->ActiveGraphWindow();
    ASSERT_TRUE(renamed);
    // What the sample information dialog does with new numbers.
    renamed->Document.Edit(TGraphEdit::Undoable, [&] {
        renamed->RenamedFrom = TSieveForm::StoredKey{"BH1", "S2", "T3"};
        renamed->NotYetStored = true;
        renamed->Page.Sieve.BoreholeNumber = "BH2";
    });
    ASSERT_TRUE(OpenSieveWindow(main.get(), "bh1", "S2", "T3"));
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(main->ActiveGraphWindow(), renamed.data());
    // An import of the old numbers is refused until that window is saved.
    const QString file = freshDir("sve") + "/old.sve";
    WriteSieveExchangeFile(sampleAnalysis("BH1", "S2", "T3"), "Default", file, "P1");
    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItemClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.endsWith(
        "which a window has given new numbers. Save or close that window first; nothing was "
        "imported."))
        << answers().messages[0].text.toStdString();
    EXPECT_EQ(windows().size(), 1);
    answers().clear();

    TSieve theirs = sampleAnalysis("BH2", "S2", "T3");
    theirs.TestedBy = "another copy";
    main->DestroyGraphWindow(analysisWindow(theirs));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH2", "S2", "T3"));
    ASSERT_EQ(windows().size(), 2);
    EXPECT_NE(main->ActiveGraphWindow(), renamed.data());
    EXPECT_EQ(main->ActiveGraphWindow()->Page.Sieve.TestedBy, "another copy");
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(OneWindowEach, OpeningAnOpenTemplateBringsItsWindowToTheFront) {
    answerTemplateName("Alpha");
    main->NewTemBtnClick();
    QPointer<TSieveForm> alpha = main->ActiveGraphWindow();
    ASSERT_TRUE(alpha);
    main->SaveTemBtnClick();
    SetSaved(alpha, false); // edited since
    alpha->Page.GraphTemplate.Classification = 3;
    answerTemplateName("Beta");
    main->NewTemBtnClick();
    ASSERT_EQ(windows().size(), 2);

    answerTemplateSelection({"Alpha"});
    main->OpenTemBtnClick();
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(main->ActiveGraphWindow(), alpha.data());
    EXPECT_EQ(alpha->Page.GraphTemplate.Classification, 3);
    EXPECT_FALSE(alpha->Saved);

    // The window's name differs in case only: the same template.
    alpha->Page.GraphTemplate.Name = "ALPHA";
    main->MdiArea->setActiveSubWindow(windows().last());
    answerTemplateSelection({"Alpha"});
    main->OpenTemBtnClick();
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(main->ActiveGraphWindow(), alpha.data());
}

// Save As onto the name of a template another window shows is refused (the
// name is taken), so no two windows can overwrite each other's saves.
TEST_F(OneWindowEach, SaveAsOntoATemplateOpenElsewhereIsRefused) {
    answerTemplateName("Alpha");
    main->NewTemBtnClick();
    QPointer<TSieveForm> alpha = main->ActiveGraphWindow();
    ASSERT_TRUE(alpha);
    alpha->Page.GraphTemplate.Classification = 3;
    main->SaveTemBtnClick();
    answerTemplateName("Beta");
    main->NewTemBtnClick();
    QPointer<TSieveForm> beta = main->ActiveGraphWindow();
    ASSERT_TRUE(beta);
    ASSERT_NE(beta.data(), alpha.data());
    beta->Page.GraphTemplate.Classification = 5;
    answers().messages.clear();

    answerTemplateName("alpha");
    main->SaveAsTemBtnClick();
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages.back().text, "Template name has been used. Enter a unique name.");
    EXPECT_EQ(beta->Page.GraphTemplate.Name, "Beta");
    EXPECT_EQ(beta->windowTitle(), "Template: Beta");
    // The stored Alpha is still the one its own window saved.
    TGraphDocument reader(main->Workspace.get());
    ASSERT_EQ(reader.OpenTemplateByName("Alpha"), TLoadEnd::Loaded);
    EXPECT_EQ(reader.Page.GraphTemplate.Classification, 3);
}

// An import of an analysis that a window shows goes to that window once the
// user agrees (Undo takes it back), or nowhere: never into a second window,
// whose save would silently give way to the first one's.
TEST_F(OneWindowEach, AnImportOfAnOpenAnalysisGoesToItsWindow) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH1", "S2", "T3")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T3"));
    QPointer<TSieveForm> first = main->ActiveGraphWindow();
    ASSERT_TRUE(first);
    first->Page.Sieve.TestedBy = "mine";
    SetSaved(first, false);
    TSieve other = computedAnalysis("bh1", "S2", "T3");
    other.TestedBy = "imported";
    const QString file = freshDir("sve") + "/other.sve";
    WriteSieveExchangeFile(other, "Default", file, "P1");
    const QString question =
        "The file " + QDir::toNativeSeparators(file) +
        " holds the sieve analysis with Borehole: bh1, Sample: S2, Test: T3 of project P1, "
        "which is open in a window.\n\nYes puts the imported analysis in that window in place "
        "of what it shows (Undo takes it back), No imports nothing.";

    answers().fileAnswers.push_back(file);
    answers().messageAnswers = {dlg::Result::No};
    main->SieveExchangeFileMenuItemClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text, question);
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(first->Page.Sieve.TestedBy, "mine");

    answers().clear();
    answers().fileAnswers.push_back(file);
    answers().messageAnswers = {dlg::Result::Yes};
    main->SieveExchangeFileMenuItemClick();
    EXPECT_EQ(answers().messages.size(), 1u);
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(main->ActiveGraphWindow(), first.data());
    EXPECT_EQ(first->Page.Sieve.TestedBy, "imported");
    EXPECT_FALSE(first->Saved);
    main->UndoSieveBtnClick();
    EXPECT_EQ(first->Page.Sieve.TestedBy, "mine");
}

// Another copy of the program stores the analysis a window shows: the
// window's next save asks before it overwrites, and stores nothing on
// Cancel; a save over what it stored itself asks nothing.
TEST_F(OneWindowEach, AWindowAsksBeforeItSavesOverAnotherCopysSave) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH1", "S2", "T3")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T3"));
    QPointer<TSieveForm> mine = main->ActiveGraphWindow();
    ASSERT_TRUE(mine);
    const QString database = main->Workspace->Data.DatabaseName();
    const auto storedTester = [&] {
        OtherConnection db(database);
        return db.value("SELECT TestedBy FROM SieveTestData WHERE BoreholeNumber = 'BH1'")
            .toString();
    };
    {
        TDatabase copy; // the other copy's connection
        copy.SetDatabaseName(database);
        TSieveStore store(&copy);
        TSieve theirs = sampleAnalysis("BH1", "S2", "T3");
        theirs.TestedBy = "theirs";
        ASSERT_TRUE(SaveSieve(store, theirs, "Default"));
    }
    mine->Page.Sieve.TestedBy = "mine";
    SetSaved(mine, false);

    answers().messageAnswers = {dlg::Result::Cancel};
    main->SaveSieveAnalysisMenuItemClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "In project P1 the sieve analysis with Borehole: BH1, Sample: S2, Test: T3 has been "
              "saved by another window or another copy of the program since this window read "
              "it.\n\nYes replaces the stored analysis with this one, No saves this one under new "
              "numbers, Cancel saves nothing.");
    EXPECT_EQ(answers().messages[0].buttons, dlg::Yes | dlg::No | dlg::Cancel);
    EXPECT_FALSE(mine->Saved);
    EXPECT_EQ(storedTester(), "theirs");

    answers().clear();
    answers().messageAnswers = {dlg::Result::Yes};
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(mine->Saved);
    EXPECT_EQ(storedTester(), "mine");

    answers().clear();
    mine->Page.Sieve.TestedBy = "mine again";
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(storedTester(), "mine again");
}

// With several windows unsaved, each question names the window it is about.
TEST_F(OneWindowEach, SaveQuestionsNameTheirWindow) {
    TSieveForm* analysis = analysisWindow(sampleAnalysis("BH1", "S2", "T3"));
    answerTemplateName("Wall");
    main->NewTemBtnClick();
    for (TSieveForm* w : windows())
        SetSaved(w, false);
    answers().messageAnswers = {dlg::Result::No, dlg::Result::No};
    main->FileExitItem->trigger();
    ASSERT_EQ(answers().messages.size(), 2u);
    EXPECT_EQ(answers().messages[0].text,
              "Changes to the template have not been saved. Do you wish to save them now?");
    EXPECT_EQ(answers().messages[0].caption, "Warning - Template: Wall");
    EXPECT_EQ(answers().messages[1].text,
              "Changes to the sieve data have not been saved. Do you wish to save them now?");
    EXPECT_EQ(answers().messages[1].caption, "Warning - Sample: S2 Test: T3");
    (void)analysis;
}

// A window gives its analysis new numbers in Sample Information and is not
// saved yet: until it is, the old numbers are open in it. Open Sieve Analysis
// brings it to the front and Import Sieve Data says so; neither opens a
// second window whose save the renamed one's would then delete.
TEST_F(OneWindowEach, TheOldNumbersOfARenamedWindowAreOpenInIt) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("K1", "1", "1")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "K1", "1", "1"));
    QPointer<TSieveForm> renamed = main->ActiveGraphWindow();
    ASSERT_TRUE(renamed);
    answerForm<TSampleForm>([](TSampleForm& f) {
        f.FormActivate();
        answers().messageAnswers.push_back(dlg::Result::Ok);
        answerNewKey("K2", "1", "1");
        f.EditIDClick();
        f.accept();
        return f.result();
    });
    renamed->SampleInformationMenuItemClick();
    ASSERT_EQ(renamed->Page.Sieve.BoreholeNumber, "K2");
    answers().clear();
    TSieveForm* other = analysisWindow(sampleAnalysis("X", "1", "1"));
    ASSERT_EQ(main->ActiveGraphWindow(), other);

    ASSERT_TRUE(OpenSieveWindow(main.get(), "k1", "1", "1"));
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(main->ActiveGraphWindow(), renamed.data());
    EXPECT_TRUE(answers().messages.empty());

    const QString file = freshDir("sve") + "/k1.sve";
    WriteSieveExchangeFile(sampleAnalysis("K1", "1", "1"), "Default", file, "P1");
    main->MdiArea->setActiveSubWindow(other);
    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItemClick();
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(main->ActiveGraphWindow(), renamed.data());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "The file " + QDir::toNativeSeparators(file) +
                  " holds the sieve analysis with Borehole: K1, Sample: 1, Test: 1 of project P1, "
                  "which a window has given new numbers. Save or close that window first; "
                  "nothing was imported.");
    EXPECT_EQ(storedAnalyses(), QStringList({"K1/1/1", "X/1/1"}));
}

} // namespace
