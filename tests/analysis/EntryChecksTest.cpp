// Entries no test can have, refused where they are typed: the check of a
// cell or a field as it is left, and the first refused entry OK finds.
#include "analysis/EntryChecks.h"
#include "analysis/SieveCalculations.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;
using testing_support::recorder;

const QString kRetainedMessage = "Weight Retained must be less than or equal to Total Weight.";

// 200 g of dry sample (295 g with its 95 g pan) on three sieves.
TSieve drySieving() {
    TSieve s;
    s.DrySampleWeight = 295;
    s.PanWeight = 95;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.SieveRows = sieveRows({{9.5, "3/8 in", 50}, {4.75, "No. 4", 40}, {2, "No. 10", 30}});
    return s;
}

} // namespace

// The weights retained add up to at most the dry sample weight: a weight
// that takes the running sum beyond it is refused when its cell is left, and
// OK finds it there, whether it was typed as a weight retained or as a
// cumulative weight. Of 200 g, with 50 g above and 30 g below: 120 g on the
// second sieve brings the last cumulative weight to 200 g, 120.01 g beyond.
TEST(EntryChecks, AWeightTakingTheRunningSumBeyondTheDrySampleIsRefused) {
    const struct {
        int row;
        int col;
        const char* typed;
        bool refused;
    } cases[] = {
        {1, Retained, "120", false},   {1, Retained, "120.01", true}, {2, Retained, "110", false},
        {2, Retained, "110.01", true}, {0, Retained, "1e30", true},   {0, Retained, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = filled(drySieving());
        recorder().clear();
        f->SieveGrid.SetCell(c.col, c.row, c.typed);
        EXPECT_EQ(f->SieveCellLeaving(f->SieveGrid, c.row, c.col), !c.refused);
        EXPECT_EQ(recorder().messageTexts(),
                  c.refused ? QStringList{kRetainedMessage} : QStringList());
        const TRefusedEntry entry = FirstRefusedEntry(*f);
        EXPECT_EQ(bool(entry), c.refused);
        if (c.refused) {
            EXPECT_EQ(entry.Message, kRetainedMessage);
            EXPECT_EQ(entry.Grid, &f->SieveGrid);
        }
    }
    // A dry sample weight lowered below the sum of the weights: OK finds the
    // first sieve whose cumulative weight is beyond it.
    auto f = filled(drySieving());
    f->PanWeight.WriteValue(180); // 115 g
    const TRefusedEntry entry = FirstRefusedEntry(*f);
    EXPECT_EQ(entry.Message, kRetainedMessage);
    EXPECT_EQ(entry.Grid, &f->SieveGrid);
    EXPECT_EQ(entry.Row, 2);
    recorder().clear();
}

// The weight retained on the No. 10 sieve cannot be more than there is: of
// the hydrometer sample (150 g with its 100 g pan: 50 g) at most all of it,
// of the total sample (200 g of dry sample) less than all of it, and never
// above the 10,000 g the calculation takes. Each is refused when the field
// is left, and by OK.
TEST(EntryChecks, AWeightRetainedOnNo10BeyondItsSampleIsRefused) {
    const QString kHydro =
        "Wt. Retained on No. 10 cannot be more than the Sample Weight of the hydrometer sample.";
    const QString kTotal = "Wt. Retained on No. 10 must be less than the Dry Sample Weight.";
    const QString kLimit = "Wt. Retained on No. 10 cannot be more than 10000 g.";
    const struct {
        bool ofHydrometerSample;
        double dryAndPan;
        const char* typed;
        QString message;
    } cases[] = {
        {true, 295, "50", ""},        {true, 295, "50.01", kHydro},
        {false, 295, "199.99", ""},   {false, 295, "200", kTotal},
        {false, 20095, "10000", ""},  {false, 20095, "10000.01", kLimit},
        {true, 295, "20000", kLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TSieve s = drySieving();
        s.DrySampleWeight = c.dryAndPan;
        s.HydrometerSampleWeight = 150;
        s.HydrometerPanWeight = 100;
        s.AirDriedWeight = 100;
        s.OvenDriedWeight = 100;
        s.HydrometerWeightRetained = c.ofHydrometerSample ? 1 : -1;
        auto f = filled(s);
        EXPECT_EQ(FieldEntryRefusal(*f, f->HydrometerWgtRetained, c.typed), c.message);
        recorder().clear();
        f->HydrometerWgtRetained.TakeText(c.typed);
        const TRefusedEntry entry = FirstRefusedEntry(*f);
        EXPECT_EQ(entry.Message, c.message);
        if (entry) {
            EXPECT_EQ(entry.Field, &f->HydrometerWgtRetained);
        }
    }
    recorder().clear();
}
