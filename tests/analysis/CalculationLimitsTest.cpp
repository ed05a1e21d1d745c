// Every limit of the test sheet's calculations at its value and beside it:
// the one side computed, the other refused.
#include "analysis/HydrometerCalculations.h"
#include "analysis/SieveCalculations.h"
#include "analysis/WashedCalculations.h"
#include "platform/NumberText.h"
#include "records/ImportLimits.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;
using testing_support::recorder;

enum { ReadingTime, ReadingValue, ReadingTemperature, ReadingDiameter, ReadingPercent };

const QString kLimitsRetainedMessage =
    "Weight Retained must be less than or equal to Total Weight.";
const QString kLimitsPercentMessage =
    "Percent Passing must be less than or equal to 100. Check the "
    "readings and the corrected weight.";
const QString kLimitsTemperatureMessage = "Temperature must be between 16 and 30 degrees.";

// A sieve's percent passing is (1 - cumulative / dry sample weight) x 100,
// written while it lies within 0 to 100: of 500 g, a cumulative weight of 0
// passes 100 % and one of 500 g 0 %; a hundredth of a gram beyond either is
// refused with the message.
TEST(CalculationLimits, SievePercentPassingFromZeroToOneHundred) {
    const struct {
        double cumulative;
        const char* percent;
        bool refused;
    } cases[] = {{0, "100.00", false}, {-0.01, "", true},  {125, "75.00", false},
                 {500, "0.00", false}, {500.01, "", true}, {499.99, "0.00", false}};
    for (const auto& c : cases) {
        TSieve s;
        s.DrySampleWeight = 600;
        s.PanWeight = 100;
        // A typed cumulative weight stands as typed above the first weight retained.
        s.SieveRows = sieveRows({{9.5, "3/8 in", 0, c.cumulative}, {4.75, "No. 4", 0}});
        recorder().clear();
        auto f = filled(s);
        EXPECT_EQ(f->SieveGrid.Cell(Percent, 0), QString(c.percent)) << c.cumulative;
        EXPECT_EQ(recorder().messageTexts().contains(kLimitsRetainedMessage), c.refused)
            << c.cumulative;
    }
}

// A washed row's percentage, (passing at the split - cumulative / corrected
// weight) x 100 truncated to 0.1, is written up to 100 % and no further.
TEST(CalculationLimits, WashedPercentPassingUpToOneHundred) {
    const struct {
        const char* cumulative;
        const char* percent;
    } cases[] = {{"0", "100.00"}, {"-0.04", "old"}, {"40", "0.00"}, {"40.04", "old"}};
    for (const auto& c : cases) {
        auto f = filled(TSieve());
        setRow(f->WashedGrid, 0, {"X", "No. 200", "0.075", "", c.cumulative, "old"});
        f->CorWeight.SetText("40");
        f->PassingAtSplit = 1; // nothing stayed on the coarse sieves
        CalculateWashedPercentPassing(*f);
        EXPECT_EQ(f->WashedGrid.Cell(Percent, 0), QString(c.percent)) << c.cumulative;
    }
}

// A reading's percent finer is written up to 100 % and refused above it:
// 152H, R a / W x 100 with a = 1 at Gs 2.65 is 100 at R = W = 50; a user
// hydrometer, 100 Gs / ((Gs - 1) W) (R - Ro) = 265 / 87.45 x 33 = 100 at
// W = 53, R = 34, Ro = 1.
TEST(CalculationLimits, ReadingPercentFinerUpToOneHundred) {
    THydrometerClass list;
    SUserDefHydro h;
    h.Name = "BS";
    h.Indx = 153;
    list.Entries = {h};
    const struct {
        int32_t type;
        double corrected, reading;
        const char* percent;
    } cases[] = {{152, 50, 50, "100"}, {152, 50, 50.1, ""},  {152, 50, 49.9, "99.8"},
                 {153, 53, 34, "100"}, {153, 53, 34.01, ""}, {153, 53, 33.99, "99.97"}};
    for (const auto& c : cases) {
        TSieve s;
        s.HydrometerType = c.type;
        s.SpecificGravity = 2.65;
        s.HydrometerRows = readings({{2, c.reading, 20}});
        recorder().clear();
        auto f = filled(s, &list);
        f->CorWeight.SetText(numtext::formatGeneral(c.corrected));
        CalculateHydrometer(*f);
        EXPECT_EQ(f->HydrometerGrid.Cell(ReadingPercent, 0), QString(c.percent)) << c.reading;
        EXPECT_NE(f->HydrometerGrid.Cell(ReadingDiameter, 0), "") << c.reading;
        EXPECT_EQ(recorder().messageTexts().contains(kLimitsPercentMessage), *c.percent == 0)
            << c.reading;
    }
}

