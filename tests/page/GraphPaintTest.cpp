#include "page/GraphPaint.h"
#include "page/PageChartSetup.h"
#include "tests/page/ChartedPage.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A graph page whose plot fills its 800 x 400 chart.
class BarePlot : public ::testing::Test, protected ChartedPage {
protected:
    TTemplate& t = page.GraphTemplate;

    void SetUp() override { MakeBarePlot(chart); }
    // Lower limits 10, 40, 80 % and upper limits 30, 70, 100 % at 0.1, 1 and 10 mm
    // (x 533, 400, 267).
    void envelope() {
        const double sizes[] = {0.1, 1, 10};
        const double lower[] = {10, 40, 80};
        const double upper[] = {30, 70, 100};
        TEnvelope e;
        for (int i = 0; i < 3; ++i) {
            e.Lower.append({sizes[i], lower[i]});
            e.Upper.append({sizes[i], upper[i]});
        }
        SetPageEnvelope(page, e);
        FillChartSeries(page);
        t.ShowSpec = true;
    }
};

} // namespace

TEST_F(BarePlot, ShadingOutsideTheEnvelope) {
    ASSERT_EQ(chart.ChartRect(), TRect(0, 0, 800, 400));
    envelope();
    t.SpecShadeStyle = 2;
    const std::vector<QPolygon> polygons = EnvelopeShadePolygons(page);
    ASSERT_EQ(polygons.size(), 2u);
    // Below the lower limits, closed on the plot's left (coarse) side.
    EXPECT_EQ(
        polygons[0],
        QPolygon({{0, 400}, {533, 400}, {533, 360}, {400, 240}, {267, 80}, {267, 0}, {0, 0}}));
    // Above the upper limits, closed on the right (fine) side.
    EXPECT_EQ(
        polygons[1],
        QPolygon({{800, 400}, {533, 400}, {533, 280}, {400, 120}, {267, 0}, {267, 0}, {800, 0}}));
}

TEST_F(BarePlot, ShadingInsideTheEnvelope) {
    envelope();
    t.SpecShadeStyle = 1;
    const std::vector<QPolygon> polygons = EnvelopeShadePolygons(page);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0], QPolygon({{533, 400},
                                     {533, 360},
                                     {400, 240},
                                     {267, 80},
                                     {267, 0},
                                     {267, 0},
                                     {267, 0},
                                     {400, 120},
                                     {533, 280},
                                     {533, 400},
                                     {533, 400}}));
}

TEST_F(BarePlot, NoShadingWithoutAnEnvelopeToShade) {
    envelope();
    t.SpecShadeStyle = 0;
    EXPECT_TRUE(EnvelopeShadePolygons(page).empty());
    t.SpecShadeStyle = 2;
    t.ShowSpec = false;
    EXPECT_TRUE(EnvelopeShadePolygons(page).empty());
    t.ShowSpec = true;
    page.Envelope.Upper.clear();
    EXPECT_TRUE(EnvelopeShadePolygons(page).empty());
}

TEST_F(BarePlot, LongEnvelopesAreShadedWhole) {
    // More points than the 50 a fixed buffer would hold.
    TEnvelope e;
    for (int i = 0; i < 60; ++i) {
        const double size = 0.002 * std::pow(1.15, i);
        e.Lower.append({size, double(i)});
        e.Upper.append({size, i + 30.0});
    }
    SetPageEnvelope(page, e);
    t.ShowSpec = true;
    t.SpecShadeStyle = 2;
    std::vector<QPolygon> polygons = EnvelopeShadePolygons(page);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].size(), 64);
    EXPECT_EQ(polygons[1].size(), 64);
    t.SpecShadeStyle = 1;
    polygons = EnvelopeShadePolygons(page);
    EXPECT_EQ(polygons[0].size(), 125);
}

TEST_F(BarePlot, ShadingIsPaintedUnderTheSeries) {
    envelope();
    t.SpecShadeStyle = 2;
    t.SpecShadeColor = clSilver;
    t.LegendHeight = 0;
    t.HeaderHeight = 0;
    t.Classification = 0;
    t.ShowSieve = false;
    const QImage image = chart.renderToImage();
    const QRgb silver = qRgb(192, 192, 192);
    EXPECT_EQ(image.pixel(100, 390), silver); // coarse side, below the lower limits
    EXPECT_EQ(image.pixel(700, 10), silver);  // fine side, above the upper limits
    EXPECT_NE(image.pixel(400, 180), silver); // between the limits at 1 mm
}

// The percent axis is drawn again over the shading, but only its lines: its
// labels, drawn once, look like those of the right axis (the same texts, 0 to
// 100). Drawn twice, antialiased glyphs come out darker.
TEST(GraphPaint, LeftAndRightPercentLabelsAreDrawnAlike) {
    ChartedPage p;
    TTemplate& t = p.page.GraphTemplate;
    t.Classification = 0;
    t.ShowSieve = false;
    TChart& chart = p.chart;
    chart.SetSize(900, 600);
    p.update();
    const QImage image = chart.renderToImage().convertToFormat(QImage::Format_RGB32);
    const TRect plot = chart.ChartRect();
    // The label columns beside the ticks, as wide as the widest label.
    const int width = QFontMetrics(chart.LeftAxis().LabelsFont).horizontalAdvance("100") + 2;
    const auto ink = [&](int left) {
        long sum = 0;
        for (int y = plot.Top - 8; y <= plot.Bottom + 5; ++y)
            for (int x = left; x < left + width; ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const long left = ink(plot.Left - 6 - width);
    const long right = ink(plot.Right + 6);
    ASSERT_GT(right, 1000);
    EXPECT_NEAR(double(left) / right, 1.0, 0.1);
}

TEST_F(BarePlot, DecadeLinesStrictlyInsideThePlot) {
    t.XColor = clLime;
    t.XWidth = 1;
    t.XStyle = 0;
    t.LegendHeight = 0;
    t.HeaderHeight = 0;
    t.Classification = 0;
    t.ShowSieve = false;
    chart.Frame.Visible = false;
    const QImage image = chart.renderToImage();
    const QRgb lime = qRgb(0, 255, 0);
    for (double size : {900.0, 0.002, 1.0, 30.0})
        EXPECT_EQ(image.pixel(chart.CalcXPosValue(size), 200), lime) << size;
    EXPECT_NE(image.pixel(0, 200), lime); // 1000 mm, on the plot's edge
}
