#include "page/LegendTable.h"
#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "page/GraphPage.h"
#include "page/PageResults.h"
#include "records/Workspace.h"

#include <gtest/gtest.h>

// The legend's figures from a page's curves: D-values, coefficients and
// statistics, read off curves made for them and worked out by hand.

namespace {

class LegendFigures : public ::testing::Test {
protected:
    TGraphPage page;
    TWorkspace workspace; // the curves are not extended to the axis

    void SetUp() override {
        ResetGraphPage(page);
        workspace.ExtendLine = false;
        page.Workspace = &workspace;
        page.GraphTemplate.Classification = clsUnified;
        page.GraphTemplate.nColumns = 1;
        page.GraphTemplate.ColumnContents[0] = QStringLiteral("DXX");
        page.GraphTemplate.ColumnTitles[0] = QStringLiteral("D90");
    }

    // A staircase (order 1): its samples take the points' values in turn, so
    // every D-value is the size of the last point at or above its percentage.
    void plot(int slot, const QList<TSieveResults>& points) {
        page.Sieve.Results[slot] = points;
        page.GraphTemplate.CurveDegree[static_cast<size_t>(slot)] = 1;
        page.SeriesActive[static_cast<size_t>(slot)] = 1;
        UpdatePageResults(page);
    }

    QString cell(const char* keyword, int slot = 0) const {
        return LegendCellText(page, TLegendDrawer::General, QLatin1String(keyword), slot);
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
