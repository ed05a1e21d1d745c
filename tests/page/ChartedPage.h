#pragma once

// A graph page on a chart of its own, as a graph window holds them, with no
// window: what the page's drawing and results see is the same either way.

#include "page/GraphPage.h"
#include "page/PageChart.h"
#include "page/PageChartSetup.h"
#include "page/PageResults.h"
#include "platform/Chart.h"
#include "records/Workspace.h"

struct ChartedPage {
    // The preferences a graph window draws with (curves extended to the axis,
    // split sieves counted); no project and no standard sieves until a test
    // gives them.
    TWorkspace workspace;
    TGraphPage page;
    TChart chart;

    ChartedPage() {
        workspace.ExtendLine = true;
        workspace.IncludeSplitSieve = true;
        AttachPageChart(page, chart);
        ResetGraphPage(page);
        page.Workspace = &workspace;
    }
    // The chart's hooks hold the page's address.
    ChartedPage(const ChartedPage&) = delete;
    ChartedPage& operator=(const ChartedPage&) = delete;

    // What bringing a window's graph up to date does for its page.
    void update() {
        ApplyTemplateToChart(page);
        UpdatePageResults(page);
        FillChartSeries(page);
    }
};

// Takes the axes' room away and sizes the chart 800 x 400, so that its plot
// fills it: 1000 mm lies at x 0, 0.001 mm at x 800, 100 % at y 0 and 0 % at
// y 400.
inline void MakeBarePlot(TChart& chart) {
    chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
    for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis(), &chart.RightAxis()}) {
        axis->LabelsVisible = false;
        axis->Ticks.Visible = false;
        axis->Title.Visible = false;
        axis->AxisPen.Visible = false;
    }
    chart.SetSize(800, 400);
}
