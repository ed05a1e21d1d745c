// The whole page of a graph window as its chart paints it: a real analysis
// with two further curves, its specification envelope, the classification
// band, the sieve scale, the legend and the header with a logo. The picture
// is written to test-output/graph_report.png in the build folder for a look
// by eye; the checks name what must be on it.

#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "page/PageChartSetup.h"
#include "page/PageResults.h"
#include "platform/Canvas.h"
#include "platform/Chart.h"
#include "records/ProgramState.h"
#include "tests/TestSupport.h"
#include "tests/graphs/PageWorkspace.h"
#include "tests/page/RecordingDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Washed sieve and hydrometer analysis of a silty sand with gravel, coarsest first.
const QList<TSieveResults> siltySand = {
    {75, 100},     {50, 98.2},    {37.5, 95.1},  {25, 90.3},    {19, 86.0},    {12.5, 80.2},
    {9.5, 76.5},   {4.75, 68.4},  {2, 57.3},     {0.85, 46.9},  {0.425, 38.2}, {0.25, 31.0},
    {0.15, 24.7},  {0.075, 18.6}, {0.035, 15.2}, {0.023, 13.1}, {0.013, 10.8}, {0.0095, 9.4},
    {0.0068, 8.1}, {0.0034, 6.2}, {0.0014, 4.0}};
// Falls to 6.1 % at 0.075 mm and has no finer points, so this curve has no hydrometer part.
const QList<TSieveResults> sandyGravel = {
    {75, 100},  {50, 94}, {37.5, 86}, {25, 74},    {19, 66},   {12.5, 55},  {9.5, 49},
    {4.75, 38}, {2, 29},  {0.85, 21}, {0.425, 15}, {0.25, 11}, {0.15, 8.5}, {0.075, 6.1}};
// Starts at 9.5 mm rather than 75 mm, so this curve covers only the fine end of the size axis.
const QList<TSieveResults> clayeySilt = {
    {9.5, 100},    {4.75, 99.1},  {2, 98.0},      {0.85, 96.6},   {0.425, 95.0},
    {0.25, 93.2},  {0.15, 90.8},  {0.075, 86.9},  {0.036, 74.5},  {0.024, 66.0},
    {0.014, 54.2}, {0.010, 47.1}, {0.0071, 40.3}, {0.0036, 31.0}, {0.0015, 21.7}};

// Sizes with their printed labels for the sieve scale; the first test expects "#200", the label of
// the 0.075 entry.
const QList<TSieveSizes> standardSieves = {
    {75, "3\""},     {50, "2\""},    {37.5, "1.5\""}, {25, "1\""},    {19, "3/4\""},
    {12.5, "1/2\""}, {9.5, "3/8\""}, {4.75, "#4"},    {2, "#10"},     {0.85, "#20"},
    {0.425, "#40"},  {0.25, "#60"},  {0.15, "#100"},  {0.075, "#200"}};

// Subbase grading: size, lower and upper percent passing.
const struct {
    // One row per envelope point, split by SetUp into a lower and an upper list.
    double size, lower, upper;
} subbase[] = {{50, 100, 100}, {25, 75, 95},    {9.5, 40, 75}, {4.75, 30, 60},
               {2, 20, 45},    {0.425, 10, 30}, {0.075, 2, 12}};

// Saves a 150 x 46 logo to the scratch folder and returns its path for a "Bitmap:" header cell.
// The first test counts header pixels of this fill colour, so the colour and size must stay in
// step with that check.
QString writeLogo() {
    QImage logo(150, 46, QImage::Format_RGB32);
    logo.fill(QColor(0, 70, 127));
    {
        // The painter lives in its own block so painting ends before the image is saved.
        QPainter p(&logo);
        p.setPen(Qt::white);
        QFont f("Arial");
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.drawText(logo.rect(), Qt::AlignCenter, "MORVANE LAB");
    }
    const QString path = QDir(testing_support::scratchDir()).filePath("morvane-logo.png");
    EXPECT_TRUE(logo.save(path));
    return path;
}

