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

} // namespace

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
}
