// Paint time of the chart: seven line series (five result curves of 30 to 200
// points and the two envelope series) on a logarithmic size axis, rendered into
// a 1600 x 1000 image. Prints the median of the bare chart and of the chart
// with hooks that draw a 5000-point curve per result series through the canvas
// (as the curve drawing does). An optional argument names a PNG or SVG file to
// write the picture to.

#include "platform/Chart.h"
#include "platform/LogFont.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Sets up the chart before any timing. The bottom axis is logarithmic and inverted over 0.001 to
// 1000, and both percent axes run 0 to 100 in steps of 10. Series are added in a fixed order that
// setUpHooks depends on: the five result series get indexes 0 to 4, and the two envelope series
// get 5 and 6.
void setUpChart(TChart& chart) {
    chart.MarginLeft = 2;
    chart.MarginRight = 2;
    chart.MarginTop = 7;
    chart.MarginBottom = 30;
    const TFont axisFont(drawingFont("Arial", -10, false, false), clBlack);

    TChartAxis& x = chart.BottomAxis();
    x.Logarithmic = true;
    x.Inverted = true;
    x.SetMinMax(0.001, 1000);
    x.MinorTickCount = 8;
    x.TickLength = 5;
    x.MinorTickLength = 3;
    x.AxisPen.Visible = false;
    x.Grid.Visible = false;
    x.Title.Caption = "Grain Size (mm)";
    x.Title.Font = axisFont;
    x.LabelsFont = axisFont;

    TChartAxis& y = chart.LeftAxis();
    y.SetMinMax(0, 100);
    y.Increment = 10;
    y.MinorTickCount = 1;
    y.Title.Caption = "Percent Finer by Weight";
    y.Grid = TChartPen(clMaroon, 0, TPenStyle::Solid);

    TChartAxis& r = chart.RightAxis();
    r.Visible = true;
    r.Inverted = true;
    r.SetMinMax(0, 100);
    r.Increment = 10;
    r.MinorTickCount = 1;
    r.Title.Caption = "Percent Coarser by Weight";

    const TColor colors[] = {clBlue, clRed, clGreen, clPurple, clMaroon};
    const int counts[] = {30, 60, 100, 150, 200};
    for (int k = 0; k < 5; ++k) {
        TLineSeries& s = chart.AddSeries();
        s.LinePen.Visible = false;
        // Pointer-style type codes 0 to 3 go to the first four series, and code 7 goes to the
        // fifth.
        s.Pointer.Style = pointerStyleFromTypeCode(k < 4 ? k : 7);
        s.Pointer.Pen.Color = colors[k];
        s.Pointer.BrushColor = colors[k];
        const int n = counts[k];
        for (int i = 0; i < n; ++i) {
            // Sizes fall geometrically over five decades as i rises. For k = 0 they run from 100
            // at i = 0 down to 0.001 at i = n - 1. For k = 4 every size is 1.4 times that, so 140
            // down to 0.0014.
            const double size = 100.0 * std::pow(10.0, -5.0 * i / (n - 1)) * (1 + 0.1 * k);
            // This gives an S-curve that is exactly 50 percent at size 0.3 and tends to 100 above
            // it and to 0 below. Its steepness, 0.8 + 0.1k, differs for each series.
            const double percent = 100.0 / (1 + std::pow(0.3 / size, 0.8 + 0.1 * k));
            s.AddXY(size, percent);
        }
    }
    // Series 5 takes percents 0, 15, ..., 90. Series 6 is shifted up by 20 to give 20, 35, ...,
    // 110, so the clamp only changes its last point, to 100.
    for (int k = 0; k < 2; ++k) {
        TLineSeries& s = chart.AddSeries();
        s.LinePen = TChartPen(clBlue, 3, TPenStyle::Solid);
        s.Pointer.Style = TPointerStyle::DiagonalCross;
        s.Pointer.HorizSize = s.Pointer.VertSize = 2;
        s.Pointer.Pen.Color = clBlue;
        const double sizes[] = {0.075, 0.3, 1.18, 4.75, 19, 37.5, 75};
        for (int i = 0; i < 7; ++i)
            s.AddXY(sizes[i], std::clamp(i * 15.0 + (k ? 20 : 0), 0.0, 100.0));
    }
}