// The weight retained on the No. 10 sieve is taken up to 10,000 g; above it
// there is no corrected weight (0), never the one an earlier key left. Of the
// total sample, with 20,000 g dry and no moisture: 50 g x 100 / (1 - 10000 /
// 20000) is 100 hundredths.
TEST(CalculationLimits, RetainedWeightUpTo10000Grams) {
    const struct {
        double retained;
        const char* corrected;
    } cases[] = {{10000, "100"}, {10000.01, "0"}, {9999.99, "99.99"}};
    for (const auto& c : cases) {
        TSieve s;
        s.HydrometerType = 152;
        s.SpecificGravity = 2.65;
        s.DrySampleWeight = 20100;
        s.PanWeight = 100;
        auto f = filled(s);
        f->AirDried.WriteValue(100);
        f->OvenDried.WriteValue(100);
        f->CorWeight.SetText("7");
        f->PercentHydro = false;
        f->HydrometerWgtRetained.WriteValue(c.retained);
        f->HydrometerWgt.WriteValue(150);
        f->HydrometerPanWgt.WriteValue(100);
        EXPECT_EQ(f->CorWeight.Text, QString(c.corrected)) << c.retained;
    }
}

// What a hydrometer cell takes when it is left, and what the calculation
// computes: 151H readings 1 to 1.038, 152H 0 to 60, temperatures 16 to 30.
TEST(CalculationLimits, HydrometerReadingAndTemperatureRanges) {
    const struct {
        int32_t type;
        int column;
        const char* text;
        bool taken;
    } cases[] = {
        {151, ReadingValue, "1", true},        {151, ReadingValue, "0.999", false},
        {151, ReadingValue, "1.038", true},    {151, ReadingValue, "1.039", false},
        {152, ReadingValue, "0.5", true},      {152, ReadingValue, "-0.5", false},
        {152, ReadingValue, "60", true},       {152, ReadingValue, "60.1", false},
        {152, ReadingTemperature, "16", true}, {152, ReadingTemperature, "15.9", false},
        {152, ReadingTemperature, "30", true}, {152, ReadingTemperature, "30.1", false},
        {152, ReadingTemperature, "0", true}, // an empty temperature
    };
    for (const auto& c : cases) {
        TSieve s;
        s.HydrometerType = c.type;
        s.SpecificGravity = 2.65;
        s.HydrometerRows = readings({{2, c.type == 151 ? 1.02 : 20, 20}});
        auto f = filled(s);
        recorder().clear();
        f->HydrometerGrid.SetCell(c.column, 0, c.text);
        EXPECT_EQ(f->HydrometerCellLeaving(0, c.column), c.taken) << c.type << " " << c.text;
        EXPECT_EQ(recorder().messages.empty(), c.taken) << c.type << " " << c.text;
    }

    // The calculation: temperatures 16 and 30 are used, 15.99 and 30.01 are
    // not (the row takes the last valid one, here 20 degrees: K 0.01365).
    const struct {
        double temperature;
        bool used;
    } temperatures[] = {{16, true}, {15.99, false}, {30, true}, {30.01, false}};
    for (const auto& t : temperatures) {
        TSieve s;
        s.HydrometerType = 152;
        s.SpecificGravity = 2.65;
        s.HydrometerRows = readings({{2, 33, t.temperature}});
        recorder().clear();
        auto f = filled(s);
        f->CorWeight.SetText("47");
        CalculateHydrometer(*f);
        EXPECT_EQ(recorder().messageTexts().contains(kLimitsTemperatureMessage), !t.used)
            << t.temperature;
        // L = 10.9 cm: 0.01365 x sqrt(10.9 / 2) = 0.031866 at 20 degrees.
        EXPECT_EQ(f->HydrometerGrid.Cell(ReadingDiameter, 0) == "0.0318", !t.used) << t.temperature;
    }
}

