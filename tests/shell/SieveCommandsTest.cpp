// The sieve-analysis commands of the main window that act on windows:
// opening a stored analysis, save, close, change template, import and export.
#include "forms/DataEntryForm.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "records/ProjectDatabases.h"
#include "records/SieveExchange.h"
#include "records/TemplateStore.h"
#include "shell/ProjectOpening.h"
#include "tests/shell/CommandsFixture.h"
#include "tests/graphs/WindowState.h"
#include "widgets/Printing.h"

#include <QCheckBox>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolBar>
#include <algorithm>

using namespace testing_support;

namespace {

// The exact question a close asks for an unsaved analysis window; closing a template asks a
// different text.
const QString kSaveQuestion =
    QStringLiteral("Changes to the sieve data have not been saved. Do you wish to save them now?");

// Every test starts with project P1 open through CommandsTest's openProject, so analyses are
// stored in and read from its database.
class SieveCommands : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
    }
    // Makes every later save of an analysis fail.
    void breakProjectDatabase() { main->Workspace->Data.Execute("DROP TABLE SieveResults"); }
};

TEST_F(SieveCommands, OpenSieveWindowShowsTheStoredAnalysisWithItsCurve) {
    const TSieve stored = sampleAnalysis();
    // analysisWindow stores the analysis through a window; destroying the window leaves it only in
    // the database for OpenSieveWindow to load.
    main->DestroyGraphWindow(analysisWindow(stored));

    // Keys as a command line may give them, with blanks around.
    ASSERT_TRUE(OpenSieveWindow(main.get(), " BH1", "S2 ", "T3"));
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    EXPECT_EQ(main->ActiveGraphWindow(), w);
    EXPECT_EQ(w->Kind, TGraphWindowKind::Analysis);
    // An analysis window offers the sieve menu and popup, not the template ones.
    EXPECT_EQ(w->WindowMenu(), w->SieveMenu);
    EXPECT_EQ(w->PopupMenu(), w->SievePopupMenu);
    // The window shares the workspace's hydrometer list by pointer instead of holding its own.
    EXPECT_EQ(w->UserHydrometerList, &main->Workspace->UserHydrometerList);
    EXPECT_EQ(w->windowTitle(), "Sample: S2 Test: T3");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Default");
    EXPECT_TRUE(w->Saved);
    EXPECT_TRUE(w->isMaximized());
    // Opening recomputes the analysis through the data entry dialog's fill and OK.
    TDataEntryForm recomputed;
    recomputed.SetHydrometerClass(&main->Workspace->UserHydrometerList);
    recomputed.Sieve = stored;
    recomputed.FormActivate();
    recomputed.OKClick();
    expectSameAnalysis(w->Page.Sieve, recomputed.Sieve);

    // The chart shows the points of the analysis it draws the curve through:
    // the recomputed record's (the fixture's stored results are not the ones
    // its test data give), every one of them, in the first curve's colour.
    const TLineSeries& s1 = w->Series1();
    const QList<TSieveResults>& points = recomputed.Sieve.Results[0];
    ASSERT_EQ(s1.Count(), points.size());
    ASSERT_GE(points.size(), 2);
    // The recomputed point count differs from the stored one, so the equality above shows the
    // chart was drawn from the recomputed results.
    EXPECT_NE(points.size(), stored.Results[0].size());
    // stable_sort keeps equal sizes in their original order, matching how the chart orders x.
    QList<TSieveResults> ascending = points; // the chart keeps x ascending
    std::stable_sort(ascending.begin(), ascending.end(),
                     [](const TSieveResults& a, const TSieveResults& b) { return a.Size < b.Size; });
    for (int i = 0; i < s1.Count(); ++i) {
        EXPECT_EQ(s1.XValue(i), ascending[i].Size) << i;
        EXPECT_EQ(s1.YValue(i), ascending[i].PercentPassing) << i;
    }
    EXPECT_EQ(s1.ValueColor(0), w->Page.GraphTemplate.PtColor[0]);
    // Only the first series is active, and it carries the keys, date and tester of the opened
    // analysis.
    EXPECT_EQ(w->Page.SeriesActive[0], 1);
    EXPECT_EQ(w->Page.SeriesInfo[0].ProjectNumber, "P1");
    EXPECT_EQ(w->Page.SeriesInfo[0].SampleNumber, "S2");
    EXPECT_EQ(w->Page.SeriesInfo[0].TestDate, dates::dateToText(stored.TestDate));
    EXPECT_EQ(w->Page.SeriesInfo[0].TestedBy, "A. Tester");

    EXPECT_TRUE(main->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_TRUE(main->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(main->SaveSieveBtn->isEnabled());
    // The template save button stays off because the active window is an analysis.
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
    // Nothing is written into the project by the failed open.
    EXPECT_TRUE(storedAnalyses().isEmpty());
}

TEST_F(SieveCommands, AnAnalysisWhoseTemplateIsNotChosenOpensNothing) {
    TSieveForm* w = analysisWindow(sampleAnalysis(), false);
    // The window is stored with a template name the project does not hold, so opening must ask for
    // one.
    w->Page.GraphTemplate.Name = "Gone";
    ASSERT_TRUE(SaveSieveOfWindow(w));
    main->DestroyGraphWindow(w);
    // No answer is queued for TSelectTemplateForm, so the selection is cancelled and no window
    // opens.
    EXPECT_FALSE(OpenSieveWindow(main.get(), "BH1", "S2", "T3")); // the selection is cancelled
    EXPECT_EQ(answers().modalForms, std::vector<QString>({"TSelectTemplateForm"}));
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(SieveCommands, SaveSetsSavedToTheOutcome) {
    TSieveForm* w = analysisWindow(sampleAnalysis(), false);
    SetSaved(w, false);
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedAnalyses(), QStringList({"BH1/S2/T3"}));

    SetSaved(w, false);
    // With SieveResults dropped, the next save fails part-way, reports under "Velastra Error" and
    // leaves Saved false.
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
    // The cases cover a saved window (no question), No (close without storing), Yes (store then
    // close), and Yes with a broken save (the window stays open and nothing is stored).
    const Case cases[] = {
        {true, dlg::Result::None, false, false, false}, // no question
        {false, dlg::Result::No, false, false, false},
        {false, dlg::Result::Yes, false, false, true},
        {false, dlg::Result::Yes, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Calling SetUp again rebuilds the main window and reopens P1, so each case starts fresh.
        // main.reset() at the end tears that window down before the next case.
        SetUp();
        answers().clear();
        if (c.breakSave) breakProjectDatabase();
        TSieveForm* w = analysisWindow(sampleAnalysis(), false);
        SetSaved(w, c.saved);
        if (c.answer != dlg::Result::None) answers().messageAnswers.push_back(c.answer);
        main->CloseSieveAnalysisMenuItemClick();
        if (c.saved) {
            EXPECT_TRUE(answers().messages.empty());
        } else {
            ASSERT_FALSE(answers().messages.empty());
            EXPECT_EQ(answers().messages[0].text, kSaveQuestion);
        }
        EXPECT_EQ(windows().size(), c.staysOpen ? 1 : 0);
        // With the table dropped, the stored count is only checked in the cases whose save can
        // work.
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
    SetSaved(second, false);
    ASSERT_EQ(main->ActiveGraphWindow(), second);
    // The question hands the activation to the other window.
    answers().messageAnswers.push_back(dlg::Result::No);
    // This answerer forwards everything to the scripted one but activates the first window while
    // the save question is shown.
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
    // The global answerer is switched only around the command and put back before the local one
    // goes out of scope.
    dlg::setAnswerer(&switching);
    main->CloseSieveAnalysisMenuItemClick();
    dlg::setAnswerer(&answers());
    // The second window, active when the command started, is the one closed, even though the first
    // was active when the question was answered.
    EXPECT_EQ(windows(), QList<TSieveForm*>({first}));
}

TEST_F(SieveCommands, CloseServesTemplateWindowsToo) {
    TSieveForm* t = CreateGraphWindow(main.get(), TGraphWindowKind::Template);
    ResetSieveForm(t);
    SetSaved(t, false);
    answers().messageAnswers.push_back(dlg::Result::No);
    main->CloseSieveAnalysisMenuItemClick();
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the template"));
    // A second close with no window open shows no message.
    main->CloseSieveAnalysisMenuItemClick(); // nothing open: nothing happens
    EXPECT_EQ(answers().messages.size(), 1u);
}

TEST_F(SieveCommands, ExportThenImportGivesTheSameAnalysisInANewUnsavedWindow) {
    TSieve analysis = computedAnalysis();
    // A two-line description checks that the exchange file keeps the line break.
    analysis.Description = "Two\nlines";
    TSieveForm* source = analysisWindow(analysis);
    const QString file = QDir(freshDir("sve")).filePath("bh1.sve");
    answers().fileAnswers.push_back(file);
    main->ExportFileMenuItemClick();
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].caption, "Export Sieve Data");
    // The export and import file dialogs use different filter texts; both are checked as shown.
    EXPECT_EQ(answers().files[0].filter, "Exchange Sieve Data Files (*.sve)");
    EXPECT_EQ(answers().files[0].directory, main->Workspace->DefaultDir);
    ASSERT_TRUE(QFileInfo(file).size() > 0);
    main->DestroyGraphWindow(source);

    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItemClick();
    ASSERT_EQ(answers().files.size(), 2u);
    EXPECT_EQ(answers().files[1].caption, "Import Sieve Data");
    EXPECT_EQ(answers().files[1].filter, "Exchange Sieve Data (*.sve)");
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    expectSameAnalysis(w->Page.Sieve, analysis); // the depth included
    EXPECT_TRUE(answers().messages.empty()); // nothing skipped, results as its data give
    EXPECT_EQ(w->windowTitle(), "Sample: S2 Test: T3");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Default");
    // The imported window starts unsaved, so the Save command is on and its close box asks.
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->Series1().Count(), analysis.Results[0].size());
    EXPECT_EQ(w->Page.SeriesInfo[0].ProjectNumber, "P1");
    EXPECT_TRUE(main->SaveSieveAnalysisMenuItem->isEnabled());

    // Its close box asks to save it.
    answers().messageAnswers.push_back(dlg::Result::No);
    // With No queued, close() goes ahead and returns true after the question.
    EXPECT_TRUE(w->close());
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages.back().text, kSaveQuestion);
}

