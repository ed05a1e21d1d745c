#include "analysis/HydrometerCalculations.h"
#include "analysis/SieveCalculations.h"
#include "platform/NumberText.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;
using testing_support::recorder;

enum { ColTime, ColReading, ColTemperature, ColDiameter, ColPercent };

const QString kTemperatureMessage = "Temperature must be between 16 and 30 degrees.";

TEST(HydrometerCalculations, Hydrometer152H) {
    auto f = hydrometerTest(152, 47,
                            {{2, 33, 20}, {2, 12.9, 20}, {2, 12, 20}, {2, 60, 20}, {2, 60.5, 20}});
    // L = 10.9 cm, K = 0.01365.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "70.2");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.0318");
    // A reading is truncated to a whole number for the depth: 12.9 uses 14.3 cm.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 1), f->HydrometerGrid.Cell(ColDiameter, 2));
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 2), "0.0364");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 3), "0.0246"); // 6.5 cm
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 4), "");       // out of range
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 4), "");
}

TEST(HydrometerCalculations, Hydrometer152HCorrectsForTheSpecificGravity) {
    // Gs 2.80: a = 1.53 - 0.2 x 2.80 = 0.97 (ASTM D422), P = 30 x 0.97 / 50 x 100
    // = 58.2; K = 0.01307 at 20 degrees, L = 11.4 cm: D = sqrt(5.7) x 0.01307.
    auto f = hydrometerTest(152, 50, {{2, 30, 20}}, 2.80);
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "58.2");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.0312");
    // At 2.65 the same reading gives 60 % (a = 1) and K = 0.01365.
    auto g = hydrometerTest(152, 50, {{2, 30, 20}}, 2.65);
    EXPECT_EQ(g->HydrometerGrid.Cell(ColPercent, 0), "60");
    EXPECT_EQ(g->HydrometerGrid.Cell(ColDiameter, 0), "0.0325");
}

TEST(HydrometerCalculations, Hydrometer151H) {
    auto f =
        hydrometerTest(151, 50, {{2, 1.020, 20}, {2, 1.038, 20}, {2, 0.999, 20}, {2, 1.039, 20}});
    // 64.24 truncated to one decimal; L = 11.005 cm.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "64.2");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.032");
    // 1.038 is in range and gets its diameter; its 122 % cannot be, and is not written.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 1), "0.0241");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 1), "");
    EXPECT_EQ(columnTexts(f->HydrometerGrid, ColDiameter).mid(2), QStringList({"", ""}));
}

TEST(HydrometerCalculations, UserHydrometerRoundsHalfUp) {
    THydrometerClass list;
    SUserDefHydro h; // the defaults of a new entry
    h.Name = "BS";
    h.Indx = 153;
    list.Entries = {h};
    auto f = hydrometerTest(153, 50, {{2, 30, 20}, {2, 30, 0}, {2, 30, 25}}, 2.65, &list);
    // L = 79.707 mm.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "93.15");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.027");
    // Without a temperature the viscosity at 20 degrees is used.
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 1), "0.027");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 2), "0.026");

    // Of two entries with the type's number the last one gives the factors:
    // B -2 makes L 135.15 mm, D = 0.005531 sqrt(1.002 x 135.15 / 3.3) = 0.035431.
    SUserDefHydro second = h;
    second.FactorB = -2;
    list.Entries = {h, second};
    CalculateHydrometer(*f);
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.035");
    list.Entries = {h};
    CalculateHydrometer(*f);

    // A type that is not in the list leaves the grid alone.
    f->Sieve.HydrometerType = 160;
    f->HydrometerGrid.SetCell(ColTime, 0, "5");
    CalculateHydrometer(*f);
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.027");
}