// The washed sample weight needs both washed weights above 0, the accuracy
// a weight after sieving above 0: else they stay as they were.
TEST(CalculationLimits, WashedWeightGuards) {
    auto f = filled(TSieve());
    f->WeightAfterWash.WriteValue(250);
    EXPECT_EQ(f->WashedSampleWeight.Text, "0"); // pan 0
    f->WashedPanWeight.WriteValue(0.01);
    EXPECT_EQ(f->WashedSampleWeight.Text, "249.99");
    EXPECT_EQ(f->Accuracy.Text, "0"); // nothing sieved yet
    // 100 g sieved: |100 - 249.99| / 100 = 149.99 %.
    setRow(f->WashedGrid, 0, {"X", "No. 200", "0.075", "100"});
    CalculateWashedData(*f);
    EXPECT_EQ(f->Accuracy.Text, "149.99");
}

// A hydrometer value just beyond its limit, closer to it than single
// precision tells apart, is refused by the data entry, skipped by the
// calculation and left out by the import alike; the limit itself passes all
// three. A value the dialog takes is thus one the program computes and reads
// back from its own exchange file.
TEST(CalculationLimits, TheDialogTheCalculationAndTheImportDrawEachHydrometerLimitAlike) {
    const struct {
        int32_t type;
        int column;
        const char* text;
        bool inRange;
    } cases[] = {
        {151, ReadingTemperature, "16", true}, {151, ReadingTemperature, "15.9999999", false},
        {151, ReadingTemperature, "30", true}, {151, ReadingTemperature, "30.0000001", false},
        {151, ReadingValue, "1", true},        {151, ReadingValue, "0.99999999", false},
        {151, ReadingValue, "1.038", true},    {151, ReadingValue, "1.03800001", false},
        {152, ReadingValue, "60", true},       {152, ReadingValue, "60.0000001", false},
        {152, ReadingTemperature, "30", true}, {152, ReadingTemperature, "30.0000001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        const double value = numtext::toFloatOrZero(c.text);
        TSieve s;
        s.HydrometerType = c.type;
        s.SpecificGravity = 2.65;
        s.HydrometerRows = readings({{2, c.type == 151 ? 1.02 : 20, 20}});
        (c.column == ReadingValue ? s.HydrometerRows[0].Reading : s.HydrometerRows[0].Temperature) =
            value;

        // The dialog: the cell typed and left.
        auto typed = filled(s);
        typed->HydrometerGrid.SetCell(c.column, 0, c.text);
        recorder().clear();
        EXPECT_EQ(typed->HydrometerCellLeaving(0, c.column), c.inRange);

        // The calculation of the stored value: a diameter, and no message.
        recorder().clear();
        auto computed = filled(s);
        computed->CorWeight.SetText("100");
        CalculateHydrometer(*computed);
        EXPECT_EQ(!computed->HydrometerGrid.Cell(ReadingDiameter, 0).isEmpty() &&
                      recorder().messages.empty(),
                  c.inRange);

        // The import of the exported value.
        TSieve imported = s;
        QStringList notes;
        LimitImportedSieve(imported, notes);
        EXPECT_EQ(notes.isEmpty(), c.inRange) << notes.join('|').toStdString();
    }
    recorder().clear();
}

// Rounding half up of the user hydrometers at and beside the half.
TEST(CalculationLimits, RoundingHalfUpAtAndBesideTheHalf) {
    EXPECT_EQ(RoundToDecimals(0.0275, 3), 0.028);
    EXPECT_EQ(RoundToDecimals(0.02749, 3), 0.027);
    EXPECT_EQ(RoundToDecimals(93.145, 2), 93.15);
    EXPECT_EQ(RoundToDecimals(93.1449, 2), 93.14);
    EXPECT_EQ(RoundToDecimals(2.5, 0), 3);
    EXPECT_EQ(RoundToDecimals(2.4999, 0), 2);
}

} // namespace
