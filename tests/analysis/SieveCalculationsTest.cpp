#include "analysis/SieveCalculations.h"
#include "analysis/WashedCalculations.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;
using testing_support::recorder;

TSieve drySample(const QList<TSieveSizeData>& rows) {
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.SieveRows = rows;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    return s;
}

TEST(SieveCalculations, CumulativeWeightsRunFromTheFirstWeightRetained) {
    auto f = filled(drySample(sieveRows(
        {{25, "1 in", 0}, {9.5, "3/8 in", 120.5}, {4.75, "No. 4", 0}, {2, "No. 10", 80}})));
    EXPECT_EQ(f->CalcWeight.Text, "500");
    // Above the first weight the grid is still in cumulative mode: the cell stays.
    EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative),
              QStringList({"0", "120.50", "120.50", "200.50"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent),
              QStringList({"100.00", "75.90", "75.90", "59.90"}));
    EXPECT_DOUBLE_EQ(f->PassingAtSplit, 1 - 200.5 / 500);
    EXPECT_FALSE(f->SieveCumulativeMode);
}

TEST(SieveCalculations, ASieveRetainingTheRestPassesExactlyNothing) {
    // 113.88 + 160.47 + 12.72 + 23.67 is 310.74000000000007 in binary, a hair
    // above the dry sample weight: by hand the last sieve passes 0 %.
    TSieve s = drySample(
        sieveRows({{9.5, "a", 113.88}, {4.75, "b", 160.47}, {2, "c", 12.72}, {0.425, "d", 23.67}}));
    s.DrySampleWeight = 410.74;
    auto f = filled(s);
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"63.35", "11.71", "7.62", "0.00"}));
    EXPECT_TRUE(recorder().messages.empty());
    BuildSieveResults(*f);
    ASSERT_EQ(f->Sieve.Results[0].size(), 4);
    EXPECT_EQ(f->Sieve.Results[0][3].Size, 0.425);
    EXPECT_EQ(f->Sieve.Results[0][3].PercentPassing, 0);
}

TEST(SieveCalculations, TypedCumulativeWeightsAreUsedAsTheyStand) {
    auto f = filled(
        drySample(sieveRows({{25, "1 in", 0, 50}, {9.5, "3/8 in", 0, 130}, {4.75, "No. 4", 0}})));
    EXPECT_TRUE(f->SieveCumulativeMode);
    EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative), QStringList({"50", "130", "0"}));
    EXPECT_DOUBLE_EQ(f->PassingAtSplit, 1 - 130.0 / 500);
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"90.00", "74.00", "100.00"}));
}

// A cumulative weight the calculation wrote from a weight retained is no
// typed one: when that weight goes to 0 or blank, the cell is computed again.
TEST(SieveCalculations, AWeightTakenBackLeavesNoComputedCumulativeBehind) {
    struct Case {
        const char* name;
        QList<TSieveSizeData> rows;
        int row;           // the row whose weight is typed
        const char* typed; // typed first
        const char* after; // then typed over it
        QStringList cumulative, percent;
    };
    const Case cases[] = {
        {"2000 then 0 on the first row of a 500 g test",
         sieveRows({{9.5, "a", 0}, {4.75, "b", 0}, {2, "c", 0}}),
         0,
         "2000",
         "0",
         {"0.00", "0.00", "0.00"},
         {"100.00", "100.00", "100.00"}},
        {"50 then blank above 6",
         sieveRows({{9.5, "a", 50}, {4.75, "b", 6}, {2, "c", 0}}),
         0,
         "50",
         "",
         {"0.00", "6.00", "6.00"},
         {"100.00", "98.80", "98.80"}},
        {"a typed cumulative above stays and is carried down",
         sieveRows({{9.5, "a", 0, 50}, {4.75, "b", 0}, {2, "c", 0}}),
         1,
         "30",
         "0",
         {"50", "50.00", "50.00"},
         {"90.00", "90.00", "90.00"}},
    };
    for (const Case& c : cases) {
        auto f = filled(drySample(c.rows));
        recorder().clear();
        f->SieveGrid.SetCell(Retained, c.row, c.typed);
        CalculateSieveData(*f);
        f->SieveGrid.SetCell(Retained, c.row, c.after);
        CalculateSieveData(*f);
        EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative), c.cumulative) << c.name;
        EXPECT_EQ(columnTexts(f->SieveGrid, Percent), c.percent) << c.name;
        // What OK stores holds no trace of the weight taken back.
        ASSERT_TRUE(f->OK()) << c.name;
        auto again = filled(f->Sieve);
        EXPECT_EQ(columnTexts(again->SieveGrid, Percent), c.percent) << c.name;
    }
    recorder().clear();
}

