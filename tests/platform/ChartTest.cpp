/*
 * Checks TChart's geometry and painting: how axes turn values into pixels and back, how margins
 * and axis room give the plot rectangle, and how titles fit beside a low plot. It also covers
 * degenerate ranges, label texts, zoom, scroll and series ordering. The BareChart fixture strips
 * every decoration so that the plot rectangle is the chart's size, and most tests then check exact
 * positions or count pixels of a known colour in a rendered image. Painting tests compare images
 * drawn directly, played back from a QPicture, or drawn by a fresh chart, so that anything a paint
 * keeps for later must give the same pixels.
 */
#include "platform/Chart.h"
#include "platform/LogFont.h"
#include "tests/page/RecordingDevice.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A chart whose plot rectangle is exactly its margins: no axis room.
class BareChart : public ::testing::Test {
protected:
    // The chart under test; SetUp leaves it at 600 by 400 with nothing around the plot.
    TChart chart;
    void SetUp() override {
        chart.SetSize(800, 400);
        chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
        for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis(), &chart.RightAxis()}) {
            axis->LabelsVisible = false;
            axis->Ticks.Visible = false;
            axis->Grid.Visible = false;
            axis->AxisPen.Visible = false;
        }
        chart.Frame.Visible = false;
        chart.BottomAxis().Logarithmic = true;
        // Six decades over 600 pixels: 100 pixels per decade, so 1 mm lies at 300.
        chart.BottomAxis().SetMinMax(0.001, 1000);
        chart.LeftAxis().SetMinMax(0, 100);
        chart.SetSize(600, 400); // plot: 0..600 by 0..400
    }
    // Counts pixels equal to c inside r. The bounds are inclusive because QRect's right() and
    // bottom() are, so QRect(300, 198, 1, 5) covers rows 198 to 202 of column 300.
    int count(const QImage& image, const QRect& r, const QColor& c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == c;
        return n;
    }
};

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

} // namespace

// 0.1 is two decades above 0.001, so it lies at 200, and inverted at 600 - 200 = 400. Values of 0
// or below have no logarithm and take the minimum's place. The round trip through CalcPosPoint is
// checked only for positive values, with a tolerance relative to the value.
TEST_F(BareChart, LogarithmicAxisPositionsBothWays) {
    TChartAxis& x = chart.BottomAxis();
    const struct {
        double value;
        int normal;
        int inverted;
    } cases[] = {
        {0.001, 0, 600}, {0.1, 200, 400}, {1, 300, 300}, {10, 400, 200},
        {1000, 600, 0},  {0, 0, 600},     {-5, 0, 600}, // sizes <= 0 lie at the fine end
    };
    for (const auto& c : cases) {
        x.Inverted = false;
        EXPECT_EQ(chart.CalcXPosValue(c.value), c.normal) << c.value;
        if (c.value > 0) {
            EXPECT_NEAR(x.CalcPosPoint(c.normal), c.value, c.value * 1e-9);
        }
        x.Inverted = true;
        EXPECT_EQ(chart.CalcXPosValue(c.value), c.inverted) << c.value;
        if (c.value > 0) {
            EXPECT_NEAR(x.CalcPosPoint(c.inverted), c.value, c.value * 1e-9);
        }
    }
}

// The batch call must give, for every value, the pixel of the single-value call. This covers zero,
// negatives, NaN, infinity and extremes, on both axes, logarithmic or linear, inverted or not, and
// with a valid or an empty range.
TEST_F(BareChart, PositionsOfManyValuesAtOnceAreEachValuesPosition) {
    std::vector<double> values = {0,
                                  -1,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  1e-300,
                                  1e300};
    // 500 values growing geometrically from 0.0005, each with a small offset that cycles over 7
    // steps, so that many do not fall on round numbers.
    for (int i = 0; i < 500; ++i)
        values.push_back(0.0005 * std::pow(1.037, i) + (i % 7) * 0.013);
    for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis()}) {
        for (const bool logarithmic : {true, false}) {
            for (const bool inverted : {false, true}) {
                for (const double top : {1000.0, 0.001}) { // the second range draws nothing
                    axis->Logarithmic = logarithmic;
                    axis->Inverted = inverted;
                    axis->SetMinMax(0.001, top);
                    std::vector<int> positions(values.size());
                    axis->CalcPosValues(values.data(), int(values.size()), positions.data());
                    for (size_t i = 0; i < values.size(); ++i)
                        ASSERT_EQ(positions[i], axis->CalcPosValue(values[i]))
                            << values[i] << " log " << logarithmic << " inverted " << inverted;
                }
            }
        }
    }
}

