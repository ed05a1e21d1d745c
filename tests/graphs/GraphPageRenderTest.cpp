// A whole graph page of a real analysis rendered by the window's own paint:
// curves, band, sieve scale and grid where they belong. The picture is written
// to test-output/graph_page.png in the build folder for a look by eye.

#include "analysis/CurveSmoothing.h"
#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "page/PageChartSetup.h"
#include "page/LegendTable.h"
#include "platform/Chart.h"
#include "records/ProgramState.h"
#include "tests/graphs/PageWorkspace.h"
#include "tests/page/RecordingDevice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A silty sand with gravel: washed sieve analysis and hydrometer, coarsest first.
const QList<TSieveResults> renderedSand = {
    {75, 100},     {50, 98.2},    {37.5, 95.1},  {25, 90.3},    {19, 86.0},    {12.5, 80.2},
    {9.5, 76.5},   {4.75, 68.4},  {2, 57.3},     {0.85, 46.9},  {0.425, 38.2}, {0.25, 31.0},
    {0.15, 24.7},  {0.075, 18.6}, {0.035, 15.2}, {0.023, 13.1}, {0.013, 10.8}, {0.0095, 9.4},
    {0.0068, 8.1}, {0.0034, 6.2}, {0.0014, 4.0}};
// A clean gravel plotted with it.
const QList<TSieveResults> gravel = {{75, 100}, {50, 91},   {37.5, 80}, {25, 62},
                                     {19, 51},  {12.5, 38}, {9.5, 30},  {4.75, 17},
                                     {2, 8},    {0.85, 4},  {0.425, 2}, {0.075, 0.5}};

const QList<TSieveSizes> scaleSieves = {
    {75, "3 in"},     {50, "2 in"},      {37.5, "1.5 in"},  {25, "1 in"},     {19, "3/4 in"},
    {9.5, "3/8 in"},  {4.75, "No. 4"},   {2, "No. 10"},     {0.85, "No. 20"}, {0.425, "No. 40"},
    {0.25, "No. 60"}, {0.15, "No. 100"}, {0.075, "No. 200"}};

// The rows of a column of the plot where a colour is.
std::vector<int> rowsOf(const QImage& image, int x, const TRect& plot, const QColor& color) {
    std::vector<int> rows;
    for (int y = plot.Top; y <= plot.Bottom; ++y)
        if (image.pixelColor(x, y) == color) rows.push_back(y);
    return rows;
}

// Texts of a band of the page (baselines from top to bottom) that are drawn
// over another text or that a vertical line crosses, as far as the clip shows
// them: "A / B" for two texts, "A | x" for a line at x.
std::vector<std::string> meetings(const recording::Engine& page, double top, double bottom) {
    std::vector<const recording::Text*> texts;
    for (const recording::Text& t : page.texts)
        if (!t.turned && t.baseline > top && t.baseline <= bottom &&
            t.shownRight - t.shownLeft > 0.5 && t.shownBottom - t.shownTop > 0.5 &&
            !t.text.trimmed().isEmpty())
            texts.push_back(&t);
    const auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::min(a1, b1) - std::max(a0, b0);
    };
    std::vector<std::string> found;
    for (size_t i = 0; i < texts.size(); ++i) {
        const recording::Text& a = *texts[i];
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const recording::Text& b = *texts[j];
            if (overlap(a.shownTop, a.shownBottom, b.shownTop, b.shownBottom) > 1 &&
                overlap(a.shownLeft, a.shownRight, b.shownLeft, b.shownRight) > 0.5)
                found.push_back(a.text.toStdString() + " / " + b.text.toStdString());
        }
        for (const QLineF& l : page.lines)
            if (std::abs(l.x1() - l.x2()) < 0.5 && l.x1() > a.shownLeft + 0.5 &&
                l.x1() < a.shownRight - 0.5 &&
                overlap(a.shownTop, a.shownBottom, std::min(l.y1(), l.y2()),
                        std::max(l.y1(), l.y2())) > 1) {
                found.push_back(a.text.toStdString() + " | " + std::to_string(int(l.x1())));
                break;
            }
    }
    return found;
}

// The page of a new analysis window drawn at a small window's size, kept as
// texts and lines.
struct SmallPage {
    PageWorkspace workspace;
    std::unique_ptr<TSieveForm> form = std::make_unique<TSieveForm>();
    recording::Device device;
    TRect plot;

