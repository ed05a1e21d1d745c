// The main road through the main window's commands, with real windows: a new
// project from the blank database, a new analysis with the default template,
// its test data, save, close, reopen and find it again with its curve; export
// to an exchange file and import it; delete it.
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "records/NewProjectForm.h"
#include "tests/shell/CommandsFixture.h"

#include <QImage>

using namespace testing_support;

namespace {

class MainRoad : public CommandsTest {
protected:
    // The test data as the data-entry dialog's OK leaves them: a well-graded
    // sand with its weights and the curve they give.
    static void enterTestData(TSieveForm* w) {
        TSieve& s = w->Sieve;
        s.TestedBy = "A. Tester";
        s.TestDate = 45123.0;
        s.Description = "Brown sand\nwith some gravel";
        s.Depth = 2.5;
        s.DrySampleWeight = 600.0;
        s.PanWeight = 100.0;
        const double retained[] = {0, 25, 40, 60, 80, 95, 70, 50, 30, 20};
        double cumulative = 0;
        s.Results[0].clear();
        for (int i = 0; i < s.SieveRows.size(); ++i) {
            TSieveSizeData& row = s.SieveRows[i];
            row.WeightRetained = i < 10 ? retained[i] : 5;
            cumulative += row.WeightRetained;
            row.CumulativeWeight = cumulative;
            const double passing = 100.0 * (500.0 - cumulative) / 500.0;
            s.Results[0] << TSieveResults{row.SieveSize, passing > 0 ? passing : 0};
        }
        w->Saved = false;
        PlotStoredResults(w);
        UpdateGraph(w);
    }
};

TEST_F(MainRoad, CreateEnterSaveCloseReopenExportImportDelete) {
    // A project from the blank database, through the New Project dialog.
    const QString projectDir = freshDir("mainroad");
    answerForm<TNewProjectForm>([&](TNewProjectForm& f) {
        f.FormActivate();
        f.ProjectNumber->setText("MR1");
        f.ProjectNumberExit();
        f.ProjectName->setText("Main road");
        f.Directory->setText(projectDir);
        f.OKBtnClick();
        return f.result();
    });
    main->NewProjectClick();
    ASSERT_EQ(CurrentDb->ProjectNumber, "MR1");
    ASSERT_TRUE(main->NewSieveBtn->isEnabled());

    // A new analysis with the default template.
    answerTemplateSelection({"Default"});
    answerNewKey("BH1", "S1", "T1");
    main->NewSieveBtn->trigger();
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    ASSERT_GT(w->Sieve.SieveRows.size(), 5);
    EXPECT_EQ(w->GraphTemplate.Name, "Default");

    enterTestData(w);
    const TSieve entered = w->Sieve;
    const QImage drawn = w->Graph1->renderToImage();
    const double d60 = w->D60[0];
    EXPECT_GT(d60, 0); // the paint has smoothed the curve and found its D-values

    main->SaveSieveBtn->trigger();
    EXPECT_TRUE(w->Saved);
    main->CloseSieveBtn->trigger();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_FALSE(main->SaveSieveBtn->isEnabled());

    // Reopened, it holds every value and draws the same page.
    answerSieveSelection(0, 0);
    main->OpenSieveBtn->trigger();
    ASSERT_EQ(windows().size(), 1);
    w = windows()[0];
    expectSameAnalysis(w->Sieve, entered);
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(w->Series1().Count(), entered.Results[0].size());
    EXPECT_EQ(w->Graph1->renderToImage(), drawn);
    EXPECT_EQ(w->D60[0], d60);

    // Exported and imported into a new window: the same analysis, but the depth.
    const QString file = QDir(freshDir("exchange")).filePath("bh1.sve");
    answers().fileAnswers.push_back(file);
    main->ExportFileMenuItem->trigger();
    answers().fileAnswers.push_back(file);
    main->SieveExchangeFileMenuItem->trigger();
    ASSERT_EQ(windows().size(), 2);
    TSieveForm* imported = main->ActiveGraphWindow();
    ASSERT_NE(imported, w);
    expectSameAnalysis(imported->Sieve, entered, false);
    EXPECT_EQ(imported->Sieve.Depth, 0);
    EXPECT_FALSE(imported->Saved);
    main->DestroyGraphWindow(imported);

    // Deleted: gone from every table; its open window stays.
    answerSieveSelection(0, 0);
    main->DeleteSieveAnalysisMenuItem->trigger();
    for (const char* table :
         {"Sieves", "SieveTestData", "SieveSizeData", "SieveHydrometerData", "SieveResults"})
        EXPECT_TRUE(storedAnalyses(table).isEmpty()) << table;
    EXPECT_EQ(windows(), QList<TSieveForm*>({w}));
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join('\n').toStdString();
}

} // namespace