// An imported analysis is a new one: its save asks before it replaces the
// analysis stored under its keys (Yes), stores it under new keys (No), or
// saves nothing (Cancel); the close box's save asks the same.
TEST_F(SieveCommands, AnImportedAnalysisAsksBeforeItReplacesAStoredOne) {
    const QString file = QDir(freshDir("sve")).filePath("import.sve");
    {
        // The file holds a copy of the sample analysis with its client changed to "Imported", so
        // the client tells which analysis is stored.
        TSieve imported = computedAnalysis();
        imported.Client = "Imported";
        TSieveForm* source = analysisWindow(imported, false);
        WriteSieveExchangeFile(source, file);
        main->DestroyGraphWindow(source);
    }
    // Loads the stored analysis under the given keys into a temporary window with its client
    // cleared and returns the client read back. An empty result means nothing was read.
    const auto storedClient = [&](const char* borehole, const char* sample = "S2",
                                  const char* test = "T3") {
        TSieveForm* reader = CreateGraphWindow(main.get(), TGraphWindowKind::Analysis);
        reader->Page.Sieve = sampleAnalysis(borehole, sample, test);
        reader->Page.Sieve.Client.clear();
        OpenSieveInWindow(reader);
        const QString client = reader->Page.Sieve.Client;
        main->DestroyGraphWindow(reader);
        return client;
    };
    const QString question =
        "Project P1 already holds a sieve analysis with Borehole: BH1, Sample: S2, Test: T3.\n\n"
        "Yes replaces the stored analysis with this one, No saves this one under new numbers, "
        "Cancel saves nothing.";
    struct Case {
        const char* what;
        dlg::Result answer;
        bool saved;
        QStringList stored;
        const char* clientOfBH1;
    };
    const Case cases[] = {
        {"cancel", dlg::Result::Cancel, false, {"BH1/S2/T3"}, "Acme Ltd"},
        {"new keys", dlg::Result::No, true, {"BH1/S2/T3", "NEW/1/1"}, "Acme Ltd"},
        {"replace", dlg::Result::Yes, true, {"BH1/S2/T3"}, "Imported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying Sieves and storing the sample again puts BH1/S2/T3 back with client "Acme Ltd"
        // for each case.
        main->Workspace->Data.Execute("DELETE FROM Sieves");
        main->DestroyGraphWindow(analysisWindow(sampleAnalysis()));
        answers().clear();
        answers().fileAnswers.push_back(file);
        main->SieveExchangeFileMenuItemClick();
        TSieveForm* w = main->ActiveGraphWindow();
        ASSERT_NE(w, nullptr);
        answers().messageAnswers.push_back(c.answer);
        // No is followed by the new-key dialog, answered here with NEW/1/1.
        if (c.answer == dlg::Result::No) answerNewKey("NEW", "1", "1");
        main->SaveSieveAnalysisMenuItemClick();
        // Exactly one message, the replace question with Yes, No and Cancel buttons.
        ASSERT_EQ(answers().messageTexts(), QStringList({question}));
        EXPECT_EQ(answers().messages[0].buttons, dlg::Yes | dlg::No | dlg::Cancel);
        EXPECT_EQ(w->Saved, c.saved);
        EXPECT_EQ(storedAnalyses(), c.stored);
        EXPECT_EQ(storedClient("BH1"), c.clientOfBH1);
        if (c.answer == dlg::Result::No) {
            EXPECT_EQ(w->Page.Sieve.BoreholeNumber, "NEW");
            EXPECT_EQ(w->windowTitle(), "Sample: 1 Test: 1");
            EXPECT_EQ(w->Page.SeriesInfo[0].BoreholeNumber, "NEW");
            EXPECT_EQ(storedClient("NEW", "1", "1"), "Imported");
        }
        // Once stored, the window is that analysis: later saves ask nothing.
        if (c.saved) {
            answers().clear();
            main->SaveSieveAnalysisMenuItemClick();
            EXPECT_TRUE(answers().messages.empty());
        }
        main->DestroyGraphWindow(w);
    }

    // Through the close box: the save question, then this one; Cancel keeps
    // the window open and unsaved.
    answers().clear();
    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItemClick();
    QPointer<TSieveForm> w = main->ActiveGraphWindow();
    // Yes answers the save question. Cancel then answers the replace question, so close() is
    // refused.
    answers().messageAnswers = {dlg::Result::Yes, dlg::Result::Cancel};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(answers().messageTexts(), QStringList({kSaveQuestion, question}));
    // QPointer goes null if the window was deleted; it must still exist.
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->Saved);
    // "Imported" here is from the last loop case, which replaced BH1 and left it stored.
    EXPECT_EQ(storedClient("BH1"), "Imported");
}