// 400 pixels for 0..100, with 0 at the bottom: 25 lies 100 up, at 300. Inverted, 0 is at the top
// and 25 lies at 100.
TEST_F(BareChart, LinearAxisPositionsBothWays) {
    TChartAxis& y = chart.LeftAxis();
    EXPECT_EQ(chart.CalcYPosValue(0), 400);
    EXPECT_EQ(chart.CalcYPosValue(25), 300);
    EXPECT_EQ(chart.CalcYPosValue(100), 0);
    EXPECT_DOUBLE_EQ(y.CalcPosPoint(300), 25);
    y.Inverted = true;
    EXPECT_EQ(chart.CalcYPosValue(0), 0);
    EXPECT_EQ(chart.CalcYPosValue(25), 100);
    EXPECT_DOUBLE_EQ(y.CalcPosPoint(100), 25);
}

// Margins are percentages of the chart's size. Left is 2% of 800 = 16, top is 7% of 400 = 28,
// right ends at 800 - 16 = 784, and bottom ends at 400 - 30% of 400 = 280.
TEST_F(BareChart, MarginsInPercentGiveThePlotRectangle) {
    chart.SetSize(800, 400);
    EXPECT_EQ(chart.ChartRect(), TRect(0, 0, 800, 400));
    chart.MarginLeft = 2;
    chart.MarginTop = 7;
    chart.MarginRight = 2;
    chart.MarginBottom = 30;
    EXPECT_EQ(chart.ChartRect(), TRect(16, 28, 784, 280));
    EXPECT_EQ(chart.ChartBounds(), TRect(0, 0, 800, 400));
    // The clip rectangle reaches one pixel past the plot's right and bottom edges.
    EXPECT_EQ(chart.PlotClipRect(), TRect(16, 28, 785, 281));
    // The horizontal axis starts at the plot's left edge, and the vertical axis ends at its bottom
    // edge.
    EXPECT_EQ(chart.BottomAxis().IStartPos(), 16);
    EXPECT_EQ(chart.LeftAxis().IEndPos(), 280);
}

TEST(Chart, AxisRoomFitsBelowThePlotAndBesideIt) {
    // The classification band is placed 3.5 title heights below the plot, so
    // ticks, labels and title of the size axis must fit in that room.
    TChart chart;
    chart.SetSize(800, 600);
    chart.MarginBottom = 0;
    const TFont font(drawingFont("Arial", -10, false, false));
    TChartAxis& x = chart.BottomAxis();
    x.Logarithmic = true;
    x.SetMinMax(0.001, 1000);
    x.TickLength = 5;
    x.MinorTickLength = 3;
    x.MinorTickCount = 8;
    x.LabelsFont = x.Title.Font = font;
    x.Title.Caption = "Grain Size (mm)";
    chart.LeftAxis().Title.Caption = "Percent Finer by Weight";
    const TRect plot = chart.ChartRect();
    // With no bottom margin, the room below the plot is what the size axis needs for its ticks,
    // labels and title: between 28 and 35 pixels here.
    EXPECT_LE(600 - plot.Bottom, 35);
    EXPECT_GE(600 - plot.Bottom, 28);
    // At 800 wide this is 24 + 20 = 44 pixels.
    EXPECT_GT(plot.Left, chart.ChartBounds().Width() * 3 / 100 + 20); // labels and title
}

