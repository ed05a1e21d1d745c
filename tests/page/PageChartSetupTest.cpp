// What the page gives its chart: the axes as the template sets them and the
// points of each slot by the rule it was plotted with.
#include "page/PageChartSetup.h"
#include "tests/page/ChartedPage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QList<double> percentages(const TLineSeries& series) {
    QList<double> ys;
    for (int i = 0; i < series.Count(); ++i)
        ys << series.YValue(i);
    return ys;
}

} // namespace

// The left axis reads percent finer, the right one percent coarser: 0 % finer
// stands level with 100 % coarser, whichever way up the template has it.
TEST(PageChartSetup, TheRightAxisReadsTheOtherWayRound) {
    const struct {
        float minY, maxY;
        bool leftInverted;
    } cases[] = {{0, 100, false}, {100, 0, true}, {20, 80, false}, {80, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minY << " to " << c.maxY);
        ChartedPage p;
        p.chart.SetSize(800, 400);
        p.page.GraphTemplate.MinY = c.minY;
        p.page.GraphTemplate.MaxY = c.maxY;
        ApplyTemplateToChart(p.page);
        TChartAxis& left = p.chart.LeftAxis();
        TChartAxis& right = p.chart.RightAxis();
        EXPECT_EQ(left.Inverted, c.leftInverted);
        EXPECT_EQ(right.Inverted, !c.leftInverted);
        const double lo = std::min(c.minY, c.maxY), hi = std::max(c.minY, c.maxY);
        for (TChartAxis* axis : {&left, &right}) {
            EXPECT_EQ(axis->Minimum(), lo);
            EXPECT_EQ(axis->Maximum(), hi);
        }
        // The minimum's end of one axis is the maximum's end of the other.
        EXPECT_EQ(left.CalcPosValue(lo), right.CalcPosValue(hi));
        EXPECT_EQ(left.CalcPosValue(hi), right.CalcPosValue(lo));
        // The template's MinY at the foot of the left axis, at the top of the right one.
        EXPECT_GT(left.CalcPosValue(c.minY), left.CalcPosValue(c.maxY));
        EXPECT_LT(right.CalcPosValue(c.minY), right.CalcPosValue(c.maxY));
    }
}

// A slot plotted from 0 percent up shows its points at 0 % and above: a point
// at exactly 0 % is shown, one a hair below it is not; a slot that shows
// every point shows that one too.
TEST(PageChartSetup, PointsFromZeroPercentUpIncludeZero) {
    ChartedPage p;
    p.page.Sieve.Results[0] = {{4.75, 60}, {2, 0}, {0.425, -0.0001}, {0.075, -0.0}};
    p.page.SeriesActive[0] = 1;
    p.page.ShownPoints[0] = TShownPoints::FromZero;
    FillChartSeries(p.page);
    QList<double> shown = percentages(p.chart.Series(0));
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], 0); // -0 is 0
    EXPECT_EQ(shown[1], 0);
    EXPECT_EQ(shown[2], 60);

    p.page.ShownPoints[0] = TShownPoints::All;
    FillChartSeries(p.page);
    EXPECT_EQ(p.chart.Series(0).Count(), 4);
}
