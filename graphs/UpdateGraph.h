#pragma once

class TSieveForm;

// Brings the window's chart in line with its template: margins, axes, fonts,
// the styles of the five result series and of the envelope; then, when the
// window's Recalculate is set, recomputes its analysis unshown, and brings
// the page's results (curves, D-values, fractions) up to date. Asks the chart
// to repaint; the paint does the drawing.
void UpdateGraph(TSieveForm* form);

// The recomputation alone: the window's record run through a test sheet
// (fill, then OK), no widget, and taken back whatever the calculations
// reported; clears Recalculate and updates the page's results.
void RecalculateSieve(TSieveForm* form);
