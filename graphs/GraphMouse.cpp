/*
 * Turns a left click on the graph window into either a zoom or the opening of an editor, and
 * bounds the chart's scrolling. FormMouseDown first serves a pending zoom mode, which lasts one
 * click. Otherwise it asks ClickTarget which area of the page was hit and calls the matching menu
 * handler.
 */
#include "graphs/GraphMouse.h"

#include "graphs/SieveForm.h"
#include "platform/Chart.h"
#include "platform/NumberText.h"
#include "widgets/ChartView.h"

namespace {

TRect zoomRect(const TRect& plot, QPoint c, double factor) {
    // factor scales the plot size into half-widths. A 400 by 300 plot clicked at (200, 150) with
    // 0.25 gives half-widths 100 and 75 and the rectangle (100, 75, 300, 225), half the plot; with
    // 1.0 it is twice the plot.
    const int hw = numtext::truncate32(factor * plot.Width());
    const int hh = numtext::truncate32(factor * plot.Height());
    return TRect(c.x() - hw, c.y() - hh, c.x() + hw, c.y() + hh);
}

} // namespace

TRect ZoomInRect(const TRect& plot, QPoint c) {
    return zoomRect(plot, c, 0.25);
}

TRect ZoomOutRect(const TRect& plot, QPoint c) {
    return zoomRect(plot, c, 1.0);
}

TClickTarget ClickTarget(const TGraphPage& page, int x, int y) {
    const TTemplate& t = page.GraphTemplate;
    // The template case tests header, graph and legend in that order, so where they overlap the
    // header wins over the graph and the graph over the legend.
    const bool inHeader = t.HeaderRect.Contains(x, y);
    const bool inGraph = t.GraphRect.Contains(x, y);
    const bool inLegend = t.LegendRect.Contains(x, y);
    switch (page.Kind) {
    case TGraphPageKind::Template:
        if (inHeader) return TClickTarget::HeaderEditor;
        if (inGraph) return TClickTarget::GraphOptions;
        if (inLegend) return TClickTarget::LegendEditor;
        return TClickTarget::Layout;
    case TGraphPageKind::Analysis:
        if (inHeader || (!inGraph && !inLegend)) return TClickTarget::SampleInformation;
        return TClickTarget::TestData;
    }
    // Reached only for a page kind other than the two handled above.
    return TClickTarget::None;
}

void TSieveForm::FormMouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    if (ZoomInMode || ZoomOutMode) {
        const TRect plot = Graph1->ChartRect();
        const QPoint c(x, y);
        const TRect r = ZoomInMode ? ZoomInRect(plot, c) : ZoomOutRect(plot, c);
        (ZoomInMode ? ZoomInMode : ZoomOutMode) = false;
        // The zoom commands gave the window their cursor.
        unsetCursor();
        GraphView->unsetCursor();
        Graph1->ZoomRect(r);
        return;
    }
    switch (ClickTarget(Page, x, y)) {
    case TClickTarget::HeaderEditor:
        HeaderMenuItemClick();
        break;
    case TClickTarget::GraphOptions:
        GraphMenuItemClick();
        break;
    case TClickTarget::LegendEditor:
        LegendMenuItemClick();
        break;
    case TClickTarget::Layout:
        LayoutMenuItemClick();
        break;
    case TClickTarget::SampleInformation:
        SampleInformationMenuItemClick();
        break;
    case TClickTarget::TestData:
        TestDataMenuItemClick();
        break;
    case TClickTarget::None:
        break;
    }
}

// The limits are inclusive: a bottom range of 0.001 to 500 or a left range of 0 to 100 is allowed,
// and any other axis scrolls freely.
bool TSieveForm::Graph1AllowScroll(const TChartAxis& axis, double newMinimum, double newMaximum) {
    switch (axis.Place()) {
    case TAxisPlace::Bottom:
        return !(newMaximum > 500 || newMinimum < 0.001);
    case TAxisPlace::Left:
        return !(newMaximum > 100 || newMinimum < 0);
    default:
        return true;
    }
}
