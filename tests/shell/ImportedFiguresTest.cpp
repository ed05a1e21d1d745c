// An analysis shows one set of figures however it arrived: imported from a
// file whose results do not follow its weights, it shows, prints and stores
// what its test data give, as Test Data and an open of the stored analysis do.
#include "analysis/TestSheet.h"
#include "forms/DataEntryForm.h"
#include "forms/SieveDataSheet.h"
#include "platform/Chart.h"
#include "platform/IniFile.h"
#include "records/SieveExchange.h"
#include "tests/analysis/TestSheetCases.h"
#include "tests/shell/CommandsFixture.h"

#include <QDir>
#include <algorithm>

using namespace testing_support;

namespace {

class ImportedFigures : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
    }

    // What the Test Data dialog computes from the window's test data: filled
    // from its record, then OK.
    TSieve testDataOf(TSieveForm* w) {
        TDataEntryForm dialog(main.get());
        dialog.SetHydrometerClass(w->UserHydrometerList);
        dialog.SetIncludeSplitSieve(main->Workspace->IncludeSplitSieve);
        dialog.Sieve = w->Page.Sieve;
        dialog.FormActivate();
        dialog.OKClick();
        return dialog.Sieve;
    }

    // Every text of the data sheet the window's analysis prints.
    QStringList sheetTexts(const TSieve& sieve, const TGraphPage& page) {
        TSieveDataSheet sheet(main.get(), main->Workspace.get());
        sheet.Sieve = sieve;
        sheet.SieveWindow = &page;
        const TSheetDocument d = BuildDataSheet(&sheet);
        QStringList texts;
        for (const TSheetBlock& b : d.Blocks) {
            if (b.Type == TSheetBlock::Paragraph) texts << b.Text();
            for (const TSheetRow& row : b.Rows)
                for (const TSheetCell& c : row)
                    texts << c.Text;
        }
        return texts;
    }

    // The analysis as the project stores it under its keys.
    TSieve stored(const TSieve& keys) {
        TSieveStore store(&main->Workspace->Data);
        TSieve s;
        s.BoreholeNumber = keys.BoreholeNumber;
        s.SampleNumber = keys.SampleNumber;
        s.TestNumber = keys.TestNumber;
        QString templateName;
        OpenSieve(store, s, templateName);
        return s;
    }
};

void expectSameFigures(const TSieve& shown, const TSieve& computed) {
    ASSERT_EQ(shown.SieveRows.size(), computed.SieveRows.size());
    for (int i = 0; i < shown.SieveRows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.SieveRows[i].WeightRetained, computed.SieveRows[i].WeightRetained);
        EXPECT_EQ(float(shown.SieveRows[i].CumulativeWeight),
                  float(computed.SieveRows[i].CumulativeWeight));
    }
    ASSERT_EQ(shown.Results[0].size(), computed.Results[0].size());
    for (int i = 0; i < shown.Results[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(float(shown.Results[0][i].Size), float(computed.Results[0][i].Size));
        EXPECT_EQ(float(shown.Results[0][i].PercentPassing),
                  float(computed.Results[0][i].PercentPassing));
    }
}