// Beside a plot lower than they are long (a small tiled window) the percent
// axes' titles keep to the plot's height: whole in a smaller font, or where
// even the smallest font is too large, shortened in it; beside a plot long
// enough they stand centred on it in their own font.
TEST(Chart, VerticalTitlesKeepToThePlotsHeight) {
    TChart chart;
    chart.MarginTop = chart.MarginBottom = 10;
    const TFont font(drawingFont("Arial", -10, false, false));
    TChartAxis& x = chart.BottomAxis();
    x.Logarithmic = true;
    x.SetMinMax(0.001, 1000);
    x.LabelsFont = x.Title.Font = font;
    x.Title.Caption = "Grain Size (mm)";
    chart.LeftAxis().Title.Caption = "Percent Finer by Weight";
    chart.RightAxis().Title.Caption = "Percent Coarser by Weight";
    chart.RightAxis().Visible = true;
    for (TChartAxis* axis : {&chart.LeftAxis(), &chart.RightAxis()})
        axis->Title.Font = axis->LabelsFont = font;
    const QFontMetricsF own(font);
    const struct {
        int height;
        bool ownFont, whole;
    } cases[] = {{600, true, true}, {190, false, true}, {80, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        chart.SetSize(400, c.height);
        recording::Device device(400, c.height);
        {
            QPainter painter(&device);
            chart.render(painter, chart.Size());
        }
        const TRect plot = chart.ChartRect();
        int turned = 0;
        // Only turned texts count: these are the vertical titles. Which one a text is follows from
        // whether its centre lies left of the plot.
        for (const recording::Text& t : device.engine().texts) {
            if (!t.turned) continue;
            ++turned;
            const QString caption = t.box.center().x() < plot.Left ? "Percent Finer by Weight"
                                                                   : "Percent Coarser by Weight";
            if (c.whole) {
                EXPECT_EQ(t.text, caption);
            } else {
                // A shortened title ends in an ellipsis (U+2026), keeps at least one character and
                // is a prefix of the full caption.
                EXPECT_TRUE(t.text.endsWith(QChar(0x2026)) && t.text.size() > 1 &&
                            caption.startsWith(t.text.chopped(1)))
                    << t.text.toStdString();
            }
            // A matching ascent tells that the text was drawn in the axes' own font.
            EXPECT_EQ(std::abs(t.ascent - own.ascent()) < 0.01, c.ownFont) << t.ascent;
            // The box must stay within the plot's height, with half a pixel of tolerance, and be
            // centred on it within one pixel.
            EXPECT_GE(t.box.top(), plot.Top - 0.5) << t.text.toStdString();
            EXPECT_LE(t.box.bottom(), plot.Bottom + 0.5) << t.text.toStdString();
            EXPECT_NEAR(t.box.center().y(), (plot.Top + plot.Bottom) / 2.0, 1);
        }
        // Each paint draws exactly the two vertical titles.
        EXPECT_EQ(turned, 2);
    }
}

TEST_F(BareChart, AnAxisWithoutARangeDrawsNothingAndDividesByNothing) {
    TChartAxis& y = chart.LeftAxis();
    // Minimum equals maximum: no span to divide by.
    y.SetMinMax(5, 5);
    EXPECT_FALSE(y.IsValidRange());
    // Every value falls on the minimum's pixel, and every pixel maps back to the minimum.
    EXPECT_EQ(chart.CalcYPosValue(5), 400); // where the minimum lies
    EXPECT_EQ(chart.CalcYPosValue(1e9), 400);
    EXPECT_DOUBLE_EQ(y.CalcPosPoint(123), 5);

    TChartAxis& x = chart.BottomAxis();
    x.SetMinMax(0, 1000); // no logarithm of 0
    EXPECT_FALSE(x.IsValidRange());
    // With an invalid range on the logarithmic axis, values go to the start pixel.
    EXPECT_EQ(chart.CalcXPosValue(10), 0);
    x.SetMinMax(std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_FALSE(x.IsValidRange());

    // Even with labels, grid, axis line and title switched on, axes without a valid range paint
    // nothing, so the whole image stays white.
    y.LabelsVisible = x.LabelsVisible = true;
    y.Grid.Visible = y.AxisPen.Visible = true;
    y.Title.Caption = "Percent";
    const QImage image = chart.renderToImage();
    EXPECT_EQ(count(image, image.rect(), kWhite), image.width() * image.height());
}

// Labels are plain decimals without exponent or trailing zeros; 1234567 is written out in full.
TEST(Chart, LabelTextsUseTheRegionalSeparatorAndDropTrailingZeros) {
    TChart chart;
    const TChartAxis& axis = chart.BottomAxis();
    const std::pair<double, const char*> cases[] = {
        {0.001, "0.001"}, {0.0001, "0.0001"}, {1000, "1000"},   {12.5, "12.5"},
        {100, "100"},     {0, "0"},           {-2.25, "-2.25"}, {1234567, "1234567"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(axis.LabelText(value), text) << value;
    // The default locale is process-wide. German gives a decimal comma but no group separator in
    // 1000, and the C locale is restored before the test ends.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(axis.LabelText(0.075), "0,075");
    EXPECT_EQ(axis.LabelText(1000), "1000");
    QLocale::setDefault(QLocale::c());
    // A LabelFormat function replaces the default text: 4 gives "8".
    chart.BottomAxis().LabelFormat = [](double v) { return QString::number(v * 2); };
    EXPECT_EQ(axis.LabelText(4), "8");
}

TEST_F(BareChart, RangeIsSetInOneStepAndAReversedPairIsSwapped) {
    TChartAxis& y = chart.LeftAxis();
    y.SetMinMax(100, 0);
    EXPECT_EQ(y.Minimum(), 0);
    EXPECT_EQ(y.Maximum(), 100);
}

TEST_F(BareChart, ZoomToAPixelRectangleAndBack) {
    // Both the size axis and the right axis are inverted, to check that zoom maps pixels through
    // the inversion.
    chart.BottomAxis().Inverted = true;
    chart.RightAxis().SetMinMax(0, 100);
    chart.RightAxis().Inverted = true;
    // x 150..450 is the middle half of 600 pixels. y 100..300 is the middle half of 400, which is
    // 75 down to 25 on the left axis.
    chart.ZoomRect(TRect(150, 100, 450, 300)); // the middle half
    EXPECT_TRUE(chart.Zoomed());
    // Half of six decades around 1 mm.
    EXPECT_NEAR(chart.BottomAxis().Minimum(), std::pow(10, -1.5), 1e-12);
    EXPECT_NEAR(chart.BottomAxis().Maximum(), std::pow(10, 1.5), 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Minimum(), 25, 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Maximum(), 75, 1e-9);
    // The right axis is inverted too, and it gets the same 25..75 because the rectangle is
    // centred.
    EXPECT_NEAR(chart.RightAxis().Minimum(), 25, 1e-9);
    // 1 mm stays at the plot's centre, 300.
    EXPECT_EQ(chart.CalcXPosValue(1), 300);

    // A rectangle twice the plot around the same centre doubles each span: 25..75 becomes 0..100.
    chart.ZoomRect(TRect(-300, -200, 900, 600)); // twice the plot: zooms out
    EXPECT_NEAR(chart.LeftAxis().Minimum(), 0, 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Maximum(), 100, 1e-9);

    chart.ZoomRect(TRect(10, 10, 10, 50)); // no width: ignored
    EXPECT_NEAR(chart.LeftAxis().Maximum(), 100, 1e-9);

    // UndoZoom returns the ranges set before the first zoom exactly, not the last zoom-out.
    chart.UndoZoom();
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_EQ(chart.BottomAxis().Minimum(), 0.001);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 1000);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 100);
}

TEST_F(BareChart, ScrollAsksEachAxis) {
    std::vector<TAxisPlace> asked;
    // The callback receives each axis with its proposed new range; it returns false for the size
    // axis when the new minimum would go below 0.001.
    chart.OnAllowScroll = [&](const TChartAxis& axis, double newMin, double) {
        asked.push_back(axis.Place());
        return !(axis.IsHorizontal() && newMin < 0.001); // as the size limit does
    };
    chart.ScrollBy(100, 40); // content moves right and down
    // All three axes are asked, the right one included.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(chart.BottomAxis().Minimum(), 0.001); // refused
    EXPECT_NEAR(chart.LeftAxis().Minimum(), 10, 1e-9);
    // 40 of 400 pixels is 10 units, so the percent range moves from 0..100 up to 10..110.
    EXPECT_NEAR(chart.LeftAxis().Maximum(), 110, 1e-9);
}

TEST_F(BareChart, SeriesKeepAscendingSizes) {
    TLineSeries& s = chart.AddSeries();
    s.AddXY(2, 20, "b");
    s.AddXY(0.5, 5);
    // AddXY returns the index of the new point. An equal size goes after the point already there,
    // so (2, 21) lands at index 2.
    EXPECT_EQ(s.AddXY(2, 21, "", clRed), 2); // after the equal size
    // After this the order is 0.5, 1, 2 "b", 2 red.
    EXPECT_EQ(s.AddXY(1, 10), 1);
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(s.XValue(0), 0.5);
    EXPECT_EQ(s.YValue(3), 21);
    EXPECT_EQ(s.Label(2), "b");
    EXPECT_EQ(s.ValueColor(3), clRed);
    s.Delete(0);
    EXPECT_EQ(s.XValue(0), 1);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    TLineSeries& unordered = chart.AddSeries();
    // With ascending order switched off, points keep the order they were added in.
    unordered.XValuesAscending = false;
    unordered.AddXY(5, 1);
    unordered.AddXY(1, 1);
    EXPECT_EQ(unordered.XValue(1), 1);
    EXPECT_EQ(chart.SeriesCount(), 2);
}

TEST(Chart, PointTypeCodesGiveShapes) {
    const TPointerStyle shapes[] = {TPointerStyle::Square,   TPointerStyle::Circle,
                                    TPointerStyle::Triangle, TPointerStyle::InvertedTriangle,
                                    TPointerStyle::Cross,    TPointerStyle::DiagonalCross,
                                    TPointerStyle::Star,     TPointerStyle::Diamond};
    // Codes 0 to 7 give the shapes in the listed order; codes beyond that range on either side
    // give no shape.
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(pointerStyleFromTypeCode(code), shapes[code]);
    EXPECT_EQ(pointerStyleFromTypeCode(8), TPointerStyle::Nothing);
    EXPECT_EQ(pointerStyleFromTypeCode(-1), TPointerStyle::Nothing);
}

TEST_F(BareChart, RenderedSeriesLineAndPointsLieWhereTheAxesSay) {
    TLineSeries& s = chart.AddSeries();
    s.LinePen = TChartPen(clRed, 1, TPenStyle::Solid);
    s.Pointer.Style = TPointerStyle::Square;
    s.Pointer.Pen.Visible = false;
    s.Pointer.BrushColor = clBlue;
    // 0.01 is one decade above 0.001, so x is 100; 0 percent is the bottom, y 400.
    s.AddXY(0.01, 0);   // (100, 400)
    s.AddXY(100, 100);  // (500, 0)
    // The line towards this point is cut at the plot's top, so nothing red appears high in the
    // middle column.
    s.AddXY(1000, 500); // far above the plot: clipped
    const QImage image = chart.renderToImage();
    // The line crosses x = 300 (1 mm) at y = 200 (50 %).
    EXPECT_GT(count(image, QRect(300, 198, 1, 5), kRed), 0);
    EXPECT_EQ(count(image, QRect(300, 0, 1, 190), kRed), 0);
    // A point: a 7 x 7 blue square around (100, 397..400 clipped at the bottom).
    EXPECT_EQ(image.pixelColor(100, 398), kBlue);
    // The square covers x 97 to 103, so x 104 is background.
    EXPECT_EQ(image.pixelColor(104, 398), kWhite);
    // Nothing is drawn outside the plot; an inactive series draws nothing.
    EXPECT_EQ(count(image, QRect(0, 401, 600, 0), kRed), 0);
    // An inactive series paints neither its line nor its points.
    s.Active = false;
    const QImage none = chart.renderToImage();
    EXPECT_EQ(count(none, none.rect(), kWhite), none.width() * none.height());
}

TEST_F(BareChart, ValueLabelsShowLabelOrValueInABox) {
    TLineSeries& s = chart.AddSeries();
    s.LinePen.Visible = false;
    s.Pointer.Visible = false;
    s.Marks.Visible = true;
    s.Marks.BackColor = clYellow;
    // With no label text the mark shows the value; the point lies at (300, 200).
    s.AddXY(1, 50);
    const QImage image = chart.renderToImage();
    const QRect above(250, 150, 100, 45);
    // A yellow box lies in the rows above the point, and none lies below it.
    EXPECT_GT(count(image, above, QColor(255, 255, 0)), 50);
    EXPECT_EQ(count(image, QRect(250, 205, 100, 50), QColor(255, 255, 0)), 0);
}

TEST_F(BareChart, HooksRunInOrderWithTheCanvasAndGeometryOfThePaint) {
    std::vector<std::string> order;
    TRect seenPlot;
    TLineSeries& s = chart.AddSeries();
    s.Pointer.BrushColor = clBlue;
    s.Pointer.Pen.Visible = false;
    s.AddXY(1, 50); // (300, 200) at 600 x 400
    chart.OnBeforeDrawSeries = [&](TCanvas& canvas) {
        order.push_back("before");
        EXPECT_EQ(chart.Canvas(), &canvas);
        // Before series are drawn the canvas brush is clear, and the hook may fill the plot as
        // shading under the series.
        EXPECT_EQ(canvas.Brush().Style, TBrushStyle::Clear);
        canvas.SetBrushColor(clRed); // shading under the series
        canvas.SetPen(TPen{clRed, 1, TPenStyle::Clear});
        canvas.FillRect(chart.ChartRect());
    };
    chart.OnAfterDraw = [&](TCanvas& canvas) {
        order.push_back("after");
        seenPlot = chart.ChartRect();
        // The hook sees the layout of the requested 300 by 200 picture, where 1 mm lies at 150,
        // not 300.
        EXPECT_EQ(chart.CalcXPosValue(1), 150);
        canvas.SetBrushColor(clLime);
        canvas.FillRect(TRect(0, 0, 10, 10));
    };
    const QImage image = chart.renderToImage(QSize(300, 200)); // other than the chart's size
    EXPECT_EQ((std::vector<std::string>{"before", "after"}), order);
    EXPECT_EQ(seenPlot, TRect(0, 0, 300, 200));
    EXPECT_EQ(image.pixelColor(150, 100), kBlue);         // series over the shading
    EXPECT_EQ(image.pixelColor(200, 150), kRed);          // shading
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 255, 0)); // after-draw on top
    // After the paint the canvas is gone and the chart's own 600 by 400 layout is back.
    EXPECT_EQ(chart.Canvas(), nullptr);
    EXPECT_EQ(chart.ChartRect(), TRect(0, 0, 600, 400)); // the chart's own again
}

