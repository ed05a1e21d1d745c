// The sieve-analysis commands of the main window that act on windows:
// opening a stored analysis, save, close, change template, import and export.
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "records/SieveExchange.h"
#include "records/TemplateStore.h"
#include "tests/shell/CommandsFixture.h"

#include <QFile>
#include <QMenu>
#include <QToolBar>

using namespace testing_support;

namespace {

const QString kSaveQuestion =
    QStringLiteral("Changes to the sieve data have not been saved. Do you wish to save them now?");

class SieveCommands : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
    }
    // Makes every later save of an analysis fail.
    void breakProjectDatabase() { main->Data.Execute("DROP TABLE SieveResults"); }
};

TEST_F(SieveCommands, OpenSieveWindowShowsTheStoredAnalysisWithItsCurve) {
    const TSieve stored = sampleAnalysis();
    main->DestroyGraphWindow(analysisWindow(stored));

    // Keys as a command line may give them, with blanks around.
    ASSERT_TRUE(OpenSieveWindow(main.get(), " BH1", "S2 ", "T3"));
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    EXPECT_EQ(main->ActiveGraphWindow(), w);
    EXPECT_EQ(w->Tag, 0);
    EXPECT_EQ(w->WindowMenu(), w->SieveMenu);
    EXPECT_EQ(w->PopupMenu(), w->SievePopupMenu);
    EXPECT_EQ(w->UserHydrometerList, &main->UserHydrometerList);
    EXPECT_EQ(w->windowTitle(), "Sample: S2 Test: T3");
    EXPECT_EQ(w->GraphTemplate.Name, "Default");
    EXPECT_TRUE(w->Saved);
    EXPECT_TRUE(w->isMaximized());
    expectSameAnalysis(w->Sieve, stored);

    // The stored curve is on the chart, in the first curve's colour.
    const TLineSeries& s1 = w->Series1();
    ASSERT_EQ(s1.Count(), 4);
    EXPECT_EQ(float(s1.XValue(0)), 0.01f); // the chart keeps x ascending
    EXPECT_EQ(float(s1.YValue(3)), 97.3f);
    EXPECT_EQ(s1.ValueColor(0), w->GraphTemplate.PtColor[0]);
    EXPECT_EQ(w->SeriesActive[0], 1);
    EXPECT_EQ(w->SeriesInfo[0].ProjectNumber, "P1");
    EXPECT_EQ(w->SeriesInfo[0].SampleNumber, "S2");
    EXPECT_EQ(w->SeriesInfo[0].TestDate, dates::dateToText(stored.TestDate));
    EXPECT_EQ(w->SeriesInfo[0].TestedBy, "A. Tester");

    EXPECT_TRUE(main->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_TRUE(main->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(main->SaveSieveBtn->isEnabled());
    EXPECT_FALSE(main->SaveTemBtn->isEnabled());
    EXPECT_FALSE(main->UndoSieveBtn->isEnabled());
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(SieveCommands, AnAnalysisThatIsNotInTheProjectSaysSoAndOpensNothing) {
    EXPECT_FALSE(OpenSieveWindow(main.get(), "BH9", "S9", "T9"));
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "The sieve analysis Borehole: BH9, Sample: S9, Test: T9 is not in project P1.");
    EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Error);
    EXPECT_TRUE(storedAnalyses().isEmpty());
}

TEST_F(SieveCommands, AnAnalysisWhoseTemplateIsNotChosenOpensNothing) {
    TSieveForm* w = analysisWindow(sampleAnalysis(), false);
    w->GraphTemplate.Name = "Gone";
    ASSERT_TRUE(SaveSieve(w));
    main->DestroyGraphWindow(w);
    EXPECT_FALSE(OpenSieveWindow(main.get(), "BH1", "S2", "T3")); // the selection is cancelled
    EXPECT_EQ(answers().modalForms, std::vector<QString>({"TSelectTemplateForm"}));
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(SieveCommands, SaveSetsSavedToTheOutcome) {
    TSieveForm* w = analysisWindow(sampleAnalysis(), false);
    w->Saved = false;
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedAnalyses(), QStringList({"BH1/S2/T3"}));

    w->Saved = false;
    breakProjectDatabase();
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_FALSE(w->Saved);
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages.back().caption, "Velastra Error");
}

