/*
 * Draws the smoothed grading curve of one result slot on the page's chart and stores the values
 * read from that curve. The curve, its pixel polyline and its derived values each sit in a
 * per-slot cache with their own key. The smoothing is redone only when the results, the order or
 * the extension change. The pixels are recomputed only when the template range or an axis changes,
 * and the D-values and boundary percentages only when the D-percentage or the class limits change.
 */
#include "graphs/CurveDrawing.h"

#include "analysis/CurveSmoothing.h"
#include "graphs/SieveForm.h"
#include "platform/Canvas.h"
#include "records/Workspace.h"
#include "widgets/Chart.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// The window's fraction texts are the rows of the classification systems.
static_assert(kFractionRows == kFractionTexts);
static_assert(std::is_same_v<TFractionTexts, std::array<QString, kFractionTexts>>);

namespace {

void storeDValues(TSieveForm* form, int slot, const TDValues& d) {
    form->Page.D10[slot] = d.D10;
    form->Page.D30[slot] = d.D30;
    form->Page.D60[slot] = d.D60;
    form->Page.D84[slot] = d.D84;
    form->Page.D50[slot] = d.D50;
    form->Page.D16[slot] = d.D16;
    form->Page.D1578[slot] = d.D1578;
    form->Page.DXX[slot] = d.DXX;
}

} // namespace

void DrawSmoothedCurve(TSieveForm* form, TCanvas& canvas, int order, int slot) {
    if (!form || slot < 0 || slot >= kResultSlots) return;
    TTemplate& tpl = form->Page.GraphTemplate;
    // The template's bounds may be stored either way round; min and max put them in order, so MinX
    // 100 and MaxX 0.075 give minX 0.075 and maxX 100.
    const double minX = std::min(tpl.MinX, tpl.MaxX);
    const double maxX = std::max(tpl.MinX, tpl.MaxX);
    const double minY = std::min(tpl.MinY, tpl.MaxY);
    const double maxY = std::max(tpl.MinY, tpl.MaxY);
    // Only slot 0 is ever extended, and with no workspace it is.
    const bool extend = slot == 0 && (form->Workspace ? form->Workspace->ExtendLine : true);
    const QList<TSieveResults>& results = form->Page.Sieve.Results[slot];

    if (!form->Page.SmoothedCurves)
        form->Page.SmoothedCurves = std::make_shared<TSmoothedCurveCache>();
    TSmoothedCurve& curve = form->Page.SmoothedCurves->Slots[slot];
    TSmoothedCurveCache::Source& source = form->Page.SmoothedCurves->Sources[slot];
    settleVectorState(); // the arithmetic below follows the paint's own drawing
    // Results are recognised by their data pointer and size, not by their content, so a QList copy
    // that still shares the same data counts as the same results.
    const bool unchanged = !curve.Samples.empty() && curve.Order == order &&
                           source.Results.constData() == results.constData() &&
                           source.Results.size() == results.size() && source.Extend == extend &&
                           source.ExtendSize == minX;
    if (!unchanged) {
        source = {results, extend, minX};
        if (!SmoothCurve(CurveControlPoints(results, extend, minX), order, curve)) {
            // Nothing to draw: no values of an earlier curve stay behind.
            storeDValues(form, slot, TDValues{});
            form->Page.Fractions[slot].fill(QString());
            return;
        }
    }

    const std::vector<TCurvePoint>& samples = curve.Samples;
    TChart* chart = form->Graph1;
    if (chart) {
        const TChartAxis& xAxis = chart->BottomAxis();
        const TChartAxis& yAxis = chart->LeftAxis();
        // Any change to the template range, or to an axis's limits, scale, direction or pixel
        // span, makes the cached pixels out of date.
        std::vector<double> pixelKey = {minX, maxX, minY, maxY};
        for (const TChartAxis* axis : {&xAxis, &yAxis})
            pixelKey.insert(pixelKey.end(), {axis->Minimum(), axis->Maximum(),
                                             double(axis->Logarithmic), double(axis->Inverted),
                                             double(axis->IStartPos()), double(axis->IEndPos())});
        if (pixelKey != curve.PixelKey) {
            const int n = static_cast<int>(samples.size());
            std::vector<double> sizes(samples.size()), percents(samples.size());
            for (size_t i = 0; i < samples.size(); ++i) {
                // Samples outside the template's range are drawn on its edge.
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
                // Successive samples that land on the same pixel are kept once: pixels (10,50),
                // (10,50), (11,49) give a two-point line.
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
        // Leaves the canvas pen at the curve's last point.
        canvas.MoveTo(line.constLast().x(), line.constLast().y());
        if (chart->Zoomed()) {
            if (clip)
                canvas.SetClipRect(*clip);
            else
                canvas.ClearClipRect();
        }
    }

    const double dxx = DxxPercentage(tpl);
    const int nLimits = tpl.LimitCount();
    // The key is the D-percentage, the number of limits and those limits only.
    std::vector<double> valueKey = {dxx, double(nLimits)};
    valueKey.insert(valueKey.end(), tpl.Limits.begin(), tpl.Limits.begin() + nLimits);
    if (valueKey != curve.ValueKey) {
        curve.DValues = CurveDValues(samples, dxx);
        curve.P = BoundaryPercentages(samples, tpl.Limits, nLimits);
        curve.ValueKey = std::move(valueKey);
    }
    // The D-values are stored and the fractions computed on every call, including when no chart is
    // set and nothing was drawn.
    storeDValues(form, slot, curve.DValues);
    TFractionInput in;
    in.Limits = tpl.Limits;
    in.P = curve.P;
    // The size of the last sample is what is passed as Finest.
    in.Finest = static_cast<float>(samples.back().Size);
    in.SmallestPositive = curve.SmallestPositive;
    in.Top = curve.Top;
    ComputeCurveFractions(tpl.Classification, in, form->Page.Fractions[slot]);
}
