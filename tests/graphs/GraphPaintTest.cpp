/*
 * Checks how the grain-size graph window paints and answers the mouse: the polygons that shade
 * outside or inside a specification envelope, the rendered shading, percent labels and grid lines,
 * the scroll limits, the zoom rectangles and zoom-mode clicks, and which editor a click opens. The
 * BarePlot fixture strips margins and axis decorations so the plot fills its 800 by 400 chart, and
 * each test can give positions as plain pixels. An envelope reaches the paint code by
 * SetPageEnvelope on the page, FillChartSeries and the template's ShowSpec and SpecShadeStyle
 * flags. EnvelopeShadePolygons reads these from the page, and renderToImage paints the whole
 * chart.
 */
#include "page/PageChartSetup.h"
#include "page/GraphPaint.h"
#include "graphs/GraphMouse.h"
#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A graph window whose plot fills its 800 x 400 chart: no axis room, so
// 1000 mm lies at x 0, 0.001 mm at x 800, 100 % at y 0 and 0 % at y 400.
class BarePlot : public ::testing::Test {
protected:
    // Declared before t and chart, whose initializers dereference it. Members are initialized in
    // declaration order, so moving this below them would read an empty pointer.
    std::unique_ptr<TSieveForm> form = std::make_unique<TSieveForm>();
    TTemplate& t = form->Page.GraphTemplate;
    TChart& chart = *form->Graph1;

    void SetUp() override {
        ResetSieveForm(form.get());
        // With every margin at 0 and the axis parts below hidden, the chart rectangle is the whole
        // 800 x 400 widget. ShadingOutsideTheEnvelope asserts this before trusting its pixel
        // numbers.
        chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
        for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis(), &chart.RightAxis()}) {
            axis->LabelsVisible = false;
            axis->Ticks.Visible = false;
            axis->Title.Visible = false;
            axis->AxisPen.Visible = false;
        }
        // Six decades over 800 pixels make 133.3 pixels a decade, so 1 mm, three decades below
        // 1000 mm, lands at x 400. Each percent is 4 pixels, counted up from y 400.
        chart.SetSize(800, 400);
    }
    // Lower limits 10, 40, 80 % and upper limits 30, 70, 100 % at 0.1, 1 and 10 mm
    // (x 533, 400, 267).
    void envelope() {
        // Worked example: 0.1 mm lies four decades below 1000 mm, 4 × 133.3 = 533, and 10 % lies
        // at 400 − 10 × 4 = 360.
        const double sizes[] = {0.1, 1, 10};
        const double lower[] = {10, 40, 80};
        const double upper[] = {30, 70, 100};
        TEnvelope e;
        for (int i = 0; i < 3; ++i) {
            e.Lower.append({sizes[i], lower[i]});
            e.Upper.append({sizes[i], upper[i]});
        }
        // SetPageEnvelope stores the envelope on the page and FillChartSeries is called after it.
        // Each test picks SpecShadeStyle itself.
        SetPageEnvelope(form->Page, e);
        FillChartSeries(form->Page);
        t.ShowSpec = true;
    }
};

} // namespace

TEST_F(BarePlot, ShadingOutsideTheEnvelope) {
    ASSERT_EQ(chart.ChartRect(), TRect(0, 0, 800, 400));
    envelope();
    t.SpecShadeStyle = 2;
    // Style 2 gives one polygon per side, each made of the 3 curve points plus 4 closing points.
    // At 100 % (y 0) a closing point can fall on the curve, which is why {267, 0} appears twice in
    // the second polygon.
    const std::vector<QPolygon> polygons = EnvelopeShadePolygons(form->Page);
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
    // Style 1 gives one polygon. It starts at the bottom under the finest lower point, runs along
    // the lower limits to the coarse end, goes to the top twice (once for each limit), comes back
    // along the upper limits, goes down to the bottom and closes once more: 1 + 3 + 2 + 3 + 1 + 1
    // = 11 points.
    const std::vector<QPolygon> polygons = EnvelopeShadePolygons(form->Page);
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
    // Each of the three checks removes one condition: style 0, ShowSpec off, and an envelope with
    // no upper limits even though its lower limits remain.
    t.SpecShadeStyle = 0;
    EXPECT_TRUE(EnvelopeShadePolygons(form->Page).empty());
    t.SpecShadeStyle = 2;
    t.ShowSpec = false;
    EXPECT_TRUE(EnvelopeShadePolygons(form->Page).empty());
    t.ShowSpec = true;
    form->Page.Envelope.Upper.clear();
    EXPECT_TRUE(EnvelopeShadePolygons(form->Page).empty());
}

