#include "analysis/CurveSmoothing.h"
#include "analysis/ClassificationLimits.h"
#include "records/Template.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>

namespace {

std::vector<TCurvePoint> points(std::initializer_list<TCurvePoint> list) {
    return std::vector<TCurvePoint>(list);
}

// The curve of the hand computation: (10, 100), (1, 50), (0.1, 0) at order 2 is
// two straight pieces in the parameter, v in [0, 2) at steps of 2 / 4999.
const std::vector<TCurvePoint> handCurve = {{10, 100}, {1, 50}, {0.1, 0}};

TSmoothedCurve smoothed(const std::vector<TCurvePoint>& control, int order) {
    TSmoothedCurve curve;
    EXPECT_TRUE(SmoothCurve(control, order, curve));
    return curve;
}

TFractionInput fractionInput(const TSmoothedCurve& curve, int code) {
    TFractionInput in;
    const std::vector<float> limits = ClassificationBoundaries(code);
    std::copy(limits.begin(), limits.end(), in.Limits.begin());
    in.P = BoundaryPercentages(curve.Samples, in.Limits, static_cast<int>(limits.size()));
    in.Finest = static_cast<float>(curve.Samples.back().Size);
    in.SmallestPositive = curve.SmallestPositive;
    in.Top = curve.Top;
    return in;
}

} // namespace

TEST(Spline, OpenUniformKnots) {
    std::vector<int> knots;
    SplineKnots(knots, 4, 3);
    EXPECT_EQ(knots, (std::vector<int>{0, 0, 0, 1, 2, 3, 3, 3}));
    SplineKnots(knots, 2, 1);
    EXPECT_EQ(knots, (std::vector<int>{0, 1, 2, 3}));
    SplineKnots(knots, 2, 3); // order = number of points: a Bezier curve
    EXPECT_EQ(knots, (std::vector<int>{0, 0, 0, 1, 1, 1}));
}

// The point evaluation uses only the non-zero basis functions; it must give
// the plain recursion's sums to the last bit.
TEST(Spline, PointIsTheRecursionsSumBitForBit) {
    std::vector<TCurvePoint> control;
    for (int i = 0; i < 9; ++i)
        control.push_back({100 * std::pow(0.37, i) + 0.013 * i, 100 - 11.3 * i + std::sin(i)});
    for (int n = 0; n < 9; ++n) {
        for (int order = 1; order <= std::min(6, n + 1); ++order) {
            std::vector<int> knots;
            SplineKnots(knots, n, order);
            const double end = n - order + 2;
            for (int i = 0; i <= 997; ++i) {
                // Knot values, points between them and the parameters of SplineCurve.
                const double v = i % 3 == 0 ? (i / 3) % (int(end) + 1) : end * i / 997.0;
                TCurvePoint expected{0, 0};
                for (int k = 0; k <= n; ++k) {
                    expected.Size += control[k].Size * SplineBlend(k, order, knots, v);
                    expected.Percent += control[k].Percent * SplineBlend(k, order, knots, v);
                }
                TCurvePoint fast;
                SplinePoint(knots, n, order, v, control, fast);
                ASSERT_EQ(fast.Size, expected.Size) << n << " " << order << " " << v;
                ASSERT_EQ(fast.Percent, expected.Percent) << n << " " << order << " " << v;
            }
        }
    }
}

// The curve's samples are the points at their parameters, whose spans it
// finds by stepping along instead of searching.
TEST(Spline, CurveSamplesAreThePointsAtTheirParametersBitForBit) {
    std::vector<TCurvePoint> control;
    for (int i = 0; i < 12; ++i)
        control.push_back({80 * std::pow(0.41, i) + 0.007 * i, 100 - 8.1 * i + std::cos(i)});
    for (int n = 0; n < 12; ++n) {
        for (int order = 1; order <= std::min(7, n + 1); ++order) {
            std::vector<int> knots;
            SplineKnots(knots, n, order);
            std::vector<TCurvePoint> samples;
            const int count = 1013;
            SplineCurve(n, order, control, samples, count);
            ASSERT_EQ(samples.size(), size_t(count));
            const double step = static_cast<double>(n - order + 2) / (count - 1);
            double v = 0;
            for (int i = 0; i < count - 1; ++i, v += step) {
                TCurvePoint expected;
                SplinePoint(knots, n, order, v, control, expected);
                ASSERT_EQ(samples[i], expected) << n << " " << order << " " << i;
            }
        }
    }
}