TEST_F(SieveCommands, CloseAsksForAnUnsavedWindowAndAFailedSaveKeepsItOpen) {
    struct Case {
        bool saved;
        dlg::Result answer;
        bool breakSave;
        bool staysOpen;
        bool stored;
    };
    const Case cases[] = {
        {true, dlg::Result::None, false, false, false}, // no question
        {false, dlg::Result::No, false, false, false},
        {false, dlg::Result::Yes, false, false, true},
        {false, dlg::Result::Yes, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        SetUp();
        answers().clear();
        if (c.breakSave) breakProjectDatabase();
        TSieveForm* w = analysisWindow(sampleAnalysis(), false);
        w->Saved = c.saved;
        if (c.answer != dlg::Result::None) answers().messageAnswers.push_back(c.answer);
        main->CloseSieveAnalysisMenuItemClick();
        if (c.saved) {
            EXPECT_TRUE(answers().messages.empty());
        } else {
            ASSERT_FALSE(answers().messages.empty());
            EXPECT_EQ(answers().messages[0].text, kSaveQuestion);
        }
        EXPECT_EQ(windows().size(), c.staysOpen ? 1 : 0);
        if (!c.breakSave) {
            EXPECT_EQ(storedAnalyses().size(), c.stored ? 1 : 0);
        }
        // The command state follows at once, not at the next timer tick.
        EXPECT_EQ(main->SaveSieveAnalysisMenuItem->isEnabled(), c.staysOpen);
        EXPECT_EQ(main->ExportMenu->menuAction()->isEnabled(), c.staysOpen);
        EXPECT_EQ(main->CloseSieveBtn->isEnabled(), c.staysOpen);
        if (c.staysOpen) main->DestroyGraphWindow(w);
        main.reset();
    }
}

TEST_F(SieveCommands, CloseActsOnTheWindowActiveWhenItStarted) {
    TSieveForm* first = analysisWindow(sampleAnalysis("A", "1", "1"));
    TSieveForm* second = analysisWindow(sampleAnalysis("B", "2", "2"), false);
    second->Saved = false;
    ASSERT_EQ(main->ActiveGraphWindow(), second);
    // The question hands the activation to the other window.
    answers().messageAnswers.push_back(dlg::Result::No);
    struct Switch : dlg::Answerer {
        ScriptedAnswerer& inner = answers();
        QMdiArea* area;
        QMdiSubWindow* to;
        dlg::Result message(const dlg::MessageRequest& r) override {
            area->setActiveSubWindow(to);
            return inner.message(r);
        }
        QString file(const dlg::FileRequest& r) override { return inner.file(r); }
        bool color(QColor& c) override { return inner.color(c); }
        bool font(dlg::FontChoice& f) override { return inner.font(f); }
        int modal(QDialog& d) override { return inner.modal(d); }
    } switching;
    switching.area = main->MdiArea;
    switching.to = first;
    dlg::setAnswerer(&switching);
    main->CloseSieveAnalysisMenuItemClick();
    dlg::setAnswerer(&answers());
    EXPECT_EQ(windows(), QList<TSieveForm*>({first}));
}

TEST_F(SieveCommands, CloseServesTemplateWindowsToo) {
    TSieveForm* t = CreateGraphWindow(main.get(), 1);
    ResetSieveForm(t);
    t->Saved = false;
    answers().messageAnswers.push_back(dlg::Result::No);
    main->CloseSieveAnalysisMenuItemClick();
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the template"));
    main->CloseSieveAnalysisMenuItemClick(); // nothing open: nothing happens
    EXPECT_EQ(answers().messages.size(), 1u);
}

TEST_F(SieveCommands, ExportThenImportGivesTheSameAnalysisInANewUnsavedWindow) {
    TSieve analysis = sampleAnalysis();
    analysis.Description = "Two\nlines";
    TSieveForm* source = analysisWindow(analysis);
    const QString file = QDir(freshDir("sve")).filePath("bh1.sve");
    answers().fileAnswers.push_back(file);
    main->ExportFileMenuItemClick();
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].caption, "Export Sieve Data");
    EXPECT_EQ(answers().files[0].filter, "Exchange Sieve Data Files (*.sve)");
    EXPECT_EQ(answers().files[0].directory, main->DefaultDir);
    ASSERT_TRUE(QFileInfo(file).size() > 0);
    main->DestroyGraphWindow(source);

    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItemClick();
    ASSERT_EQ(answers().files.size(), 2u);
    EXPECT_EQ(answers().files[1].caption, "Import Sieve Data");
    EXPECT_EQ(answers().files[1].filter, "Exchange Sieve Data (*.sve)");
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    expectSameAnalysis(w->Sieve, analysis, false); // the file does not carry the depth
    EXPECT_EQ(w->Sieve.Depth, 0);
    EXPECT_EQ(w->windowTitle(), "Sample: S2 Test: T3");
    EXPECT_EQ(w->GraphTemplate.Name, "Default");
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->Series1().Count(), 4);
    EXPECT_EQ(w->SeriesInfo[0].ProjectNumber, "P1");
    EXPECT_TRUE(main->SaveSieveAnalysisMenuItem->isEnabled());

    // Its close box asks to save it.
    answers().messageAnswers.push_back(dlg::Result::No);
    EXPECT_TRUE(w->close());
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages.back().text, kSaveQuestion);
}

TEST_F(SieveCommands, ADamagedExchangeFileSaysSoAndOpensNoWindow) {
    const QString file = QDir(freshDir("sve")).filePath("damaged.sve");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x00\x01\x02 binary", 10));
    f.close();
    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItem->trigger(); // the command's guard shows what it threw
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.contains("is not a sieve exchange file"));
    main->SieveExchangeFileMenuItemClick(); // cancelled: nothing
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(SieveCommands, ChangeTemplateLoadsTheChosenTemplateAndLeavesTheWindowUnsaved) {
    // A second stored template.
    TSieveForm* t = CreateGraphWindow(main.get(), 1);
    ResetSieveForm(t);
    t->GraphTemplate.Name = "Coarse";
    t->GraphTemplate.XTitle = "Coarse sizes";
    ASSERT_TRUE(SaveTemplate(t));
    main->DestroyGraphWindow(t);

    TSieveForm* w = analysisWindow(sampleAnalysis());
    const TSieve before = w->Sieve;
    answerTemplateSelection({"Coarse"});
    main->ChangeTemplateBtnClick();
    EXPECT_EQ(w->GraphTemplate.Name, "Coarse");
    EXPECT_EQ(w->GraphTemplate.XTitle, "Coarse sizes");
    EXPECT_FALSE(w->Saved);
    expectSameAnalysis(w->Sieve, before);

    main->ChangeTemplateBtnClick(); // cancelled
    EXPECT_EQ(w->GraphTemplate.Name, "Coarse");
}

} // namespace