    explicit SmallPage(QSize size, int analyses = 1, const QList<TSieveSizes>& sieves = {})
        : device(size.width(), size.height()) {
        workspace.SieveSizeList = sieves;
        ResetSieveForm(form.get());
        form->SetWorkspace(&workspace);
        for (int k = 0; k < 5; ++k) {
            form->Page.SeriesActive[static_cast<size_t>(k)] = k < analyses ? 1 : 0;
            form->Page.SeriesInfo[k].BoreholeNumber = QStringLiteral("BH%1").arg(k + 1);
            form->Page.SeriesInfo[k].TestDate = QStringLiteral("12 Dec 2026");
        }
        form->Graph1->SetSize(size);
        UpdateGraph(form.get());
        QPainter painter(&device);
        form->Graph1->render(painter, size);
        plot = form->Graph1->ChartRect();
    }
    const recording::Engine& page() { return device.engine(); }
};

// Window sizes of the Tile and Cascade layouts on a 1366 x 860 screen.
const QSize smallWindows[] = {{680, 350}, {540, 270}, {440, 230}};

} // namespace

TEST(GraphPage, RealAnalysisRendersCurvesBandScaleAndGrid) {
    PageWorkspace workspace;
    workspace.SieveSizeList = scaleSieves;

    auto form = std::make_unique<TSieveForm>();
    ResetSieveForm(form.get());

    form->SetWorkspace(&workspace);
    form->Page.Sieve.Results[0] = renderedSand;
    form->Page.Sieve.Results[1] = gravel;
    form->Page.SeriesActive = {1, 1, 0, 0, 0};
    TTemplate& t = form->Page.GraphTemplate;
    t.CurveDegree = {3, 3, 2, 2, 2};
    t.nColumns = 6;
    t.ColumnContents[5] = QStringLiteral("DXX");
    t.ColumnTitles[5] = QStringLiteral("D85");
    t.ColumnPercentage = {5, 19, 19, 19, 19, 19};
    TChart& chart = *form->Graph1;
    chart.SetSize(1100, 850);
    UpdateGraph(form.get());

    const QImage image = chart.renderToImage();
    ASSERT_FALSE(image.isNull());
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("test-output");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath("graph_page.png")));

    const TRect plot = t.GraphRect;
    EXPECT_EQ(plot, chart.ChartRect());
    const QColor blue(0, 0, 255), red(255, 0, 0), maroon(128, 0, 0), black(0, 0, 0);
    // Between two points each curve runs between their percentages (the
    // markers sit on the points themselves, so the columns lie between them).
    const std::vector<int> sand = rowsOf(image, chart.CalcXPosValue(1.3), plot, blue);
    ASSERT_FALSE(sand.empty());
    EXPECT_GT(sand.front(), chart.CalcYPosValue(57.3));
    EXPECT_LT(sand.back(), chart.CalcYPosValue(46.9));
    const std::vector<int> coarse = rowsOf(image, chart.CalcXPosValue(30), plot, red);
    ASSERT_FALSE(coarse.empty());
    EXPECT_GT(coarse.front(), chart.CalcYPosValue(80));
    EXPECT_LT(coarse.back(), chart.CalcYPosValue(62));
    // The band's frame under the plot, in the band pen.
    const int bandTop = plot.Bottom + 3 * 10 + 5; // 3.5 x 10 (axis title font -10)
    EXPECT_EQ(image.pixelColor(chart.CalcXPosValue(1), bandTop), maroon);
    // The sieve ticks above the plot, in the pen the band left.
    EXPECT_EQ(image.pixelColor(chart.CalcXPosValue(4.75), plot.Top - 3), black);
    // A decade grid line inside the plot.
    EXPECT_EQ(image.pixelColor(chart.CalcXPosValue(0.5), plot.Top + 5), maroon);
    // Values for the legend.
    EXPECT_GT(form->Page.D60[0], 2);
    EXPECT_LT(form->Page.D60[0], 4.75);
    EXPECT_GT(form->Page.D10[0], 0.0095);
    EXPECT_LT(form->Page.D10[0], 0.023);
    EXPECT_GT(form->Page.DXX[0], 12.5); // D85 of the smoothed curve
    EXPECT_LT(form->Page.DXX[0], 25);
    EXPECT_EQ(t.nLimits, 8);
    EXPECT_FALSE(form->Page.Fractions[0][frSand].isEmpty());
    EXPECT_FALSE(form->Page.Fractions[1][frGravel].isEmpty());
}