TEST_F(SieveCommands, ADamagedExchangeFileSaysSoAndOpensNoWindow) {
    const QString file = QDir(freshDir("sve")).filePath("damaged.sve");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ten bytes including NULs are written by passing an explicit length, so the content is not an
    // exchange file.
    f.write(QByteArray("\x00\x01\x02 binary", 10));
    f.close();
    answers().fileAnswers.push_back(file);
    // trigger() goes through the action, whose guard turns the thrown error into a message.
    main->SieveExchangeFileMenuItem->trigger(); // the command's guard shows what it threw
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.contains("is not a sieve exchange file"));
    // No file answer is queued, so the file dialog is cancelled and nothing opens.
    main->SieveExchangeFileMenuItemClick(); // cancelled: nothing
    EXPECT_TRUE(windows().isEmpty());
}

// A file that reads in part opens its window and says once what it lost.
TEST_F(SieveCommands, AnImportThatSkipsPartsOfTheFileSaysWhichInOneMessage) {
    const QString file = QDir(freshDir("sve")).filePath("short.sve");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file declares 5 sieve rows but holds 2. Its "1O.5" uses a letter O, so that value is not
    // a number.
    f.write("[General]\r\nBorehole Number=BH4\r\n[Sieve Size Data]\r\nNumber=5\r\n"
            "Size 1=4.75\r\nLabel 1=No. 4\r\nSize 2=2\r\nLabel 2=No. 10\r\n"
            "WeightRetained 2=1O.5\r\n");
    f.close();
    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItem->trigger();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows()[0]->Page.Sieve.SieveRows.size(), 2);
    // Both problems must come in one warning. The failure text lists every message to show what
    // came instead.
    ASSERT_EQ(answers().messages.size(), 1u) << answers().messageTexts().join("\n---\n").toStdString();
    const dlg::MessageRequest& m = answers().messages[0];
    EXPECT_EQ(m.caption, "Warning");
    EXPECT_TRUE(m.text.startsWith("The file " + QDir::toNativeSeparators(file) + " is damaged."));
    EXPECT_TRUE(m.text.contains("Sieve Size Data: the file declares 5 rows and holds 2"));
    EXPECT_TRUE(m.text.contains("\"WeightRetained 2=1O.5\" does not read"));
}