TEST(HydrometerCalculations, KFactor) {
    auto f = filled(TSieve());
    EXPECT_EQ(GetKValue(*f, 20, 2.65f), 0.01365);
    // Between the 2.65 and 2.70 columns of the 20-degree row: 0.01365 +
    // 0.4 x (0.01344 - 0.01365) = 0.013566, in single precision.
    EXPECT_NEAR(GetKValue(*f, 20, 2.67f), 0.013566, 1e-7);
    EXPECT_EQ(static_cast<float>(GetKValue(*f, 20, 2.67f)), 0.013566f);
    EXPECT_EQ(GetKValue(*f, 20, 2.70f), 0.01344); // the column itself
    // The temperature is not interpolated; 23.6 uses the 23-degree row.
    EXPECT_EQ(GetKValue(*f, 23.6f, 2.45f), 0.01404);
    EXPECT_EQ(f->LastTemperature, 23.6f);
    // Without a temperature the last valid one is used.
    EXPECT_EQ(GetKValue(*f, 0, 2.85f), 0.01243);
    EXPECT_EQ(GetKValue(*f, 16, 2.45f), 0.01530); // Stokes' law; not 0.01510
    EXPECT_EQ(GetKValue(*f, 17, 2.45f), 0.01511);
    EXPECT_EQ(GetKValue(*f, 30, 2.85f), 0.01149);
    EXPECT_EQ(GetKValue(*f, 20, 2.44f), 0);
    EXPECT_EQ(GetKValue(*f, 20, 2.86f), 0);
}

TEST(HydrometerCalculations, KFallsAsTemperatureAndSpecificGravityRise) {
    // Viscosity falls with temperature and the settling speed rises with the
    // density of the solids: every step along the table lowers K.
    auto f = filled(TSieve());
    const float gs[] = {2.45f, 2.50f, 2.55f, 2.60f, 2.65f, 2.70f, 2.75f, 2.80f, 2.85f};
    for (int t = 16; t <= 30; ++t)
        for (int g = 0; g < 9; ++g) {
            const double k = GetKValue(*f, static_cast<float>(t), gs[g]);
            if (t > 16) {
                EXPECT_LT(k, GetKValue(*f, static_cast<float>(t - 1), gs[g])) << t << " " << gs[g];
            }
            if (g > 0) {
                EXPECT_LT(k, GetKValue(*f, static_cast<float>(t), gs[g - 1])) << t << " " << gs[g];
            }
        }
}

TEST(HydrometerCalculations, ViscosityAndRounding) {
    EXPECT_EQ(GetViscosity(20), 1.002);
    EXPECT_DOUBLE_EQ(GetViscosity(22.5), 1.002 + (0.891 - 1.002) / 5 * 2.5);
    EXPECT_EQ(GetViscosity(30), 0.798);
    EXPECT_EQ(GetViscosity(9.9), 0);
    EXPECT_EQ(GetViscosity(30.1), 0);
    EXPECT_EQ(RoundToDecimals(93.1515, 2), 93.15);
    EXPECT_EQ(RoundToDecimals(0.0275, 3), 0.028);
    EXPECT_EQ(RoundToDecimals(2.5, 0), 3);
}

TEST(HydrometerCalculations, TemperatureOutsideTheTableUsesTheLastValidOne) {
    auto f = hydrometerTest(152, 47, {{2, 33, 25}, {2, 33, 15}, {2, 33, 0}, {2, 33, 31}});
    const QStringList d = columnTexts(f->HydrometerGrid, ColDiameter);
    EXPECT_EQ(d[1], d[0]);
    EXPECT_EQ(d[2], d[0]);
    EXPECT_EQ(d[3], d[0]);
    // One message for the rows out of range, each run; none for a blank.
    recorder().clear();
    CalculateHydrometer(*f);
    EXPECT_EQ(recorder().messageTexts(), QStringList({kTemperatureMessage}));
    EXPECT_EQ(recorder().messages[0].caption, "Error");
}