TEST_F(BareChart, PicturesScaleWithTheirTarget) {
    TLineSeries& s = chart.AddSeries();
    s.Pointer.Visible = false;
    s.LinePen = TChartPen(clRed, 1, TPenStyle::Solid);
    s.AddXY(0.001, 50);
    s.AddXY(1000, 50);
    const QImage twice = chart.renderToImage(2.0);
    ASSERT_EQ(twice.size(), QSize(1200, 800));
    // At scale 2 the 50% line lies at y 400 and the 1-pixel pen becomes 2 pixels wide, so the
    // 20-row column holds exactly 2 red pixels.
    EXPECT_EQ(count(twice, QRect(600, 390, 1, 20), kRed), 2); // a 1-pixel pen is 2 pixels wide

    QImage page(900, 500, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // Stretched into 900 by 400, the line's middle lies near (450, 200), and nothing spills below
    // the target rectangle.
    chart.renderStretched(painter, QRectF(0, 0, 900, 400)); // stretched as onto a page
    painter.end();
    EXPECT_GT(count(page, QRect(450, 195, 1, 10), kRed), 0);
    EXPECT_EQ(count(page, QRect(450, 401, 1, 99), kRed), 0);

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(chart.renderToSvg(&svg));
    EXPECT_TRUE(svg.data().contains("<svg"));
    // A path in a folder that does not exist makes the SVG export return false.
    EXPECT_FALSE(chart.renderToSvg(QString("/nonexistent/folder/graph.svg")));
}

TEST_F(BareChart, AFailingHookLeavesTheChartUsable) {
    chart.OnAfterDraw = [](TCanvas&) { throw std::runtime_error("broken page"); };
    // The hook's exception reaches the caller, but the canvas is cleared and the layout restored,
    // so a later paint works.
    EXPECT_THROW(chart.renderToImage(QSize(300, 200)), std::runtime_error);
    EXPECT_EQ(chart.Canvas(), nullptr);
    EXPECT_EQ(chart.ChartRect(), TRect(0, 0, 600, 400));
    chart.OnAfterDraw = nullptr;
    EXPECT_FALSE(chart.renderToImage().isNull());
}

namespace {

// The chart painted through a QPicture and played onto an image: the same
// painter calls on a device that is no raster, so every shape and text is
// drawn as it is, without stamps or cached glyphs.
QImage playedBack(TChart& chart) {
    QPicture picture;
    {
        QPainter painter(&picture);
        chart.render(painter, chart.Size());
    }
    // The image starts white, so areas the picture does not touch stay white.
    QImage image(chart.Size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.play(&painter);
    painter.end();
    return image;
}

} // namespace

TEST(Chart, StampedPointsAndKeptTextsGiveThePixelsOfDrawingThemEachTime) {
    TChart chart;
    chart.SetSize(700, 450);
    chart.LeftAxis().Title.Caption = QStringLiteral("Percent");
    chart.BottomAxis().Title.Caption = QStringLiteral("Size <b>mm</b>");
    chart.BottomAxis().Logarithmic = true;
    chart.BottomAxis().SetMinMax(0.01, 100);
    chart.LeftAxis().SetMinMax(0, 100);
    // Every shape, at sizes 0 to 6, in pens of width 0 to 3 and all styles,
    // overlapping each other and reaching past the plot and the picture.
    const TPenStyle styles[] = {TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot,
                                TPenStyle::DashDot};
    for (int code = 0; code <= 8; ++code) {
        TLineSeries& s = chart.AddSeries();
        // Each code varies line visibility, shape, sizes from 0 to 6, pen width and style, and
        // colouring, so that combinations overlap.
        s.LinePen.Visible = code % 3 == 0;
        s.Pointer.Style = pointerStyleFromTypeCode(code);
        s.Pointer.HorizSize = code % 7;
        s.Pointer.VertSize = (code + 2) % 7;
        s.Pointer.Pen = TChartPen(clBlack + code * 0x201000, code % 4, styles[code % 4]);
        // Code 4 points have no brush.
        s.Pointer.BrushColor = code == 4 ? clNone : clRed + code * 0x2020;
        s.ColorEachPoint = code % 2 == 1;
        s.Marks.Visible = code == 3;
        for (int i = 0; i < 60; ++i) {
            // Sizes from 0.005 upwards, twelve points per decade, reaching past 100 and so past
            // the plot.
            const double size = 0.005 * std::pow(10.0, i / 12.0);
            // Percent values cycle from -5 to just under 105, going past both ends of the 0..100
            // range.
            s.AddXY(size, std::fmod(i * 7.3 + code * 11, 110.0) - 5, QString(),
                    i % 3 ? clDefault : clGreen + i);
        }
    }
    chart.ClipPoints = false;
    const QImage direct = chart.renderToImage();
    // The second paint reuses what the first kept, and it must give the same pixels.
    ASSERT_EQ(direct, chart.renderToImage()); // drawn from the kept stamps and texts
    // Playing back a recorded QPicture draws every shape and text anew, so equality shows that
    // kept stamps and texts match drawing afresh, both without and with clipping.
    EXPECT_EQ(direct, playedBack(chart));
    chart.ClipPoints = true;
    EXPECT_EQ(chart.renderToImage(), playedBack(chart));
}

// What a paint keeps for the next (point pixels, the axes' layout, stamps and
// laid-out texts) follows every change: after each change a chart painted
// before gives the picture of a chart that has only ever seen the result.
TEST(Chart, PaintsAfterChangesMatchAFreshChart) {
    // The "decimal comma" change sets the process-wide locale, so the locale in force before is
    // kept and restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const auto base = [](TChart& chart) {
        chart.SetSize(500, 320);
        chart.BottomAxis().Logarithmic = true;
        chart.BottomAxis().SetMinMax(0.01, 100);
        chart.LeftAxis().SetMinMax(0, 1);
        chart.LeftAxis().Increment = 0.25;
        chart.LeftAxis().Title.Caption = QStringLiteral("Fraction");
        TLineSeries& s = chart.AddSeries();
        s.Pointer.Style = TPointerStyle::Circle;
        for (int i = 0; i < 20; ++i)
            s.AddXY(0.02 * std::pow(1.5, i), 0.05 * i);
    };
    const std::vector<std::pair<const char*, std::function<void(TChart&)>>> changes = {
        {"a point deleted", [](TChart& c) { c.Series(0).Delete(3); }},
        {"a point added", [](TChart& c) { c.Series(0).AddXY(5, 0.5); }},
        {"points replaced",
         [](TChart& c) {
             c.Series(0).Clear();
             for (int i = 0; i < 12; ++i)
                 c.Series(0).AddXY(0.05 * std::pow(2.0, i), 1 - 0.08 * i);
         }},
        {"percent range", [](TChart& c) { c.LeftAxis().SetMinMax(0.2, 0.9); }},
        {"size range", [](TChart& c) { c.BottomAxis().SetMinMax(0.1, 30); }},
        {"size axis inverted", [](TChart& c) { c.BottomAxis().Inverted = true; }},
        {"point shape", [](TChart& c) { c.Series(0).Pointer.Style = TPointerStyle::Triangle; }},
        {"point size", [](TChart& c) { c.Series(0).Pointer.HorizSize = 5; }},
        {"point colour", [](TChart& c) { c.Series(0).Pointer.BrushColor = clBlue; }},
        {"title", [](TChart& c) { c.LeftAxis().Title.Caption = QStringLiteral("Share"); }},
        {"label font",
         [](TChart& c) {
             c.LeftAxis().LabelsFont = TFont(drawingFont("Arial", -13, true, false));
         }},
        {"decimal comma", [](TChart&) { QLocale::setDefault(QLocale(QLocale::German)); }},
        {"margins", [](TChart& c) { c.MarginLeft = 9; }},
        {"size", [](TChart& c) { c.SetSize(430, 350); }},
        {"zoomed", [](TChart& c) { c.ZoomRect(TRect(120, 60, 300, 250)); }},
        {"unzoomed", [](TChart& c) { c.UndoZoom(); }},
    };
    TChart kept;
    base(kept);
    // One paint before any change, so that the kept chart has something from an earlier paint to
    // carry over.
    kept.renderToImage();
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].first);
        // Changes accumulate on the kept chart: after step i it has seen changes 0 to i.
        changes[i].second(kept);
        const QImage painted = kept.renderToImage();
        // A fresh chart gets the base and then all changes up to i, and it is painted only once.
        TChart fresh;
        base(fresh);
        for (size_t j = 0; j <= i; ++j)
            changes[j].second(fresh);
        EXPECT_EQ(painted, fresh.renderToImage());
    }
    QLocale::setDefault(saved);
}
