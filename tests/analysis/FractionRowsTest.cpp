#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "records/Template.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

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

// The rows of every system by the sizes they span (mm): a row holds what is
// coarser than its lower size, up to and with its upper size; 0 is open
// below, infinity open above.
constexpr double kOpen = std::numeric_limits<double>::infinity();

struct SpanRow {
    int row;
    double finer, coarser;
};

struct SystemRows {
    int code;
    std::vector<double> boundaries;
    std::vector<SpanRow> rows;
};

const std::vector<SystemRows>& systemRows() {
    static const std::vector<SystemRows> systems = {
        {clsUnified,
         {0.005, 0.075, 0.42, 2, 4.8, 19, 76.2, 300},
         {{frClay, 0, 0.005},
          {frSilt, 0.005, 0.075},
          {frClayAndSilt, 0, 0.075},
          {frFineSand, 0.075, 0.42},
          {frMediumSand, 0.42, 2},
          {frCoarseSand, 2, 4.8},
          {frSand, 0.075, 4.8},
          {frFineGravel, 4.8, 19},
          {frCoarseGravel, 19, 76.2},
          {frGravel, 4.8, 76.2},
          {frCobbles, 76.2, 300},
          {frBoulders, 300, kOpen}}},
        {clsUSDA,
         {0.002, 0.02, 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 20, 76.2, 250, 600},
         {{frClay, 0, 0.002},
          {frFineSilt, 0.002, 0.02},
          {frCoarseSilt, 0.02, 0.05},
          {frSilt, 0.002, 0.05},
          {frClayAndSilt, 0, 0.05},
          {frVFineSand, 0.05, 0.1},
          {frFineSand, 0.1, 0.25},
          {frMediumSand, 0.25, 0.5},
          {frCoarseSand, 0.5, 1},
          {frVCoarseSand, 1, 2},
          {frSand, 0.05, 2},
          {frFineGravel, 2, 5},
          {frMediumGravel, 5, 20},
          {frCoarseGravel, 20, 76.2},
          {frGravel, 2, 76.2},
          {frCobbles, 76.2, 250},
          {frStones, 250, 600},
          {frBoulders, 600, kOpen}}},
        {clsInternational,
         {0.002, 0.02, 0.25, 2, 20},
         {{frClay, 0, 0.002},
          {frSilt, 0.002, 0.02},
          {frClayAndSilt, 0, 0.02},
          {frFineSand, 0.02, 0.25},
          {frCoarseSand, 0.25, 2},
          {frSand, 0.02, 2},
          {frGravel, 2, 20},
          {frStones, 20, kOpen}}},
        {clsAASHTO,
         {0.005, 0.074, 0.42, 2, 9.5, 25, 75},
         {{frClay, 0, 0.005},
          {frSilt, 0.005, 0.074},
          {frClayAndSilt, 0, 0.074},
          {frFineSand, 0.074, 0.42},
          {frCoarseSand, 0.42, 2},
          {frSand, 0.074, 2},
          {frFineGravel, 2, 9.5},
          {frMediumGravel, 9.5, 25},
          {frCoarseGravel, 25, 75},
          {frGravel, 2, 75},
          {frBoulders, 75, kOpen}}},
        {clsModifiedWentworth,
         {0.004, 0.062, 2, 64, 256},
         {{frClay, 0, 0.004},
          {frSilt, 0.004, 0.062},
          {frClayAndSilt, 0, 0.062},
          {frSand, 0.062, 2},
          {frGravel, 2, 64},
          {frCobbles, 64, 256},
          {frBoulders, 256, kOpen}}},
        {clsAustralian,
         {0.002, 0.075, 0.2, 0.6, 2.36, 6, 20, 63, 200},
         {{frClay, 0, 0.002},
          {frSilt, 0.002, 0.075},
          {frClayAndSilt, 0, 0.075},
          {frFineSand, 0.075, 0.2},
          {frMediumSand, 0.2, 0.6},
          {frCoarseSand, 0.6, 2.36},
          {frSand, 0.075, 2.36},
          {frFineGravel, 2.36, 6},
          {frMediumGravel, 6, 20},
          {frCoarseGravel, 20, 63},
          {frGravel, 2.36, 63},
          {frCobbles, 63, 200},
          {frBoulders, 200, kOpen}}},
        {clsDetailedWentworth,
         {0.00024, 0.0005, 0.001, 0.002, 0.004, 0.008, 0.016, 0.031, 0.063, 0.125, 0.25, 0.5,
          1,       2,      4,     8,     16,    32,    64,    128,   256,   512,   1024, 2048},
         {{frVFineClay, 0, 0.0005},
          {frFineClay, 0.0005, 0.001},
          {frMediumClay, 0.001, 0.002},
          {frCoarseClay, 0.002, 0.004},
          {frClay, 0, 0.004},
          {frVFineSilt, 0.004, 0.008},
          {frFineSilt, 0.008, 0.016},
          {frMediumSilt, 0.016, 0.031},
          {frCoarseSilt, 0.031, 0.063},
          {frSilt, 0.004, 0.063},
          {frClayAndSilt, 0, 0.063},
          {frVFineSand, 0.063, 0.125},
          {frFineSand, 0.125, 0.25},
          {frMediumSand, 0.25, 0.5},
          {frCoarseSand, 0.5, 1},
          {frVCoarseSand, 1, 2},
          {frSand, 0.063, 2},
          {frVFineGravel, 2, 4},
          {frFineGravel, 4, 8},
          {frMediumGravel, 8, 16},
          {frCoarseGravel, 16, 32},
          {frVCoarseGravel, 32, 64},
          {frGravel, 2, 64},
          {frSmallCobbles, 64, 128},
          {frLargeCobbles, 128, 256},
          {frCobbles, 64, 256},
          {frSmallBoulders, 256, 512},
          {frMediumBoulders, 512, 1024},
          {frLargeBoulders, 1024, 2048},
          {frVLargeBoulders, 2048, kOpen},
          {frBoulders, 256, kOpen}}},
        {clsBS5930,
         {0, 0.002, 0.006, 0.02, 0.063, 0.2, 0.6, 2, 6, 20, 60, 200},
         {{frClay, 0, 0.002},
          {frFineSilt, 0.002, 0.006},
          {frMediumSilt, 0.006, 0.02},
          {frCoarseSilt, 0.02, 0.063},
          {frSilt, 0.002, 0.063},
          {frClayAndSilt, 0, 0.063},
          {frFineSand, 0.063, 0.2},
          {frMediumSand, 0.2, 0.6},
          {frCoarseSand, 0.6, 2},
          {frSand, 0.063, 2},
          {frFineGravel, 2, 6},
          {frMediumGravel, 6, 20},
          {frCoarseGravel, 20, 60},
          {frGravel, 2, 60},
          {frCobbles, 60, 200},
          {frBoulders, 200, kOpen}}},
    };
    return systems;
}