TEST_F(BarePlot, LongEnvelopesAreShadedWhole) {
    // More points than the 50 a fixed buffer would hold.
    TEnvelope e;
    for (int i = 0; i < 60; ++i) {
        // Sizes rise by 15 % a point from 0.002 mm, so all 60 stay on the plot (about 7.6 mm at
        // the last). FillChartSeries is not called: the polygons come from the page's envelope
        // alone.
        const double size = 0.002 * std::pow(1.15, i);
        e.Lower.append({size, double(i)});
        e.Upper.append({size, i + 30.0});
    }
    SetPageEnvelope(form->Page, e);
    t.ShowSpec = true;
    t.SpecShadeStyle = 2;
    std::vector<QPolygon> polygons = EnvelopeShadePolygons(form->Page);
    ASSERT_EQ(polygons.size(), 2u);
    // Outside shading takes each limit's points plus four: 60 + 4 = 64, as 3 + 4 = 7 above.
    EXPECT_EQ(polygons[0].size(), 64);
    EXPECT_EQ(polygons[1].size(), 64);
    t.SpecShadeStyle = 1;
    polygons = EnvelopeShadePolygons(form->Page);
    // Inside shading takes both lists plus five: 2 × 60 + 5 = 125, as 2 × 3 + 5 = 11 above.
    EXPECT_EQ(polygons[0].size(), 125);
}

TEST_F(BarePlot, ShadingIsPaintedUnderTheSeries) {
    envelope();
    t.SpecShadeStyle = 2;
    t.SpecShadeColor = clSilver;
    // The legend and header get zero height, and the classification band and sieve-size scale are
    // turned off, so that no other graph part has a share in the sampled pixels.
    t.LegendHeight = 0;
    t.HeaderHeight = 0;
    t.Classification = 0;
    t.ShowSieve = false;
    const QImage image = chart.renderToImage();
    const QRgb silver = qRgb(192, 192, 192);
    // Polygon 0 covers x 0–533 below the lower curve and polygon 1 covers x 267–800 above the
    // upper curve. At 1 mm (x 400) the limits lie at y 240 and 120, so y 180 falls between them.
    EXPECT_EQ(image.pixel(100, 390), silver); // coarse side, below the lower limits
    EXPECT_EQ(image.pixel(700, 10), silver);  // fine side, above the upper limits
    EXPECT_NE(image.pixel(400, 180), silver); // between the limits at 1 mm
}

