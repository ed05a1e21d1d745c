#include "page/PageResults.h"
#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "page/GraphPage.h"
#include "records/Workspace.h"

#include <gtest/gtest.h>

// The page's results come from its analysis and template alone: no chart, no
// window and no paint.

namespace {

class PageResults : public ::testing::Test {
protected:
    TGraphPage page;

    void SetUp() override {
        ResetGraphPage(page);
        page.GraphTemplate.Classification = clsUnified;
        // The hand curve at order 2: D60 2.80216, 37.8 % medium sand.
        page.Sieve.Results[2] = {{10, 100}, {1, 50}, {0.1, 0}};
        page.GraphTemplate.CurveDegree[2] = 2;
        page.SeriesActive[2] = 1;
    }
};

TEST_F(PageResults, ActiveSlotsGetTheirValuesAndTheSystemItsBoundaries) {
    page.D60[1] = 5; // an inactive slot keeps what it had
    UpdatePageResults(page);
    EXPECT_NEAR(page.D60[2], 2.80216, 1e-5);
    EXPECT_EQ(page.Fractions[2][frMediumSand], "37.8");
    EXPECT_EQ(page.D60[1], 5);
    const std::vector<float> unified = ClassificationBoundaries(clsUnified);
    ASSERT_EQ(page.GraphTemplate.nLimits, static_cast<int>(unified.size()));
    EXPECT_TRUE(std::equal(unified.begin(), unified.end(), page.GraphTemplate.Limits.begin()));

    // Another system: its boundaries and its fraction rows, from the kept curve.
    const TCurvePoint* samples = page.SmoothedCurves->Slots[2].Samples.data();
    page.GraphTemplate.Classification = clsUSDA;
    UpdatePageResults(page);
    EXPECT_EQ(page.GraphTemplate.nLimits,
              static_cast<int>(ClassificationBoundaries(clsUSDA).size()));
    EXPECT_FALSE(page.Fractions[2][frMediumSand].isEmpty());
    EXPECT_NE(page.Fractions[2][frMediumSand], "37.8"); // 0.25 to 0.5 mm now
    EXPECT_EQ(page.SmoothedCurves->Slots[2].Samples.data(), samples);
    EXPECT_NEAR(page.D60[2], 2.80216, 1e-5);
}

TEST_F(PageResults, ATemplatePageHasNoCurvesButItsBoundaries) {
    page.Kind = TGraphPageKind::Template;
    UpdatePageResults(page);
    EXPECT_EQ(page.D60[2], 0);
    EXPECT_TRUE(page.Fractions[2][frMediumSand].isEmpty());
    EXPECT_EQ(page.GraphTemplate.nLimits, 8);
}

// Slot 0 reaches 0 percent at the fine end of the axis unless the preference
// says otherwise; without preferences it does.
TEST_F(PageResults, SlotZeroFollowsTheExtendLinePreference) {
    page.Sieve.Results[0] = {{10, 100}, {1, 60}, {0.1, 30}};
    page.SeriesActive[0] = 1;
    page.GraphTemplate.CurveDegree[0] = 2;
    UpdatePageResults(page);
    EXPECT_GT(page.D10[0], 0.001);
    EXPECT_LT(page.D10[0], 0.1);
    TWorkspace workspace;
    workspace.ExtendLine = false;
    page.Workspace = &workspace;
    UpdatePageResults(page);
    EXPECT_EQ(page.D10[0], 0); // the curve ends at 30 percent
    EXPECT_GT(page.D30[0], 0);
    // The other slots are never extended.
    workspace.ExtendLine = true;
    page.Sieve.Results[1] = page.Sieve.Results[0];
    page.SeriesActive[1] = 1;
    page.GraphTemplate.CurveDegree[1] = 2;
    UpdatePageResults(page);
    EXPECT_GT(page.D10[0], 0);
    EXPECT_EQ(page.D10[1], 0);
}

// Without a classification system the boundaries stay as the template holds
// them, and the rows of every system are emptied.
TEST_F(PageResults, WithoutASystemTheBoundariesStay) {
    UpdatePageResults(page);
    ASSERT_EQ(page.GraphTemplate.nLimits, 8);
    page.GraphTemplate.Classification = clsNone;
    UpdatePageResults(page);
    EXPECT_EQ(page.GraphTemplate.nLimits, 8);
    EXPECT_EQ(page.GraphTemplate.Limits[1], 0.075f);
    EXPECT_TRUE(page.Fractions[2][frClay].isEmpty());
    EXPECT_EQ(page.Fractions[2][frLoss], "0.0"); // left as the Unified rows wrote it
}

// A fraction whose coarse boundary the curve does not reach shows the
// curve's smallest positive percentage: the hand curve ends at 0.1 mm, its
// smallest percentage above 0 is 50 (its last point passes nothing).
TEST_F(PageResults, RowsTheCurveDoesNotReachShowItsSmallestPercentage) {
    UpdatePageResults(page);
    EXPECT_EQ(page.Fractions[2][frClay], "<50.0");
    EXPECT_EQ(page.Fractions[2][frSilt], "<50.0");
}

// A curve with fewer points than its order is not drawn, and no figures of
// the curve it had before stay in its slot.
TEST_F(PageResults, ACurveThatCannotBeDrawnLeavesNoFigures) {
    UpdatePageResults(page);
    ASSERT_GT(page.D60[2], 0);
    page.GraphTemplate.CurveDegree[2] = 4; // three points
    UpdatePageResults(page);
    EXPECT_EQ(page.D60[2], 0);
    EXPECT_EQ(page.D10[2], 0);
    EXPECT_TRUE(page.Fractions[2][frMediumSand].isEmpty());
}

// Every figure kept between updates is computed again when what it depends
// on changes.

// Slot 0 is extended to 0 % at the fine end of the axis: (10, 100), (1, 60),
// (0.1, 30), (MinX, 0) at order 2. Its last piece runs v = 2..3 from (0.1, 30)
// to (MinX, 0); 30 - 30 (v - 2) >= 10 up to sample 4443 (v = 13329 / 4999),
// so D10 = 0.1 + (MinX - 0.1) x 0.666333.
TEST_F(PageResults, TheAxisMinimumMovesTheExtendedCurve) {
    TWorkspace workspace;
    workspace.ExtendLine = true;
    page.Workspace = &workspace;
    page.Sieve.Results[0] = {{10, 100}, {1, 60}, {0.1, 30}};
    page.SeriesActive[0] = 1;
    page.GraphTemplate.CurveDegree[0] = 2;
    const double t = 13329.0 / 4999 - 2;
    page.GraphTemplate.MinX = 0.001f;
    UpdatePageResults(page);
    EXPECT_NEAR(page.D10[0], 0.1 + (0.001f - 0.1) * t, 1e-9); // 0.034033
    page.GraphTemplate.MinX = 0.01f;
    UpdatePageResults(page);
    EXPECT_NEAR(page.D10[0], 0.1 + (0.01f - 0.1) * t, 1e-9); // 0.040030
    // The smaller end of a reversed axis.
    page.GraphTemplate.MinX = 1000;
    page.GraphTemplate.MaxX = 0.001f;
    UpdatePageResults(page);
    EXPECT_NEAR(page.D10[0], 0.1 + (0.001f - 0.1) * t, 1e-9);
}

// The DXX column's percentage: on the hand curve, 100 - 50v at or above 90 up
// to sample 499 (v = 998 / 4999), at or above 80 up to sample 999.
TEST_F(PageResults, TheDValueShownFollowsTheLegendColumn) {
    page.GraphTemplate.nColumns = 1;
    page.GraphTemplate.ColumnContents[0] = QStringLiteral("DXX");
    page.GraphTemplate.ColumnTitles[0] = QStringLiteral("D90");
    UpdatePageResults(page);
    EXPECT_NEAR(page.DXX[2], 10 - 9 * (998.0 / 4999), 1e-9);
    page.GraphTemplate.ColumnTitles[0] = QStringLiteral("D80");
    UpdatePageResults(page);
    EXPECT_NEAR(page.DXX[2], 10 - 9 * (1998.0 / 4999), 1e-9); // 6.40288
    page.GraphTemplate.ColumnContents[0] = QStringLiteral("D60");
    UpdatePageResults(page);
    EXPECT_EQ(page.DXX[2], 0);
}

// International and Modified Wentworth both have five boundaries; the
// percentages at them follow the sizes. On the hand curve (pieces 10 - 9v,
// 100 - 50v and 1 - 0.9 (v - 1), 50 - 50 (v - 1), samples at v = 2i / 4999,
// ending at 0.1 mm) the first sample at or below 2 mm is v = 4444 / 4999,
// 55.551 %, at or below 0.25 mm v = 9166 / 4999, 8.322 %, and every sample
// lies at or below 20 mm and more (100 %).
TEST_F(PageResults, TheBoundarySizesFollowTheSystem) {
    page.GraphTemplate.Classification = clsInternational; // 0.002 0.02 0.25 2 20
    UpdatePageResults(page);
    EXPECT_EQ(page.Fractions[2][frGravel], "44.4");     // 100 - 55.551
    EXPECT_EQ(page.Fractions[2][frCoarseSand], "47.2"); // 55.551 - 8.322
    EXPECT_EQ(page.Fractions[2][frFineSand], "<8.3");   // the curve ends inside
    EXPECT_EQ(page.Fractions[2][frStones], "0.0");
    page.GraphTemplate.Classification = clsModifiedWentworth; // 0.004 0.062 2 64 256
    UpdatePageResults(page);
    EXPECT_EQ(page.Fractions[2][frGravel], "44.4"); // 2 to 64 mm
    EXPECT_EQ(page.Fractions[2][frCobbles], "0.0"); // 64 to 256 mm
    EXPECT_EQ(page.Fractions[2][frSand], "<55.6");  // 0.062 to 2 mm, ends inside
    EXPECT_EQ(page.Fractions[2][frBoulders], "0.0");
}

// The order of the curve and its points: a change of either smooths it again.
TEST_F(PageResults, TheCurveFollowsItsOrderAndItsPoints) {
    UpdatePageResults(page);
    const double straight = page.D60[2];
    EXPECT_NEAR(straight, 10 - 9 * (3998.0 / 4999), 1e-9);
    page.GraphTemplate.CurveDegree[2] = 3; // one Bezier piece: another curve
    UpdatePageResults(page);
    EXPECT_GT(std::abs(page.D60[2] - straight), 0.1);
    page.GraphTemplate.CurveDegree[2] = 2;
    UpdatePageResults(page);
    EXPECT_EQ(page.D60[2], straight);
    // A point edited where it stands: (1, 50) to (1, 60). On the first piece
    // 100 - 40v >= 60 up to v = 1, the last sample before it v = 4998 / 4999.
    page.Sieve.Results[2][1].PercentPassing = 60;
    UpdatePageResults(page);
    EXPECT_NEAR(page.D60[2], 10 - 9 * (4998.0 / 4999), 1e-9);
}

} // namespace