// Builds a three-curve analysis page with an envelope, a twelve-column legend and a four-cell
// header on a 1400 x 990 chart, then lays it out once with UpdateGraph.
class Report : public ::testing::Test {
protected:
    PageWorkspace workspace;
    // Members initialise in declaration order, so form must stay above t and chart, which refer
    // into it.
    std::unique_ptr<TSieveForm> form = std::make_unique<TSieveForm>();
    TTemplate& t = form->Page.GraphTemplate;
    TChart& chart = *form->Graph1;

    void SetUp() override {
        workspace.SieveSizeList = standardSieves;
        workspace.CurrentDb.ProjectNumber = "P-2417";
        workspace.CurrentDb.ProjectName = "Harbour Road Embankment";
        ResetSieveForm(form.get());
        form->SetWorkspace(&workspace);
        form->Page.Sieve.BoreholeNumber = "BH-03";
        form->Page.Sieve.SampleNumber = "S-12";
        form->Page.Sieve.TestNumber = "1";
        form->Page.Sieve.Client = "Northline Civil Ltd";
        form->Page.Sieve.Location = "Ch. 1+240, left verge";
        // Five result slots, of which the last two stay empty.
        form->Page.Sieve.Results = {siltySand, sandyGravel, clayeySilt, {}, {}};
        // Legend values for each curve: borehole, sample, test number, test date and tester.
        const char* rows[3][5] = {{"BH-03", "S-12", "1", "2024-05-14", "A. Kovacs"},
                                  {"BH-05", "S-4", "1", "2024-05-15", "A. Kovacs"},
                                  {"BH-07", "S-9", "2", "2024-05-17", "R. Hale"}};
        for (int k = 0; k < 3; ++k) {
            TSieveForm::SieveInfo& info = form->Page.SeriesInfo[k];
            info.ProjectNumber = "P-2417";
            info.BoreholeNumber = rows[k][0];
            info.SampleNumber = rows[k][1];
            info.TestNumber = rows[k][2];
            info.TestDate = rows[k][3];
            info.TestedBy = rows[k][4];
        }
        // Exactly the three filled slots are marked active.
        form->Page.SeriesActive = {1, 1, 1, 0, 0};

        t.Name = "Report";
        t.CurveDegree = {3, 3, 3, 3, 3};
        t.ShowSpec = true;
        t.SpecName = "Subbase Type 1";
        t.SpecShadeStyle = 2;
        TEnvelope envelope;
        for (const auto& row : subbase) {
            envelope.Lower.append({row.size, row.lower});
            envelope.Upper.append({row.size, row.upper});
        }
        // The envelope reaches the page only through this call.
        SetPageEnvelope(form->Page, envelope);
        const struct {
            const char* contents;
            int share;
        } columns[] = {
            {"Symbol", 5},     {"Borehole No.", 10}, {"Sample No.", 9}, {"Test Date", 11},
            {"Tested By", 11}, {"D10", 8},           {"D60", 8},        {"Cu", 8},
            {"Cc", 7},         {"% Gravel", 8},      {"% Sand", 8},     {"% Clay and Silt", 10}};
        // Must equal the twelve entries of columns, which the loop below walks by index.
        t.nColumns = 12;
        for (size_t i = 0; i < 12; ++i) {
            t.ColumnContents[i] = columns[i].contents;
            t.ColumnTitles[i] = columns[i].contents;
            t.ColumnPercentage[i] = columns[i].share;
        }
        // Only the title changes, so the legend heads this column "% Fines" while its contents
        // stay "% Clay and Silt"; the first test looks for "% Fines".
        t.ColumnTitles[11] = "% Fines";
        // Cells 5 and 6 hold bare labels, and the first test expects them drawn with their values:
        // "Borehole No.: BH-03" and "Specification: Subbase Type 1".
        t.HeaderContent[3] = "Bitmap: " + writeLogo();
        t.HeaderContent[4] = "Text: GRAINSIZE DISTRIBUTION GRAPH";
        t.HeaderContent[5] = "Borehole No.:";
        t.HeaderContent[6] = "Specification:";
        t.HeaderFont.lfHeight = -11;
        t.HeaderFont.lfWeight = 700;
        // Matches the 1400 x 990 size that the tests render at.
        chart.SetSize(1400, 990);
        // Runs last, once all page, template and workspace data are set.
        UpdateGraph(form.get());
    }
};

} // namespace

