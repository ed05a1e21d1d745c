#include "analysis/HydrometerCalculations.h"
#include "analysis/SieveCalculations.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;
using testing_support::recorder;

const QString kDryMessage = "Dry Sample Weight must be greater than 0: the pan cannot weigh as "
                            "much as the dry sample and pan.";
const QString kWashedMessage = "Dry Sample Weight of the washed sample must be greater than 0: "
                               "the pan cannot weigh as much as the dry sample and pan.";
const QString kHydrometerMessage = "Sample Weight of the hydrometer sample must be greater than "
                                   "0: the pan cannot weigh as much as the sample and pan.";

// A split test whose percentages stand computed from a sound dry weight.
TSieve splitTest() {
    TSieve s;
    s.DrySampleWeight = 295;
    s.PanWeight = 95; // 200 g of dry sample
    s.WetSampleWeight = 305;
    s.SplitSample = true;
    s.SplitSieve = 2;
    s.WeightAfterWash = 105.6;
    s.WashedPanWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.SieveRows = sieveRows({{9.5, "3/8 in", 50},
                             {4.75, "No. 4", 40},
                             {2, "No. 10", 30},
                             {0.425, "No. 40", 2},
                             {0.075, "No. 200", 3}});
    s.HydrometerRows = readings({{2, 20, 20}});
    return s;
}

// A pan heavier than the sample and pan: one message once the field is left,
// and no percentage computed from the weight, nor left from the keys before.
TEST(SampleWeightChecks, APanHeavierThanTheSampleLeavesNoPercentages) {
    auto f = filled(splitTest());
    ASSERT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.00", "55.00", "40.00"}));
    ASSERT_FALSE(f->WashedGrid.Cell(Percent, 0).isEmpty());
    ASSERT_FALSE(f->HydrometerGrid.Cell(4, 0).isEmpty());
    recorder().clear();
    f->PanWeight.TakeText("");
    typeAndLeave(*f, f->PanWeight, "1000"); // 295 - 1000 = -705
    EXPECT_EQ(f->CalcWeight.Text, "-705");
    EXPECT_EQ(recorder().messageTexts(), QStringList({kDryMessage}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"", "", ""}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Percent), QStringList({"", ""}));
    // Of the total sample: no corrected weight without a dry sample weight.
    EXPECT_EQ(f->HydrometerGrid.Cell(4, 0), "");
    ASSERT_TRUE(f->OK());
    EXPECT_TRUE(f->Sieve.Results[0].isEmpty());

    // Told once: a later recalculation does not tell it again.
    CalculateSieveData(*f);
    EXPECT_EQ(recorder().messages.size(), 1u);
    // Put right, the percentages come back; a weight equal to the pan is told again.
    typeAndLeave(*f, f->PanWeight, "95");
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.00", "55.00", "40.00"}));
    typeAndLeave(*f, f->PanWeight, "295");
    EXPECT_EQ(f->CalcWeight.Text, "0");
    EXPECT_EQ(recorder().messageTexts(), QStringList({kDryMessage, kDryMessage}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"", "", ""}));
    recorder().clear();
}

// Sample and pan and pan both set to 0: there is no sample weight, and what
// the dialog shows is what a reopened analysis shows: a dry sample weight of
// 0 beside no percentages (not 200 g and the percentages of 200 g), a
// hydrometer sample of 0 with no corrected weight and no readings.
TEST(SampleWeightChecks, WeightsClearedTo0LeaveNoFigureOfTheWeightsBefore) {
    auto f = filled(splitTest());
    ASSERT_EQ(f->CalcWeight.Text, "200");
    ASSERT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.00", "55.00", "40.00"}));
    ASSERT_FALSE(f->HydrometerGrid.Cell(4, 0).isEmpty());
    recorder().clear();
    typeAndLeave(*f, f->PanWeight, "0");
    typeAndLeave(*f, f->DrySampleWeight, "0");
    typeAndLeave(*f, f->HydrometerPanWgt, "0");
    typeAndLeave(*f, f->HydrometerWgt, "0");
    const auto shown = [](const TTestSheet& t) {
        return QStringList{t.CalcWeight.Text,
                           columnTexts(t.SieveGrid, Percent).join('|'),
                           columnTexts(t.WashedGrid, Percent).join('|'),
                           t.HydrometerSampleWgt.Text,
                           t.CorWeight.Text,
                           columnTexts(t.HydrometerGrid, 4).join('|')};
    };
    EXPECT_EQ(shown(*f), QStringList({"0", "||", "|", "0", "0", ""}));
    ASSERT_TRUE(f->OK());
    auto reopened = filled(f->Sieve);
    EXPECT_EQ(shown(*reopened), shown(*f));
    EXPECT_TRUE(f->Sieve.Results[0].isEmpty());
    recorder().clear();
}

