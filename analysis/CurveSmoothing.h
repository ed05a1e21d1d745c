#pragma once

#include "records/SieveRecord.h"
#include "records/Template.h"

#include <QList>
#include <QPolygon>
#include <QString>
#include <array>
#include <vector>

// Grain-size curves: the open uniform B-spline through the result points, the
// D-values read off the smoothed curve and the fraction percentages of the
// classification systems, from plain inputs (the graph window draws the
// curves with them).

// Samples of every smoothed curve.
inline constexpr int kSplineSamples = 5000;
// Fine index of a fraction that is open below (everything finer).
inline constexpr int kOpenBelow = 999999999;
// Rows of a slot's fraction texts.
inline constexpr int kFractionRows = 33;

// A control point or sample of a curve: size in mm, percent passing.
struct TCurvePoint {
    double Size = 0;
    double Percent = 0;
    bool operator==(const TCurvePoint&) const = default;
};

// The fraction rows, in the order of the window's Fractions texts.
enum TFractionRow {
    frVFineClay,
    frFineClay,
    frMediumClay,
    frCoarseClay,
    frClay,
    frVFineSilt,
    frFineSilt,
    frMediumSilt,
    frCoarseSilt,
    frSilt,
    frClayAndSilt,
    frSand,
    frVFineSand,
    frFineSand,
    frMediumSand,
    frCoarseSand,
    frVCoarseSand,
    frGravel,
    frVFineGravel,
    frFineGravel,
    frMediumGravel,
    frCoarseGravel,
    frVCoarseGravel,
    frSmallCobbles,
    frLargeCobbles,
    frCobbles,
    frStones,
    frVLargeBoulders,
    frLargeBoulders,
    frMediumBoulders,
    frSmallBoulders,
    frBoulders,
    frLoss,
};

// The name of a fraction row ("V. Fine Clay" .. "Loss"); the legend keyword of
// a row is "% " followed by it. Empty for an index outside the rows.
QString FractionRowName(int row);

using TFractionTexts = std::array<QString, kFractionRows>;

// ---- Open uniform B-spline. n is the index of the last control point, order
// the spline's order (1 = staircase, 2 = straight lines, higher smoother).

// Knots u[0] .. u[n + order].
void SplineKnots(std::vector<int>& knots, int n, int order);
// The basis function of control point k at parameter v by the Cox-de Boor
// recursion (cost grows with 2^order; SplinePoint does not call it).
double SplineBlend(int k, int order, const std::vector<int>& knots, double v);
// The curve point at v: the sum over the control points of coordinate times
// basis, in control-point order. Only the basis functions that are non-zero at
// v are evaluated, with the recursion's own arithmetic, so the result is the
// recursion's to the last bit.
void SplinePoint(const std::vector<int>& knots, int n, int order, double v,
                 const std::vector<TCurvePoint>& control, TCurvePoint& out);
// `count` samples at equal parameter steps; the last one is the last control
// point itself.
void SplineCurve(int n, int order, const std::vector<TCurvePoint>& control,
                 std::vector<TCurvePoint>& samples, int count = kSplineSamples);

// ---- One curve, smoothed.

struct TSmoothedCurve;

// The control points of a slot's result points: in stored order, or reversed
// when the first point is finer than the last (rows typed fine to coarse), so
// that the curve always runs from coarse to fine; then, when `extend` is set,
// the point (extendSize, 0).
std::vector<TCurvePoint> CurveControlPoints(const QList<TSieveResults>& points, bool extend,
                                            double extendSize);

// Smooths the control points unless `curve` already holds them at this order.
// False (and no samples) when the order is below 1 or above the number of
// points.
bool SmoothCurve(const std::vector<TCurvePoint>& control, int order, TSmoothedCurve& curve);

// The curve's percentage range over its samples: High rises with every new
// maximum; a sample that does not raise it may lower Low (from 100).
struct TCurveRange {
    double High = 0;
    double Low = 100;
};
TCurveRange CurveRange(const std::vector<TCurvePoint>& samples);

// The size of the last sample at or above `percent`; 0 when the range does not
// reach it.
double DValue(const std::vector<TCurvePoint>& samples, const TCurveRange& range, double percent);

// The percentage of the DXX legend column: the number after "D" in the title
// of the last "DXX" entry among the first nColumns; 0 without one, with an
// empty title or when no number follows.
double DxxPercentage(const TTemplate& t);

// The eight D-values of a curve (DXX 0 when its percentage is not above 0).
struct TDValues {
    double D10 = 0;
    double D30 = 0;
    double D60 = 0;
    double D84 = 0;
    double D50 = 0;
    double D16 = 0;
    double D1578 = 0;
    double DXX = 0;
};
TDValues CurveDValues(const std::vector<TCurvePoint>& samples, double dxxPercent);

// P[k]: the percentage of the first sample at or below Limits[k]; 0 when none is.
using TBoundaryPercents = std::array<double, kMaxLimits>;
TBoundaryPercents BoundaryPercentages(const std::vector<TCurvePoint>& samples,
                                      const std::array<float, kMaxLimits>& limits, int nLimits);

// ---- A smoothed curve with what was derived from it.

struct TSmoothedCurve {
    std::vector<TCurvePoint> Control; // the points the spline was built from
    int Order = 0;
    std::vector<TCurvePoint> Samples; // empty when the curve cannot be drawn
    double Top = 0;                   // highest percentage of the control points
    float SmallestPositive = 99999;   // smallest percentage above 0.00001

    // What drawing derived from the samples, kept with what it depended on:
    // the line in the device's pixels, without repeated points (axis
    // geometry and ranges, the device's scale), and
    // the D-values and boundary percentages (DXX percentage and boundaries).
    // Cleared with the samples.
    std::vector<double> PixelKey;
    QPolygon Pixels;
    std::vector<double> ValueKey;
    TDValues DValues;
    TBoundaryPercents P{};
};

// ---- Fraction percentages.

struct TFractionInput {
    std::array<float, kMaxLimits> Limits{};
    TBoundaryPercents P{};
    float Finest = 0; // size of the curve's last sample
    float SmallestPositive = 99999;
    double Top = 0;
};

// The one-decimal text of a percentage, rounded half away from zero.
QString FormatPercent(float value);
// The share of the curve between boundary i and the finer boundary j
// (kOpenBelow: everything finer than boundary i).
QString FractionText(const TFractionInput& in, int i, int j);

void ComputeFractionsUnified(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsUsda(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsInternational(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsAashto(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsModifiedWentworth(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsAustralian(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsDetailedWentworth(const TFractionInput& in, TFractionTexts& texts);
void ComputeFractionsBs5930(const TFractionInput& in, TFractionTexts& texts);

// Empties the rows every drawing clears, then fills those of the system
// (code 1 to 8; any other code fills none).
void ComputeCurveFractions(int classification, const TFractionInput& in, TFractionTexts& texts);

// ---- The five slots of a graph.

// Cache of the smoothed curves of a graph's five slots, re-used while a
// slot's control points and order stay the same.
struct TSmoothedCurveCache {
    std::array<TSmoothedCurve, kResultSlots> Slots;
    // The results each slot was last smoothed from: while the window's list
    // still shares their data (any change to it makes a copy of its own), the
    // control points need not be built and compared again.
    struct Source {
        QList<TSieveResults> Results;
        bool Extend = false;
        double ExtendSize = 0;
    };
    std::array<Source, kResultSlots> Sources;
};