TEST_F(Report, AnAnalysisPageWithLegendHeaderAndEnvelope) {
    const QImage image = chart.renderToImage();
    ASSERT_FALSE(image.isNull());
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("test-output");
    // Creates the output folder if it is missing, so the save below can succeed.
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath("graph_report.png")));

    // The same paint, recorded.
    recording::Device device(1400, 990);
    {
        // The painter is scoped so the recording is complete before the engine is read.
        QPainter painter(&device);
        chart.render(painter, QSize(1400, 990));
    }
    const recording::Engine& drawn = device.engine();
    for (const char* text :
         {"Unified Soil Classification System", "GRAINSIZE DISTRIBUTION GRAPH", "% Fines",
          "Borehole No.", "BH-03", "BH-05", "BH-07", "R. Hale", "#200",
          "Project Name: Harbour Road Embankment", "Project No.: P-2417",
          "Client: Northline Civil Ltd", "Borehole No.: BH-03", "Specification: Subbase Type 1"})
        EXPECT_TRUE(drawn.find(text)) << text;

    // The page is stacked graph, legend, header, and the values are those of
    // the curves drawn in the same paint.
    EXPECT_LT(t.GraphRect.Bottom, t.LegendRect.Top);
    EXPECT_LT(t.LegendRect.Bottom, t.HeaderRect.Top);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(form->Page.D60[static_cast<size_t>(k)], 0) << k;
        // Slot 17 of each curve's fractions is the gravel share.
        EXPECT_FALSE(form->Page.Fractions[static_cast<size_t>(k)][17].isEmpty()) << k; // Gravel
    }
    // Legend rows lie inside the legend; the shading under the series.
    const recording::Text* row3 = drawn.find("BH-07");
    ASSERT_TRUE(row3);
    EXPECT_LT(row3->baseline, t.LegendRect.Bottom);
    const QRgb silver = qRgb(192, 192, 192);
    // Maps 0.015 mm and 97 % to pixel coordinates and expects silver shading there.
    EXPECT_EQ(image.pixel(chart.CalcXPosValue(0.015), chart.CalcYPosValue(97)), silver);
    // The logo, at its natural size in the merged middle cell.
    int logo = 0;
    // Counts pixels of the logo's fill colour inside the header. The threshold is 150 * 46 / 2 =
    // 3450, half the logo's 6900 pixels, so a logo drawn at less than half its area fails.
    for (int y = t.HeaderRect.Top; y < t.HeaderRect.Bottom; ++y)
        for (int x = t.HeaderRect.Left; x < t.HeaderRect.Right; ++x)
            logo += image.pixel(x, y) == qRgb(0, 70, 127);
    EXPECT_GT(logo, 150 * 46 / 2);
}

TEST_F(Report, CurvesOnlyForShownSlotsAndNeverInATemplateWindow) {
    // Every slot gets the same data and a D60 of -1, so any slot left at -1 was not computed.
    for (int k = 0; k < kResultSlots; ++k) {
        form->Page.Sieve.Results[static_cast<size_t>(k)] = siltySand;
        form->Page.D60[static_cast<size_t>(k)] = -1;
    }
    form->Page.SeriesActive = {1, 1, 1, 1, 0};
    // With four slots active, slots 0 to 3 must get D60 > 0 while slot 4 keeps its -1.
    UpdatePageResults(form->Page);
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(form->Page.D60[static_cast<size_t>(k)], 0) << k;
    EXPECT_EQ(form->Page.D60[4], -1); // the fifth curve is not shown

    // A template window computes no curves even with all five slots active, so every D60 must stay
    // -1 after the update and a full paint.
    form->Kind = TGraphWindowKind::Template;
    form->Page.SeriesActive = {1, 1, 1, 1, 1};
    form->Page.D60.fill(-1);
    UpdatePageResults(form->Page);
    recording::Device device(1400, 990);
    {
        QPainter painter(&device);
        chart.render(painter, QSize(1400, 990));
    }
    // The paint above must not have filled any results either.
    for (int k = 0; k < kResultSlots; ++k)
        EXPECT_EQ(form->Page.D60[static_cast<size_t>(k)], -1) << k;
    // Band, scale, legend and header all the same.
    for (const char* text :
         {"Unified Soil Classification System", "#200", "% Fines", "GRAINSIZE DISTRIBUTION GRAPH"})
        EXPECT_TRUE(device.engine().find(text)) << text;
}
