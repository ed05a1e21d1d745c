#pragma once

struct TGraphPage;

// Brings the page's chart in line with its template: margins, axes, fonts,
// the styles of the five result series (Series1 to Series5) and of the
// envelope (Series6 and Series7). Leaves the series' points and the zoom
// alone; does not repaint.
void ApplyTemplateToChart(TGraphPage& page);

// Fills the chart's series from the page, the one way page data reach them:
// Series1 to Series5 with the points of the active slots (by each slot's
// TShownPoints), Series6 and Series7 with the envelope. A series whose points
// are already the page's is left alone, so that it keeps what it has worked
// out for the next paint.
void FillChartSeries(TGraphPage& page);