TEST_F(SieveCommands, ChangeTemplateLoadsTheChosenTemplateAndLeavesTheWindowUnsaved) {
    // A second stored template.
    TSieveForm* t = CreateGraphWindow(main.get(), TGraphWindowKind::Template);
    ResetSieveForm(t);
    t->Page.GraphTemplate.Name = "Coarse";
    t->Page.GraphTemplate.XTitle = "Coarse sizes";
    // A second stored template, "Coarse", is needed so that the selection below has something
    // other than "Default" to pick.
    ASSERT_TRUE(SaveTemplate(t));
    main->DestroyGraphWindow(t);

    TSieveForm* w = analysisWindow(sampleAnalysis());
    const TSieve before = w->Page.Sieve;
    // The queued selection picks "Coarse"; the template and its axis title load, while the
    // analysis data stays as before.
    answerTemplateSelection({"Coarse"});
    main->ChangeTemplateBtnClick();
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Coarse");
    EXPECT_EQ(w->Page.GraphTemplate.XTitle, "Coarse sizes");
    EXPECT_FALSE(w->Saved);
    expectSameAnalysis(w->Page.Sieve, before);

    // No selection answer is queued this time, so nothing changes.
    main->ChangeTemplateBtnClick(); // cancelled
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Coarse");
}

} // namespace

