#include "analysis/HydrometerCalculations.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;
using testing_support::recorder;

// The temperature range is closed: 16 and 30 degrees may be left, a hair
// beyond either may not.
TEST(SheetEdges, TemperatureLimitsWhenACellIsLeft) {
    const struct {
        const char* text;
        bool leaves;
    } cases[] = {{"30", true}, {"16", true}, {"30.01", false}, {"15.99", false}, {"0", true}};
    for (const auto& c : cases) {
        TSieve s;
        s.HydrometerType = 152;
        s.SpecificGravity = 2.65;
        s.HydrometerRows = readings({{2, 30, 20}});
        auto f = filled(s);
        recorder().clear();
        f->HydrometerGrid.SetCell(ColTemperature, 0, QString::fromLatin1(c.text));
        EXPECT_EQ(f->HydrometerCellLeaving(0, ColTemperature), c.leaves) << c.text;
        EXPECT_EQ(recorder().messages.empty(), c.leaves) << c.text;
    }
    recorder().clear();
}

// The specific gravity is held to two decimals, half up: a stored 2.657 is
// 2.66 on the sheet, in the K factor and in what OK stores.
TEST(SheetEdges, SpecificGravityOfThreeDecimalsIsTakenAtTwo) {
    TSieve s;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.657;
    s.HydrometerRows = readings({{2, 30, 20}});
    auto f = filled(s);
    EXPECT_EQ(f->SpecificGravity(), 2.66);
    f->CorWeight.SetText("50");
    CalculateHydrometer(*f);
    // a = 1.53 - 0.2 x 2.66 = 0.998: 30 x 0.998 / 50 x 100 = 59.88; K =
    // 0.01365 + 0.2 x (0.01344 - 0.01365) = 0.013608; L = 11.4 cm.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPassing, 0), "59.8");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.0324");
    ASSERT_TRUE(f->OK());
    EXPECT_EQ(f->Sieve.SpecificGravity, 2.66);
}

// The sign of the stored weight retained on the No. 10 sieve carries its
// basis: above 0 of the hydrometer sample, else of the total sample, and OK
// stores it back the same way.
TEST(SheetEdges, TheRetainedWeightsSignCarriesItsBasis) {
    const struct {
        double stored;
        bool ofHydrometerSample;
        const char* field;
    } cases[] = {{12.5, true, "12.5"}, {-12.5, false, "12.5"}, {0, false, "0"}};
    for (const auto& c : cases) {
        TSieve s;
        s.HydrometerWeightRetained = c.stored;
        auto f = filled(s);
        EXPECT_EQ(f->PercentHydro, c.ofHydrometerSample) << c.stored;
        EXPECT_EQ(f->HydrometerWgtRetained.Text, c.field) << c.stored;
        ASSERT_TRUE(f->OK());
        EXPECT_EQ(f->Sieve.HydrometerWeightRetained, c.stored) << c.stored;
    }
}

// The washed weights belong to a split analysis: while the analysis is not
// split, nothing of them reaches the record (what it held stays), and a
// split one stores them as typed.
TEST(SheetEdges, TheWashedWeightsAreStoredOnlyForASplitAnalysis) {
    for (bool split : {false, true}) {
        TSieve s;
        s.SplitSample = split;
        s.SplitSieve = 2;
        s.WeightAfterWash = 120;
        s.WashedPanWeight = 100;
        s.SieveRows = sieveRows({{4.75, "No. 4", 10}, {2, "No. 10", 5}, {0.075, "No. 200", 1}});
        auto f = filled(s);
        f->WeightAfterWash.TakeText("150");
        f->WashedPanWeight.TakeText("90");
        ASSERT_TRUE(f->OK());
        EXPECT_EQ(f->Sieve.WeightAfterWash, split ? 150 : 120) << split;
        EXPECT_EQ(f->Sieve.WashedPanWeight, split ? 90 : 100) << split;
    }
}

// The sieve used for the split, and the sieves beside it: coarser ones are
// sieved dry, finer ones after washing, and the split sieve's own row goes
// with the dry ones only when the preference says so.
TEST(SheetEdges, TheSplitSieveAndItsNeighbours) {
    TSieve s;
    s.SplitSample = true;
    s.SplitSieve = 2;
    const struct {
        double size;
        bool include, dry;
    } cases[] = {{2.001, false, true}, {2, false, false}, {1.999, false, false},
                 {2.001, true, true},  {2, true, true},   {1.999, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SieveRowInSieveGrid(s, c.size, c.include), c.dry) << c.size << " " << c.include;
    s.SplitSample = false;
    EXPECT_TRUE(SieveRowInSieveGrid(s, 0.075, false));
}

} // namespace
