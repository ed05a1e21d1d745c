#include "page/GraphPaint.h"

#include "analysis/CurveSmoothing.h"
#include "page/ClassificationBands.h"
#include "page/CurveDrawing.h"
#include "page/GraphPage.h"
#include "page/HeaderBlock.h"
#include "page/LegendTable.h"
#include "page/PageLayout.h"
#include "platform/Canvas.h"
#include "platform/Chart.h"
#include "platform/LogFont.h"

#include <cmath>

namespace {

QPoint pointOf(const TChart& chart, const QList<TEnvelopePoint>& limit, int i) {
    return QPoint(chart.CalcXPosValue(limit[i].Size), chart.CalcYPosValue(limit[i].Percent));
}

} // namespace

std::vector<QPolygon> EnvelopeShadePolygons(const TGraphPage& page) {
    if (!page.Chart) return {};
    const TTemplate& t = page.GraphTemplate;
    const TChart& chart = *page.Chart;
    const QList<TEnvelopePoint>& lower = page.Envelope.Lower;
    const QList<TEnvelopePoint>& upper = page.Envelope.Upper;
    if (!t.ShowSpec || t.SpecShadeStyle == 0 || lower.isEmpty() || upper.isEmpty()) return {};
    const TRect plot = chart.ChartRect();
    const int nl = static_cast<int>(lower.size());
    const int nu = static_cast<int>(upper.size());
    const QPoint firstLower = pointOf(chart, lower, 0);
    const QPoint lastLower = pointOf(chart, lower, nl - 1);
    const QPoint firstUpper = pointOf(chart, upper, 0);
    const QPoint lastUpper = pointOf(chart, upper, nu - 1);

    if (t.SpecShadeStyle == 2) {
        QPolygon below;
        below.reserve(nl + 4);
        below << QPoint(plot.Left, plot.Bottom) << QPoint(firstLower.x(), plot.Bottom);
        for (int i = 0; i < nl; ++i)
            below << pointOf(chart, lower, i);
        below << QPoint(lastLower.x(), plot.Top) << QPoint(plot.Left, plot.Top);

        QPolygon above;
        above.reserve(nu + 4);
        above << QPoint(plot.Right, plot.Bottom) << QPoint(firstUpper.x(), plot.Bottom);
        for (int i = 0; i < nu; ++i)
            above << pointOf(chart, upper, i);
        above << QPoint(lastUpper.x(), plot.Top) << QPoint(plot.Right, plot.Top);
        return {below, above};
    }

    QPolygon inside;
    inside.reserve(nl + nu + 5);
    inside << QPoint(firstLower.x(), plot.Bottom);
    for (int i = 0; i < nl; ++i)
        inside << pointOf(chart, lower, i);
    inside << QPoint(lastLower.x(), plot.Top) << QPoint(lastUpper.x(), plot.Top);
    for (int i = nu - 1; i >= 0; --i)
        inside << pointOf(chart, upper, i);
    inside << QPoint(firstUpper.x(), plot.Bottom) << QPoint(firstLower.x(), plot.Bottom);
    return {inside};
}

void DrawPageUnderSeries(const TGraphPage& page, TCanvas& canvas) {
    if (!page.Chart) return;
    TChart& chart = *page.Chart;
    const std::vector<QPolygon> polygons = EnvelopeShadePolygons(page);
    if (!polygons.empty()) {
        canvas.SetBrushColor(page.GraphTemplate.SpecShadeColor);
        // A plain fill: an outline would trace the plot's edges and the
        // envelope in whatever pen the axes left.
        const TPen pen = canvas.Pen();
        canvas.SetPenStyle(TPenStyle::Clear);
        // Envelope points beyond the axes' range (a zoomed view) would take
        // the shading over the margins and the axes' labels.
        const std::optional<TRect> clip = canvas.ClipRect();
        canvas.SetClipRect(chart.PlotClipRect());
        for (const QPolygon& polygon : polygons)
            canvas.Polygon(polygon);
        if (clip)
            canvas.SetClipRect(*clip);
        else
            canvas.ClearClipRect();
        canvas.SetPen(pen);
    }
    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear});
    // The percent axis's lines again, so its grid shows over the shading.
    chart.DrawAxisLines(chart.LeftAxis());
}

void DrawPageOverChart(TGraphPage& page, TCanvas& canvas) {
    if (!page.Chart) return;
    TChart& chart = *page.Chart;
    const TTemplate& t = page.GraphTemplate;
    ComputeLayoutRects(page);

    // Decade lines of the size axis, 0.0001 to 9000 mm, strictly inside the plot.
    canvas.SetPen(t.XColor, t.XWidth, penStyleFromCode(t.XStyle));
    const TRect plot = chart.ChartRect();
    for (int k = -4; k <= 3; ++k) {
        const double decade = std::pow(10.0, k);
        for (int m = 1; m <= 9; ++m) {
            const int x = chart.CalcXPosValue(decade * m);
            if (x > plot.Left && x < plot.Right) {
                canvas.MoveTo(x, plot.Top);
                canvas.LineTo(x, plot.Bottom);
            }
        }
    }

    canvas.SetFont(drawingFontFromLogFont(t.ClassFont, page.FontScale), t.ClassFont.Color);
    // A zoomed view shows part of the size range: the band below the plot,
    // its boundary lines and the sieve scale above it keep to the plot's
    // width instead of running over the margins and axes.
    const bool zoomed = chart.Zoomed();
    if (zoomed) {
        const TRect bounds = chart.ChartBounds();
        canvas.SetClipRect(TRect(plot.Left, bounds.Top, plot.Right + 1, bounds.Bottom));
    }
    // 1 to 8; any other code draws no band and leaves the boundaries.
    DrawClassificationBand(page, canvas);
    if (t.ShowSieve) DrawSieveScale(page, canvas);
    if (zoomed) canvas.ClearClipRect();

    if (page.Kind != TGraphPageKind::Template) {
        for (int k = 0; k < kResultSlots; ++k) {
            if (page.SeriesActive[k] == 0) continue;
            canvas.SetPen(t.PtLineColor[k], t.PtLineWidth[k], penStyleFromCode(t.PtLineStyle[k]));
            DrawSmoothedCurve(page, canvas, k);
        }
    }

    if (t.LegendHeight > 0) DrawLegendTable(page, canvas);
    if (t.HeaderHeight > 0) DrawHeaderBlock(page, canvas);
}