namespace {

TEST_F(SieveCommands, NewAnalysisHasOnePlottedRowPerStandardSieveAndStartsUnsaved) {
    ASSERT_FALSE(main->Workspace->SieveSizeList.isEmpty());
    ASSERT_FALSE(main->Workspace->HydrometerTimeList.isEmpty());
    answerTemplateSelection({"Default"});
    QString caption;
    // The keys come from the new-key dialog, whose caption is captured. The spaces round " BH7 "
    // are dropped.
    answerNewKey(" BH7 ", "S1", "T1", &caption);
    main->NewSieveAnalysisMenuItemClick();
    EXPECT_EQ(caption, "New Sieve Analysis");
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    EXPECT_EQ(w->Kind, TGraphWindowKind::Analysis);
    EXPECT_EQ(w->WindowMenu(), w->SieveMenu);
    EXPECT_EQ(w->windowTitle(), "Sample: S1 Test: T1");
    EXPECT_EQ(w->Page.Sieve.BoreholeNumber, "BH7"); // keys are trimmed
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Default");
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(w->isMaximized());
    // One row for each workspace sieve size, all plotted and with zero weights, plus one
    // hydrometer row for each standard time.
    ASSERT_EQ(w->Page.Sieve.SieveRows.size(), main->Workspace->SieveSizeList.size());
    for (int i = 0; i < main->Workspace->SieveSizeList.size(); ++i) {
        const TSieveSizeData& row = w->Page.Sieve.SieveRows[i];
        EXPECT_EQ(row.Checked, kSievePlotted);
        EXPECT_EQ(row.SieveSize, main->Workspace->SieveSizeList[i].Size);
        EXPECT_EQ(row.SieveLabel, main->Workspace->SieveSizeList[i].Label);
        EXPECT_EQ(row.WeightRetained, 0);
        EXPECT_EQ(row.CumulativeWeight, 0);
    }
    ASSERT_EQ(w->Page.Sieve.HydrometerRows.size(), main->Workspace->HydrometerTimeList.size());
    for (int i = 0; i < main->Workspace->HydrometerTimeList.size(); ++i) {
        EXPECT_EQ(w->Page.Sieve.HydrometerRows[i].Time, main->Workspace->HydrometerTimeList[i].Time);
        EXPECT_EQ(w->Page.Sieve.HydrometerRows[i].Reading, 0);
        EXPECT_EQ(w->Page.Sieve.HydrometerRows[i].Temperature, 0);
    }
    EXPECT_TRUE(w->Page.Sieve.Results[0].isEmpty());
    EXPECT_EQ(w->Series1().Count(), 0);
    EXPECT_EQ(main->LastTemplate, "Default");
    EXPECT_TRUE(main->SaveSieveBtn->isEnabled());
    // A new analysis stays in the window until it is saved.
    EXPECT_TRUE(storedAnalyses().isEmpty()); // stored only when saved
}

// A window just made or opened has nothing to undo: its Undo is off, and
// stays off through its activation and the next update of the commands.
TEST_F(SieveCommands, ANewOrOpenedWindowOffersNoUndo) {
    // The window is shown so that activation and its events take place as they do for the user.
    main->show();
    answerTemplateSelection({"Default"});
    answerNewKey("BH7", "S1", "T1");
    main->NewSieveAnalysisMenuItemClick();
    const TSieve stored = sampleAnalysis();
    main->DestroyGraphWindow(analysisWindow(stored));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T3"));
    ASSERT_EQ(windows().size(), 2);
    for (TSieveForm* w : windows()) {
        main->MdiArea->setActiveSubWindow(w);
        // Processing events delivers the activation before the checks.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
        EXPECT_FALSE(main->UndoSieveBtn->isEnabled());
        // Setting the flag and calling the timer procedure runs the command update the timer would
        // otherwise run later.
        main->UpdateCommandsFlag = true;
        CommandTimerProc(main.get());
        EXPECT_FALSE(main->UndoSieveBtn->isEnabled());
        EXPECT_FALSE(w->UndoSieveMenuItem->isEnabled());
    }
}

TEST_F(SieveCommands, NewAnalysisListsItsSievesCoarseToFine) {
    // The sizes are given out of order; the rows must come out with the largest size first: 4.75,
    // 2.36, 0.075.
    main->Workspace->SieveSizeList = {{4.75, "No. 4"}, {0.075, "No. 200"}, {2.36, "No. 8"}};
    answerTemplateSelection({"Default"});
    answerNewKey("BH7", "S1", "T1");
    main->NewSieveAnalysisMenuItemClick();
    ASSERT_EQ(windows().size(), 1);
    QStringList labels;
    for (const TSieveSizeData& row : windows()[0]->Page.Sieve.SieveRows)
        labels << row.SieveLabel;
    EXPECT_EQ(labels, QStringList({"No. 4", "No. 8", "No. 200"}));
}

TEST_F(SieveCommands, NewAnalysisRefusesAKeyUsedInTheProject) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH1", "S2", "T3")));
    answerTemplateSelection({"Default"});
    // Lower-case keys still match the stored BH1/S2/T3, so the analysis is refused and no window
    // opens.
    answerNewKey("bh1", "s2", "t3"); // the database tells keys apart without case
    main->NewSieveAnalysisMenuItemClick();
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("A unique combination"));
}

