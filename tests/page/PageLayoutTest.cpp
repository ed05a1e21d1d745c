/*
 * Tests how a page divides its height between graph, legend and header, and how it draws the
 * sieve-size scale above the plot. ChartMarginsFor turns a template and a chart height into top
 * and bottom margins. LayoutRectsFor places the legend and header around a given plot rectangle.
 * SetChartMargins and ComputeLayoutRects apply the same rules to a charted page. DrawSieveScale
 * paints into a recording device whose texts and lines the tests look up by pixel, so every
 * expectation is measured from y0, the plot's top, and y0 must be read again whenever the chart is
 * resized or its range changes.
 */
#include "page/PageLayout.h"
#include "platform/Canvas.h"
#include "tests/page/ChartedPage.h"
#include "tests/page/RecordingDevice.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The page of the built-in template: graph 65, legend 20, header 15, band
// font height -10 (m = 10), so S = 115.
TTemplate page(int layout, int classification = clsUnified) {
    TTemplate t;
    t.LayoutSelection = layout;
    t.Classification = classification;
    t.GraphHeight = 65;
    t.LegendHeight = 20;
    t.HeaderHeight = 15;
    t.ClassFont.lfHeight = -10;
    return t;
}

} // namespace

TEST(PageLayout, ChartMargins) {
    // e = 100 x 20 / 115 = 17.39, f = 100 x 15 / 115 = 13.04; chart 400 high.
    const struct {
        int layout;
        int classification;
        // Layout 1 puts legend and header below the graph, so its bottom margin is large; layout 2
        // puts both above, so its top is large; clsNone takes 9 pixels off the bottom margin in
        // every layout and leaves the top alone.
        int top;
        int bottom;
    } cases[] = {
        {1, clsUnified, 7, 45},                           // trunc(trunc(trunc(15) + e) + f)
        {1, clsNone, 7, 36},                              // B 2.5: 6.25
        {2, clsUnified, 42, 11},                          // trunc(4.5 x 10 x 100 / 400) = 11
        {2, clsNone, 42, 2},     {3, clsUnified, 22, 29}, // top trunc(trunc(2.5 + 7) + f)
        {3, clsNone, 22, 20},    {0, clsUSDA, 22, 29},    // any other layout is layout 3
    };
    // Each case builds a fresh template, and the streamed layout and classification name the case
    // that fails.
    for (const auto& c : cases) {
        const TChartMargins m = ChartMarginsFor(page(c.layout, c.classification), 400);
        EXPECT_EQ(m.Top, c.top) << c.layout << " " << c.classification;
        EXPECT_EQ(m.Bottom, c.bottom) << c.layout << " " << c.classification;
    }
    // Nothing to share: e = f = 1.
    TTemplate empty;
    empty.LayoutSelection = 1;
    EXPECT_EQ(ChartMarginsFor(empty, 400).Bottom, 2);
}

TEST(PageLayout, RectanglesOfTheThreeLayoutsOnA400PixelPage) {
    // The plot rectangle is passed in rather than taken from a chart, so the graph rectangle must
    // come back as given, and the legend and header take its left and right edges.
    const TRect bounds(0, 0, 600, 400);
    const TRect plot(40, 30, 560, 250);
    // LH = 400 x 20 / 115 = 69.57, HH = 400 x 15 / 115 = 52.17; gap 5.
    const struct {
        int layout;
        TRect legend;
        TRect header;
    } cases[] = {
        {1, TRect(40, 267, 560, 337), TRect(40, 342, 560, 395)},
        {2, TRect(40, 62, 560, 131), TRect(40, 5, 560, 57)},
        {3, TRect(40, 325, 560, 395), TRect(40, 5, 560, 57)},
    };
    for (const auto& c : cases) {
        const TLayoutRects r = LayoutRectsFor(page(c.layout), bounds, plot);
        EXPECT_EQ(r.Graph, plot) << c.layout;
        EXPECT_EQ(r.Legend, c.legend) << c.layout;
        EXPECT_EQ(r.Header, c.header) << c.layout;
    }
    // A width code other than 0 spans the page less 5 pixels each side.
    TTemplate wide = page(1);
    wide.HeaderWidth = 1;
    const TLayoutRects r = LayoutRectsFor(wide, bounds, plot);
    EXPECT_EQ(r.Header.Left, 5);
    EXPECT_EQ(r.Header.Right, 595);
    // The legend keeps the plot's left edge, because the width code applies to the header only.
    EXPECT_EQ(r.Legend.Left, 40);
}

