#pragma once

#include <QPolygon>
#include <vector>

class TCanvas;
struct TGraphPage;

// What the page adds to its chart's own drawing, through the chart's two
// hooks.

// Before the chart draws its series: the shading of the grading
// envelope, with the percent axis's grid drawn again over it.
void DrawPageUnderSeries(const TGraphPage& page, TCanvas& canvas);

// After the chart has drawn: the layout rectangles of this paint (stored in
// the template), the decade lines of the size axis, the classification band,
// the sieve-size scale, the smoothed curves of the active slots (not on a
// template page), the legend and the header.
void DrawPageOverChart(TGraphPage& page, TCanvas& canvas);

// The polygons that shade the specification envelope of a page, in chart
// pixels of the present geometry: none when the template hides the envelope,
// does not shade it or one of the two limit series has no point; one polygon
// (inside the envelope) for shading style 1 and any other non-zero style
// except 2; two (below the lower and above the upper limits) for style 2.
std::vector<QPolygon> EnvelopeShadePolygons(const TGraphPage& page);
