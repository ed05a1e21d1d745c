#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "records/Template.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A fraction input with the system's boundaries and chosen percentages at
// them, the curve reaching below its finest boundary.
TFractionInput input(int code, std::initializer_list<double> percents, double top = 100) {
    TFractionInput in;
    const std::vector<float> limits = ClassificationBoundaries(code);
    std::copy(limits.begin(), limits.end(), in.Limits.begin());
    std::copy(percents.begin(), percents.end(), in.P.begin());
    in.Finest = 0.0001f;
    in.SmallestPositive = 0.5f;
    in.Top = top;
    return in;
}

struct RowCase {
    int row;
    const char* text;
};

void expectRows(int code, const TFractionInput& in, std::initializer_list<RowCase> rows) {
    TFractionTexts texts;
    ComputeCurveFractions(code, in, texts);
    for (const RowCase& r : rows)
        EXPECT_EQ(texts[r.row], QString::fromLatin1(r.text))
            << code << " " << FractionRowName(r.row).toStdString();
}

// The rows at each end of a system are differences of the percentages at its
// boundaries, and the coarsest of them the rest up to the curve's top.
TEST(FractionRows, EverySystemsEndRowsByValue) {
    // Unified: 0.005 0.075 0.42 2 4.8 19 76.2 300 mm.
    expectRows(clsUnified, input(clsUnified, {2, 12, 30, 45, 60, 80, 90, 96}, 98),
               {{frClay, "2.0"},
                {frSilt, "10.0"},
                {frClayAndSilt, "12.0"},
                {frFineSand, "18.0"},
                {frSand, "48.0"},
                {frGravel, "30.0"},
                {frCobbles, "6.0"},
                {frBoulders, "2.0"}, // 98 - 96
                {frLoss, "2.0"}});
    // Detailed Wentworth: 24 boundaries from 0.00024 to 2048 mm; P = k (k + 1) / 6.
    TFractionInput wentworth = input(clsDetailedWentworth, {});
    for (int k = 0; k < 24; ++k)
        wentworth.P[k] = k * (k + 1) / 6.0;
    expectRows(clsDetailedWentworth, wentworth,
               {{frVFineClay, "0.3"},      // below 0.0005: 1/3
                {frFineClay, "0.7"},       // 1 - 1/3
                {frSmallBoulders, "7.0"},  // 77 - 70
                {frMediumBoulders, "7.3"}, // 84.33 - 77
                {frLargeBoulders, "7.7"},  // 92 - 84.33
                {frVLargeBoulders, "8.0"}, // 100 - 92
                {frBoulders, "30.0"},      // 100 - 70 (from 256 mm)
                {frLoss, "0.0"}});
    // BS 5930: 0 0.002 0.006 0.02 0.063 0.2 0.6 2 6 20 60 200 mm.
    expectRows(clsBS5930, input(clsBS5930, {0, 5, 9, 15, 22, 35, 50, 62, 75, 85, 93, 97}),
               {{frClay, "5.0"},
                {frFineSilt, "4.0"},
                {frSilt, "17.0"},
                {frClayAndSilt, "22.0"},
                {frSand, "40.0"},
                {frGravel, "31.0"},
                {frCobbles, "4.0"},
                {frBoulders, "3.0"},
                {frLoss, "0.0"}});
}

// A curve ending exactly on a boundary reaches it: every analysis ending at
// the No. 200 sieve gives its fines under the Unified system, not "<".
TEST(FractionRows, ACurveEndingOnABoundaryReachesIt) {
    TSmoothedCurve curve;
    ASSERT_TRUE(SmoothCurve({{10, 100}, {1, 50}, {0.075, 10}}, 2, curve));
    TFractionInput in;
    const std::vector<float> limits = ClassificationBoundaries(clsUnified);
    std::copy(limits.begin(), limits.end(), in.Limits.begin());
    in.P = BoundaryPercentages(curve.Samples, in.Limits, static_cast<int>(limits.size()));
    in.Finest = static_cast<float>(curve.Samples.back().Size);
    in.SmallestPositive = curve.SmallestPositive;
    in.Top = curve.Top;
    EXPECT_EQ(in.P[1], 10);
    expectRows(clsUnified, in,
               {{frClayAndSilt, "10.0"}, // the percentage at 0.075
                {frSilt, "<10.0"},       // 0.005 is not reached
                {frClay, "<10.0"}});
}

} // namespace
