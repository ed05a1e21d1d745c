/*
 * Turns sieve results into a smoothed B-spline curve and reads grain-size figures off its samples.
 * CurveControlPoints builds the control points. SmoothCurve samples the spline through SplineCurve
 * and keeps the samples together with the curve's top and its smallest positive percent.
 * CurveDValues reads sizes at set percents from those samples, and BoundaryPercentages reads
 * percents at boundary sizes. The Compute functions turn the boundary percentages into the text of
 * each fraction row for one system, and ComputeCurveFractions picks the system by its code.
 */
#include "analysis/CurveSmoothing.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

// Display name of a fraction row by index; a row outside 0 to kFractionRows - 1 gives an empty
// string.
QString FractionRowName(int row) {
    static const char* const names[kFractionRows] = {"V. Fine Clay",
                                                     "Fine Clay",
                                                     "Medium Clay",
                                                     "Coarse Clay",
                                                     "Clay",
                                                     "V. Fine Silt",
                                                     "Fine Silt",
                                                     "Medium Silt",
                                                     "Coarse Silt",
                                                     "Silt",
                                                     "Clay and Silt",
                                                     "Sand",
                                                     "V. Fine Sand",
                                                     "Fine Sand",
                                                     "Medium Sand",
                                                     "Coarse Sand",
                                                     "V. Coarse Sand",
                                                     "Gravel",
                                                     "V. Fine Gravel",
                                                     "Fine Gravel",
                                                     "Medium Gravel",
                                                     "Coarse Gravel",
                                                     "V. Coarse Gravel",
                                                     "Small Cobbles",
                                                     "Large Cobbles",
                                                     "Cobbles",
                                                     "Stones",
                                                     "V. Large Boulders",
                                                     "Large Boulders",
                                                     "Medium Boulders",
                                                     "Small Boulders",
                                                     "Boulders",
                                                     "Loss"};
    if (row < 0 || row >= kFractionRows) return QString();
    return QString::fromLatin1(names[row]);
}

// ---------------------------------------------------------------------------
// B-spline

void SplineKnots(std::vector<int>& knots, int n, int order) {
    // Builds a clamped uniform knot vector of n + order + 1 entries: order zeros, then 1, 2 and so
    // on, then repeats of n - order + 2. For n = 4 and order = 3 it is 0 0 0 1 2 3 3 3, so the
    // parameter runs from 0 to 3 and the curve starts at the first control point.
    knots.assign(static_cast<size_t>(std::max(n + order + 1, 0)), 0);
    for (int j = 0; j <= n + order; ++j) {
        if (j < order)
            knots[j] = 0;
        else if (j <= n)
            knots[j] = j - order + 1;
        else
            knots[j] = n - order + 2;
    }
}

// Recursive form of basis function k of the given order at v. A term whose knot span has zero
// width is dropped rather than divided by zero. Order 1 is 1 on the half-open span u[k] <= v < u[k
// + 1] and 0 elsewhere. Each call makes two more, so the cost doubles with each order;
// splinePointInSpan builds the same values level by level.
double SplineBlend(int k, int order, const std::vector<int>& u, double v) {
    if (order == 1) return (u[k] <= v && v < u[k + 1]) ? 1 : 0;
    const int t = order;
    if (u[k + t - 1] == u[k]) {
        if (u[k + t] == u[k + 1]) return 0;
        return (u[k + t] - v) / (u[k + t] - u[k + 1]) * SplineBlend(k + 1, t - 1, u, v);
    }
    if (u[k + t] == u[k + 1])
        return (v - u[k]) / (u[k + t - 1] - u[k]) * SplineBlend(k, t - 1, u, v);
    return (v - u[k]) / (u[k + t - 1] - u[k]) * SplineBlend(k, t - 1, u, v) +
           (u[k + t] - v) / (u[k + t] - u[k + 1]) * SplineBlend(k + 1, t - 1, u, v);
}