TEST(PageLayout, AreasOfHeightZero) {
    TTemplate t = page(1);
    t.LegendHeight = 0;
    t.HeaderHeight = 0; // S = 80
    const TLayoutRects r = LayoutRectsFor(t, TRect(0, 0, 600, 400), TRect(40, 30, 560, 250));
    EXPECT_EQ(r.Header.Height(), 0);
    EXPECT_EQ(r.Legend.Height(), 0);
    // Empty areas keep their places: the header still ends 5 above the foot, and the legend 5
    // above it, as in layout 1 with heights.
    EXPECT_EQ(r.Header.Bottom, 395);
    EXPECT_EQ(r.Legend.Bottom, 390);
    // Nothing at all to share divides nothing.
    TTemplate none;
    const TLayoutRects z = LayoutRectsFor(none, TRect(0, 0, 600, 400), TRect(40, 30, 560, 250));
    EXPECT_EQ(z.Header.Height(), 0);
    EXPECT_EQ(z.Legend.Height(), 0);
}

TEST(PageLayout, WindowMarginsAndRectangles) {
    ChartedPage p;
    p.page.GraphTemplate.ClassFont.lfHeight = -10;
    p.page.GraphTemplate.LayoutSelection = 2;
    p.chart.SetSize(600, 400);
    // MarginLeft is set beforehand to show that SetChartMargins changes only the top and bottom
    // margins.
    p.chart.MarginLeft = 2;
    SetChartMargins(p.page);
    // These are the table's layout 2 figures for a 400-pixel chart with band font 10.
    EXPECT_EQ(p.chart.MarginBottom, 11);
    EXPECT_EQ(p.chart.MarginTop, 42);
    EXPECT_EQ(p.chart.MarginLeft, 2);
    // ComputeLayoutRects reads the chart's rectangle as the margins just set left it and stores
    // that as the graph rectangle.
    ComputeLayoutRects(p.page);
    EXPECT_EQ(p.page.GraphTemplate.GraphRect, p.chart.ChartRect());
    EXPECT_EQ(p.page.GraphTemplate.HeaderRect.Top, 5);
    EXPECT_EQ(p.page.GraphTemplate.LegendRect.Top, 62);
}

// ---- Sieve-size scale

namespace {

// Inheriting the charted page makes page, chart and workspace members; the recording device
// matches the chart's 800 by 600 so drawn pixels line up with CalcXPosValue.
class SieveScale : public ::testing::Test, protected ChartedPage {
protected:
    recording::Device device{800, 600};
    recording::Engine& drawn = device.engine();
    int y0 = 0;

    void SetUp() override {
        chart.SetSize(800, 600);
        page.GraphTemplate.SieveSizeFont.lfHeight = -10; // T = 20
        // Captions stand 20 above y0, dividers run from 20 to 30 above it, ticks 5 above and
        // labels 6 above.
        y0 = chart.ChartRect().Top;
        // No. 11 and No. 12 sit close to No. 10 so that the rule for dropping labels has something
        // to drop.
        workspace.SieveSizeList = {{75, "3 in"},      {4.75, "No. 4"}, {2, "No. 10"},
                                   {1.9, "No. 11"},   {1.8, "No. 12"}, {0.85, "No. 20"},
                                   {0.075, "No. 200"}};
    }
    void draw() {
        drawn.clear();
        QPainter painter(&device);
        TCanvas canvas(painter);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        DrawSieveScale(page, canvas);
    }
    // Expected positions come from the chart's own mapping, so they hold however the axis is
    // scaled or turned.
    int X(double size) { return chart.CalcXPosValue(size); }
    bool tickAt(double size) { return drawn.hasVertical(X(size), y0, y0 - 5); }
};

} // namespace