// Zoomed in, the band under the plot, its boundary lines and the sieve scale
// over it show the zoomed part only: nothing of them lies beside the plot.
// With the axes' own labels, ticks and titles hidden, every column left or
// right of the plot stays white.
TEST(GraphPage, ZoomedBandAndSieveScaleStayWithinThePlotWidth) {
    PageWorkspace workspace;
    workspace.SieveSizeList = scaleSieves;

    auto form = std::make_unique<TSieveForm>();
    ResetSieveForm(form.get());

    form->SetWorkspace(&workspace);
    TChart& chart = *form->Graph1;
    chart.SetSize(1100, 850);
    UpdateGraph(form.get());
    for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis(), &chart.RightAxis()}) {
        axis->LabelsVisible = false;
        axis->Ticks.Visible = false;
        axis->Title.Visible = false;
    }

    // Columns beside the plot that hold anything but white.
    const auto besidePlot = [&chart] {
        const QImage image = chart.renderToImage();
        const TRect plot = chart.ChartRect();
        std::string found;
        for (int x = 0; x < image.width(); ++x) {
            if (x >= plot.Left - 1 && x <= plot.Right + 1) continue;
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) != Qt::white) {
                    found += QStringLiteral("(%1, %2) ").arg(x).arg(y).toStdString();
                    break;
                }
        }
        return found;
    };
    EXPECT_EQ(besidePlot(), ""); // the whole range: the band spans the plot

    const TRect plot = chart.ChartRect();
    // The middle third of the plot: 0.1 to 10 mm, with band labels, boundary
    // lines and sieves on both sides of its edges.
    chart.ZoomRect(TRect(plot.Left + plot.Width() / 3, plot.Top + plot.Height() / 4,
                         plot.Right - plot.Width() / 3, plot.Bottom - plot.Height() / 4));
    ASSERT_TRUE(chart.Zoomed());
    EXPECT_EQ(besidePlot(), "");
}

