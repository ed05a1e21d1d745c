// Entries no test can have, refused where they are typed: what each check
// says of a text, at its limit and one step beside it.
#include "analysis/EntryChecks.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;

const QString kNegative = "Weights cannot be negative. Please change the input.";
const QString kTooLarge = "This number is too large. Please change the input.";
const QString kDry = "Dry Sample Weight must be greater than 0: the pan cannot weigh as much as "
                     "the dry sample and pan.";
const QString kWashed = "Dry Sample Weight of the washed sample must be greater than 0: the pan "
                        "cannot weigh as much as the dry sample and pan.";
const QString kHydrometer = "Sample Weight of the hydrometer sample must be greater than 0: the "
                            "pan cannot weigh as much as the sample and pan.";
const QString kTime = "Times cannot be negative. Please change the input.";
const QString k151 = "Readings for 151H Hydrometers must be between 1.000 and 1.038. Please "
                     "change the input";
const QString k152 = "Readings for 152H Hydrometers must be between 0 and 60.";
const QString kTemperature = "Temperature must be between 16 and 30 degrees.";

// 200 g dry (295 with its 95 g pan), 50 g washed (150 with 100), 50 g for the
// hydrometer (150 with 100).
std::unique_ptr<TTestSheet> weighed(int32_t type = 152) {
    TSieve s;
    s.WetSampleWeight = 300;
    s.DrySampleWeight = 295;
    s.PanWeight = 95;
    s.SplitSample = true;
    s.SplitSieve = 2;
    s.WeightAfterWash = 150;
    s.WashedPanWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerType = type;
    s.SpecificGravity = 2.65;
    s.SieveRows = sieveRows({{9.5, "3/8 in", 50}, {4.75, "No. 4", 40}, {0.075, "No. 200", 20}});
    s.HydrometerRows = readings({{2, type == 151 ? 1.02 : 30, 20}});
    return filled(s);
}

} // namespace

// A weight typed into a field: the field's own value, and the sample weight
// it makes with its pan or with its sample and pan.
TEST(EntryChecks, AWeightTypedIntoAField) {
    auto f = weighed();
    const struct {
        TSheetNumber TTestSheet::*field;
        const char* text;
        const QString& message; // empty: taken
    } cases[] = {
        {&TTestSheet::DrySampleWeight, "95.01", QString()},
        {&TTestSheet::DrySampleWeight, "95", kDry},
        {&TTestSheet::DrySampleWeight, "94.99", kDry},
        {&TTestSheet::DrySampleWeight, "0", kDry},
        {&TTestSheet::DrySampleWeight, "", kDry},
        {&TTestSheet::DrySampleWeight, "-5", kNegative},
        {&TTestSheet::PanWeight, "294.99", QString()},
        {&TTestSheet::PanWeight, "295", kDry},
        {&TTestSheet::PanWeight, "0", QString()},
        {&TTestSheet::PanWeight, "-0.01", kNegative},
        {&TTestSheet::WeightAfterWash, "100.01", QString()},
        {&TTestSheet::WeightAfterWash, "100", kWashed},
        {&TTestSheet::WashedPanWeight, "149.99", QString()},
        {&TTestSheet::WashedPanWeight, "150", kWashed},
        {&TTestSheet::HydrometerWgt, "100.01", QString()},
        {&TTestSheet::HydrometerWgt, "100", kHydrometer},
        {&TTestSheet::HydrometerPanWgt, "149.99", QString()},
        {&TTestSheet::HydrometerPanWgt, "150", kHydrometer},
        {&TTestSheet::WetSampleWeight, "0", QString()},
        {&TTestSheet::WetSampleWeight, "-0.01", kNegative},
        {&TTestSheet::AirDried, "-0.01", kNegative},
        {&TTestSheet::OvenDried, "-0.01", kNegative},
        {&TTestSheet::HydrometerWgtRetained, "-0.01", kNegative},
        {&TTestSheet::HydrometerWgtRetained, "0", QString()},
        // What is no number is left to the field; the calculated fields are no entries.
        {&TTestSheet::DrySampleWeight, "abc", QString()},
        {&TTestSheet::CalcWeight, "-5", QString()},
        {&TTestSheet::CorFactor, "-5", QString()},
        {&TTestSheet::CorWeight, "-5", QString()},
        {&TTestSheet::HydrometerSampleWgt, "-5", QString()},
        {&TTestSheet::WashedSampleWeight, "-5", QString()},
    };
    for (const auto& c : cases) {
        const TSheetNumber& field = (*f).*(c.field);
        EXPECT_EQ(FieldEntryRefusal(*f, field, c.text), c.message) << c.text;
    }

    // A pan is judged once its sample and pan are weighed.
    f->DrySampleWeight.WriteValue(0);
    EXPECT_EQ(FieldEntryRefusal(*f, f->PanWeight, "500"), "");
    // A sample typed over no pan is any weight of 0 or more.
    f->PanWeight.WriteValue(0);
    EXPECT_EQ(FieldEntryRefusal(*f, f->DrySampleWeight, "0"), "");
}