// Each system's boundaries are those of its classification, as the bands
// name them (in single precision, as templates store them).
TEST(FractionRows, EverySystemsBoundaries) {
    for (const SystemRows& system : systemRows()) {
        const std::vector<float> limits = ClassificationBoundaries(system.code);
        ASSERT_EQ(limits.size(), system.boundaries.size()) << system.code;
        for (size_t k = 0; k < limits.size(); ++k)
            EXPECT_EQ(limits[k], static_cast<float>(system.boundaries[k]))
                << system.code << " boundary " << k;
    }
    EXPECT_TRUE(ClassificationBoundaries(clsNone).empty());
    EXPECT_TRUE(ClassificationBoundaries(9).empty());
}

// At every boundary of every system, a sample of three sizes: 30 % a
// thousandth coarser than the boundary, 30 % exactly at it and 40 % a
// thousandth finer (a staircase curve, order 1, down to 0.0001 mm). What lies
// at the boundary passes its sieve: each row holds 30 % when only the coarser
// size lies in it, 70 % when the other two do, 100 % when all three do. The
// rows are worked out from the sizes they span, not from boundary numbers.
TEST(FractionRows, EachBoundaryWithItsNeighbourOnBothSides) {
    for (const SystemRows& system : systemRows()) {
        const std::vector<float> limits = ClassificationBoundaries(system.code);
        for (const double boundary : system.boundaries) {
            if (boundary == 0) continue; // the start of the axis: no size below it
            const double at = static_cast<float>(boundary);
            const struct {
                double size, share;
            } grains[] = {{boundary * 1.001, 30}, {at, 30}, {boundary * 0.999, 40}};
            TSmoothedCurve curve;
            ASSERT_TRUE(SmoothCurve(
                {{grains[0].size, 100}, {grains[1].size, 70}, {grains[2].size, 40}, {0.0001, 0}}, 1,
                curve));
            TFractionInput in;
            std::copy(limits.begin(), limits.end(), in.Limits.begin());
            in.P = BoundaryPercentages(curve.Samples, in.Limits, static_cast<int>(limits.size()));
            in.Finest = static_cast<float>(curve.Samples.back().Size);
            in.SmallestPositive = curve.SmallestPositive;
            in.Top = curve.Top;
            TFractionTexts texts;
            ComputeCurveFractions(system.code, in, texts);
            for (const SpanRow& row : system.rows) {
                const double finer = static_cast<float>(row.finer);
                const double coarser =
                    row.coarser == kOpen ? kOpen : static_cast<float>(row.coarser);
                double share = 0;
                for (const auto& g : grains)
                    if (g.size > finer && g.size <= coarser) share += g.share;
                EXPECT_EQ(texts[row.row], FormatPercent(static_cast<float>(share)))
                    << "system " << system.code << ", boundary " << boundary << ", "
                    << FractionRowName(row.row).toStdString();
            }
            EXPECT_EQ(texts[frLoss], "0.0") << system.code;
        }
    }
}

} // namespace
