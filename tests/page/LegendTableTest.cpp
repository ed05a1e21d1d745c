#include "page/LegendTable.h"
#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "platform/Canvas.h"
#include "tests/page/ChartedPage.h"
#include "tests/page/RecordingDevice.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The legend of a page: its rows and columns, what it draws, and its cells'
// texts from the page's curves and results.

namespace {

class Legend : public ::testing::Test, protected ChartedPage {
protected:
    TTemplate& t = page.GraphTemplate;
    recording::Device device{1200, 900};
    recording::Engine& drawn = device.engine();

    void SetUp() override {
        t.LegendRect = TRect(100, 500, 950, 650); // 850 wide: the default shares give 10 per unit
    }
    void draw() {
        drawn.clear();
        QPainter painter(&device);
        TCanvas canvas(painter);
        DrawLegendTable(page, canvas);
    }
    QString cell(const char* keyword, int slot = 0) {
        return LegendCellText(page, LegendDrawerFor(t.Classification),
                              LegendKeyword(QString::fromLatin1(keyword)), slot);
    }
};

// The legend's figures read off curves made for them and worked out by hand:
// D-values, coefficients and statistics.
class LegendFigures : public Legend {
protected:
    void SetUp() override {
        Legend::SetUp();
        workspace.ExtendLine = false; // the curves are not extended to the axis
        t.Classification = clsUnified;
        t.nColumns = 1;
        t.ColumnContents[0] = QStringLiteral("DXX");
        t.ColumnTitles[0] = QStringLiteral("D90");
    }