TEST_F(ImportedFigures, AFileWhoseResultsDoNotFollowItsWeightsShowsWhatItsWeightsGive) {
    // A whole test as the program computes it, with its 152H part, exported.
    TSieve analysis = sheet_cases::wholeTest();
    RecomputeAnalysis(analysis, &main->Workspace->UserHydrometerList,
                      main->Workspace->IncludeSplitSieve);
    ASSERT_GT(analysis.Results[0].size(), 9);
    const QString dir = freshDir("imported-figures");
    const QString sound = QDir(dir).filePath("sound.sve");
    WriteSieveExchangeFile(analysis, QStringLiteral("Default"), sound, QStringLiteral("P1"));
    // The same file with one weight retained changed by hand (35.5 g on the
    // 1 in sieve made 85.5 g): its cumulative weights and results stay.
    const QString changed = QDir(dir).filePath("changed.sve");
    ASSERT_TRUE(QFile::copy(sound, changed));
    {
        TIniFile ini(changed);
        ASSERT_EQ(ini.ReadFloat("Sieve Size Data", "WeightRetained 3", 0), 35.5);
        ini.WriteFloat("Sieve Size Data", "WeightRetained 3", 85.5);
        ini.UpdateFile();
    }

    const struct {
        const char* what;
        const QString* file;
        bool intoOpenWindow;
        bool resultsDiffer;
    } cases[] = {
        {"a sound file, new window", &sound, false, false},
        {"a changed file, new window", &changed, false, true},
        {"a changed file, into the window that shows it", &changed, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (TSieveForm* w : windows())
            main->DestroyGraphWindow(w);
        for (const char* table : {"Sieves", "SieveTestData", "SieveSizeData",
                                  "SieveHydrometerData", "SieveResults"})
            main->Workspace->Data.Execute(QStringLiteral("DELETE FROM %1").arg(table));
        if (c.intoOpenWindow) analysisWindow(analysis);
        answers().clear();
        answers().fileAnswers.push_back(*c.file);
        if (c.intoOpenWindow) answers().messageAnswers.push_back(dlg::Result::Yes);
        main->SieveExchangeFileMenuItemClick();
        ASSERT_EQ(windows().size(), 1);
        TSieveForm* w = windows()[0];
        EXPECT_EQ(w->Page.Sieve.SieveRows[2].WeightRetained, c.file == &sound ? 35.5 : 85.5);

        // The import says so, in a line of its message, when the file's
        // results are not what its test data give.
        const QStringList told = answers().messageTexts();
        const bool saidSo = std::any_of(told.begin(), told.end(), [](const QString& t) {
            return t.contains("results") && t.contains("test data give");
        });
        EXPECT_EQ(saidSo, c.resultsDiffer) << told.join("\n---\n").toStdString();

        const TSieve computed = testDataOf(w);
        ASSERT_EQ(computed.SieveRows[2].WeightRetained, w->Page.Sieve.SieveRows[2].WeightRetained);
        if (c.resultsDiffer) {
            ASSERT_NE(float(computed.Results[0][2].PercentPassing),
                      float(analysis.Results[0][2].PercentPassing));
        }
        // The window's record and its curve.
        expectSameFigures(w->Page.Sieve, computed);
        // The chart keeps its points by rising size.
        const TLineSeries& curve = w->Series1();
        QList<std::pair<float, float>> shownPoints, computedPoints;
        for (int i = 0; i < curve.Count(); ++i)
            shownPoints.append({float(curve.XValue(i)), float(curve.YValue(i))});
        for (const TSieveResults& p : computed.Results[0])
            computedPoints.append({float(p.Size), float(p.PercentPassing)});
        std::sort(shownPoints.begin(), shownPoints.end());
        std::sort(computedPoints.begin(), computedPoints.end());
        EXPECT_EQ(shownPoints, computedPoints);
        // The data sheet: the percentages, cumulative weights and diameters of
        // the test data, the hydrometer's diameters included.
        for (int i = 0; i < computed.HydrometerRows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(computed.HydrometerRows[i].SoilDiameter.isEmpty());
            EXPECT_EQ(w->Page.Sieve.HydrometerRows[i].SoilDiameter,
                      computed.HydrometerRows[i].SoilDiameter);
        }
        TGraphPage expectedPage;
        expectedPage.GraphTemplate = w->Page.GraphTemplate;
        expectedPage.Sieve = computed;
        EXPECT_EQ(sheetTexts(w->Page.Sieve, w->Page), sheetTexts(computed, expectedPage));

        // Saved, the project holds the figures of the test data.
        answers().clear();
        main->SaveSieveAnalysisMenuItemClick();
        EXPECT_TRUE(w->Saved);
        EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();
        expectSameFigures(stored(computed), computed);
    }
}

} // namespace