namespace {

// The span of v: the last knot index m with u[m] <= v, or -1.
int spanOf(const std::vector<int>& u, int n, int order, double v) {
    // Only the first n + order + 1 knots are searched. With knots 0 0 0 1 2 3 3 3: v = 1.5 gives 3
    // (u[3] = 1), v = 3 gives 7, which splinePointInSpan rejects, and v < 0 gives -1.
    const auto last = u.begin() + (n + order + 1);
    return static_cast<int>(std::upper_bound(u.begin(), last, v) - u.begin()) - 1;
}

// The curve point at v in span m. At most `order` basis functions are non-zero
// at v: those of the control points m - order + 1 .. m, where
// u[m] <= v < u[m + 1]. They are built level by level from that one span with
// the recursion's formulas; every other basis function is exactly zero and
// adds nothing.
void splinePointInSpan(const std::vector<int>& u, int n, int order, double v, int m,
                       const std::vector<TCurvePoint>& control, double* basis, TCurvePoint& out) {
    out = TCurvePoint{0, 0};
    // An order below 1, a negative n, and a negative or NaN v all give the zero point.
    if (order < 1 || n < 0 || !(v >= 0)) return;
    // m must leave room for u[m + 1], and v must lie below it. At the end parameter, such as v = 3
    // above, no span qualifies and the zero point results.
    if (m < 0 || m >= n + order || !(v < u[m + 1])) return;
    // basis[i] holds the function of control point m - s + 1 + i at level s.
    // Each level is built in place from the top down: entry i reads entries
    // i - 1 and i of the level below, which later entries no longer need.
    std::fill_n(basis, order, 0.0);
    // Level 1 is the indicator of span m alone.
    basis[0] = 1;
    for (int s = 2; s <= order; ++s) {
        for (int i = s - 1; i >= 0; --i) {
            const int k = m - s + 1 + i;
            // At i = 0 the left function, and at i = s - 1 the right one, lie outside the window;
            // their supports exclude span m, so they are zero at v.
            const double left = i >= 1 ? basis[i - 1] : 0.0;  // B(k, s - 1)
            const double right = i <= s - 2 ? basis[i] : 0.0; // B(k + 1, s - 1)
            double value;
            // Uses the same zero-width guards as SplineBlend, so both give the same values.
            if (u[k + s - 1] == u[k]) {
                value = u[k + s] == u[k + 1] ? 0.0 : (u[k + s] - v) / (u[k + s] - u[k + 1]) * right;
            } else if (u[k + s] == u[k + 1]) {
                value = (v - u[k]) / (u[k + s - 1] - u[k]) * left;
            } else {
                value = (v - u[k]) / (u[k + s - 1] - u[k]) * left +
                        (u[k + s] - v) / (u[k + s] - u[k + 1]) * right;
            }
            basis[i] = value;
        }
    }
    // Summed in a local: `out` may lie in the samples the control points
    // are read beside, which would make every step a store.
    TCurvePoint sum{0, 0};
    const int first = m - order + 1;
    for (int i = 0; i < order; ++i) {
        const int k = first + i;
        // Guards against a knot vector whose window reaches past the control points.
        if (k < 0 || k > n) continue;
        sum.Size += control[k].Size * basis[i];
        sum.Percent += control[k].Percent * basis[i];
    }
    out = sum;
}

} // namespace

void SplinePoint(const std::vector<int>& knots, int n, int order, double v,
                 const std::vector<TCurvePoint>& control, TCurvePoint& out) {
    // basis gets at least one entry, so data() points at storage even for an order that
    // splinePointInSpan then rejects.
    std::vector<double> basis(static_cast<size_t>(std::max(order, 1)));
    // For invalid input the search is skipped, and m = -1 yields the zero point.
    const int m = order >= 1 && n >= 0 && v >= 0 ? spanOf(knots, n, order, v) : -1;
    splinePointInSpan(knots, n, order, v, m, control, basis.data(), out);
}

void SplineCurve(int n, int order, const std::vector<TCurvePoint>& control,
                 std::vector<TCurvePoint>& samples, int count) {
    samples.clear();
    // Invalid input leaves samples empty; n must index an existing control point.
    if (count <= 0 || n < 0 || order < 1 || n >= static_cast<int>(control.size())) return;
    samples.resize(static_cast<size_t>(count));
    std::vector<int> knots;
    SplineKnots(knots, n, order);
    std::vector<double> basis(static_cast<size_t>(order)); // room of one level
    // Spreads the samples evenly over the parameter range 0 to n - order + 2. With n = 4, order =
    // 3 and count = 4, step is 1, and the first three samples fall at v = 0, 1 and 2.
    const double step = static_cast<double>(n - order + 2) / (count - 1);
    double v = 0;
    // v only grows: its span is found by stepping on from the last one.
    int m = -1;
    for (int i = 0; i < count - 1; ++i) {
        // Finds the same span as spanOf without a search; the bound keeps knots[m + 1] within the
        // vector.
        while (m + 1 <= n + order && knots[m + 1] <= v)
            ++m;
        splinePointInSpan(knots, n, order, v, m, control, basis.data(), samples[i]);
        v += step;
    }
    // The end parameter lies in no half-open span and would give the zero point, so the last
    // sample is the last control point, where the clamped spline ends. With count 1, only this
    // sample is set.
    samples[count - 1] = control[n];
}