    // A staircase (order 1): its samples take the points' values in turn, so
    // every D-value is the size of the last point at or above its percentage.
    void plot(int slot, const QList<TSieveResults>& points) {
        page.Sieve.Results[slot] = points;
        t.CurveDegree[static_cast<size_t>(slot)] = 1;
        page.SeriesActive[static_cast<size_t>(slot)] = 1;
        UpdatePageResults(page);
    }
};

// The points of the curve, coarse to fine (mm, percent passing). Beside each
// target stands a point a hair above and one a hair below it: 84 and 85, 16
// and 15.8 and 15.7 (15.78 lies between), 10 and 0.
const QList<TSieveResults> kStaircase = {{100, 100},  {20, 90}, {8, 84},   {5, 60},
                                         {4, 50},     {2, 30},  {1.5, 16}, {1.4, 15.8},
                                         {1.3, 15.7}, {1, 10},  {0.5, 0}};

TEST_F(LegendFigures, DValuesCoefficientsAndStatisticsOfACurve) {
    plot(0, kStaircase);
    const struct {
        const char* keyword;
        const char* text;
    } cases[] = {
        {"D10", "1.000"},
        {"D30", "2.000"},
        {"D60", "5.000"},
        {"DXX", "20.000"}, // D90
        {"Cu", "5.000"},   // D60 / D10 = 5 / 1
        {"Cc", "0.800"},   // D30^2 / (D60 D10) = 4 / 5
        // Graphic mean (D84 D50 D16)^0.333333 = (8 x 4 x 1.5)^0.333333
        // = 48^0.333333 = 3.6342366 (48^(1/3) = 3.6342412).
        {"Mean", "3.634"},
        // Sorting D50 / D15.78 = 4 / 1.4 = 2.8571429.
        {"Sorting", "2.857"},
        // Moments of the 11 points' sizes about the mean, over (n - 1) S^k:
        //   M = 3.6342366 (single), S = 2.8571429 (single)
        //   sum (x - M)^3 = 894887.206 + 4383.377 + 83.211 + 2.548 + 0.049
        //                   - 4.365 - 9.721 - 11.153 - 12.719 - 18.280 - 30.789
        //                 = 899238.4; / (10 x 2.8571429^3) = 3855.617
        //   sum (x - M)^4 / (10 x 2.8571429^4) = 129517.161, shown to seven
        //   digits (Python: sum((x - M)**4 for x in sizes) / (10 * S**4)).
        {"Skewness", "3855.617"},
        {"Kurtosis", "129517.200"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.keyword), c.text) << c.keyword;
    EXPECT_EQ(page.D84[0], 8);
    EXPECT_EQ(page.D50[0], 4);
    EXPECT_EQ(page.D16[0], 1.5);
    EXPECT_EQ(page.D1578[0], 1.4);

    // The moments are those of curve 0; the same curve in slot 1 has its
    // mean and sorting, and no moments.
    plot(1, kStaircase);
    EXPECT_EQ(cell("Mean", 1), "3.634");
    EXPECT_EQ(cell("Sorting", 1), "2.857");
    EXPECT_EQ(cell("Skewness", 1), "0.000");
    EXPECT_EQ(cell("Kurtosis", 1), "0.000");
}

// Percentages the curve does not reach have no size, and the figures built
// on them show 0.
TEST_F(LegendFigures, PercentagesTheCurveDoesNotReach) {
    // Down to 20 %: no D10, D16 or D15.78.
    plot(0, {{100, 100}, {20, 90}, {8, 84}, {5, 60}, {4, 50}, {2, 30}, {1.5, 20}});
    EXPECT_EQ(page.D10[0], 0);
    EXPECT_EQ(page.D16[0], 0);
    EXPECT_EQ(page.D1578[0], 0);
    EXPECT_EQ(cell("D30"), "2.000");
    for (const char* keyword : {"D10", "Cu", "Cc", "Mean", "Sorting", "Skewness", "Kurtosis"})
        EXPECT_EQ(cell(keyword), "0.000") << keyword;

    // Up to 80 %: no D84 or D90.
    plot(0, {{5, 80}, {4, 50}, {2, 30}, {1, 10}, {0.5, 0}});
    EXPECT_EQ(page.D84[0], 0);
    EXPECT_EQ(cell("DXX"), "0.000");
    EXPECT_EQ(cell("Mean"), "0.000");
    EXPECT_EQ(cell("D60"), "5.000"); // the top point is at or above 60
}

// A fraction keyword shows the slot's text of its row, in the drawers that
// know it: "% Pebbles" is the gravel of the general drawer, "% Stones" the
// general drawer's alone, "% Medium Silt" that of Detailed Wentworth and BS
// 5930:1999, "% V. Fine Gravel" Detailed Wentworth's.
TEST_F(LegendFigures, FractionKeywordsByDrawer) {
    for (int row = 0; row < kFractionRows; ++row)
        page.Fractions[0][static_cast<size_t>(row)] = FractionRowName(row);
    const struct {
        const char* keyword;
        const char* general;
        const char* wentworth;
        const char* bs5930;
    } cases[] = {
        {"% Gravel", "Gravel", "Gravel", "Gravel"},
        {"% Pebbles", "Gravel", "", ""},
        {"% Stones", "Stones", "", ""},
        {"% Medium Silt", "", "Medium Silt", "Medium Silt"},
        {"% V. Fine Gravel", "", "V. Fine Gravel", ""},
        {"% V. Fine Sand", "V. Fine Sand", "V. Fine Sand", ""},
        {"% Loss", "Loss", "Loss", "Loss"},
        {"% Nothing", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString keyword = QLatin1String(c.keyword);
        EXPECT_EQ(LegendCellText(page, TLegendDrawer::General, keyword, 0), c.general) << c.keyword;
        EXPECT_EQ(LegendCellText(page, TLegendDrawer::DetailedWentworth, keyword, 0), c.wentworth)
            << c.keyword;
        EXPECT_EQ(LegendCellText(page, TLegendDrawer::Bs5930, keyword, 0), c.bs5930) << c.keyword;
    }
    EXPECT_EQ(LegendDrawerFor(clsDetailedWentworth), TLegendDrawer::DetailedWentworth);
    EXPECT_EQ(LegendDrawerFor(clsBS5930), TLegendDrawer::Bs5930);
    EXPECT_EQ(LegendDrawerFor(clsAustralian), TLegendDrawer::General);
}

} // namespace

TEST_F(Legend, RowsAndColumnsForTwoFontHeightsAndTheDefaultColumns) {
    const struct {
        int height;
        int unit, titleBaseline, titleLine, row1, row2;
    } cases[] = {
        {-12, 14, 519, 525, 542, 556}, // r 14: T + 19, T + 25, T + 42, T + 56
        {-10, 12, 516, 521, 536, 548}, // r 12: 16.8 and 21.6 truncated
        {16, 19, 526, 534, 557, 576},  // a positive height counts by its magnitude
    };
    for (const auto& c : cases) {
        t.LegendFont.lfHeight = c.height;
        const TLegendLayout layout = LegendLayout(t);
        EXPECT_EQ(layout.RowUnit, c.unit) << c.height;
        EXPECT_EQ(layout.TitleBaseline, c.titleBaseline) << c.height;
        EXPECT_EQ(layout.TitleLine, c.titleLine) << c.height;
        EXPECT_EQ(layout.RowBaseline(1), c.row1) << c.height;
        EXPECT_EQ(layout.RowBaseline(2), c.row2) << c.height;
    }
    // Shares 5, 20, 20, 20, 20 over 850 pixels.
    const TLegendLayout layout = LegendLayout(t);
    ASSERT_EQ(layout.Columns.size(), 5u);
    const int rights[] = {150, 350, 550, 750, 950};
    const float centres[] = {125, 250, 450, 650, 850};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.Columns[i].Right, rights[i]);
        EXPECT_EQ(layout.Columns[i].Centre, centres[i]);
    }
}