// Values are kept in single precision: every weight typed up to its largest
// value is taken, and beyond it refused. The weight retained on No. 10 has a
// limit of its own below that, 10,000 g; beyond single precision it is too
// large all the same.
TEST(EntryChecks, NumbersBeyondSinglePrecisionAreRefusedInEveryWeight) {
    auto f = filled(TSieve()); // no pans: no sample weight to judge
    const QString retainedOnNo10 = "Wt. Retained on No. 10 cannot be more than 10000 g.";
    for (TSheetNumber* field :
         {&f->WetSampleWeight, &f->DrySampleWeight, &f->PanWeight, &f->WeightAfterWash,
          &f->WashedPanWeight, &f->AirDried, &f->OvenDried, &f->HydrometerWgt, &f->HydrometerPanWgt,
          &f->HydrometerWgtRetained}) {
        const QString largest = field == &f->HydrometerWgtRetained ? retainedOnNo10 : QString();
        EXPECT_EQ(FieldEntryRefusal(*f, *field, "3.40282346e38"), largest);
        EXPECT_EQ(FieldEntryRefusal(*f, *field, "3.4028234663852886e38"), largest); // the largest
        EXPECT_EQ(FieldEntryRefusal(*f, *field, "3.4029e38"), kTooLarge);
        EXPECT_EQ(FieldEntryRefusal(*f, *field, "-3.4029e38"), kTooLarge);
        EXPECT_EQ(FieldEntryRefusal(*f, *field, "-1e-9"), kNegative);
    }
}

// A cell that is left: weights of the sieve and washed grids; the times,
// readings and temperatures of the hydrometer grid, each range with both of
// its ends and the values beside them, as the record holds them (a double:
// the calculation and the import judge them so too). A cumulative weight
// below the first weight retained is computed: leaving its cell computes it
// again, whatever was typed there.
TEST(EntryChecks, ACellThatIsLeft) {
    const QString kBeyondSample = "Weight Retained must be less than or equal to Total Weight.";
    const struct {
        int32_t type;
        int grid; // 0 sieve, 1 washed, 2 hydrometer
        int col;
        const char* text;
        const QString& message;
        bool leaves;
    } cases[] = {
        {152, 0, ColRetained, "-0.01", kNegative, false},
        {152, 0, ColRetained, "0", QString(), true},
        {152, 0, ColCumulative, "-1", kNegative, true},
        {152, 1, ColRetained, "-0.01", kNegative, false},
        {152, 1, ColCumulative, "-1", kNegative, true},
        {152, 0, ColRetained, "3.5e38", kTooLarge, false},
        // Within single precision, and beyond the 200 g of dry sample.
        {152, 0, ColRetained, "3.4e38", QString(), false},
        {152, 0, ColCumulative, "3.4028234663852886e38", kBeyondSample, true}, // the largest
        {152, 0, ColSize, "-1", QString(), true}, // sizes are no weights
        {152, 0, ColPercent, "-1", QString(), true},
        {152, 2, ColTime, "-0.01", kTime, false},
        {152, 2, ColTime, "0.0", QString(), true},
        {152, 2, ColReading, "60", QString(), true},
        {152, 2, ColReading, "60.01", k152, false},
        {152, 2, ColReading, "0.0", QString(), true},
        {152, 2, ColReading, "-0.01", k152, false},
        {151, 2, ColReading, "1", QString(), true},
        {151, 2, ColReading, "0.99999999", k151, false},
        {151, 2, ColReading, "1.038", QString(), true},
        {151, 2, ColReading, "1.03800001", k151, false},
        {151, 2, ColReading, "0.0", k151, false}, // only the "0" the dialog writes passes
        {151, 2, ColReading, "0", QString(), true},
        {153, 2, ColReading, "100", QString(), true}, // a user hydrometer's reading
        {152, 2, ColTemperature, "16", QString(), true},
        {152, 2, ColTemperature, "15.99", kTemperature, false},
        {152, 2, ColTemperature, "30", QString(), true},
        {152, 2, ColTemperature, "30.01", kTemperature, false},
        {152, 2, ColTemperature, "0", QString(), true},
        {152, 2, ColTemperature, "3.5e38", kTooLarge, false},
        {152, 2, ColDiameter, "-1", QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " grid " << c.grid << " column " << c.col << " " << c.text);
        auto f = weighed(c.type);
        if (c.type == 153) f->HydrometerType.Items << "Lab";
        if (c.type == 153) f->HydrometerType.SetCurrentIndex(2);
        TCellTable& grid = c.grid == 0   ? f->SieveGrid
                           : c.grid == 1 ? f->WashedGrid
                                         : f->HydrometerGrid;
        grid.SetCell(c.col, 0, c.text);
        EXPECT_EQ(CellEntryRefusal(*f, grid, c.col, 0), c.message);
        if (c.grid == 2) {
            EXPECT_EQ(f->HydrometerCellLeaving(0, c.col), c.leaves);
        } else {
            EXPECT_EQ(f->SieveCellLeaving(grid, 0, c.col), c.leaves);
        }
    }
}