TEST(SieveCalculations, PercentOutsideTheRangeIsNotWrittenAndReportedOnce) {
    auto f = filled(drySample(sieveRows({{9.5, "a", 125}, {4.75, "b", 385}, {2, "c", 10}})));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.00", "", ""}));
    // The message comes once for each run of the calculation.
    const QStringList texts = recorder().messageTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.front(), "Weight Retained must be less than or equal to Total Weight.");
    EXPECT_EQ(recorder().messages.front().caption, "Error");
    EXPECT_EQ(recorder().messages.front().icon, dlg::Icon::None);
    recorder().clear();
    CalculatePercentPassing(*f);
    EXPECT_EQ(recorder().messages.size(), 1u);
}

TEST(SieveCalculations, GuardsLeaveOutputsAsTheyWere) {
    // Without a pan weight there is no dry sample weight and no percentage.
    TSieve noPan = drySample(sieveRows({{9.5, "a", 125}, {4.75, "b", 10}}));
    noPan.PanWeight = 0;
    auto f = filled(noPan);
    EXPECT_EQ(f->CalcWeight.Text, "0");
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"", ""}));
    EXPECT_EQ(f->PassingAtSplit, 0);

    // A grid of one row only gets the dry sample weight.
    auto one = filled(drySample(sieveRows({{9.5, "a", 125}})));
    EXPECT_EQ(one->CalcWeight.Text, "500");
    EXPECT_EQ(one->SieveGrid.Cell(Cumulative, 0), "0");
    EXPECT_EQ(one->SieveGrid.Cell(Percent, 0), "");
    EXPECT_EQ(one->PassingAtSplit, 0);
}

TEST(SieveCalculations, WashedWeightAndAccuracy) {
    TSieve s =
        drySample(sieveRows({{9.5, "a", 20}, {2, "b", 30}, {0.425, "c", 100}, {0.075, "d", 150}}));
    s.SplitSample = true;
    s.SplitSieve = 2;
    s.WeightAfterWash = 348.33;
    s.WashedPanWeight = 100;
    auto f = filled(s);
    EXPECT_EQ(columnTexts(f->WashedGrid, Cumulative), QStringList({"100", "250"}));
    EXPECT_EQ(f->CalcWashedWeight.Text, "250");
    EXPECT_EQ(f->WashedSampleWeight.Text, "248.33");
    // |250 - 248.33| / 250 = 0.668 %, truncated (not rounded) to two decimals.
    EXPECT_EQ(f->Accuracy.Text, "0.66");
}

TEST(SieveCalculations, MoistureKeepsItsValueWithoutAWetWeight) {
    TSieve s;
    s.OvenDriedWeight = 100;
    auto f = filled(s);
    f->CorFactor.WriteValue(3);
    CalculateMoisture(*f);
    EXPECT_EQ(f->CorFactor.Text, "3");
}

TEST(SieveCalculations, MoistureDefaultsToTheWholeSample) {
    TSieve s = drySample(sieveRows({{9.5, "a", 20}, {2, "b", 30}}));
    s.WetSampleWeight = 620;
    auto f = filled(s);
    EXPECT_EQ(f->AirDried.Text, "520");
    EXPECT_EQ(f->OvenDried.Text, "500");
    EXPECT_EQ(f->CorFactor.Text, "4");
}

// The moisture weights follow the sample weights as finally typed, in any
// order: 1850 g wet and 1700 g dry with a 200 g pan are 1650 and 1500 g, 10 %.
// Until the last of the three is above 0 there is no default.
TEST(SieveCalculations, MoistureDefaultsFollowTheWeightsAsTyped) {
    for (const char* order : {"wdp", "wpd", "pwd", "dpw", "pdw", "dwp"}) {
        SCOPED_TRACE(order);
        auto f = filled(TSieve());
        for (const char* c = order; *c; ++c) {
            EXPECT_EQ(f->AirDried.Text, "0");
            TSheetNumber& field = *c == 'w'   ? f->WetSampleWeight
                                  : *c == 'd' ? f->DrySampleWeight
                                              : f->PanWeight;
            typeAndLeave(*f, field, *c == 'w' ? "1850" : *c == 'd' ? "1700" : "200");
        }
        EXPECT_EQ(f->AirDried.Text, "1650");
        EXPECT_EQ(f->OvenDried.Text, "1500");
        EXPECT_EQ(f->CorFactor.Text, "10");
        // Each weight down to 0.01 still gives a default, and at 0 none.
        typeAndLeave(*f, f->PanWeight, "0.01");
        EXPECT_EQ(f->AirDried.Text, "1849.99");
        typeAndLeave(*f, f->PanWeight, "0");
        EXPECT_EQ(f->AirDried.Text, "1849.99");
        typeAndLeave(*f, f->PanWeight, "200");
        typeAndLeave(*f, f->WetSampleWeight, "0");
        EXPECT_EQ(f->AirDried.Text, "1650");
        EXPECT_EQ(f->OvenDried.Text, "1500");
    }
}