TEST(HydrometerCalculations, EachMessageOncePerRecalculation) {
    // Seven readings at 100 degrees: opening the test runs the hydrometer
    // calculation several times over, and the user sees one box.
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.SieveRows = sieveRows({{4.75, "No. 4", 100}, {2, "No. 10", 100}});
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerWeightRetained = 0.5;
    s.HydrometerRows = readings({{2, 33, 100},
                                 {5, 28, 100},
                                 {15, 22, 100},
                                 {30, 18, 100},
                                 {60, 14, 100},
                                 {250, 10, 100},
                                 {1440, 7, 100}});
    auto f = filled(s);
    EXPECT_EQ(recorder().messageTexts(), QStringList({kTemperatureMessage}));
    // One edit is one recalculation, with one box of each kind.
    recorder().clear();
    f->HydrometerWgtRetained.WriteValue(0.4);
    EXPECT_EQ(recorder().messageTexts(), QStringList({kTemperatureMessage}));
}

TEST(HydrometerCalculations, PercentAbove100GetsOneMessage) {
    const QString above = "Percent Passing must be less than or equal to 100. Check the readings "
                          "and the corrected weight.";
    // 151H, W = 50: 1.038 gives 122 %, 1.035 gives 112.4 %.
    auto f = hydrometerTest(151, 50, {{2, 1.038, 20}, {5, 1.035, 20}, {15, 1.020, 20}});
    EXPECT_EQ(recorder().messageTexts(), QStringList({above}));
    EXPECT_EQ(recorder().messages[0].caption, "Error");
    EXPECT_EQ(recorder().messages[0].buttons, dlg::Ok);
    EXPECT_EQ(recorder().messages[0].icon, dlg::Icon::None);
    // As with a sieve row, a percentage above 100 is not written and not plotted.
    EXPECT_EQ(columnTexts(f->HydrometerGrid, ColPercent), QStringList({"", "", "64.2"}));
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.0241");
    BuildSieveResults(*f);
    ASSERT_EQ(f->Sieve.Results[0].size(), 1);
    EXPECT_EQ(f->Sieve.Results[0][0].PercentPassing, 64.2);
    // A user hydrometer alike.
    THydrometerClass list;
    SUserDefHydro h;
    h.Name = "BS";
    h.Indx = 153;
    list.Entries = {h};
    recorder().clear();
    auto g = hydrometerTest(153, 20, {{2, 30, 20}}, 2.65, &list); // 232.9 %
    EXPECT_EQ(recorder().messageTexts(), QStringList({above}));
    EXPECT_EQ(g->HydrometerGrid.Cell(ColPercent, 0), "");
}

TEST(HydrometerCalculations, RowsThatCannotBeComputedShowNothing) {
    auto f = hydrometerTest(152, 47, {{2, 33, 20}, {5, 28, 20}});
    ASSERT_EQ(f->HydrometerGrid.Cell(ColPercent, 1), "59.5");
    // A time set to 0 empties the row's results instead of leaving stale ones.
    f->HydrometerGrid.SetCell(ColTime, 1, "0");
    CalculateHydrometer(*f);
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 1), "");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 1), "");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "70.2");
    // A specific gravity without a K factor gives no diameter and no percentage.
    f->SetSpecificGravity(2.9);
    CalculateHydrometer(*f);
    EXPECT_EQ(columnTexts(f->HydrometerGrid, ColPercent), QStringList({"", ""}));

    // A user hydrometer whose depth comes out negative.
    THydrometerClass list;
    SUserDefHydro h;
    h.Name = "short";
    h.FactorA = 10;
    h.FactorB = -1;
    list.Entries = {h};
    auto u = hydrometerTest(153, 50, {{2, 5, 20}, {2, 12, 20}}, 2.65, &list);
    EXPECT_NE(u->HydrometerGrid.Cell(ColDiameter, 0), "");
    EXPECT_EQ(u->HydrometerGrid.Cell(ColDiameter, 1), "");
    EXPECT_EQ(u->HydrometerGrid.Cell(ColPercent, 1), "");
}

