// The main road through the main window's commands, with real windows: a new
// project from the blank database, a new analysis with the default template,
// its test data, save, close, reopen and find it again with its curve; export
// to an exchange file and import it; delete it.
#include "forms/DataEntryForm.h"
#include "forms/NewProjectForm.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "tests/KeyInput.h"
#include "tests/graphs/WindowState.h"
#include "tests/shell/CommandsFixture.h"
#include "widgets/ColumnGrid.h"
#include "widgets/FloatEdit.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace testing_support;

namespace {

// Keys typed as a user types them.
void typeInto(TFloatEdit* edit, const QString& text) {
    edit->selectAll();
    key_input::type(edit, text);
}

void typeCell(TColumnGrid* grid, int col, int row, const QString& text) {
    grid->SetCurrent(col, row);
    key_input::press(grid, key_input::keyOf(text[0]), text.left(1));
    QWidget* editor = grid->Editor();
    ASSERT_NE(editor, nullptr) << col << "," << row;
    key_input::release(editor, key_input::keyOf(text[0]), text.left(1));
    key_input::type(editor, text.mid(1));
    key_input::key(editor, Qt::Key_Return);
}

class MainRoad : public CommandsTest {
protected:
    // Types a sieve test into the data-entry dialog and gives its record to
    // the window, as the window's Test Data command does on OK.
    static void enterTestData(TSieveForm* w) {
        TDataEntryForm f(w);
        f.SetHydrometerClass(w->UserHydrometerList);
        f.Sieve = w->Page.Sieve;
        f.show();
        QApplication::setActiveWindow(&f);
        f.TestedBy->setText("A. Tester");
        typeInto(f.PanWeight, "100");
        typeInto(f.DrySampleWeight, "600");
        const QStringList retained = {"0", "25", "40", "60", "80", "95", "70", "50", "30", "20"};
        const int retainedColumn = 3;
        for (int row = 0; row < std::min<int>(retained.size(), f.SieveGrid->RowCount()); ++row)
            typeCell(f.SieveGrid, retainedColumn, row, retained[row]);
        f.OK->click();
        ASSERT_EQ(f.result(), QDialog::Accepted);
        w->Page.Sieve = f.Sieve;
        w->Page.Sieve.Description = "Brown sand\nwith some gravel";
        w->Page.Sieve.Depth = 2.5;
        SetSaved(w, false);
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
    ASSERT_EQ(main->Workspace->CurrentDb.ProjectNumber, "MR1");
    ASSERT_TRUE(main->NewSieveBtn->isEnabled());

    // A new analysis with the default template.
    answerTemplateSelection({"Default"});
    answerNewKey("BH1", "S1", "T1");
    main->NewSieveBtn->trigger();
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    ASSERT_GT(w->Page.Sieve.SieveRows.size(), 5);
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Default");

    enterTestData(w);
    const TSieve entered = w->Page.Sieve;
    ASSERT_GT(entered.Results[0].size(), 5);
    EXPECT_EQ(entered.TestedBy, "A. Tester");
    const QImage drawn = w->Graph1->renderToImage();
    const double d60 = w->Page.D60[0];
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
    expectSameAnalysis(w->Page.Sieve, entered);
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(w->Series1().Count(), entered.Results[0].size());
    EXPECT_EQ(w->Graph1->renderToImage(), drawn);
    EXPECT_EQ(w->Page.D60[0], d60);

    // Exported and imported again: the analysis is open, so it goes to its
    // window once the user agrees; the same analysis.
    const QString file = QDir(freshDir("exchange")).filePath("bh1.sve");
    answers().fileAnswers.push_back(file);
    main->ExportFileMenuItem->trigger();
    answers().fileAnswers.push_back(file);
    answers().messageAnswers = {dlg::Result::Yes};
    main->SieveExchangeFileMenuItem->trigger();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(answers().messages.size(), 1u);
    expectSameAnalysis(w->Page.Sieve, entered);
    EXPECT_FALSE(w->Saved);
    answers().clear();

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