TEST_F(Legend, ColumnSharesAreRelative) {
    t.LegendRect = TRect(0, 0, 400, 100);
    t.nColumns = 3;
    t.ColumnPercentage = {1, 1, 2};
    TLegendLayout layout = LegendLayout(t);
    EXPECT_EQ(layout.Columns[0].Right, 100);
    EXPECT_EQ(layout.Columns[1].Right, 200);
    EXPECT_EQ(layout.Columns[2].Right, 400);

    t.ColumnPercentage = {0, 0, 0};
    layout = LegendLayout(t);
    for (const TLegendLayout::Column& c : layout.Columns) {
        EXPECT_EQ(c.Right, 0);
        EXPECT_EQ(c.Centre, 0);
    }
    t.nColumns = 25; // more than the lists hold
    EXPECT_EQ(LegendLayout(t).Columns.size(), 20u);
}

TEST_F(Legend, DrawsTitlesGridAndOneRowPerShownCurve) {
    t.LegendFont.lfHeight = -12;
    page.SeriesActive = {1, 0, 0, 1, 0}; // rows 1 and 2 hold slots 0 and 3
    page.SeriesInfo[0].BoreholeNumber = "BH-1";
    page.SeriesInfo[3].BoreholeNumber = "BH-7";
    page.SeriesInfo[3].TestedBy = "J. Marsh";
    draw();

    const recording::Text* title = drawn.find("Sample No.");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->centre(), 450, 1.5);
    EXPECT_EQ(title->baseline, 519);
    const recording::Text* first = drawn.find("BH-1");
    const recording::Text* second = drawn.find("BH-7");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->centre(), 250, 1.5);
    EXPECT_EQ(first->baseline, 542);
    EXPECT_EQ(second->baseline, 556);
    EXPECT_EQ(drawn.find("J. Marsh")->baseline, 556);
    // Grid lines after every column but the last, through the title row; the
    // title line across the table.
    for (int x : {150, 350, 550, 750})
        EXPECT_TRUE(drawn.hasVertical(x, 500, 650)) << x;
    const auto atRightEdge =
        std::count_if(drawn.lines.begin(), drawn.lines.end(),
                      [](const QLineF& l) { return l.x1() == 950 && l.x2() == 950; });
    EXPECT_EQ(atRightEdge, 1); // the frame alone
    EXPECT_TRUE(drawn.hasSegment(QPointF(100, 525), QPointF(950, 525)));
}

// A column without width has no room for its title or cells: they would be
// drawn over its neighbour's (at the frame for the last column, half outside).
TEST_F(Legend, AColumnOfWidthZeroDrawsNothing) {
    t.nColumns = 6;
    t.ColumnContents[5] = "Depth";
    t.ColumnTitles[5] = "Depth (m)";
    t.ColumnPercentage[5] = 0;
    page.SeriesActive = {1, 0, 0, 0, 0};
    page.SeriesInfo[0].Depth = "3.5";
    page.SeriesInfo[0].TestedBy = "J. Marsh";
    draw();
    EXPECT_FALSE(drawn.find("Depth (m)"));
    EXPECT_FALSE(drawn.find("3.5"));
    EXPECT_TRUE(drawn.find("Tested By"));
    EXPECT_TRUE(drawn.find("J. Marsh"));
    const auto atRightEdge =
        std::count_if(drawn.lines.begin(), drawn.lines.end(),
                      [](const QLineF& l) { return l.x1() == 950 && l.x2() == 950; });
    EXPECT_EQ(atRightEdge, 1); // the frame alone
}

TEST_F(Legend, WithoutColumnsOnlyTheFrameAndTitleLine) {
    t.nColumns = 0;
    page.SeriesActive = {1, 1, 1, 1, 1};
    page.SeriesInfo[0].BoreholeNumber = "BH-1";
    draw();
    EXPECT_TRUE(drawn.texts.empty());
    EXPECT_TRUE(drawn.hasSegment(QPointF(100, 500), QPointF(950, 500)));
    EXPECT_TRUE(drawn.hasVertical(950, 500, 650));
    EXPECT_EQ(drawn.lines.size(), 5u); // title line and four sides
}