// Stored moisture weights that are the defaults keep following the sample
// weights; others were weighed on a moisture sample of their own and stay.
// Entered ones that are emptied take the default again.
TEST(SieveCalculations, StoredMoistureWeightsFollowOnlyWhenTheyAreTheDefaults) {
    const struct {
        double air, oven;
        const char* airAfter;
        const char* ovenAfter;
    } cases[] = {
        {1650, 1500, "1550", "1400"}, // the defaults
        {105.2, 100, "105.2", "100"}, // a moisture sample
        {1650.01, 1500, "1650.01", "1400"},
        {1650, 1500.01, "1550", "1500.01"},
        {0, 0, "1550", "1400"}, // none stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.air << " " << c.oven);
        TSieve s;
        s.WetSampleWeight = 1850;
        s.DrySampleWeight = 1700;
        s.PanWeight = 200;
        s.AirDriedWeight = c.air;
        s.OvenDriedWeight = c.oven;
        auto f = filled(s);
        typeAndLeave(*f, f->PanWeight, "300");
        EXPECT_EQ(f->AirDried.Text, c.airAfter);
        EXPECT_EQ(f->OvenDried.Text, c.ovenAfter);
    }
    // An entered weight emptied by the user follows again.
    TSieve s;
    s.WetSampleWeight = 1850;
    s.DrySampleWeight = 1700;
    s.PanWeight = 200;
    s.AirDriedWeight = 105.2;
    auto f = filled(s);
    ASSERT_TRUE(f->AirDriedEntered);
    f->TypeInto(f->AirDried, QString());
    f->AirDried.Exit();
    typeAndLeave(*f, f->PanWeight, "300");
    EXPECT_EQ(f->AirDried.Text, "1550");
}

TEST(SieveCalculations, WashedPercentIsTruncatedToOneDecimal) {
    auto f = filled(TSieve());
    f->WashedGrid.SetRowCount(2);
    setRow(f->WashedGrid, 0, {"X", "No. 40", "0.425", "", "10"});
    setRow(f->WashedGrid, 1, {"X", "No. 200", "0.075", "", "12"});
    f->CorWeight.SetText("40");
    f->PassingAtSplit = 0.75;
    CalculateWashedPercentPassing(*f);
    EXPECT_EQ(f->WashedGrid.Cell(Percent, 0), "50.00");
    // (0.7469 - 10 / 40) x 100 = 49.69: truncated, not rounded, to one decimal.
    f->PassingAtSplit = 0.7469;
    CalculateWashedPercentPassing(*f);
    EXPECT_EQ(f->WashedGrid.Cell(Percent, 0), "49.60");
    // 0.7 - 12 / 40 comes out a hair below 0.4; by hand it is 40.0.
    f->PassingAtSplit = 0.7;
    CalculateWashedPercentPassing(*f);
    EXPECT_EQ(f->WashedGrid.Cell(Percent, 1), "40.00");
}

TEST(SieveCalculations, AccuracyGivesTheHandValue) {
    // |250 - 245.3| / 250 = 1.88 %; in binary 4.7 x 10000 / 250 is 187.999...
    TSieve s =
        drySample(sieveRows({{9.5, "a", 20}, {2, "b", 30}, {0.425, "c", 100}, {0.075, "d", 150}}));
    s.SplitSample = true;
    s.SplitSieve = 2;
    s.WeightAfterWash = 345.3;
    s.WashedPanWeight = 100;
    auto f = filled(s);
    EXPECT_EQ(f->CalcWashedWeight.Text, "250");
    EXPECT_EQ(f->Accuracy.Text, "1.88");
}

TEST(SieveCalculations, ResultPointsSkipRowsWithoutAPercentage) {
    auto f = filled(drySample(sieveRows({{9.5, "a", 100}, {4.75, "b", 50}, {2, "c", 50}})));
    // A negative weight outside cumulative mode gives no point; neither does
    // a plotted row whose percentage is empty.
    f->SieveGrid.SetCell(Retained, 1, "-1");
    f->SieveGrid.SetCell(Percent, 2, "");
    BuildSieveResults(*f);
    ASSERT_EQ(f->Sieve.Results[0].size(), 1);
    EXPECT_EQ(f->Sieve.Results[0][0].Size, 9.5);
    EXPECT_DOUBLE_EQ(f->Sieve.Results[0][0].PercentPassing, 80);
    // A weight of 0 is no negative weight: the row gives its point.
    f->SieveGrid.SetCell(Retained, 1, "0");
    BuildSieveResults(*f);
    ASSERT_EQ(f->Sieve.Results[0].size(), 2);
    EXPECT_EQ(f->Sieve.Results[0][1].Size, 4.75);
}

// A row is plotted when its mark holds an "X" anywhere.
TEST(SieveCalculations, APlotMarkIsAnXAnywhereInTheCell) {
    auto f = filled(drySample(sieveRows({{9.5, "a", 100}, {4.75, "b", 50}, {2, "c", 50}})));
    f->SieveGrid.SetCell(Plot, 1, " X");
    f->SieveGrid.SetCell(Plot, 2, "x");
    CalculateSieveData(*f);
    EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative).mid(0, 2), QStringList({"100.00", "150.00"}));
    EXPECT_DOUBLE_EQ(f->PassingAtSplit, 1 - 150.0 / 500);
}

} // namespace
