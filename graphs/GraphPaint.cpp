#include "graphs/GraphPaint.h"

#include "analysis/CurveSmoothing.h"
#include "graphs/ClassificationBands.h"
#include "graphs/CurveDrawing.h"
#include "graphs/HeaderBlock.h"
#include "graphs/LegendTable.h"
#include "graphs/PageLayout.h"
#include "graphs/SieveForm.h"
#include "platform/LogFont.h"
#include "widgets/Chart.h"

#include <cmath>

namespace {

QPoint pointOf(const TChart& chart, const TLineSeries& series, int i) {
    return QPoint(chart.CalcXPosValue(series.XValue(i)), chart.CalcYPosValue(series.YValue(i)));
}

} // namespace

std::vector<QPolygon> EnvelopeShadePolygons(const TSieveForm* form) {
    const TTemplate& t = form->Page.GraphTemplate;
    const TLineSeries& lower = form->Series6();
    const TLineSeries& upper = form->Series7();
    if (!t.ShowSpec || t.SpecShadeStyle == 0 || lower.Count() < 1 || upper.Count() < 1) return {};
    const TChart& chart = *form->Graph1;
    const TRect plot = chart.ChartRect();
    const int nl = lower.Count();
    const int nu = upper.Count();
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

void TSieveForm::Graph1BeforeDrawSeries(TCanvas& canvas) {
    const std::vector<QPolygon> polygons = EnvelopeShadePolygons(this);
    if (!polygons.empty()) {
        canvas.SetBrushColor(Page.GraphTemplate.SpecShadeColor);
        // A plain fill: an outline would trace the plot's edges and the
        // envelope in whatever pen the axes left.
        const TPen pen = canvas.Pen();
        canvas.SetPenStyle(TPenStyle::Clear);
        // Envelope points beyond the axes' range (a zoomed view) would take
        // the shading over the margins and the axes' labels.
        const std::optional<TRect> clip = canvas.ClipRect();
        canvas.SetClipRect(Graph1->PlotClipRect());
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
    Graph1->DrawAxisLines(Graph1->LeftAxis());
}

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

void TSieveForm::Graph1AfterDraw(TCanvas& canvas) {
    TTemplate& t = Page.GraphTemplate;
    ComputeLayoutRects(this);

    // Decade lines of the size axis, 0.0001 to 9000 mm, strictly inside the plot.
    canvas.SetPen(t.XColor, t.XWidth, penStyleFromCode(t.XStyle));
    const TRect plot = Graph1->ChartRect();
    for (int k = -4; k <= 3; ++k) {
        const double decade = std::pow(10.0, k);
        for (int m = 1; m <= 9; ++m) {
            const int x = Graph1->CalcXPosValue(decade * m);
            if (x > plot.Left && x < plot.Right) {
                canvas.MoveTo(x, plot.Top);
                canvas.LineTo(x, plot.Bottom);
            }
        }
    }

    canvas.SetFont(drawingFontFromLogFont(t.ClassFont, Page.FontScale), t.ClassFont.Color);
    // A zoomed view shows part of the size range: the band below the plot,
    // its boundary lines and the sieve scale above it keep to the plot's
    // width instead of running over the margins and axes.
    const bool zoomed = Graph1->Zoomed();
    if (zoomed) {
        const TRect bounds = Graph1->ChartBounds();
        canvas.SetClipRect(TRect(plot.Left, bounds.Top, plot.Right + 1, bounds.Bottom));
    }
    // 1 to 8; any other code draws no band and leaves the boundaries.
    DrawClassificationBand(this, canvas);
    if (t.ShowSieve) DrawSieveScale(this, canvas);
    if (zoomed) canvas.ClearClipRect();

    if (Kind != TGraphWindowKind::Template) {
        for (int k = 0; k < kResultSlots; ++k) {
            if (Page.SeriesActive[k] == 0) continue;
            canvas.SetPen(t.PtLineColor[k], t.PtLineWidth[k], penStyleFromCode(t.PtLineStyle[k]));
            DrawSmoothedCurve(Page, canvas, k);
        }
    }

    if (t.LegendHeight > 0) DrawLegendTable(this, canvas);
    if (t.HeaderHeight > 0) DrawHeaderBlock(this, canvas);
}