TEST(Spline, CurveRunsFromFirstToLastPoint) {
    const std::vector<TCurvePoint> control = points({{20, 100}, {5, 80}, {1, 40}, {0.1, 5}});
    for (int order = 1; order <= 4; ++order) {
        std::vector<TCurvePoint> samples;
        SplineCurve(3, order, control, samples);
        ASSERT_EQ(samples.size(), size_t(kSplineSamples));
        EXPECT_EQ(samples.front(), control.front()) << order;
        EXPECT_EQ(samples.back(), control.back()) << order;
    }
    // Order 1: a staircase whose samples take the points' values in turn.
    std::vector<TCurvePoint> staircase;
    SplineCurve(3, 1, control, staircase);
    for (const TCurvePoint& s : staircase)
        EXPECT_NE(std::find(control.begin(), control.end(), s), control.end());
    // Order 2: straight lines between the points.
    std::vector<TCurvePoint> lines;
    SplineCurve(3, 2, control, lines);
    const TCurvePoint& mid = lines[kSplineSamples / 6]; // on the first piece
    const double f = (20 - mid.Size) / 15;
    EXPECT_NEAR(mid.Percent, 100 - 20 * f, 1e-9);
}

TEST(CurveValues, HandComputedDValues) {
    const TSmoothedCurve curve = smoothed(handCurve, 2);
    const TDValues d = CurveDValues(curve.Samples, 0);
    // The last sample at or above each target, on the pieces
    // size 10 - 9v, 100 - 50v and size 1 - 0.9(v - 1), 50 - 50(v - 1).
    EXPECT_NEAR(d.D60, 10 - 9 * (3998.0 / 4999), 1e-9);      // 2.80216...
    EXPECT_NEAR(d.D30, 1 - 0.9 * (6998.0 / 4999 - 1), 1e-9); // 0.64010...
    EXPECT_NEAR(d.D10, 1 - 0.9 * (8998.0 / 4999 - 1), 1e-9); // 0.28003...
    EXPECT_NEAR(d.D60, 2.80216, 1e-5);
    EXPECT_NEAR(d.D30, 0.64010, 1e-5);
    EXPECT_NEAR(d.D10, 0.28003, 1e-5);
    EXPECT_NEAR(d.D50, 10 - 9 * (4998.0 / 4999), 1e-9); // no sample lies exactly at 50
    // 100 - 50v at or above 84 while v <= 0.32: up to sample 799, v = 1598 / 4999.
    EXPECT_NEAR(d.D84, 10 - 9 * (1598.0 / 4999), 1e-9); // 7.12302...
    EXPECT_NEAR(d.D84, 7.12302, 1e-5);
    // 100 - 50v at or above 16 up to sample 4199, at or above 15.78 up to 4210.
    EXPECT_NEAR(d.D16, 1 - 0.9 * (8398.0 / 4999 - 1), 1e-9);   // 0.38806...
    EXPECT_NEAR(d.D1578, 1 - 0.9 * (8420.0 / 4999 - 1), 1e-9); // 0.38410...
    EXPECT_EQ(d.DXX, 0);
    EXPECT_NEAR(CurveDValues(curve.Samples, 90).DXX, 10 - 9 * (998.0 / 4999), 1e-9);
}

