// What a graph page shows only in a window: its layout following the window's
// size, and the window's own handling of the chart (scroll limits, zoom
// clicks, where a click goes). What the page draws and computes is tested in
// tests/page on a page of its own.
#include "graphs/GraphMouse.h"
#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "page/PageLayout.h"
#include "platform/Chart.h"
#include "tests/KeyInput.h"
#include "widgets/ChartView.h"
#include "tests/page/ChartedPage.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

TEST(PageLayout, MarginsFollowTheWindowsHeight) {
    // Tiled into a short window or maximised later, the page is laid out
    // for the chart's new height.
    TSieveForm form;
    ResetSieveForm(&form);
    form.show();
    for (const QSize size : {QSize(720, 540), QSize(680, 300), QSize(1360, 780)}) {
        form.resize(size);
        QApplication::processEvents();
        const TChartMargins m = ChartMarginsFor(form.Page.GraphTemplate, form.Graph1->Height(),
                                                SieveScaleRoom(form.Page));
        EXPECT_EQ(form.Graph1->MarginTop, m.Top) << size.height();
        EXPECT_EQ(form.Graph1->MarginBottom, m.Bottom) << size.height();
    }
}

namespace {

// A graph window whose plot fills its 800 x 400 chart.
class BarePlot : public ::testing::Test {
protected:
    std::unique_ptr<TSieveForm> form = std::make_unique<TSieveForm>();
    TChart& chart = *form->Graph1;

    void SetUp() override {
        ResetSieveForm(form.get());
        MakeBarePlot(chart);
    }
};

} // namespace

TEST_F(BarePlot, ScrollLimits) {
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
    const double before = chart.BottomAxis().Maximum();
    chart.ScrollBy(400, 0);
    EXPECT_EQ(chart.BottomAxis().Maximum(), before);
    chart.ScrollBy(10, 0); // within the limits
    EXPECT_NE(chart.BottomAxis().Maximum(), before);
}

TEST_F(BarePlot, ZoomRectanglesForAnEightHundredByFourHundredPlot) {
    const TRect plot(50, 30, 850, 430);
    EXPECT_EQ(ZoomInRect(plot, QPoint(450, 230)), TRect(250, 130, 650, 330));
    EXPECT_EQ(ZoomOutRect(plot, QPoint(450, 230)), TRect(-350, -170, 1250, 630));
    EXPECT_EQ(ZoomInRect(plot, QPoint(60, 40)), TRect(-140, -60, 260, 140));
    EXPECT_EQ(ZoomInRect(TRect(0, 0, 803, 401), QPoint(0, 0)), TRect(-200, -100, 200, 100));
}

TEST_F(BarePlot, ZoomClicksChangeTheViewOnceAndEndTheMode) {
    form->ZoomInMode = true;
    form->setCursor(Qt::CrossCursor);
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
    for (const auto& c : cases) {
        form->Kind = c.kind;
        EXPECT_EQ(ClickTarget(form->Page, c.x, c.y), c.target)
            << int(c.kind) << " " << c.x << " " << c.y;
    }
    // Empty rectangles are never hit.
    form->Kind = TGraphWindowKind::Analysis;
    t.HeaderRect = TRect(50, 380, 750, 380);
    EXPECT_EQ(ClickTarget(form->Page, 100, 380), TClickTarget::TestData);
}