TEST_F(Legend, StatisticsOfAKnownCurve) {
    // D84 8, D50 4, D16 2: mean (64)^0.333333 = 4.000; sorting 4 / 2 = 2.000.
    page.D84[0] = 8, page.D50[0] = 4, page.D16[0] = 2, page.D1578[0] = 2;
    page.D60[0] = 6, page.D30[0] = 1.5, page.D10[0] = 0.5;
    // Sizes 8, 4, 2 about 4: (64 - 8) / (2 x 8) = 3.5 and (256 + 16) / (2 x 16) = 8.5.
    page.Sieve.Results[0] = {{8, 100}, {4, 50}, {2, 16}};
    const struct {
        const char* keyword;
        const char* text;
    } cases[] = {
        {"Mean", "4.000"}, {"Sorting", "2.000"}, {"Skewness", "3.500"}, {"Kurtosis", "8.500"},
        {"Cu", "12.000"},  {"Cc", "0.750"},      {"D10", "0.500"},      {" D60\t", "6.000"},
        {"d10", ""},       {"Symbol", ""},       {"Anything", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.keyword), c.text) << c.keyword;

    // The moments belong to curve 0 only.
    page.D84[1] = 8, page.D50[1] = 4, page.D16[1] = 2, page.D1578[1] = 2;
    EXPECT_EQ(cell("Mean", 1), "4.000");
    EXPECT_EQ(cell("Skewness", 1), "0.000");
    EXPECT_EQ(cell("Kurtosis", 1), "0.000");
}

TEST_F(Legend, SortingIsD50OverD1578OfTheDrawnCurve) {
    // The hand curve (10, 100), (1, 50), (0.1, 0) at order 2: D50 1.00180,
    // D16 0.38806 and D15.78 0.38410; sorting 1.00180 / 0.38410 = 2.608.
    page.Sieve.Results[1] = {{10, 100}, {1, 50}, {0.1, 0}};
    page.SeriesActive[1] = 1;
    t.CurveDegree[1] = 2;
    UpdatePageResults(page);
    EXPECT_NE(page.D1578[1], page.D16[1]);
    EXPECT_EQ(cell("Sorting", 1), "2.608");
}

TEST_F(Legend, StatisticsWithoutADivisorShowZero) {
    // A single point: (n - 1) is 0.
    page.D84[0] = 8, page.D50[0] = 4, page.D16[0] = 2, page.D1578[0] = 2;
    page.Sieve.Results[0] = {{4, 50}};
    EXPECT_EQ(cell("Skewness"), "0.000");
    EXPECT_EQ(cell("Kurtosis"), "0.000");
    page.Sieve.Results[0].clear();
    EXPECT_EQ(cell("Skewness"), "0.000");
    // No D1578: no sorting, and no moments.
    page.Sieve.Results[0] = {{8, 100}, {4, 50}, {2, 16}};
    page.D1578[0] = 0;
    EXPECT_EQ(cell("Sorting"), "0.000");
    EXPECT_EQ(cell("Skewness"), "0.000");
    // No D10 or D60: no coefficients.
    page.D10[0] = 0;
    page.D60[0] = 3;
    EXPECT_EQ(cell("Cu"), "0.000");
    page.D10[0] = 1;
    page.D60[0] = 0;
    EXPECT_EQ(cell("Cc"), "0.000");
    // A damaged D-value gives no "nan" either.
    page.D84[0] = -8;
    EXPECT_EQ(cell("Mean"), "0.000");
    page.D84[0] = std::nan("");
    EXPECT_EQ(cell("Mean"), "0.000");
}