// What the graph window's hooks do, in volume: shade below the envelope and
// draw each result curve as 5000 joined samples.
void setUpHooks(TChart& chart) {
    // The shaded polygon runs from the plot's bottom-left corner, through each point of series 5,
    // to the top-left corner. The brush is then cleared and the left axis lines are redrawn so
    // they sit over the shading.
    chart.OnBeforeDrawSeries = [&chart](TCanvas& canvas) {
        canvas.SetBrushColor(clSilver);
        const TLineSeries& lower = chart.Series(5);
        const TRect plot = chart.ChartRect();
        QPolygon polygon;
        polygon << QPoint(plot.Left, plot.Bottom);
        for (int i = 0; i < lower.Count(); ++i)
            polygon << QPoint(chart.CalcXPosValue(lower.XValue(i)),
                              chart.CalcYPosValue(lower.YValue(i)));
        polygon << QPoint(plot.Left, plot.Top);
        canvas.Polygon(polygon);
        canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear});
        chart.DrawAxisLines(chart.LeftAxis());
    };
    chart.OnAfterDraw = [&chart](TCanvas& canvas) {
        for (int k = 0; k < 5; ++k) {
            const TLineSeries& s = chart.Series(k);
            canvas.SetPen(s.Pointer.Pen.Color, 1, TPenStyle::Solid);
            const int samples = 5000;
            for (int j = 0; j < samples; ++j) {
                // This spreads 5000 samples evenly along the point index and interpolates linearly
                // between neighbouring points. For 30 points, j = 4999 gives t = 29; the min
                // clamps i to 28, so f = 1 lands on the last point and i + 1 stays in range. This
                // needs at least two points per series.
                const double t = double(j) / (samples - 1) * (s.Count() - 1);
                const int i = std::min(int(t), s.Count() - 2);
                const double f = t - i;
                const double x = s.XValue(i) + (s.XValue(i + 1) - s.XValue(i)) * f;
                const double y = s.YValue(i) + (s.YValue(i + 1) - s.YValue(i)) * f;
                const int px = chart.CalcXPosValue(x);
                const int py = chart.CalcYPosValue(y);
                if (j == 0)
                    canvas.MoveTo(px, py);
                else
                    canvas.LineTo(px, py);
            }
        }
        // Forty centred numbers are drawn on baseline y = 50, at x = 100, 130, ..., 1270.
        canvas.SetFont(drawingFont("Arial", -10, false, false), clBlack);
        canvas.SetTextAlign(TCanvas::TA_CENTER | TCanvas::TA_BASELINE);
        for (int i = 0; i < 40; ++i)
            canvas.TextOut(100 + 30 * i, 50, QString::number(i));
    };
}

// Only the render and painter.end() are timed; the fill is outside the timer. The middle element
// of the sorted times is the true median for the odd run counts used here, 5 and 51. A run count
// of zero would index an empty vector.
double medianMs(TChart& chart, QImage& image, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QElapsedTimer timer;
        timer.start();
        chart.render(painter, image.size());
        painter.end();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is the default so the benchmark runs without a display, but a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TChart chart;
    chart.SetSize(1600, 1000);
    setUpChart(chart);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    // These warm-up times are discarded.
    medianMs(chart, image, 5); // warm the font and glyph caches
    const double bare = medianMs(chart, image, 51);
    // The hooks are added to the same chart after the bare figure is taken, so the two figures
    // differ only by the hooks.
    setUpHooks(chart);
    medianMs(chart, image, 5);
    const double hooked = medianMs(chart, image, 51);
    std::printf("chart paint 1600x1000, 7 series (30..200 points)\n");
    std::printf("  bare chart:            median %.3f ms\n", bare);
    std::printf("  with hooks (5 x 5000-sample curves, shading, 40 texts): median %.3f ms\n",
                hooked);
    // A name ending in ".svg" selects SVG output. Any other name goes through renderToImage and is
    // saved under that name.
    if (argc > 1) {
        const QString file = QString::fromLocal8Bit(argv[1]);
        if (file.endsWith(".svg"))
            chart.renderToSvg(file);
        else
            chart.renderToImage().save(file);
    }
    return 0;
}