TEST_F(SieveCommands, OpenCommandOpensTheChosenAnalysis) {
    for (const char* sample : {"1", "2", "3"})
        main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH", sample, "T")));
    // The selection answer picks rows 1 to 1, the second listed analysis, sample 2.
    answerSieveSelection(1, 1);
    main->OpenSieveAnalysisMenuItemClick();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows()[0]->windowTitle(), "Sample: 2 Test: T");
    EXPECT_EQ(answers().modalForms, std::vector<QString>({"TSelectSieveForm"}));
    // No selection answer is left, so the dialog is cancelled.
    main->OpenSieveAnalysisMenuItemClick(); // cancelled
    EXPECT_EQ(windows().size(), 1);
}

TEST_F(SieveCommands, SaveAsStoresACopyAndTheWindowBecomesTheNewAnalysis) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("OLD", "1", "1")));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "OLD", "1", "1"));
    TSieveForm* w = windows()[0];
    EXPECT_EQ(w->Page.SeriesInfo[0].BoreholeNumber, "OLD");
    w->Page.Sieve.Client = "Changed";
    // The client is changed in the window only; the stored OLD keeps "Acme Ltd".
    SetSaved(w, false);
    QString caption;
    answerNewKey("NEW", "2", "2", &caption);
    main->SaveAsSieveBtnClick();
    EXPECT_EQ(caption, "Save Sieve Analysis");
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(w->windowTitle(), "Sample: 2 Test: 2");
    // The legend and header read the new keys at once.
    EXPECT_EQ(w->Page.SeriesInfo[0].BoreholeNumber, "NEW");
    EXPECT_EQ(w->Page.SeriesInfo[0].SampleNumber, "2");
    EXPECT_EQ(w->Page.SeriesInfo[0].TestNumber, "2");
    // The original stays stored as it was, beside the copy.
    for (const char* table :
         {"Sieves", "SieveTestData", "SieveSizeData", "SieveHydrometerData", "SieveResults"}) {
        EXPECT_TRUE(storedAnalyses(table).contains("NEW/2/2")) << table;
        EXPECT_TRUE(storedAnalyses(table).contains("OLD/1/1")) << table;
    }
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/2/2", "OLD/1/1"}));

    // The window is the new analysis: its next save leaves the original alone.
    w->Page.Sieve.Client = "Again";
    // This save writes under NEW. Reading OLD back below still gives the original client.
    main->SaveSieveAnalysisMenuItemClick();
    TSieveForm* original = CreateGraphWindow(main.get(), TGraphWindowKind::Analysis);
    original->Page.Sieve.BoreholeNumber = "OLD";
    original->Page.Sieve.SampleNumber = "1";
    original->Page.Sieve.TestNumber = "1";
    OpenSieveInWindow(original);
    EXPECT_EQ(original->Page.Sieve.Client, "Acme Ltd");
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/2/2", "OLD/1/1"}));
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(SieveCommands, SaveAsOfARenamedAnalysisKeepsTheOriginalToo) {
    TSieveForm* w = analysisWindow(sampleAnalysis("OLD", "1", "1"));
    // Renamed by the sample information, not saved since.
    w->RenamedFrom = TSieveForm::StoredKey{"OLD", "1", "1"};
    w->Page.Sieve.BoreholeNumber = "MID";
    answerNewKey("NEW", "1", "1");
    main->SaveAsSieveBtnClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/1/1", "OLD/1/1"}));
}

TEST_F(SieveCommands, SaveAsThatFailsKeepsTheOldRowsAndLeavesTheWindowUnsaved) {
    TSieveForm* w = analysisWindow(sampleAnalysis("OLD", "1", "1"));
    // Dropping SieveResults makes the save-as fail part-way. No NEW rows may remain, yet the
    // window keeps the new keys and stays unsaved.
    main->Workspace->Data.Execute("DROP TABLE SieveResults");
    answerNewKey("NEW", "2", "2");
    main->SaveAsSieveBtnClick();
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->Page.Sieve.BoreholeNumber, "NEW");
    EXPECT_EQ(storedAnalyses(), QStringList({"OLD/1/1"}));
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages.back().caption, "Velastra Error");
}