// The percent axis is drawn again over the shading, but only its lines: its
// labels, drawn once, look like those of the right axis (the same texts, 0 to
// 100). Drawn twice, antialiased glyphs come out darker.
TEST(GraphPaint, LeftAndRightPercentLabelsAreDrawnAlike) {
    auto form = std::make_unique<TSieveForm>();
    ResetSieveForm(form.get());
    TTemplate& t = form->Page.GraphTemplate;
    t.Classification = 0;
    t.ShowSieve = false;
    TChart& chart = *form->Graph1;
    chart.SetSize(900, 600);
    UpdateGraph(form.get());
    const QImage image = chart.renderToImage().convertToFormat(QImage::Format_RGB32);
    const TRect plot = chart.ChartRect();
    // The label columns beside the ticks, as wide as the widest label.
    const int width = QFontMetrics(chart.LeftAxis().LabelsFont).horizontalAdvance("100") + 2;
    // Sums darkness (255 minus the grey level) over a column of the given width, from 8 pixels
    // above the plot to 5 below, so that labels at the plot's top and bottom edges are counted.
    const auto ink = [&](int left) {
        long sum = 0;
        for (int y = plot.Top - 8; y <= plot.Bottom + 5; ++y)
            for (int x = left; x < left + width; ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    // The two columns mirror each other, 6 pixels out from the plot's left and right edges.
    const long left = ink(plot.Left - 6 - width);
    const long right = ink(plot.Right + 6);
    // A total over 1000 proves the right labels were drawn at all. The ratio must then lie between
    // 0.9 and 1.1, and double-drawn, darker left labels would raise it.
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
    // The frame is hidden so that the pixel at x 0 shows only whether a grid line was drawn on the
    // plot's edge.
    chart.Frame.Visible = false;
    const QImage image = chart.renderToImage();
    const QRgb lime = qRgb(0, 255, 0);
    // 900, 30 and 0.002 mm are not decades, so lines are expected between decades as well as at 1
    // mm. y 200 is mid-height.
    for (double size : {900.0, 0.002, 1.0, 30.0})
        EXPECT_EQ(image.pixel(chart.CalcXPosValue(size), 200), lime) << size;
    EXPECT_NE(image.pixel(0, 200), lime); // 1000 mm, on the plot's edge
}

TEST_F(BarePlot, ScrollLimits) {
    // Taken together, the cases limit the size axis to 0.001–500 mm and the percent axis to 0–100,
    // with each end allowed. The right axis, checked below, has no such limit.
    const struct {
        bool bottom;
        double minimum, maximum;
        bool allowed;
    } cases[] = {
        {true, 0.01, 500, true},   {true, 0.01, 500.5, false}, {true, 0.001, 10, true},
        {true, 0.0009, 10, false}, {false, 0, 100, true},      {false, -0.1, 90, false},
        {false, 10, 100.5, false},
    };
    for (const auto& c : cases) {
        const TChartAxis& axis = c.bottom ? chart.BottomAxis() : chart.LeftAxis();
        EXPECT_EQ(form->Graph1AllowScroll(axis, c.minimum, c.maximum), c.allowed)
            << c.bottom << " " << c.minimum << " " << c.maximum;
    }
    EXPECT_TRUE(form->Graph1AllowScroll(chart.RightAxis(), -50, 500));
    // Panning the zoomed size axis past 500 mm is refused.
    chart.ZoomRect(TRect(200, 100, 600, 300)); // 31.6 mm .. 0.0316 mm
    // The zoomed view spans 3 decades over 800 pixels, 266.7 pixels a decade. A 400-pixel pan is
    // therefore 1.5 decades and would carry 31.6 mm to 1000 mm. A 10-pixel pan is about 0.04
    // decade and reaches only about 34.5 mm.
    const double before = chart.BottomAxis().Maximum();
    chart.ScrollBy(400, 0);
    EXPECT_EQ(chart.BottomAxis().Maximum(), before);
    chart.ScrollBy(10, 0); // within the limits
    EXPECT_NE(chart.BottomAxis().Maximum(), before);
}

TEST_F(BarePlot, ZoomRectanglesForAnEightHundredByFourHundredPlot) {
    const TRect plot(50, 30, 850, 430);
    // ZoomInRect keeps the click as the centre and reaches a quarter of the plot's width and
    // height each way: 800 / 4 = 200 and 400 / 4 = 100 around (450, 230).
    EXPECT_EQ(ZoomInRect(plot, QPoint(450, 230)), TRect(250, 130, 650, 330));
    // ZoomOutRect reaches the plot's whole width and height each way: 450 ± 800 and 230 ± 400.
    EXPECT_EQ(ZoomOutRect(plot, QPoint(450, 230)), TRect(-350, -170, 1250, 630));
    // The rectangle is not clamped to the plot, so a click near its corner gives one that starts
    // outside it.
    EXPECT_EQ(ZoomInRect(plot, QPoint(60, 40)), TRect(-140, -60, 260, 140));
    // Quarters are taken in integer division: 803 / 4 = 200 and 401 / 4 = 100.
    EXPECT_EQ(ZoomInRect(TRect(0, 0, 803, 401), QPoint(0, 0)), TRect(-200, -100, 200, 100));
}

TEST_F(BarePlot, ZoomClicksChangeTheViewOnceAndEndTheMode) {
    form->ZoomInMode = true;
    form->setCursor(Qt::CrossCursor);
    // Zooming in at (400, 200) halves the view about 1 mm and 50 %: 6 decades become 3, from
    // 10^-1.5 to 10^1.5 mm, and 100 % becomes 25 to 75.
    form->FormMouseDown(Qt::LeftButton, 400, 200); // 1 mm, 50 %
    EXPECT_FALSE(form->ZoomInMode);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_NEAR(chart.BottomAxis().Minimum(), std::pow(10.0, -1.5), 1e-9);
    EXPECT_NEAR(chart.BottomAxis().Maximum(), std::pow(10.0, 1.5), 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Minimum(), 25, 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Maximum(), 75, 1e-9);

    // The next click, outside the modes, does not zoom.
    form->FormMouseDown(Qt::LeftButton, 400, 200);
    EXPECT_NEAR(chart.LeftAxis().Minimum(), 25, 1e-9);

    // UndoZoom brings back the full 0–100 view. Zooming out at 50 % then doubles it to −50 to 150,
    // outside the scroll limits tested above.
    chart.UndoZoom();
    form->ZoomOutMode = true;
    form->FormMouseDown(Qt::RightButton, 400, 200); // other buttons do nothing
    EXPECT_TRUE(form->ZoomOutMode);
    form->FormMouseDown(Qt::LeftButton, 400, 200);
    EXPECT_FALSE(form->ZoomOutMode);
    EXPECT_NEAR(chart.LeftAxis().Minimum(), -50, 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Maximum(), 150, 1e-9);
}

TEST(ClickRouting, ByWindowKindAndRegion) {
    auto form = std::make_unique<TSieveForm>();
    ResetSieveForm(form.get());
    TTemplate& t = form->Page.GraphTemplate;
    t.GraphRect = TRect(50, 40, 750, 400);
    t.LegendRect = TRect(50, 450, 750, 520);
    t.HeaderRect = TRect(50, 380, 750, 440); // overlaps the graph's bottom
    // A template window tests the header before the graph. Each rectangle holds its left and top
    // edges but not its right and bottom ones.
    const struct {
        TGraphWindowKind kind;
        int x, y;
        TClickTarget target;
    } cases[] = {
        {TGraphWindowKind::Template, 100, 100, TClickTarget::GraphOptions},
        {TGraphWindowKind::Template, 100, 390, TClickTarget::HeaderEditor}, // header first
        {TGraphWindowKind::Template, 100, 460, TClickTarget::LegendEditor},
        {TGraphWindowKind::Template, 10, 10, TClickTarget::Layout},
        {TGraphWindowKind::Template, 750, 100, TClickTarget::Layout}, // right edges lie outside
        {TGraphWindowKind::Analysis, 100, 100, TClickTarget::TestData},
        {TGraphWindowKind::Analysis, 100, 460, TClickTarget::TestData},
        {TGraphWindowKind::Analysis, 100, 390,
         TClickTarget::SampleInformation}, // in the header and the graph
        {TGraphWindowKind::Analysis, 100, 420, TClickTarget::SampleInformation},
        {TGraphWindowKind::Analysis, 10, 10, TClickTarget::SampleInformation},
        {TGraphWindowKind::Analysis, 100, 520,
         TClickTarget::SampleInformation}, // the legend's bottom edge
    };
    // In an analysis window only the graph and legend, outside the header, open the test data. Any
    // other point, even one inside the header, opens sample information.
    for (const auto& c : cases) {
        form->Kind = c.kind;
        EXPECT_EQ(ClickTarget(form->Page, c.x, c.y), c.target)
            << int(c.kind) << " " << c.x << " " << c.y;
    }
    // Empty rectangles are never hit.
    form->Kind = TGraphWindowKind::Analysis;
    // Zero height: y 380 still lies in the graph, but the empty header no longer takes it.
    t.HeaderRect = TRect(50, 380, 750, 380);
    EXPECT_EQ(ClickTarget(form->Page, 100, 380), TClickTarget::TestData);
}