namespace {

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int inkOf(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

} // namespace

// The page tests draw a page on a chart of its own; a window shows the same
// page data pixel for pixel, with the same results, so what those tests see
// is what a window shows.
TEST(GraphWindowPage, DrawsItsPageAsThePageAlone) {
    const QList<TSieveResults> sand = {{75, 100},     {19, 86},      {4.75, 68.4},  {2, 57.3},
                                       {0.425, 38.2}, {0.075, 18.6}, {0.0095, 9.4}, {0.0014, 4}};
    const QList<TSieveResults> gravel = {{75, 100},  {37.5, 80}, {19, 51},  {9.5, 30},
                                         {4.75, 17}, {2, 8},     {0.425, 2}};
    const struct {
        const char* name;
        QSize size;
        std::function<void(TGraphPage&)> fill;
    } pages[] = {
        {"the built-in template", QSize(1000, 700),
         [&](TGraphPage& p) {
             p.Sieve.Results[0] = sand;
             p.SeriesActive[0] = 1;
         }},
        {"two curves, a shaded envelope, header and legend", QSize(1100, 800),
         [&](TGraphPage& p) {
             TTemplate& t = p.GraphTemplate;
             p.Sieve.Results[0] = sand;
             p.Sieve.Results[2] = gravel;
             p.SeriesActive = {1, 0, 1, 0, 0};
             t.CurveDegree[2] = 2;
             p.Sieve.Client = "Acme Ltd";
             p.Sieve.Location = "Pier 4";
             p.SeriesInfo[0].BoreholeNumber = "BH-1";
             p.SeriesInfo[0].TestDate = "14/05/2024";
             p.SeriesInfo[2].BoreholeNumber = "BH-7";
             p.SeriesInfo[2].TestedBy = "J. Marsh";
             t.ColumnContents[2] = t.ColumnTitles[2] = "Cu";
             TEnvelope e;
             e.Lower = {{0.075, 5}, {2, 30}, {19, 60}, {75, 95}};
             e.Upper = {{0.075, 25}, {2, 60}, {19, 90}, {75, 100}};
             SetPageEnvelope(p, e);
             t.ShowSpec = true;
             t.SpecShadeStyle = 2;
         }},
        {"a tiled template page of another system", QSize(480, 330),
         [](TGraphPage& p) {
             p.Kind = TGraphPageKind::Template;
             p.GraphTemplate.Classification = clsBS5930;
             p.GraphTemplate.LayoutSelection = 3;
         }},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.name);
        ChartedPage alone;
        alone.workspace.CurrentDb.ProjectNumber = "P-104";
        alone.workspace.CurrentDb.ProjectName = "Riverside Levee";
        alone.workspace.SieveSizeList = {
            {75, "3 in"}, {19, "3/4 in"}, {4.75, "No. 4"}, {0.425, "No. 40"}, {0.075, "No. 200"}};
        auto form = std::make_unique<TSieveForm>();
        ResetSieveForm(form.get());
        form->SetWorkspace(&alone.workspace);
        c.fill(form->Page);
        c.fill(alone.page);
        form->Graph1->SetSize(c.size);
        alone.chart.SetSize(c.size);
        UpdateGraph(form.get());
        alone.update();

        const QImage shown = form->Graph1->renderToImage();
        ASSERT_EQ(shown.size(), c.size);
        EXPECT_GT(inkOf(shown), 3000); // a page, not a blank
        EXPECT_EQ(differingPixels(shown, alone.chart.renderToImage()), 0);

        for (int k = 0; k < kResultSlots; ++k)
            if (alone.page.SeriesActive[k]) {
                EXPECT_GT(alone.page.D60[k], 0) << k;
            }
        for (auto d : {&TGraphPage::D10, &TGraphPage::D30, &TGraphPage::D60, &TGraphPage::DXX,
                       &TGraphPage::D84, &TGraphPage::D50, &TGraphPage::D16, &TGraphPage::D1578})
            EXPECT_EQ(form->Page.*d, alone.page.*d);
        EXPECT_EQ(form->Page.Fractions, alone.page.Fractions);
    }
}

// A window smaller than the smallest page (tiled many times over, at a large
// scale) shows the page laid out at that size and scaled down whole: the
// band's names stay clear of the legend below it, which a page laid out at
// the window's own height draws over them. Clicks reach the chart where the
// page shows them.
TEST(GraphWindowPage, AWindowTooSmallForThePageShowsItWholeScaledDown) {
    TSieveForm form;
    ResetSieveForm(&form);
    form.show();
    TChartView* view = form.GraphView;
    view->resize(228, 150);
    QApplication::processEvents();
    const double s = 150.0 / TChartView::SmallestPageHeight;
    EXPECT_DOUBLE_EQ(view->Scale(), s);
    EXPECT_EQ(form.Graph1->Height(), TChartView::SmallestPageHeight);
    EXPECT_EQ(form.Graph1->Width(), 342); // 228 / s, rounded up
    ASSERT_FALSE(view->grab().isNull()); // a paint lays the page out
    const TTemplate& t = form.Page.GraphTemplate;
    const TRect plot = form.Graph1->ChartRect();
    // The band's lower edge, as the band is drawn under the plot.
    const int bandBottom = static_cast<int>(plot.Bottom + 3.5 * std::abs(t.XTitleFont.lfHeight)) +
                           2 * static_cast<int>(1.5 * std::abs(t.ClassFont.lfHeight));
    EXPECT_LT(bandBottom, t.LegendRect.Top);

    QPoint reached;
    form.GraphView->OnMouseDown = [&reached](Qt::MouseButton, QPoint p) { reached = p; };
    key_input::click(view, QPoint(114, 75));
    EXPECT_EQ(reached, QPoint(171, 113)); // (114, 75) / s, rounded

    // A window the page fits is drawn at its own size.
    view->resize(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(view->Scale(), 1.0);
    EXPECT_EQ(form.Graph1->Height(), 480);
}
