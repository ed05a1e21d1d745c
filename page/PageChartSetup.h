#pragma once

struct TGraphPage;

// Brings the page's chart in line with its template: margins, axes, fonts,
// the styles of the five result series (Series1 to Series5) and of the
// envelope (Series6 and Series7). Leaves the series' points and the zoom
// alone; does not repaint.
void ApplyTemplateToChart(TGraphPage& page);
