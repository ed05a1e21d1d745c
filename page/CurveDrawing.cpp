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
    const double minX = std::min(tpl.MinX, tpl.MaxX);
    const double maxX = std::max(tpl.MinX, tpl.MaxX);
    const double minY = std::min(tpl.MinY, tpl.MaxY);
    const double maxY = std::max(tpl.MinY, tpl.MaxY);
    settleVectorState(); // the arithmetic below follows the paint's own drawing

    const TChart* chart = page.Chart;
    const TChartAxis& xAxis = chart->BottomAxis();
    const TChartAxis& yAxis = chart->LeftAxis();
    std::vector<double> pixelKey = {minX, maxX, minY, maxY};
    for (const TChartAxis* axis : {&xAxis, &yAxis})
        pixelKey.insert(pixelKey.end(), {axis->Minimum(), axis->Maximum(),
                                         double(axis->Logarithmic), double(axis->Inverted),
                                         double(axis->IStartPos()), double(axis->IEndPos())});
    if (pixelKey != curve.PixelKey) {
        const int n = static_cast<int>(samples.size());
        std::vector<double> sizes(samples.size()), percents(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            sizes[i] = std::clamp(samples[i].Size, minX, maxX);
            percents[i] = std::clamp(samples[i].Percent, minY, maxY);
        }
        std::vector<int> xs(samples.size()), ys(samples.size());
        xAxis.CalcPosValues(sizes.data(), n, xs.data());
        yAxis.CalcPosValues(percents.data(), n, ys.data());
        curve.Pixels.clear();
        curve.Pixels.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QPoint p(xs[size_t(i)], ys[size_t(i)]);
            if (curve.Pixels.isEmpty() || curve.Pixels.constLast() != p) curve.Pixels.append(p);
        }
        curve.PixelKey = std::move(pixelKey);
    }
    // A zoomed view shows part of the axis range, which the clamping alone
    // would leave drawn over the margins.
    const std::optional<TRect> clip = canvas.ClipRect();
    if (chart->Zoomed()) canvas.SetClipRect(chart->PlotClipRect());
    const QPolygon& line = curve.Pixels;
    canvas.Polyline(line);
    canvas.MoveTo(line.constLast().x(), line.constLast().y());
    if (chart->Zoomed()) {
        if (clip)
            canvas.SetClipRect(*clip);
        else
            canvas.ClearClipRect();
    }
}
