#pragma once

#include "platform/Rect.h"

#include <QPoint>

struct TGraphPage;

// The zoom rectangles of a click at c on a plot: half the plot's width and
// height around the cursor to zoom in, twice them to zoom out.
TRect ZoomInRect(const TRect& plot, QPoint c);
TRect ZoomOutRect(const TRect& plot, QPoint c);

// What a left click outside the zoom modes opens.
enum class TClickTarget {
    None,
    HeaderEditor,      // template window: the header rectangle
    GraphOptions,      // template window: the graph rectangle
    LegendEditor,      // template window: the legend rectangle
    Layout,            // template window: elsewhere
    SampleInformation, // analysis window: the header, or outside graph and legend
    TestData,          // analysis window: the graph or the legend
};
TClickTarget ClickTarget(const TGraphPage& page, int x, int y);
