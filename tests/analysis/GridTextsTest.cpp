#include "analysis/SieveCalculations.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;

TSieve gradedSample() {
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.SieveRows = sieveRows({{75, "3 in", 0},
                             {37.5, "1.5 in", 12.5},
                             {2, "No. 10", 0},
                             {0.0745, "odd", 3.125},
                             {0.075, "No. 200", 0}});
    return s;
}

// Sizes read with three decimals and weights with two, before and after the
// sample is split for washing; no digit a size or weight holds is lost.
TEST(GridTexts, SizesShowThreeDecimalsAndWeightsTwo) {
    auto f = filled(gradedSample());
    EXPECT_EQ(columnTexts(f->SieveGrid, Size),
              QStringList({"75.000", "37.500", "2.000", "0.0745", "0.075"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Retained),
              QStringList({"0.00", "12.50", "0.00", "3.13", "0.00"}));

    f->SieveGrid.SetCell(Retained, 3, "3.125"); // typed: every digit stays
    f->SplitSample = true;
    f->SplitSieve.SetCurrentIndex(f->SplitSieve.FindText("No. 10"));
    f->SplitSampleClick();
    EXPECT_EQ(columnTexts(f->SieveGrid, Size), QStringList({"75.000", "37.500", "2.000"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Retained), QStringList({"0.00", "12.50", "0.00"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Size), QStringList({"0.0745", "0.075"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Retained), QStringList({"3.125", "0.00"}));
    // The stored sizes are the sizes as they were.
    ASSERT_TRUE(f->OK());
    EXPECT_EQ(f->Sieve.SieveRows[1].SieveSize, 37.5);
    EXPECT_EQ(f->Sieve.SieveRows[3].SieveSize, 0.0745);
    EXPECT_EQ(f->Sieve.SieveRows[3].WeightRetained, 3.125);
}

} // namespace
