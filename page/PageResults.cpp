/*
 * Recomputes the page's results in two passes. First the template gets its classification
 * boundaries. Then each active slot gets a smoothed curve, held in a cache shared through the
 * page, whose D-values and fraction texts are copied into the page's per-slot arrays. The cache
 * works on two levels: the curve is refit only when its results list, order, extension or axis
 * minimum change. The D-values and boundary percentages are recomputed only when the Dxx
 * percentage or the limits change.
 */
#include "page/PageResults.h"

#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "page/GraphPage.h"
#include "platform/Canvas.h"
#include "records/Workspace.h"

#include <algorithm>
#include <memory>
#include <vector>

// The page's fraction texts are the rows of the classification systems.
static_assert(kFractionRows == kFractionTexts);
static_assert(std::is_same_v<TFractionTexts, std::array<QString, kFractionTexts>>);

namespace {

// Writes every D-value of the slot, so storing a default TDValues replaces all of them at once.
void storeDValues(TGraphPage& page, int slot, const TDValues& d) {
    page.D10[slot] = d.D10;
    page.D30[slot] = d.D30;
    page.D60[slot] = d.D60;
    page.D84[slot] = d.D84;
    page.D50[slot] = d.D50;
    page.D16[slot] = d.D16;
    page.D1578[slot] = d.D1578;
    page.DXX[slot] = d.DXX;
}

void applyClassificationLimits(TTemplate& t) {
    const std::vector<float> limits = ClassificationBoundaries(t.Classification);
    if (limits.empty()) return;
    // A system with more boundaries than kMaxLimits keeps its first kMaxLimits. An empty list
    // leaves Limits and nLimits as they were.
    const int count = std::min<int>(static_cast<int>(limits.size()), kMaxLimits);
    std::copy_n(limits.begin(), count, t.Limits.begin());
    t.nLimits = count;
}

void updateSlot(TGraphPage& page, int slot) {
    const TTemplate& tpl = page.GraphTemplate;
    const int order = tpl.CurveDegree[static_cast<size_t>(slot)];
    const double minX = std::min(tpl.MinX, tpl.MaxX);
    // Only slot 0 can be extended, and it is extended when the page has no workspace.
    const bool extend = slot == 0 && (page.Workspace ? page.Workspace->ExtendLine : true);
    const QList<TSieveResults>& results = page.Sieve.Results[slot];

    TSmoothedCurve& curve = page.SmoothedCurves->Slots[slot];
    TSmoothedCurveCache::Source& source = page.SmoothedCurves->Sources[slot];
    // The results are compared by shared data pointer and size rather than by content. A list that
    // has been modified since holds its own data, so it counts as changed. ExtendSize must equal
    // minX exactly.
    const bool unchanged = !curve.Samples.empty() && curve.Order == order &&
                           source.Results.constData() == results.constData() &&
                           source.Results.size() == results.size() && source.Extend == extend &&
                           source.ExtendSize == minX;
    if (!unchanged) {
        source = {results, extend, minX};
        if (!SmoothCurve(CurveControlPoints(results, extend, minX), order, curve)) {
            // Nothing to draw: no values of an earlier curve stay behind.
            storeDValues(page, slot, TDValues{});
            page.Fractions[slot].fill(QString());
            return;
        }
    }

    const std::vector<TCurvePoint>& samples = curve.Samples;
    const double dxx = DxxPercentage(tpl);
    const int nLimits = tpl.LimitCount();
    // The key for the values is the Dxx percentage, the limit count, then the limits. For example,
    // Dxx 90 with limits 2 and 0.063 gives {90, 2, 2, 0.063}.
    std::vector<double> valueKey = {dxx, double(nLimits)};
    valueKey.insert(valueKey.end(), tpl.Limits.begin(), tpl.Limits.begin() + nLimits);
    if (valueKey != curve.ValueKey) {
        curve.DValues = CurveDValues(samples, dxx);
        curve.P = BoundaryPercentages(samples, tpl.Limits, nLimits);
        curve.ValueKey = std::move(valueKey);
    }
    storeDValues(page, slot, curve.DValues);
    TFractionInput in;
    in.Limits = tpl.Limits;
    in.P = curve.P;
    // Finest is the size of the curve's last sample, so this relies on a fitted curve holding
    // samples.
    in.Finest = static_cast<float>(samples.back().Size);
    in.SmallestPositive = curve.SmallestPositive;
    in.Top = curve.Top;
    ComputeCurveFractions(tpl.Classification, in, page.Fractions[slot]);
}

} // namespace

void UpdatePageResults(TGraphPage& page) {
    applyClassificationLimits(page.GraphTemplate);
    // Template pages get their limits but no curves or values.
    if (page.Kind == TGraphPageKind::Template) return;
    if (!page.SmoothedCurves) page.SmoothedCurves = std::make_shared<TSmoothedCurveCache>();
    // Painting may have left the vector registers in a state that slows the
    // maths library down many times over.
    settleVectorState();
    for (int slot = 0; slot < kResultSlots; ++slot)
        if (page.SeriesActive[static_cast<size_t>(slot)] != 0) updateSlot(page, slot);
}