TEST_F(SieveCommands, SaveAsUnderTheWindowsOwnUnstoredKeyKeepsWhatItSaved) {
    // The window's analysis is not stored (false), so K/1/1 is only its own unsaved key.
    TSieveForm* w = analysisWindow(sampleAnalysis("K", "1", "1"), false);
    SetSaved(w, false);
    // "k" equals "K" as the database compares keys. The single row is stored with the case just
    // given.
    answerNewKey("k", "1", "1"); // the same key, as the database compares it
    main->SaveAsSieveBtnClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedAnalyses(), QStringList({"k/1/1"}));
}

// A project database that cannot be written: said once when the project
// opens, and a save stops at its first failure with one message.
TEST_F(SieveCommands, AReadOnlyProjectSaysSoAndASaveFailsWithOneMessage) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis()));
    const TCurrentDb project = main->Workspace->CurrentDb;
    const QString database = main->Workspace->Data.DatabaseName();
    main->Workspace->Data.Close();
    ReadOnlyFile readOnly(database);
    // Where the file cannot be made read-only, the test is skipped instead of failing.
    if (!readOnly.made()) GTEST_SKIP() << "no file can be made read-only here";

    answers().clear();
    // Reopening the read-only file gives the warning once, at open, with the file's path in it.
    ASSERT_TRUE(OpenProjectDatabase(main.get(), project));
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"The project database " + database +
                           " is read-only. Its analyses can be opened and printed, but no change "
                           "can be saved in it."}));
    ASSERT_TRUE(OpenSieveWindow(main.get(), "BH1", "S2", "T3"));
    TSieveForm* w = windows()[0];
    w->Page.Sieve.Client = "Changed";
    SetSaved(w, false);
    answers().clear();
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_FALSE(w->Saved);
    ASSERT_EQ(answers().messages.size(), 1u);
    // The one message carries SQLite's "readonly" error text.
    EXPECT_TRUE(answers().messages[0].text.contains("readonly"))
        << answers().messages[0].text.toStdString();
}

TEST_F(SieveCommands, DeleteRemovesTheSelectedRangeAndLeavesOpenWindows) {
    for (const char* sample : {"1", "2", "3", "4"})
        main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH", sample, "T")));
    TSieveForm* open = analysisWindow(sampleAnalysis("BH", "2", "T"), false);
    TSieveForm* other = analysisWindow(sampleAnalysis("X", "9", "9"), false);
    main->MdiArea->setActiveSubWindow(open);
    // Rows 0 to 2 are the first three analyses, samples 1 to 3, so only BH/4/T remains.
    answerSieveSelection(
        0, 2, [](TSelectSieveForm& f) { EXPECT_EQ(f.windowTitle(), "Delete Sieve Analysis"); });
    main->DeleteSieveAnalysisMenuItemClick();
    EXPECT_EQ(storedAnalyses(), QStringList({"BH/4/T"}));
    EXPECT_EQ(storedAnalyses("SieveResults").size(), 4); // the four points of BH/4/T
    // Deleting stored analyses leaves open windows alone, including the one showing the deleted
    // BH/2/T, and keeps it active and maximized.
    EXPECT_EQ(windows(), QList<TSieveForm*>({open, other}));
    EXPECT_EQ(main->ActiveGraphWindow(), open);
    EXPECT_TRUE(open->isMaximized());
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(SieveCommands, PrintProjectPrintsTheChosenPagesOfEachAnalysis) {
    for (const char* sample : {"1", "2", "3"})
        main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH", sample, "T")));
    const QString dir = freshDir("printout");
    struct Case {
        bool graph;
        bool sheet;
        QStringList files;
    };
    // Rows 0 to 1 print samples 1 and 2. Each chosen page becomes a PDF named from the printer's
    // output file, the keys and the page kind. With neither page chosen, nothing is written.
    const Case cases[] = {
        {true,
         true,
         {"project Sample 1 Test T Data Sheet.pdf", "project Sample 1 Test T Graph.pdf",
          "project Sample 2 Test T Data Sheet.pdf", "project Sample 2 Test T Graph.pdf"}},
        {false,
         true,
         {"project Sample 1 Test T Data Sheet.pdf", "project Sample 2 Test T Data Sheet.pdf"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        answers().clear();
        // The folder is emptied and remade for each case, so the listing holds only this case's
        // files.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        answerSieveSelection(0, 1, [&](TSelectSieveForm& f) {
            EXPECT_EQ(f.windowTitle(), "Print Sieve Analyses");
            EXPECT_TRUE(f.PrintSieveBox->isVisibleTo(&f));
            EXPECT_TRUE(f.PrintSieveBox->isChecked());
            EXPECT_TRUE(f.PrintDataSheetBox->isChecked());
            f.PrintSieveBox->setChecked(c.graph);
            f.PrintDataSheetBox->setChecked(c.sheet);
        });
        answerForm<QPrintDialog>([&](QPrintDialog& d) {
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(QDir(dir).filePath("project.pdf"));
            return int(QDialog::Accepted);
        });
        main->PrintProjectBtnClick();
        QStringList written = QDir(dir).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(written, c.files);
        for (const QString& f : written)
            EXPECT_GT(QFileInfo(QDir(dir).filePath(f)).size(), 500) << f.toStdString();
        EXPECT_TRUE(windows().isEmpty()); // the loaded analyses are gone again
        EXPECT_TRUE(answers().messages.empty());
    }
    // The shared printer keeps the output file chosen in the dialog after printing.
    EXPECT_EQ(printing::printer().outputFileName(), QDir(dir).filePath("project.pdf"));

    // Cancel in the printer dialog prints nothing.
    answers().clear();
    QDir(dir).removeRecursively();
    answerSieveSelection(0, 2);
    main->PrintProjectBtnClick();
    EXPECT_FALSE(QDir(dir).exists());
}

// The paper of a PDF file, in points, as its first page gives it.
QSizeF pdfPaper(const QString& path) {
    // Returns an empty size when the file cannot be read or has no MediaBox with a zero origin.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The PDF is read as Latin-1 so that every byte maps to one character and the regular
    // expression can search it.
    const QRegularExpressionMatch box = QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])")
                                            .match(QString::fromLatin1(file.readAll()));
    return box.hasMatch() ? QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble())
                          : QSizeF();
}