TEST_F(SieveScale, DefaultAxisCaptionsDividersTicksAndLabels) {
    draw();
    for (const char* caption :
         {"U.S. Standard Sieve Opening in Inches", "U.S. Standard Sieve Numbers", "Hydrometer"}) {
        const recording::Text* t = drawn.find(caption);
        ASSERT_TRUE(t) << caption;
        EXPECT_EQ(t->baseline, y0 - 20);
    }
    // The hydrometer caption is centred on 0.009 mm, within a pixel.
    EXPECT_NEAR(drawn.find("Hydrometer")->centre(), X(0.009), 1);
    // Dividers at 8 mm and 0.075 mm bound the three caption ranges.
    EXPECT_TRUE(drawn.hasVertical(X(8), y0 - 20, y0 - 30));
    EXPECT_TRUE(drawn.hasVertical(X(0.075), y0 - 20, y0 - 30));
    for (const TSieveSizes& s : workspace.SieveSizeList)
        EXPECT_TRUE(tickAt(s.Size)) << s.Label.toStdString();
    const recording::Text* no4 = drawn.find("No. 4");
    ASSERT_TRUE(no4);
    EXPECT_EQ(no4->baseline, y0 - 6); // trunc(y0 - 0.3 T)
    EXPECT_NEAR(no4->centre(), X(4.75), 1);
}

TEST_F(SieveScale, CloseSievesLoseTheirLabelsButKeepTheirTicks) {
    draw();
    // No. 11 and No. 12 would run into No. 10's label; No. 20 clears it.
    EXPECT_TRUE(drawn.find("No. 10"));
    EXPECT_FALSE(drawn.find("No. 11"));
    EXPECT_FALSE(drawn.find("No. 12"));
    EXPECT_TRUE(drawn.find("No. 20"));
    EXPECT_TRUE(tickAt(1.9));
    EXPECT_TRUE(tickAt(1.8));
}

// Labels stand centred on their ticks: none is drawn over another, on an
// axis running either way, with the standard sieve series.
TEST_F(SieveScale, LabelsNeverOverlap) {
    workspace.SieveSizeList = {{75, "3 in"},       {50, "2 in"},      {37.5, "1-1/2 in"},
                               {25, "1 in"},       {19, "3/4 in"},    {9.5, "3/8 in"},
                               {4.75, "No. 4"},    {2, "No. 10"},     {0.85, "No. 20"},
                               {0.425, "No. 40"},  {0.25, "No. 60"},  {0.15, "No. 100"},
                               {0.106, "No. 140"}, {0.075, "No. 200"}};
    chart.SetSize(1300, 780); // "2 in" and "1-1/2 in" some 25 pixels apart
    y0 = chart.ChartRect().Top;
    for (const bool coarseLeft : {true, false}) {
        // The range ends and the axis's Inverted flag are swapped together, so each pass puts the
        // coarse sizes on one side.
        page.GraphTemplate.MinX = coarseLeft ? 0.001f : 1000;
        page.GraphTemplate.MaxX = coarseLeft ? 1000 : 0.001f;
        chart.BottomAxis().Inverted = coarseLeft;
        draw();
        std::vector<recording::Text> labels;
        for (const recording::Text& t : drawn.texts)
            if (t.baseline == y0 - 6) labels.push_back(t);
        // More than three labels keeps the overlap check from passing on an almost empty row.
        ASSERT_GT(labels.size(), 3u) << coarseLeft;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_TRUE(labels[i].left + labels[i].width < labels[j].left ||
                            labels[j].left + labels[j].width < labels[i].left)
                    << labels[i].text.toStdString() << " over " << labels[j].text.toStdString()
                    << (coarseLeft ? " (coarse left)" : " (fine left)");
        EXPECT_TRUE(drawn.find("3 in"));
    }
}