// Zoomed in, the envelope's points lie beyond the plot: its shading still
// covers the plot only, never the margins with the axes' labels, the sieve
// scale or the band. So does the curve through them. On the screen and in the
// exported metafile alike.
TEST(GraphPage, ZoomedEnvelopeShadingStaysInThePlot) {
    auto form = std::make_unique<TSieveForm>();
    ResetSieveForm(form.get());
    TTemplate& t = form->Page.GraphTemplate;
    t.ShowSpec = true;
    t.SpecShadeStyle = 2;
    t.SpecShadeColor = clLime;
    const double sizes[] = {0.075, 0.425, 2, 4.75, 19, 75};
    TEnvelope envelope;
    for (int i = 0; i < 6; ++i) {
        envelope.Lower.append({sizes[i], i * 18.0});
        envelope.Upper.append({sizes[i], 10 + i * 18.0});
        form->Page.Sieve.Results[0].append({sizes[i], 5 + i * 18.0});
    }
    SetPageEnvelope(form->Page, envelope);
    form->Page.SeriesActive = {1, 0, 0, 0, 0};
    TChart& chart = *form->Graph1;
    chart.SetSize(1100, 850);
    UpdateGraph(form.get());
    const auto svgPicture = [&chart] {
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        EXPECT_TRUE(chart.renderToSvg(&svg));
        QImage image(chart.Size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QSvgRenderer(svg.data()).render(&painter, QRectF(QPointF(0, 0), chart.Size()));
        return image;
    };
    const QColor lime(0, 255, 0), blue(0, 0, 255);
    // Pixels of (about) the colour in the chart's margins around the plot,
    // a pixel's antialiasing aside; the legend's symbols below are no margin.
    const auto outsidePlot = [&chart, &t](const QImage& image, const QColor& colour) {
        const TRect plot = chart.ChartRect();
        TRect bounds = chart.ChartBounds();
        bounds.Bottom = std::min(bounds.Bottom, t.LegendRect.Top);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
        int count = 0;
        for (int y = bounds.Top; y < bounds.Bottom; ++y)
            for (int x = bounds.Left; x < bounds.Right; ++x) {
                const QColor c = image.pixelColor(x, y);
                if ((x < plot.Left - 1 || x > plot.Right + 1 || y < plot.Top - 1 ||
                     y > plot.Bottom + 1) &&
                    near(c.red(), colour.red()) && near(c.green(), colour.green()) &&
                    near(c.blue(), colour.blue()))
                    ++count;
            }
        return count;
    };
    EXPECT_EQ(outsidePlot(chart.renderToImage(), lime), 0);
    const TRect plot = chart.ChartRect();
    chart.ZoomRect(TRect(plot.Left + plot.Width() / 3, plot.Top + plot.Height() / 3,
                         plot.Right - plot.Width() / 4, plot.Bottom - plot.Height() / 5));
    ASSERT_TRUE(chart.Zoomed());
    EXPECT_EQ(outsidePlot(chart.renderToImage(), lime), 0);
    EXPECT_EQ(outsidePlot(chart.renderToImage(), blue), 0);
    const QImage exported = svgPicture();
    EXPECT_EQ(outsidePlot(exported, lime), 0);
    EXPECT_EQ(outsidePlot(exported, blue), 0);
}

// In a small window the band's cells are narrower than their names: a name is
// cut at its cell's edges instead of running into the next one.
TEST(GraphPage, SmallWindowBandNamesStayInTheirCells) {
    for (const QSize size : smallWindows) {
        SmallPage small(size);
        const TRect legend = small.form->Page.GraphTemplate.LegendRect;
        EXPECT_EQ(meetings(small.page(), small.plot.Bottom, legend.Top), std::vector<std::string>{})
            << size.width() << " x " << size.height();
    }
}

// Legend titles and cells and the header's texts stay in their cells in a
// small window: "Symbol" was drawn over the next column's line, the header's
// title past the header's frame.
TEST(GraphPage, SmallWindowLegendAndHeaderTextsStayInTheirCells) {
    for (const QSize size : smallWindows) {
        // Five analyses: the legend's rows outnumber what its frame holds.
        SmallPage small(size, 5);
        const TTemplate& t = small.form->Page.GraphTemplate;
        for (const TRect& area : {t.LegendRect, t.HeaderRect})
            EXPECT_EQ(meetings(small.page(), area.Top, area.Bottom), std::vector<std::string>{})
                << size.width() << " x " << size.height();
        for (const recording::Text& text : small.page().texts) {
            if (text.baseline > t.HeaderRect.Top && text.baseline <= t.HeaderRect.Bottom) {
                EXPECT_LE(text.shownRight, t.HeaderRect.Right) << text.text.toStdString();
            }
        }
        // Nor is a symbol drawn below the legend's frame.
        const TLegendLayout legend = LegendLayout(t);
        ASSERT_FALSE(legend.Columns.empty());
        for (const QLineF& l : small.page().lines)
            for (const QPointF& p : {l.p1(), l.p2()})
                EXPECT_FALSE(p.x() > legend.Columns[0].Left + 0.5 &&
                             p.x() < legend.Columns[0].Right - 0.5 &&
                             p.y() > t.LegendRect.Bottom + 0.5 && p.y() < t.HeaderRect.Bottom)
                    << p.x() << ", " << p.y() << "; " << size.height();
    }
}

// Above the plot of a small window the range captions of the sieve scale are
// wider than their ranges: they are neither drawn into each other nor crossed
// by the dividers between the ranges.
TEST(GraphPage, SmallWindowSieveCaptionsStayApart) {
    for (const QSize size : smallWindows) {
        SmallPage small(size, 1, scaleSieves);
        EXPECT_EQ(meetings(small.page(), -1e9, small.plot.Top), std::vector<std::string>{})
            << size.width() << " x " << size.height();
    }
}

// The sieve scale's captions and labels fit between the top of a small
// window's page (or the header above the graph) and the plot, in each layout.
TEST(GraphPage, SmallWindowSieveScaleIsNotCutAtTheTop) {
    PageWorkspace workspace;
    workspace.SieveSizeList = scaleSieves;
    QStringList scaleTexts = {"U.S. Standard Sieve Opening in Inches",
                              "U.S. Standard Sieve Numbers", "Hydrometer", "Sieve sizes"};
    for (const TSieveSizes& sieve : scaleSieves)
        scaleTexts << sieve.Label;
    for (const int layout : {1, 2, 3})
        for (const bool noUsStandard : {false, true})
            for (const QSize size : smallWindows) {
                auto form = std::make_unique<TSieveForm>();
                ResetSieveForm(form.get());
                form->SetWorkspace(&workspace);
                TTemplate& t = form->Page.GraphTemplate;
                t.LayoutSelection = layout;
                t.NoUSstandard = noUsStandard;
                t.SieveSizeTitle = QStringLiteral("Sieve sizes");
                form->Graph1->SetSize(size);
                UpdateGraph(form.get());
                recording::Device device(size.width(), size.height());
                QPainter painter(&device);
                form->Graph1->render(painter, size);
                painter.end();
                // What stands above the plot: the page's top, the legend, the header.
                const int top = layout == 1   ? form->Graph1->ChartBounds().Top
                                : layout == 2 ? t.LegendRect.Bottom
                                              : t.HeaderRect.Bottom;
                for (const recording::Text& text : device.engine().texts) {
                    if (scaleTexts.contains(text.text)) {
                        EXPECT_GE(text.baseline - text.ascent, top)
                            << text.text.toStdString() << ", layout " << layout << ", "
                            << size.width() << " x " << size.height();
                    }
                }
            }
}

// The percent axes' titles stand beside a plot lower than they are long: they
// stay whole within the page instead of running past its top.
TEST(GraphPage, SmallWindowPercentTitlesStayOnThePage) {
    for (const QSize size : smallWindows) {
        SmallPage small(size);
        int turned = 0;
        for (const recording::Text& text : small.page().texts) {
            if (!text.turned) continue;
            ++turned;
            // (Within the rounding of a text's width.)
            EXPECT_GE(text.box.top(), -0.5) << text.text.toStdString() << ", " << size.height();
            EXPECT_LE(text.box.bottom(), size.height() + 0.5) << text.text.toStdString();
        }
        EXPECT_EQ(turned, 2);
    }
}