TEST(HydrometerCalculations, CorrectedWeight) {
    struct Case {
        bool ofHydrometerSample;
        double retained, dryWeight, airDried, ovenDried;
        const char* corrected;
    };
    // S = 50.12 (150.129 - 100, truncated to 0.01 g), moisture 5.2 %.
    const Case cases[] = {
        {true, 0.5, 500, 105.2, 100, "47.16"}, // (50.12 - 0.5) x 10000 / 105.2
        {false, 20, 500, 105.2, 100, "49.62"}, // 50.12 x 100 / 105.2 x 100 / 0.96
        {false, 20, 0, 105.2, 100, "0"},       // no dry sample weight
        // The weight before (7) never stays: the readings would be computed from it.
        {false, 500, 500, 105.2, 100, "0"},   // all retained: divisor 0, none
        {true, 60, 500, 105.2, 100, "-9.39"}, // retained above the sample: negative
    };
    for (const Case& c : cases) {
        TSieve s;
        s.HydrometerType = 152;
        s.SpecificGravity = 2.65;
        s.DrySampleWeight = c.dryWeight == 0 ? 0 : c.dryWeight + 100;
        s.PanWeight = 100;
        auto f = filled(s);
        f->AirDried.WriteValue(c.airDried);
        f->OvenDried.WriteValue(c.ovenDried);
        f->CorWeight.SetText("7");
        f->PercentHydro = c.ofHydrometerSample;
        f->HydrometerWgtRetained.WriteValue(c.retained);
        f->HydrometerWgt.WriteValue(150.129);
        f->HydrometerPanWgt.WriteValue(100);
        EXPECT_EQ(f->HydrometerSampleWgt.Text, "50.12");
        EXPECT_EQ(f->CorWeight.Text, c.corrected) << c.retained << " " << c.dryWeight;
    }
}

// Values worked out by hand whose binary doubles fall a hair below the next
// step before truncation.
TEST(HydrometerCalculations, TruncationsGiveTheHandValue) {
    struct Weights {
        double sampleAndPan, retainedOfHydrometerSample;
        const char* sample;
        const char* corrected;
    };
    // No moisture: the corrected weight is the sample less the weight retained.
    const Weights weights[] = {
        {150.29, 0, "50.29", "50.29"}, // 50.29 x 100 is 5028.999...
        {150, 9.7, "50", "40.3"},      // (50 - 9.7) x 100 is 4029.999...
        {186.32, 9.7, "86.32", "76.62"},
    };
    for (const Weights& w : weights) {
        TSieve s;
        s.HydrometerType = 152;
        s.SpecificGravity = 2.65;
        auto f = filled(s);
        f->PercentHydro = true;
        f->HydrometerWgtRetained.WriteValue(w.retainedOfHydrometerSample);
        f->HydrometerWgt.WriteValue(w.sampleAndPan);
        f->HydrometerPanWgt.WriteValue(100);
        EXPECT_EQ(f->HydrometerSampleWgt.Text, QString(w.sample)) << w.sampleAndPan;
        EXPECT_EQ(f->CorWeight.Text, QString(w.corrected)) << w.sampleAndPan;
    }

    struct Reading {
        int32_t type;
        double gs, reading, temperature;
        const char* diameter;
        const char* percent;
    };
    const Reading readings[] = {
        // 152H, 22 degrees, Gs 2.70: L = 12.5 cm, K = 0.01312, D = 2.5 x 0.01312;
        // P = 23 x 0.99 / 50 x 100 = 45.54.
        {152, 2.70, 23, 22, "0.0328", "45.5"},
        // 151H, Gs 2.70: P = 2000 x 2.7 / 1.7 x 0.017 = 54; L = 11.7985 cm,
        // K = 0.01344 at 20 degrees.
        {151, 2.70, 1.017, 20, "0.0326", "54"},
        // Truncated, not rounded: 27 x 0.99 / 50 x 100 = 53.46 (L = 11.9 cm,
        // D = 0.03200); 2000 x 2.65 / 1.65 x 0.021 = 67.454 (L = 10.7405 cm,
        // D = 0.03163); a diameter whose fifth decimal is 5 or more is
        // Hydrometer152H's 0.03186.
        {152, 2.70, 27, 22, "0.032", "53.4"},
        {151, 2.65, 1.021, 20, "0.0316", "67.4"},
    };
    for (const Reading& r : readings) {
        auto f = hydrometerTest(r.type, 50, {{2, r.reading, r.temperature}}, r.gs);
        EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), QString(r.diameter)) << r.type;
        EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), QString(r.percent)) << r.type;
    }
    // User hydrometers round half up: a tie that binary puts a hair below.
    EXPECT_EQ(RoundToDecimals(0.565, 2), 0.57);
    EXPECT_EQ(RoundToDecimals(0.5005, 3), 0.501);
}