// ---------------------------------------------------------------------------
// One curve

std::vector<TCurvePoint> CurveControlPoints(const QList<TSieveResults>& points, bool extend,
                                            double extendSize) {
    std::vector<TCurvePoint> control;
    // One more slot for the optional extension point.
    control.reserve(static_cast<size_t>(points.size()) + 1);
    for (const TSieveResults& p : points)
        control.push_back({p.Size, p.PercentPassing});
    // Only the first and last sizes decide the direction: if the first is finer, the list is
    // turned so the coarser end comes first.
    if (control.size() > 1 && control.front().Size < control.back().Size)
        std::reverse(control.begin(), control.end());
    // The extension, at extendSize and 0 %, is appended after any reversal, at the end of the
    // list.
    if (extend) control.push_back({extendSize, 0});
    return control;
}

bool SmoothCurve(const std::vector<TCurvePoint>& control, int order, TSmoothedCurve& curve) {
    // The same control points and order, with samples already made, return at once and leave every
    // other field as it was.
    if (curve.Order == order && curve.Control == control && !curve.Samples.empty()) return true;
    curve.Control = control;
    curve.Order = order;
    curve.Samples.clear();
    // Derived data of the old curve is dropped along with its samples.
    curve.PixelKey.clear();
    curve.Pixels.clear();
    curve.ValueKey.clear();
    curve.Top = 0;
    // Top becomes the largest percent, at least 0. SmallestPositive becomes the smallest percent
    // above 0.00001, and stays 99999 when no percent qualifies.
    curve.SmallestPositive = 99999;
    for (const TCurvePoint& p : control) {
        if (p.Percent > curve.Top) curve.Top = p.Percent;
        if (p.Percent > 0.00001 && p.Percent < curve.SmallestPositive)
            curve.SmallestPositive = static_cast<float>(p.Percent);
    }
    const int count = static_cast<int>(control.size());
    // An order outside 1 to the point count leaves Samples empty, so the next call misses the
    // cache and tries again; Top and SmallestPositive are updated anyway.
    if (order < 1 || order > count) return false;
    SplineCurve(count - 1, order, control, curve.Samples);
    return true;
}

TCurveRange CurveRange(const std::vector<TCurvePoint>& samples) {
    TCurveRange r;
    for (const TCurvePoint& s : samples) {
        if (s.Percent > r.High)
            r.High = s.Percent;
        else if (s.Percent < r.Low)
            r.Low = s.Percent;
    }
    return r;
}

double DValue(const std::vector<TCurvePoint>& samples, const TCurveRange& range, double percent) {
    // A percent outside the samples' range gives 0 rather than an end size.
    if (range.Low > percent || range.High < percent) return 0;
    double size = 0;
    // There is no interpolation and no early stop: the result is the size of the last sample at or
    // above the percent. Samples (10 mm, 90), (1 mm, 60) and (0.1 mm, 20) give D60 = 1 and D30 =
    // 1.
    for (const TCurvePoint& s : samples)
        if (s.Percent >= percent) size = s.Size;
    return size;
}

double DxxPercentage(const TTemplate& t) {
    double percent = 0;
    // Every DXX column is read, and the last one sets the result; with no such column the result
    // is 0.
    for (int c = 0; c < t.ColumnCount(); ++c) {
        if (t.ColumnContents[c] != QLatin1String("DXX")) continue;
        // The number that follows the leading "D": "D15.78" is 15.78, "D100" 100.
        const QString rest = t.ColumnTitles[c].mid(1).trimmed();
        const QChar separator = numtext::decimalSeparator();
        qsizetype end = 0;
        // Digits and numtext's decimal separator are taken up to the first other character, so
        // trailing text is ignored; a part that then fails to parse gives 0.
        while (end < rest.size() && (rest[end].isDigit() || rest[end] == separator))
            ++end;
        double value = 0;
        percent = numtext::tryParse(rest.left(end), value) ? value : 0;
    }
    return percent;
}

