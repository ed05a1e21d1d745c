/*
 * Draws a slot's smoothed grain-size curve by mapping its samples through the chart's axes to
 * pixels, caching them with the curve, and drawing them as one polyline. The pixels are recomputed
 * only when the key of template range, device scale and axis state changes, and consecutive equal
 * points are dropped. Under a scaling device transform, points are computed in device pixels and
 * mapped back to canvas coordinates. A zoomed chart is clipped to its plot while drawing, then the
 * earlier clip returns.
 */
#include "page/CurveDrawing.h"

#include "analysis/CurveSmoothing.h"
#include "page/GraphPage.h"
#include "platform/Canvas.h"
#include "platform/Chart.h"

#include <algorithm>
#include <optional>
#include <vector>

void DrawSmoothedCurve(const TGraphPage& page, TCanvas& canvas, int slot) {
    if (slot < 0 || slot >= kResultSlots || !page.SmoothedCurves || !page.Chart) return;
    TSmoothedCurve& curve = page.SmoothedCurves->Slots[slot];
    const std::vector<TCurvePoint>& samples = curve.Samples;
    if (samples.empty()) return;
    const TTemplate& tpl = page.GraphTemplate;
    // std::clamp needs lo <= hi, so the template's limits are ordered whichever way round they are
    // stored.
    const double minX = std::min(tpl.MinX, tpl.MaxX);
    const double maxX = std::max(tpl.MinX, tpl.MaxX);
    const double minY = std::min(tpl.MinY, tpl.MaxY);
    const double maxY = std::max(tpl.MinY, tpl.MaxY);
    settleVectorState(); // the arithmetic below follows the paint's own drawing

    const TChart* chart = page.Chart;
    const TChartAxis& xAxis = chart->BottomAxis();
    const TChartAxis& yAxis = chart->LeftAxis();
    // The curve's pixels are those of the device: on a screen of 150 or 200
    // percent (or a printer page) a line of whole chart pixels would show as
    // a staircase of steps a chart pixel high.
    const QTransform device = canvas.DeviceTransform();
    const bool scaled = device.type() == QTransform::TxScale;
    // Only a scaling transform passes its factors and offsets to the axes; any other keeps factor
    // 1 and offset 0.
    const double sx = scaled ? device.m11() : 1, sy = scaled ? device.m22() : 1;
    const double dx = scaled ? device.dx() : 0, dy = scaled ? device.dy() : 0;
    std::vector<double> pixelKey = {minX, maxX, minY, maxY, sx, sy, dx, dy};
    for (const TChartAxis* axis : {&xAxis, &yAxis})
        pixelKey.insert(pixelKey.end(), {axis->Minimum(), axis->Maximum(),
                                         double(axis->Logarithmic), double(axis->Inverted),
                                         double(axis->IStartPos()), double(axis->IEndPos())});
    // Any change of range, device scale, or an axis's limits, log or inverted flag or pixel span
    // makes the cached pixels stale.
    if (pixelKey != curve.PixelKey) {
        const int n = static_cast<int>(samples.size());
        std::vector<double> sizes(samples.size()), percents(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            // A size of 0.0005 with minX 0.001 is drawn at 0.001, on the range's edge.
            sizes[i] = std::clamp(samples[i].Size, minX, maxX);
            percents[i] = std::clamp(samples[i].Percent, minY, maxY);
        }
        std::vector<int> xs(samples.size()), ys(samples.size());
        xAxis.CalcPosValues(sizes.data(), n, xs.data(), sx, dx);
        yAxis.CalcPosValues(percents.data(), n, ys.data(), sy, dy);
        curve.Pixels.clear();
        curve.Pixels.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QPoint p(xs[size_t(i)], ys[size_t(i)]);
            // Points (10,5), (10,5), (11,5) keep two entries.
            if (curve.Pixels.isEmpty() || curve.Pixels.constLast() != p) curve.Pixels.append(p);
        }
        curve.PixelKey = std::move(pixelKey);
    }
    // A zoomed view shows part of the axis range, which the clamping alone
    // would leave drawn over the margins.
    const std::optional<TRect> clip = canvas.ClipRect();
    if (chart->Zoomed()) canvas.SetClipRect(chart->PlotClipRect());
    const QPolygon& line = curve.Pixels;
    if (scaled) {
        QPolygonF onDevice(line.size());
        for (qsizetype i = 0; i < line.size(); ++i)
            onDevice[i] = QPointF((line[i].x() - dx) / sx, (line[i].y() - dy) / sy);
        canvas.Polyline(onDevice);
        canvas.MoveTo(pixelRound(onDevice.constLast().x()), pixelRound(onDevice.constLast().y()));
    } else {
        canvas.Polyline(line);
        canvas.MoveTo(line.constLast().x(), line.constLast().y());
    }
    if (chart->Zoomed()) {
        // Without an earlier clip the canvas is left unclipped.
        if (clip)
            canvas.SetClipRect(*clip);
        else
            canvas.ClearClipRect();
    }
}