TEST(SampleWeightChecks, AWashedPanHeavierThanTheSampleLeavesNoAccuracy) {
    auto f = filled(splitTest());
    ASSERT_EQ(f->Accuracy.Text, "12"); // |5 - 5.6| / 5
    recorder().clear();
    typeAndLeave(*f, f->WashedPanWeight, "200");
    EXPECT_EQ(f->WashedSampleWeight.Text, "-94.4");
    EXPECT_EQ(f->Accuracy.Text, "");
    EXPECT_EQ(recorder().messageTexts(), QStringList({kWashedMessage}));
    recorder().clear();
}

// Without a split the washed weights are not used: a washed pan as heavy as
// its sample and pan says nothing until the sample is split.
TEST(SampleWeightChecks, WashedWeightsSayNothingWithoutASplit) {
    TSieve s = splitTest();
    s.SplitSample = false;
    auto f = filled(s);
    recorder().clear();
    typeAndLeave(*f, f->WashedPanWeight, "200");
    EXPECT_TRUE(recorder().messages.empty());
    f->SplitSample = true;
    f->SplitSampleClick();
    EXPECT_EQ(recorder().messageTexts(), QStringList({kWashedMessage}));
    recorder().clear();
}

TEST(SampleWeightChecks, AHydrometerPanHeavierThanTheSampleLeavesNoReadings) {
    auto f = filled(splitTest());
    recorder().clear();
    typeAndLeave(*f, f->HydrometerPanWgt, "150");
    EXPECT_EQ(f->HydrometerSampleWgt.Text, "0");
    EXPECT_EQ(f->HydrometerGrid.Cell(4, 0), "");
    EXPECT_EQ(f->HydrometerGrid.Cell(3, 0), "");
    EXPECT_EQ(recorder().messageTexts(), QStringList({kHydrometerMessage}));
    recorder().clear();
}

// Of the total sample without moisture weights the corrected weight is 0 and
// the readings stay empty: the user is told why, once.
TEST(SampleWeightChecks, TotalSampleBasisWithoutMoistureWeightsSaysWhy) {
    const QString why = "The readings cannot be computed \"of Total Sample\" without the moisture "
                        "weights: enter the Wet Sample Weight and the Dry Sampled Weight (or the "
                        "Wet Sample & Pan weight), or choose \"of Hydrometer Sample\".";
    TSieve s = splitTest();
    s.WetSampleWeight = 0;
    recorder().clear();
    auto f = filled(s);
    EXPECT_EQ(f->CorWeight.Text, "0");
    EXPECT_EQ(f->HydrometerGrid.Cell(4, 0), "");
    EXPECT_EQ(recorder().messageTexts(), QStringList({why}));
    CalculateHydrometerWeights(*f);
    EXPECT_EQ(recorder().messages.size(), 1u);
    // With the moisture weights the readings are computed, without a word.
    recorder().clear();
    f->AirDried.WriteValue(105);
    f->OvenDried.WriteValue(100);
    EXPECT_NE(f->HydrometerGrid.Cell(4, 0), "");
    EXPECT_TRUE(recorder().messages.empty());

    // One of the two is not enough.
    for (const auto& [wet, dry] : {std::pair{105.0, 0.0}, std::pair{0.0, 100.0}}) {
        s.AirDriedWeight = wet;
        s.OvenDriedWeight = dry;
        recorder().clear();
        auto g = filled(s);
        EXPECT_EQ(g->HydrometerGrid.Cell(4, 0), "") << wet;
        EXPECT_EQ(recorder().messageTexts(), QStringList({why})) << wet;
    }
}

// Each check at its trigger, a pan as heavy as its sample and pan, and beside
// it, a pan a hundredth of a gram lighter, which leaves a sample to weigh
// (whatever else its weights then give).
TEST(SampleWeightChecks, EachCheckAtItsTriggerAndBesideIt) {
    const struct {
        TSheetNumber TTestSheet::*pan;
        const char* typed;
        QString message;
        bool told;
    } cases[] = {
        {&TTestSheet::PanWeight, "295", kDryMessage, true},
        {&TTestSheet::PanWeight, "294.99", kDryMessage, false},
        {&TTestSheet::WashedPanWeight, "105.6", kWashedMessage, true},
        {&TTestSheet::WashedPanWeight, "105.59", kWashedMessage, false},
        {&TTestSheet::HydrometerPanWgt, "150", kHydrometerMessage, true},
        {&TTestSheet::HydrometerPanWgt, "149.99", kHydrometerMessage, false},
    };
    for (const auto& c : cases) {
        auto f = filled(splitTest());
        recorder().clear();
        typeAndLeave(*f, (*f).*c.pan, c.typed);
        EXPECT_EQ(recorder().messageTexts().count(c.message), c.told ? 1 : 0) << c.typed;
    }
}

} // namespace