TEST_F(SieveCommands, PrintProjectPutsTheGraphAndTheSheetOnTheSamePaper) {
    main->DestroyGraphWindow(analysisWindow(sampleAnalysis("BH", "1", "T")));
    // The printer's page size is saved so it can be put back at the end, since the printer is
    // shared by later tests.
    const QPageSize setUp = printing::printer().pageLayout().pageSize();
    const QString dir = freshDir("paper");
    answerSieveSelection(0, 0);
    answerForm<QPrintDialog>([&](QPrintDialog& d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(QDir(dir).filePath("project.pdf"));
        d.printer()->setPageSize(QPageSize(QPageSize::Legal)); // chosen in the dialog
        return int(QDialog::Accepted);
    });
    main->PrintProjectBtnClick();
    const QSizeF legal = QPageSize(QPageSize::Legal).size(QPageSize::Point);
    const QSizeF graph = pdfPaper(QDir(dir).filePath("project Sample 1 Test T Graph.pdf"));
    const QSizeF sheet = pdfPaper(QDir(dir).filePath("project Sample 1 Test T Data Sheet.pdf"));
    // The graph lies across the paper, the sheet stands upright on it.
    EXPECT_NEAR(graph.width(), legal.height(), 1);
    EXPECT_NEAR(graph.height(), legal.width(), 1);
    EXPECT_NEAR(sheet.width(), legal.width(), 1);
    EXPECT_NEAR(sheet.height(), legal.height(), 1);
    printing::printer().setPageSize(setUp);
    printing::printer().setOutputFileName(QString());
}

TEST_F(SieveCommands, UndoTakesTheNewestSnapshotBack) {
    TSieveForm* w = analysisWindow(sampleAnalysis());
    // The snapshot is named from the keys and an index in the default folder, and is written from
    // the window as it stands, with client "Acme Ltd".
    const QString snapshot = QDir(main->Workspace->DefaultDir).filePath("BH1S2T3-0.tmp");
    WriteSieveExchangeFile(w, snapshot);
    w->SieveUndoFiles << snapshot;
    // The button is turned on by hand because the snapshot was added directly, not through an
    // edit.
    main->UndoSieveBtn->setEnabled(true);
    w->Page.Sieve.Client = "Changed";
    SetSaved(w, false);

    // Undo reloads the newest snapshot, takes it off the list and removes its file. With the list
    // empty, the button turns off, and the window stays unsaved.
    main->UndoSieveBtnClick();
    EXPECT_EQ(w->Page.Sieve.Client, "Acme Ltd");
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
    EXPECT_FALSE(QFile::exists(snapshot)); // in the trash
    EXPECT_FALSE(main->UndoSieveBtn->isEnabled());
    EXPECT_FALSE(w->Saved);
    main->UndoSieveBtnClick(); // nothing left: nothing happens
    EXPECT_TRUE(answers().messages.empty());
}

} // namespace