TEST(HydrometerCalculations, TotalSampleBasisWithoutDryWeightComputesNothing) {
    TSieve s;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerRows = readings({{2, 33, 20}});
    auto f = filled(s);
    EXPECT_FALSE(f->PercentHydro); // of the total sample
    EXPECT_EQ(f->CorWeight.Text, "0");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "");
}

// Nothing computed from a user hydrometer's factors or the specific gravity
// stays once they change: the next calculation uses the new ones.
TEST(HydrometerCalculations, NewFactorsAndSpecificGravityGiveNewFigures) {
    THydrometerClass list;
    SUserDefHydro h; // A 195.15, B -3.8481, Ro 1
    h.Name = "BS";
    h.Indx = 153;
    list.Entries = {h};
    auto f = hydrometerTest(153, 50, {{2, 30, 20}}, 2.65, &list);
    ASSERT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.027");
    ASSERT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "93.15");
    // B -2: L = 195.15 - 60 = 135.15 mm, D = 0.005531 sqrt(1.002 x 135.15 /
    // (1.65 x 2)) = 0.035431; Ro 2: P = 265 / 82.5 x 28 = 89.939.
    list.Entries[0].FactorB = -2;
    list.Entries[0].Ro = 2;
    CalculateHydrometer(*f);
    EXPECT_EQ(f->HydrometerGrid.Cell(ColDiameter, 0), "0.035");
    EXPECT_EQ(f->HydrometerGrid.Cell(ColPercent, 0), "89.94");
    // The analysis recomputed as a window does it, with the list as it now is.
    TSieve s;
    s.HydrometerType = 153;
    s.SpecificGravity = 2.65;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerWeightRetained = 1; // of the hydrometer sample: W = 49
    s.HydrometerRows = readings({{2, 30, 20}});
    RecomputeAnalysis(s, &list, true);
    ASSERT_EQ(s.Results[0].size(), 1); // 265 / 80.85 x 28 = 91.774
    EXPECT_EQ(s.Results[0][0].PercentPassing, 91.77);
    list.Entries[0].Ro = 1;
    RecomputeAnalysis(s, &list, true);
    ASSERT_EQ(s.Results[0].size(), 1); // x 29 = 95.052
    EXPECT_EQ(s.Results[0][0].PercentPassing, 95.05);

    // 152H, reading 40 of 50 g: a = 1.53 - 0.2 Gs, 80 a.
    auto g = hydrometerTest(152, 50, {{2, 40, 20}}, 2.65);
    ASSERT_EQ(g->HydrometerGrid.Cell(ColPercent, 0), "80");
    g->ChangeSpecificGravity(2.70);
    EXPECT_EQ(g->HydrometerGrid.Cell(ColPercent, 0), "79.2");
    EXPECT_EQ(g->HydrometerGrid.Cell(ColDiameter, 0), "0.0295"); // 0.01344 sqrt(9.7 / 2)
    g->ChangeSpecificGravity(2.50);
    EXPECT_EQ(g->HydrometerGrid.Cell(ColPercent, 0), "82.4");
}

} // namespace
