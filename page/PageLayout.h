#pragma once

#include "platform/Rect.h"
#include "records/Template.h"

class TCanvas;
struct TGraphPage;

// A graph page stacks the graph (the chart's plot rectangle), the legend and
// the header in one of three layouts: 1 graph, legend, header; 2 header,
// legend, graph; 3 (and any other value) header, graph, legend. Heights are
// shares of the page by the template's GraphHeight, LegendHeight and
// HeaderHeight, with room for the classification band.

// Top and bottom chart margins, in percent of the chart height.
struct TChartMargins {
    int Top = 0;
    int Bottom = 0;
};

// The margins that leave room above and below the plot for the band, the
// sieve-size scale, the legend and the header, on a chart `chartHeight`
// pixels high. `scaleRoom` is the height in pixels the sieve-size scale needs
// above the plot: a chart too low for the usual room above the plot to hold
// it gets as much as it needs, so its captions are not cut at the top.
TChartMargins ChartMarginsFor(const TTemplate& t, int chartHeight, int scaleRoom = 0);

// The height in pixels the page's sieve-size scale takes above the plot
// (0 when the template does not show it).
int SieveScaleRoom(const TGraphPage& page);

struct TLayoutRects {
    TRect Graph;
    TRect Legend;
    TRect Header;
};

// The page's rectangles on a canvas whose chart bounds and plot rectangle are
// given. Areas of height 0 get empty rectangles.
TLayoutRects LayoutRectsFor(const TTemplate& t, const TRect& chartBounds, const TRect& plot);

// Sets the chart's top and bottom margins from the template (left and right
// stay). Run each time the template is applied to the chart; a chart that has
// no height yet keeps its margins.
void SetChartMargins(TGraphPage& page);

// Stores the graph, legend and header rectangles of the paint in progress in
// the page's template (GraphRect, LegendRect, HeaderRect). First step of
// every paint: the legend, header and click routing read them.
void ComputeLayoutRects(TGraphPage& page);

// Draws the standard sieves of SieveSizeList as ticks with labels along the top
// of the plot, with the captions of the US standard ranges (or the template's
// SieveSizeTitle when NoUSstandard is set). Leaves the sieve-size font and a
// centred, baseline text alignment on the canvas; draws in the canvas's pen.
void DrawSieveScale(const TGraphPage& page, TCanvas& canvas);