TDValues CurveDValues(const std::vector<TCurvePoint>& samples, double dxxPercent) {
    const TCurveRange range = CurveRange(samples);
    TDValues d;
    d.D60 = DValue(samples, range, 60);
    d.D30 = DValue(samples, range, 30);
    d.D10 = DValue(samples, range, 10);
    d.D84 = DValue(samples, range, 84);
    d.D50 = DValue(samples, range, 50);
    d.D16 = DValue(samples, range, 16);
    d.D1578 = DValue(samples, range, 15.78);
    // DXX is read only for a positive percent; DxxPercentage returns 0 when no column supplies
    // one.
    d.DXX = dxxPercent > 0 ? DValue(samples, range, dxxPercent) : 0;
    return d;
}

TBoundaryPercents BoundaryPercentages(const std::vector<TCurvePoint>& samples,
                                      const std::array<float, kMaxLimits>& limits, int nLimits) {
    // p{} starts every entry at 0, so entries past nLimits, and boundaries that no sample reaches,
    // stay 0.
    TBoundaryPercents p{};
    nLimits = std::clamp(nLimits, 0, kMaxLimits);
    for (int k = 0; k < nLimits; ++k) {
        const double limit = limits[k];
        for (const TCurvePoint& s : samples) {
            // The first sample at or below the boundary supplies the percent; with samples running
            // coarse to fine, it is the nearest one on the boundary's fine side.
            if (s.Size <= limit) {
                p[k] = s.Percent;
                break;
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------------------
// Fractions

QString FormatPercent(float value) {
    // One decimal place through numtext's pattern formatting.
    return numtext::formatFloat(QStringLiteral("0.0"), static_cast<double>(value));
}

// Text of the fraction between boundary j (finer) and boundary i (coarser). reaches(k) holds when
// k is a valid index and the curve's Finest size is at or below boundary k, so P[k] is known. For
// example, P[i] = 35 and P[j] = 12 with both reached give "23.0"; with j not reached, only "<35.0"
// can be said; with i not reached, "<" and the smallest positive percent.
QString FractionText(const TFractionInput& in, int i, int j) {
    const auto reaches = [&in](int k) {
        return k >= 0 && k < kMaxLimits && in.Finest <= in.Limits[k];
    };
    // Indexes out of range read as 0 percent.
    const auto percent = [&in](int k) { return k >= 0 && k < kMaxLimits ? in.P[k] : 0.0; };
    const QString less = QStringLiteral("<");
    if (!reaches(i)) return less + FormatPercent(in.SmallestPositive);
    if (j != kOpenBelow && reaches(j))
        return FormatPercent(static_cast<float>(percent(i) - percent(j)));
    if (j == kOpenBelow) return FormatPercent(static_cast<float>(percent(i)));
    // Nothing passes boundary i, so the fraction below it is exactly zero even though j is not
    // reached.
    if (percent(i) == 0) return FormatPercent(0);
    return less + FormatPercent(static_cast<float>(percent(i)));
}

namespace {

// Formats a difference taken straight from Top and a boundary percent, with no reach test.
QString remainder(double value) {
    return FormatPercent(static_cast<float>(value));
}

} // namespace

// Indexes are positions in in.Limits and in.P. With the Unified list 0.005, 0.075, 0.42, 2, 4.8,
// 19, 76.2 and 300 mm as Limits, clay is what passes 0.005, silt lies between 0.075 and 0.005, and
// boulders are the part of Top above 300. Loss is what Top leaves short of 100.
void ComputeFractionsUnified(const TFractionInput& in, TFractionTexts& t) {
    t[frClay] = FractionText(in, 0, kOpenBelow);
    t[frSilt] = FractionText(in, 1, 0);
    t[frClayAndSilt] = FractionText(in, 1, kOpenBelow);
    t[frFineSand] = FractionText(in, 2, 1);
    t[frMediumSand] = FractionText(in, 3, 2);
    t[frCoarseSand] = FractionText(in, 4, 3);
    t[frSand] = FractionText(in, 4, 1);
    t[frFineGravel] = FractionText(in, 5, 4);
    t[frCoarseGravel] = FractionText(in, 6, 5);
    t[frGravel] = FractionText(in, 6, 4);
    t[frCobbles] = FractionText(in, 7, 6);
    t[frBoulders] = remainder(in.Top - in.P[7]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsUsda(const TFractionInput& in, TFractionTexts& t) {
    t[frClay] = FractionText(in, 0, kOpenBelow);
    t[frFineSilt] = FractionText(in, 1, 0);
    t[frCoarseSilt] = FractionText(in, 2, 1);
    t[frSilt] = FractionText(in, 2, 0);
    t[frClayAndSilt] = FractionText(in, 2, kOpenBelow);
    t[frVFineSand] = FractionText(in, 3, 2);
    t[frFineSand] = FractionText(in, 4, 3);
    t[frMediumSand] = FractionText(in, 5, 4);
    t[frCoarseSand] = FractionText(in, 6, 5);
    t[frVCoarseSand] = FractionText(in, 7, 6);
    t[frSand] = FractionText(in, 7, 2);
    t[frFineGravel] = FractionText(in, 8, 7);
    t[frMediumGravel] = FractionText(in, 9, 8);
    t[frCoarseGravel] = FractionText(in, 10, 9);
    t[frGravel] = FractionText(in, 10, 7);
    t[frCobbles] = FractionText(in, 11, 10);
    t[frStones] = FractionText(in, 12, 11);
    // Stones lie between indexes 11 and 12, and boulders are everything of Top above index 12.
    t[frBoulders] = remainder(in.Top - in.P[12]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsInternational(const TFractionInput& in, TFractionTexts& t) {
    t[frClay] = FractionText(in, 0, kOpenBelow);
    t[frSilt] = FractionText(in, 1, 0);
    t[frClayAndSilt] = FractionText(in, 1, kOpenBelow);
    t[frFineSand] = FractionText(in, 2, 1);
    t[frCoarseSand] = FractionText(in, 3, 2);
    t[frSand] = FractionText(in, 3, 1);
    t[frGravel] = FractionText(in, 4, 3);
    // Stones take everything of Top above index 4, the coarsest boundary here.
    t[frStones] = remainder(in.Top - in.P[4]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsAashto(const TFractionInput& in, TFractionTexts& t) {
    t[frClay] = FractionText(in, 0, kOpenBelow);
    t[frSilt] = FractionText(in, 1, 0);
    t[frClayAndSilt] = FractionText(in, 1, kOpenBelow);
    t[frFineSand] = FractionText(in, 2, 1);
    t[frCoarseSand] = FractionText(in, 3, 2);
    t[frSand] = FractionText(in, 3, 1);
    t[frFineGravel] = FractionText(in, 4, 3);
    t[frMediumGravel] = FractionText(in, 5, 4);
    t[frCoarseGravel] = FractionText(in, 6, 5);
    t[frGravel] = FractionText(in, 6, 3);
    t[frBoulders] = remainder(in.Top - in.P[6]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsModifiedWentworth(const TFractionInput& in, TFractionTexts& t) {
    t[frClay] = FractionText(in, 0, kOpenBelow);
    t[frSilt] = FractionText(in, 1, 0);
    t[frClayAndSilt] = FractionText(in, 1, kOpenBelow);
    t[frSand] = FractionText(in, 2, 1);
    t[frGravel] = FractionText(in, 3, 2);
    t[frCobbles] = FractionText(in, 4, 3);
    t[frBoulders] = remainder(in.Top - in.P[4]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsAustralian(const TFractionInput& in, TFractionTexts& t) {
    t[frClay] = FractionText(in, 0, kOpenBelow);
    t[frSilt] = FractionText(in, 1, 0);
    t[frClayAndSilt] = FractionText(in, 1, kOpenBelow);
    t[frFineSand] = FractionText(in, 2, 1);
    t[frMediumSand] = FractionText(in, 3, 2);
    t[frCoarseSand] = FractionText(in, 4, 3);
    t[frSand] = FractionText(in, 4, 1);
    t[frFineGravel] = FractionText(in, 5, 4);
    t[frMediumGravel] = FractionText(in, 6, 5);
    t[frCoarseGravel] = FractionText(in, 7, 6);
    t[frGravel] = FractionText(in, 7, 4);
    t[frCobbles] = FractionText(in, 8, 7);
    t[frBoulders] = remainder(in.Top - in.P[8]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsDetailedWentworth(const TFractionInput& in, TFractionTexts& t) {
    // Starts at index 1: very fine clay is everything passing boundary 1. frBoulders is Top above
    // index 20, so it spans the small, medium, large and very large rows, which read indexes 20 to
    // 23.
    t[frVFineClay] = FractionText(in, 1, kOpenBelow);
    t[frFineClay] = FractionText(in, 2, 1);
    t[frMediumClay] = FractionText(in, 3, 2);
    t[frCoarseClay] = FractionText(in, 4, 3);
    t[frClay] = FractionText(in, 4, kOpenBelow);
    t[frVFineSilt] = FractionText(in, 5, 4);
    t[frFineSilt] = FractionText(in, 6, 5);
    t[frMediumSilt] = FractionText(in, 7, 6);
    t[frCoarseSilt] = FractionText(in, 8, 7);
    t[frSilt] = FractionText(in, 8, 4);
    t[frClayAndSilt] = FractionText(in, 8, kOpenBelow);
    t[frVFineSand] = FractionText(in, 9, 8);
    t[frFineSand] = FractionText(in, 10, 9);
    t[frMediumSand] = FractionText(in, 11, 10);
    t[frCoarseSand] = FractionText(in, 12, 11);
    t[frVCoarseSand] = FractionText(in, 13, 12);
    t[frSand] = FractionText(in, 13, 8);
    t[frVFineGravel] = FractionText(in, 14, 13);
    t[frFineGravel] = FractionText(in, 15, 14);
    t[frMediumGravel] = FractionText(in, 16, 15);
    t[frCoarseGravel] = FractionText(in, 17, 16);
    t[frVCoarseGravel] = FractionText(in, 18, 17);
    t[frGravel] = FractionText(in, 18, 13);
    t[frSmallCobbles] = FractionText(in, 19, 18);
    t[frLargeCobbles] = FractionText(in, 20, 19);
    t[frCobbles] = FractionText(in, 20, 18);
    t[frSmallBoulders] = FractionText(in, 21, 20);
    t[frMediumBoulders] = FractionText(in, 22, 21);
    t[frLargeBoulders] = FractionText(in, 23, 22);
    t[frVLargeBoulders] = remainder(in.Top - in.P[23]);
    t[frBoulders] = remainder(in.Top - in.P[20]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeFractionsBs5930(const TFractionInput& in, TFractionTexts& t) {
    // Starts at index 1, since index 0 is boundary 0: clay is everything passing boundary 1.
    t[frClay] = FractionText(in, 1, kOpenBelow);
    t[frFineSilt] = FractionText(in, 2, 1);
    t[frMediumSilt] = FractionText(in, 3, 2);
    t[frCoarseSilt] = FractionText(in, 4, 3);
    t[frSilt] = FractionText(in, 4, 1);
    t[frClayAndSilt] = FractionText(in, 4, kOpenBelow);
    t[frFineSand] = FractionText(in, 5, 4);
    t[frMediumSand] = FractionText(in, 6, 5);
    t[frCoarseSand] = FractionText(in, 7, 6);
    t[frSand] = FractionText(in, 7, 4);
    t[frFineGravel] = FractionText(in, 8, 7);
    t[frMediumGravel] = FractionText(in, 9, 8);
    t[frCoarseGravel] = FractionText(in, 10, 9);
    t[frGravel] = FractionText(in, 10, 7);
    t[frCobbles] = FractionText(in, 11, 10);
    t[frBoulders] = remainder(in.Top - in.P[11]);
    t[frLoss] = remainder(100 - in.Top);
}

void ComputeCurveFractions(int classification, const TFractionInput& in, TFractionTexts& texts) {
    // Only these rows are cleared; every other row keeps its old text unless the chosen system
    // writes it.
    for (int row : {frClay, frSilt, frCoarseSilt, frVFineSand, frFineSand, frMediumSand,
                    frCoarseSand, frVCoarseSand, frFineGravel, frMediumGravel, frCoarseGravel,
                    frCobbles, frStones, frBoulders, frClayAndSilt})
        texts[row].clear();
    switch (classification) {
    case clsUnified:
        ComputeFractionsUnified(in, texts);
        break;
    case clsUSDA:
        ComputeFractionsUsda(in, texts);
        break;
    case clsInternational:
        ComputeFractionsInternational(in, texts);
        break;
    case clsAASHTO:
        ComputeFractionsAashto(in, texts);
        break;
    case clsModifiedWentworth:
        ComputeFractionsModifiedWentworth(in, texts);
        break;
    case clsAustralian:
        ComputeFractionsAustralian(in, texts);
        break;
    case clsDetailedWentworth:
        ComputeFractionsDetailedWentworth(in, texts);
        break;
    case clsBS5930:
        ComputeFractionsBs5930(in, texts);
        break;
    // An unknown code leaves just the cleared rows empty.
    default:
        break;
    }
}