TEST_F(SieveScale, RangeEndsAndReversedRange) {
    page.GraphTemplate.MinX = 50;
    page.GraphTemplate.MaxX = 0.075f; // reversed: still 0.075 .. 50
    draw();
    // With the range 0.075 to 50, only the sieve-numbers caption is drawn, and 75 mm lies outside,
    // so it has no tick.
    EXPECT_FALSE(drawn.find("U.S. Standard Sieve Opening in Inches"));
    EXPECT_FALSE(drawn.find("Hydrometer"));
    EXPECT_TRUE(drawn.find("U.S. Standard Sieve Numbers"));
    EXPECT_FALSE(tickAt(75));
    EXPECT_TRUE(tickAt(0.075)); // the sieve at the range's end is drawn
    EXPECT_TRUE(drawn.find("No. 200"));
    // Moving the end just past 0.075 drops that sieve's tick.
    page.GraphTemplate.MaxX = 0.0751f; // just outside
    draw();
    EXPECT_FALSE(tickAt(0.075));
}

TEST_F(SieveScale, OwnTitleInPlaceOfTheUsCaptions) {
    // The template's own title replaces all three US captions and is centred over the plot; the
    // dividers go with them, but ticks and labels stay.
    page.GraphTemplate.NoUSstandard = true;
    page.GraphTemplate.SieveSizeTitle = QStringLiteral("Sieve openings");
    draw();
    const TRect plot = chart.ChartRect();
    const recording::Text* title = drawn.find("Sieve openings");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->centre(), (plot.Left + plot.Right) / 2, 1);
    EXPECT_EQ(title->baseline, y0 - 20);
    EXPECT_FALSE(drawn.find("Hydrometer"));
    EXPECT_FALSE(drawn.hasVertical(X(8), y0 - 20, y0 - 30));
    EXPECT_TRUE(tickAt(4.75));
    EXPECT_TRUE(drawn.find("No. 4"));
}

// A caption whose size lies near an end of the axis (the grain-size axis up
// to 100 mm, or down to 0.008 mm) stands over the plot, within its range,
// not over the percent axis beside it.
TEST_F(SieveScale, CaptionsNearTheAxisEndsStayOverThePlot) {
    // The larger chart leaves room for the captions, so only their placement near the axis ends is
    // tested.
    chart.SetSize(1600, 1000);
    const struct {
        float minX, maxX;
        const char* caption;
    } cases[] = {{0.001f, 100, "U.S. Standard Sieve Opening in Inches"},
                 {0.008f, 1000, "Hydrometer"},
                 {100, 0.001f, "U.S. Standard Sieve Opening in Inches"},
                 {76.2f, 0.001f, "U.S. Standard Sieve Opening in Inches"}}; // on the side
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        page.GraphTemplate.MinX = c.minX;
        page.GraphTemplate.MaxX = c.maxX;
        // y0 and the plot are read again after update(), so the expected baseline and edges match
        // the chart as it now stands.
        update();
        y0 = chart.ChartRect().Top;
        draw();
        const TRect plot = chart.ChartRect();
        const recording::Text* t = drawn.find(c.caption);
        ASSERT_TRUE(t);
        EXPECT_GE(t->left, plot.Left);
        EXPECT_LE(t->left + t->width, plot.Right);
        EXPECT_EQ(t->baseline, y0 - 20);
        // Clear of the divider of its range.
        const int divider = X(std::string(c.caption) == "Hydrometer" ? 0.075 : 8);
        EXPECT_FALSE(t->left < divider && divider < t->left + t->width);
    }
}
