#pragma once

class TChart;
struct TGraphPage;

// Gives a chart the graph page's fixed settings (the log-scale grain-size
// axis, the two percentage axes, the five result series and the envelope's
// two) and the page's drawing over and under its series, and makes it the
// page's chart. The page then draws on any painter through the chart's
// render, with or without a window showing it; ApplyTemplateToChart brings
// the chart in line with the page's template, UpdatePageResults the results.
void AttachPageChart(TGraphPage& page, TChart& chart);