TEST(CurveValues, HandComputedUnifiedFractions) {
    const TSmoothedCurve curve = smoothed(handCurve, 2);
    EXPECT_EQ(curve.Top, 100);
    EXPECT_EQ(curve.SmallestPositive, 50);
    const TFractionInput in = fractionInput(curve, clsUnified);
    // First samples at or below each boundary: 300, 76.2 and 19 at the first
    // sample; 4.8 at v = 2890/4999, 2 at 4444/4999, 0.42 at 8222/4999; none
    // at 0.075 or 0.005 (the curve ends at 0.1).
    EXPECT_EQ(in.P[7], 100);
    EXPECT_NEAR(in.P[4], 100 - 50 * (2890.0 / 4999), 1e-9);
    EXPECT_NEAR(in.P[3], 100 - 50 * (4444.0 / 4999), 1e-9);
    EXPECT_NEAR(in.P[2], 50 - 50 * (8222.0 / 4999 - 1), 1e-9);
    EXPECT_EQ(in.P[1], 0);
    TFractionTexts texts;
    ComputeCurveFractions(clsUnified, in, texts);
    const struct {
        int row;
        const char* text;
    } expected[] = {
        {frClay, "<50.0"},     {frSilt, "<50.0"},      {frClayAndSilt, "<50.0"},
        {frFineSand, "<17.8"}, {frMediumSand, "37.8"}, {frCoarseSand, "15.5"},
        {frSand, "<71.1"},     {frFineGravel, "28.9"}, {frCoarseGravel, "0.0"},
        {frGravel, "28.9"},    {frCobbles, "0.0"},     {frBoulders, "0.0"},
        {frLoss, "0.0"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(texts[e.row], QString::fromLatin1(e.text))
            << FractionRowName(e.row).toStdString();
    for (int row : {frVFineClay, frFineSilt, frCoarseSilt, frVFineSand, frStones, frVFineGravel})
        EXPECT_TRUE(texts[row].isEmpty()) << row;
}

TEST(CurveValues, PointsTypedFineToCoarseGiveTheSameCurveValues) {
    const QList<TSieveResults> coarseFirst = {{10, 100}, {1, 50}, {0.1, 0}};
    const QList<TSieveResults> fineFirst = {{0.1, 0}, {1, 50}, {10, 100}};
    const auto control = CurveControlPoints(fineFirst, false, 0);
    EXPECT_EQ(control, CurveControlPoints(coarseFirst, false, 0));
    EXPECT_NEAR(CurveDValues(smoothed(control, 2).Samples, 0).D10, 0.28003, 1e-5);
    // The extension follows the reversal, at the fine end.
    const auto extended = CurveControlPoints(fineFirst, true, 0.001);
    ASSERT_EQ(extended.size(), 4u);
    EXPECT_EQ(extended.front(), (TCurvePoint{10, 100}));
    EXPECT_EQ(extended.back(), (TCurvePoint{0.001, 0}));
}

TEST(CurveValues, DValueEdges) {
    // Lowest sample exactly 10: D10 is the last sample at 10 (the last point).
    TSmoothedCurve curve = smoothed(points({{10, 100}, {1, 50}, {0.5, 10}}), 2);
    EXPECT_EQ(CurveDValues(curve.Samples, 0).D10, 0.5);
    // Highest sample exactly 84: D84 is the size of the last sample at 84,
    // here the first (10 mm); the curve falls from there.
    curve = smoothed(points({{10, 84}, {1, 50}, {0.5, 10}}), 2);
    EXPECT_EQ(CurveDValues(curve.Samples, 0).D84, 10);
    EXPECT_EQ(CurveDValues(curve.Samples, 84.01).DXX, 0);
    // Lowest sample above 10: no D10.
    curve = smoothed(points({{10, 100}, {1, 50}, {0.5, 12}}), 2);
    EXPECT_EQ(CurveDValues(curve.Samples, 0).D10, 0);
    // A curve that rises again: the last sample at or above the target.
    curve = smoothed(points({{10, 100}, {1, 20}, {0.5, 70}, {0.1, 0}}), 2);
    const double d60 = CurveDValues(curve.Samples, 0).D60;
    EXPECT_LT(d60, 0.5);
    EXPECT_GT(d60, 0.1);
}

TEST(CurveValues, TooFewPointsForTheOrder) {
    TSmoothedCurve curve;
    EXPECT_FALSE(SmoothCurve(points({{10, 100}, {1, 50}, {0.1, 0}}), 4, curve));
    EXPECT_TRUE(curve.Samples.empty());
    EXPECT_TRUE(SmoothCurve(points({{10, 100}, {1, 50}, {0.1, 0}}), 3, curve));
    EXPECT_FALSE(SmoothCurve({}, 1, curve));
}

TEST(CurveValues, DxxPercentageFromTheLegendColumns) {
    const struct {
        const char* title;
        double percent;
    } cases[] = {{"D15.78", 15.78}, {"D100", 100}, {"D90", 90}, {"D5", 5},
                 {"", 0},           {"Dxx", 0},    {"D", 0},    {"D60 (mm)", 60}};
    for (const auto& c : cases) {
        TTemplate t;
        t.nColumns = 3;
        t.ColumnContents[1] = QStringLiteral("DXX");
        t.ColumnTitles[1] = QString::fromLatin1(c.title);
        EXPECT_DOUBLE_EQ(DxxPercentage(t), c.percent) << c.title;
    }
    TTemplate t;
    t.nColumns = 2;
    t.ColumnContents[0] = t.ColumnContents[1] = t.ColumnContents[2] = QStringLiteral("DXX");
    t.ColumnTitles[0] = QStringLiteral("D20");
    t.ColumnTitles[1] = QStringLiteral("D30"); // the last one decides
    t.ColumnTitles[2] = QStringLiteral("D40"); // beyond nColumns
    EXPECT_EQ(DxxPercentage(t), 30);
    t.ColumnContents[1] = QStringLiteral("dxx"); // exactly "DXX" only
    EXPECT_EQ(DxxPercentage(t), 20);
}

TEST(Fractions, FormatPercent) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{45.3f, "45.3"}, {45.5f, "45.5"}, {45.67f, "45.7"},  {0.04f, "0.0"},
                 {-0.7f, "-0.7"}, {-0.04f, "0.0"}, {99.96f, "100.0"}, {100, "100.0"},
                 {0.25f, "0.3"},  {0, "0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatPercent(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(Fractions, FractionTextCases) {
    TFractionInput in;
    in.Limits[0] = 0.075f;
    in.Limits[1] = 2;
    in.Limits[2] = 20;
    in.P = {0, 30, 80};
    in.SmallestPositive = 4.25f;
    in.Finest = 0.5f;                                   // the curve ends between 0.075 and 2
    EXPECT_EQ(FractionText(in, 0, kOpenBelow), "<4.3"); // boundary not reached
    EXPECT_EQ(FractionText(in, 2, 1), "50.0");          // both reached
    EXPECT_EQ(FractionText(in, 1, kOpenBelow), "30.0"); // open below
    EXPECT_EQ(FractionText(in, 1, 0), "<30.0");         // ends inside
    in.P[1] = 0;
    EXPECT_EQ(FractionText(in, 1, 0), "0.0"); // ends inside at 0 percent
}

TEST(Fractions, EveryDrawingEmptiesItsRowsAndWritesItsSystem) {
    const TSmoothedCurve curve = smoothed(handCurve, 2);
    TFractionTexts texts;
    texts.fill(QStringLiteral("old"));
    ComputeCurveFractions(clsNone, fractionInput(curve, clsUnified), texts);
    int emptied = 0;
    for (const QString& t : texts)
        emptied += t.isEmpty();
    EXPECT_EQ(emptied, 15);
    EXPECT_EQ(texts[frLoss], "old");
    EXPECT_EQ(texts[frClay], "");
    // Every system writes each row of its own table once, Loss included.
    const int written[] = {0, 13, 19, 9, 12, 8, 14, 32, 17};
    for (int code = 1; code <= 8; ++code) {
        TFractionTexts fresh;
        fresh.fill(QStringLiteral("old"));
        ComputeCurveFractions(code, fractionInput(curve, code), fresh);
        int filled = 0;
        for (const QString& t : fresh)
            filled += !t.isEmpty() && t != "old";
        EXPECT_EQ(filled, written[code]) << code;
        EXPECT_EQ(fresh[frLoss], "0.0") << code;
    }
}

// Loss is what the curve's highest point leaves of 100 %: 2.5 below a top of
// 97.5, -1.0 above one of 101. Boulders hold the rest from 300 mm up to the
// top: on the first piece, size 500 - 490v and top - (top - 60) v, the first
// sample at or below 300 mm is v = 2042 / 4999 = 0.408482, so Boulders are
// (top - 60) x 0.408482.
TEST(Fractions, LossAndTheCoarsestRowFollowTheTopPoint) {
    const struct {
        double top;
        const char* loss;
        const char* boulders;
    } cases[] = {{97.5, "2.5", "15.3"}, {100, "0.0", "16.3"}, {101, "-1.0", "16.7"}};
    for (const auto& c : cases) {
        const TSmoothedCurve curve = smoothed({{500, c.top}, {10, 60}, {0.001, 0}}, 2);
        EXPECT_EQ(curve.Top, c.top);
        TFractionTexts texts;
        ComputeCurveFractions(clsUnified, fractionInput(curve, clsUnified), texts);
        EXPECT_EQ(texts[frLoss], QString::fromLatin1(c.loss)) << c.top;
        EXPECT_EQ(texts[frBoulders], QString::fromLatin1(c.boulders)) << c.top;
    }
}