TEST_F(Legend, FractionKeywordsByClassificationSystem) {
    for (int row = 0; row < kFractionRows; ++row)
        page.Fractions[0][static_cast<size_t>(row)] = FractionRowName(row) + " %";
    const struct {
        const char* keyword;
        const char* general;
        const char* detailedWentworth;
        const char* bs5930;
    } cases[] = {
        {"% Clay", "Clay %", "Clay %", "Clay %"},
        {"% Medium Silt", "", "Medium Silt %", "Medium Silt %"},
        {"% V. Fine Sand", "V. Fine Sand %", "V. Fine Sand %", ""},
        {"% Stones", "Stones %", "", ""},
        {"% Pebbles", "Gravel %", "", ""},
        {"% V. Large Boulders", "", "V. Large Boulders %", ""},
        {"% Loss", "Loss %", "Loss %", "Loss %"},
        {"% Clay and Silt", "Clay and Silt %", "Clay and Silt %", "Clay and Silt %"},
        {"% Small Cobbles", "", "Small Cobbles %", ""},
        {"%Clay", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString keyword = QString::fromLatin1(c.keyword);
        EXPECT_EQ(LegendCellText(page, TLegendDrawer::General, keyword, 0), c.general);
        EXPECT_EQ(LegendCellText(page, TLegendDrawer::DetailedWentworth, keyword, 0),
                  c.detailedWentworth);
        EXPECT_EQ(LegendCellText(page, TLegendDrawer::Bs5930, keyword, 0), c.bs5930);
    }
    EXPECT_EQ(LegendDrawerFor(clsDetailedWentworth), TLegendDrawer::DetailedWentworth);
    EXPECT_EQ(LegendDrawerFor(clsBS5930), TLegendDrawer::Bs5930);
    EXPECT_EQ(LegendDrawerFor(0), TLegendDrawer::General);
}

TEST_F(Legend, IdentificationTextsOfTheSlot) {
    TSieveInfo& info = page.SeriesInfo[2];
    info.BoreholeNumber = "BH-2", info.SampleNumber = "S-4", info.TestNumber = "3";
    info.TestDate = "2024-05-14", info.TestedBy = "AK", info.Depth = "2.5";
    info.Description = "Silty sand", info.Location = "Pier 4";
    const struct {
        const char* keyword;
        const char* text;
    } cases[] = {{"Borehole No.", "BH-2"},      {"Sample No.", "S-4"}, {"Test Id", "3"},
                 {"Test Date", "2024-05-14"},   {"Tested By", "AK"},   {"Depth", "2.5"},
                 {"Description", "Silty sand"}, {"Location", "Pier 4"}};
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.keyword, 2), c.text) << c.keyword;
}

namespace {

// The box of the pixels a symbol covers, drawn in red on white at (50, 50).
QRect symbolBox(int type, int size) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.SetPen(clRed, 1, TPenStyle::Solid);
        canvas.SetBrushColor(clRed);
        DrawSeriesSymbol(50, 50, size, type, canvas);
    }
    QRect box;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(LegendSymbol, ShapesSitLeftOfAndAboveTheAnchor) {
    // Size 5 (g = 10): every shape lies left of and above the cell anchor.
    const struct {
        int type;
        QRect box; // left, top, right, bottom inclusive
    } cases[] = {
        {ptSquare, QRect(QPoint(43, 42), QPoint(50, 49))},       // 43..51 x 42..50, edges out
        {ptCircle, QRect(QPoint(42, 41), QPoint(50, 48))},       // ellipse 42, 41, 51, 49
        {ptTriangle, QRect(QPoint(42, 42), QPoint(51, 49))},     // (42,49) (51,49) (46,42)
        {ptDownTriangle, QRect(QPoint(42, 42), QPoint(51, 49))}, // (42,42) (51,42) (46,49)
        {ptCross, QRect(QPoint(42, 42), QPoint(51, 49))},        // x 46 from 42 to 49, y 44
        {ptStar, QRect(QPoint(42, 42), QPoint(51, 49))},
        {ptDiamond, QRect(QPoint(42, 40), QPoint(51, 50))}, // (42,45) (46,40) (51,45) (46,50)
    };
    for (const auto& c : cases) {
        const QRect box = symbolBox(c.type, 5);
        EXPECT_NEAR(box.left(), c.box.left(), 1) << c.type;
        EXPECT_NEAR(box.top(), c.box.top(), 1) << c.type;
        EXPECT_NEAR(box.right(), c.box.right(), 1) << c.type;
        EXPECT_NEAR(box.bottom(), c.box.bottom(), 1) << c.type;
    }
    // "None" and damaged codes draw nothing.
    EXPECT_TRUE(symbolBox(ptDiagCross, 5).isNull());
    EXPECT_TRUE(symbolBox(200, 5).isNull());
}

TEST_F(Legend, SymbolCellInTheSlotsColourAndNoneForCodeFive) {
    t.nColumns = 1;
    t.ColumnPercentage[0] = 1;
    t.ColumnContents[0] = "Symbol";
    t.LegendRect = TRect(10, 10, 110, 80);
    t.LegendShadeColor = clSilver;
    page.SeriesActive = {1, 1, 0, 0, 0};
    t.PtType = {ptSquare, ptDiagCross, 0, 0, 0};
    t.PtColor = {clBlue, clRed, 0, 0, 0};
    t.PtSize = {4, 4, 0, 0, 0};
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawLegendTable(page, canvas);
    }
    int blue = 0, red = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
            red += image.pixel(x, y) == qRgb(255, 0, 0);
        }
    EXPECT_GT(blue, 20); // the square of slot 0
    EXPECT_EQ(red, 0);   // code 5 in slot 1: no symbol
}
