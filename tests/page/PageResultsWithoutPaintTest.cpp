// The legend reads the page's results; they are there as soon as the page
// is brought up to date, before any paint, and a paint does not change them.

#include "analysis/CurveSmoothing.h"
#include "page/LegendTable.h"
#include "tests/page/ChartedPage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PageResultsWithoutPaint, LegendTextsBeforeAPaintAreThoseAfterIt) {
    ChartedPage p;
    TGraphPage& page = p.page;
    TChart& chart = p.chart;
    chart.SetSize(1000, 700);
    TTemplate& t = page.GraphTemplate;
    t.Classification = clsUnified;
    page.Sieve.Results[0] = {{75, 100},     {19, 86},      {4.75, 68.4},  {2, 57.3},
                             {0.425, 38.2}, {0.075, 18.6}, {0.0095, 9.4}, {0.0014, 4}};
    page.Sieve.Results[3] = {{10, 100}, {1, 50}, {0.1, 0}};
    for (int slot : {0, 3}) {
        page.SeriesActive[slot] = 1;
        t.CurveDegree[slot] = 3;
    }
    p.update();

    const TLegendDrawer drawer = LegendDrawerFor(t.Classification);
    const std::vector<const char*> keywords = {"D10",     "D60",      "Cu",     "Cc",
                                               "Sorting", "% Gravel", "% Sand", "% Clay and Silt"};
    QStringList before;
    for (int slot : {0, 3})
        for (const char* keyword : keywords)
            before << LegendCellText(page, drawer, QString::fromLatin1(keyword), slot);
    // Figures, not the empty values of a page nobody has computed.
    EXPECT_NE(before[1], "0.000");
    EXPECT_NE(before[2], "0.000");
    EXPECT_FALSE(before[6].isEmpty());
    EXPECT_NE(before[static_cast<qsizetype>(keywords.size()) + 1], "0.000");

    chart.renderToImage();
    QStringList after;
    for (int slot : {0, 3})
        for (const char* keyword : keywords)
            after << LegendCellText(page, drawer, QString::fromLatin1(keyword), slot);
    EXPECT_EQ(after, before);
}