// OK looks for the first entry that stands refused, in the order of the
// dialog's pages; empty cells are no entries, and the washed page counts only
// for a split sample.
TEST(EntryChecks, TheFirstRefusedEntryInTheOrderOfThePages) {
    auto f = weighed();
    EXPECT_FALSE(FirstRefusedEntry(*f));
    ASSERT_EQ(f->SieveGrid.RowCount(), 2);
    ASSERT_EQ(f->WashedGrid.RowCount(), 1);
    f->SieveGrid.SetCell(ColCumulative, 1, "  ");
    f->HydrometerGrid.SetCell(ColTemperature, 0, "");
    EXPECT_FALSE(FirstRefusedEntry(*f));

    f->HydrometerGrid.SetCell(ColTemperature, 0, "40");
    TRefusedEntry e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Message, kTemperature);
    EXPECT_EQ(e.Grid, &f->HydrometerGrid);
    EXPECT_EQ(std::pair(e.Col, e.Row), std::pair(int(ColTemperature), 0));

    f->HydrometerWgtRetained.WriteValue(-2);
    e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Message, kNegative);
    EXPECT_EQ(e.Field, &f->HydrometerWgtRetained);
    EXPECT_EQ(e.Grid, nullptr);

    f->WashedGrid.SetCell(ColRetained, 0, "-3");
    e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Grid, &f->WashedGrid);
    EXPECT_EQ(std::pair(e.Col, e.Row), std::pair(int(ColRetained), 0));
    f->SplitSample = false; // the washed page is not used
    EXPECT_EQ(FirstRefusedEntry(*f).Field, &f->HydrometerWgtRetained);
    f->SplitSample = true;

    f->WashedPanWeight.WriteValue(150); // as heavy as the washed sample and pan
    e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Message, kWashed);
    EXPECT_EQ(e.Field, &f->WeightAfterWash);

    f->SieveGrid.SetCell(ColCumulative, 1, "-1");
    e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Grid, &f->SieveGrid);
    EXPECT_EQ(std::pair(e.Col, e.Row), std::pair(int(ColCumulative), 1));

    f->PanWeight.WriteValue(295);
    e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Message, kDry);
    EXPECT_EQ(e.Field, &f->DrySampleWeight);

    f->WetSampleWeight.WriteValue(-1);
    e = FirstRefusedEntry(*f);
    EXPECT_EQ(e.Message, kNegative);
    EXPECT_EQ(e.Field, &f->WetSampleWeight);
    testing_support::recorder().clear();
}

// Where the user's decimal separator is a comma, a cell holds what was typed
// with commas and is judged as that number: a reading or a temperature within
// its range is no "0" out of range, and one beyond is refused.
TEST(EntryChecks, ACellIsJudgedInTheUsersDecimalSeparator) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        int32_t type;
        int col;
        const char* text;
        const QString& message;
    } cases[] = {
        {151, ColReading, "1,038", QString()},      {151, ColReading, "1,0381", k151},
        {151, ColReading, "1,0055", QString()},     {152, ColReading, "59,99", QString()},
        {152, ColReading, "60,01", k152},           {152, ColTemperature, "21,5", QString()},
        {152, ColTemperature, "30,01", kTemperature}, {152, ColTime, "0,5", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " column " << c.col << " " << c.text);
        auto f = weighed(c.type);
        f->HydrometerGrid.SetCell(c.col, 0, c.text);
        EXPECT_EQ(CellEntryRefusal(*f, f->HydrometerGrid, c.col, 0), c.message);
        EXPECT_EQ(f->HydrometerCellLeaving(0, c.col), c.message.isEmpty());
    }
    auto f = weighed();
    f->SieveGrid.SetCell(ColRetained, 0, "-0,01");
    EXPECT_EQ(CellEntryRefusal(*f, f->SieveGrid, ColRetained, 0), kNegative);
    QLocale::setDefault(before);
    testing_support::recorder().clear();
}
