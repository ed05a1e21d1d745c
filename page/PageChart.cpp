/*
 * Makes a chart the graph page's chart and gives it the page's fixed settings. Log grain sizes run
 * from 0.001 to 1000 on an inverted bottom axis, with percent finer on the left and percent
 * coarser on the right. It also adds eight series and hooks the page's drawing to the chart's draw
 * events.
 */
#include "page/PageChart.h"

#include "page/GraphPage.h"
#include "page/GraphPaint.h"
#include "platform/Chart.h"

void AttachPageChart(TGraphPage& page, TChart& chart) {
    page.Chart = &chart;
    chart.Color = clWhite;
    chart.MarginTop = 7;
    chart.MarginLeft = 2;
    chart.MarginRight = 2;
    chart.MarginBottom = 30;
    TChartAxis& bottom = chart.BottomAxis();
    bottom.Logarithmic = true;
    bottom.Inverted = true;
    bottom.SetMinMax(0.001, 1000);
    bottom.MinorTickCount = 8;
    bottom.TickLength = 5;
    bottom.MinorTickLength = 3;
    bottom.AxisPen.Visible = false;
    bottom.Grid.Visible = false;
    bottom.Title.Caption = QStringLiteral("Grain Size (mm)");
    TChartAxis& left = chart.LeftAxis();
    left.SetMinMax(0, 100);
    left.Increment = 10;
    left.MinorTickCount = 1;
    left.Title.Caption = QStringLiteral("Percent Finer by Weight");
    TChartAxis& right = chart.RightAxis();
    right.SetMinMax(0, 100);
    right.Inverted = true;
    right.Increment = 10;
    right.MinorTickCount = 1;
    right.Grid.Visible = false;
    right.Visible = true; // Series1 is plotted against it as well
    right.Title.Caption = QStringLiteral("Percent Coarser by Weight");
    // Series 1 to 5 show only points, series 6 and 7 only thick lines, and series 8 keeps the
    // defaults.
    for (int n = 1; n <= 8; ++n) {
        TLineSeries& s = chart.AddSeries();
        s.Title = QStringLiteral("Series%1").arg(n);
        if (n <= 5) {
            s.Pointer.Visible = true;
            s.LinePen.Visible = false;
        } else if (n <= 7) {
            s.LinePen.Width = 3;
        }
    }
    // Both handlers hold the page by reference, so the page must outlive the chart's drawing.
    chart.OnAfterDraw = [&page](TCanvas& canvas) { DrawPageOverChart(page, canvas); };
    chart.OnBeforeDrawSeries = [&page](TCanvas& canvas) { DrawPageUnderSeries(page, canvas); };
}
