// The hydrometer tables and constants against the standards they come from:
// each entry is worked out here from the standard's formula and dimensions,
// or held as the standard prints it, never read from the program's tables.
#include "analysis/HydrometerCalculations.h"
#include "platform/NumberText.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sheet_test;

enum { TimeColumn, ReadingColumn, TemperatureColumn, DiameterColumn, PercentColumn };

// Effective depth L = L1 + (L2 - VB / A) / 2 of ASTM D422 (and D7928): the
// bulb is 14.0 cm long (L2), holds 67.0 cm3 (VB) in a cylinder of 27.8 cm2
// (A), and the stem's reading marks run from 10.5 cm above the bulb (L1) at
// the first reading to 2.3 cm at the 152H's 50 g/L and the 151H's 1.031.
double standardDepth(double fractionOfTheStem) {
    const double l1 = 10.5 - (10.5 - 2.3) * fractionOfTheStem;
    return l1 + 0.5 * (14.0 - 67.0 / 27.8);
}

// The viscosity of water in poise (International Critical Tables) and its
// density in g/cm3, 16 to 30 degrees Celsius, as the K factor of ASTM D422
// was worked out from them.
constexpr double kWaterViscosity[15] = {0.011111, 0.010828, 0.010559, 0.010299, 0.010050,
                                        0.009810, 0.009579, 0.009358, 0.009142, 0.008937,
                                        0.008737, 0.008545, 0.008360, 0.008180, 0.008007};
constexpr double kWaterDensity[15] = {0.99897, 0.99880, 0.99862, 0.99843, 0.99823,
                                      0.99802, 0.99780, 0.99757, 0.99733, 0.99707,
                                      0.99681, 0.99654, 0.99626, 0.99597, 0.99567};
constexpr float kSpecificGravities[9] = {2.45f, 2.50f, 2.55f, 2.60f, 2.65f,
                                         2.70f, 2.75f, 2.80f, 2.85f};

// K = sqrt(30 eta / (980 (Gs - Gw))) (ASTM D422, Stokes' law in cm, g and
// minutes), eta and Gw those of water at the temperature. The printed table
// agrees with it to one unit of its last place (1e-5) everywhere; no entry
// may be further off.
TEST(HydrometerTables, KFactorIsStokesLawAtEveryTemperatureAndSpecificGravity) {
    auto f = filled(TSieve());
    for (int t = 16; t <= 30; ++t)
        for (int g = 0; g < 9; ++g) {
            const double gs = kSpecificGravities[g];
            const double stokes =
                std::sqrt(30 * kWaterViscosity[t - 16] / (980 * (gs - kWaterDensity[t - 16])));
            EXPECT_NEAR(GetKValue(*f, static_cast<float>(t), kSpecificGravities[g]), stokes,
                        1.05e-5)
                << t << " degrees, Gs " << gs;
        }

    // Entries as ASTM D422 Table 3 prints them: the corners, and one in every
    // row and every column. At 16 degrees and 2.45 it prints 0.01510, which
    // breaks the fall of K along the row and lies 2e-4 below Stokes' law
    // (0.015311): a misprint for 0.01530.
    const struct {
        int temperature, column;
        double k;
    } printed[] = {{16, 0, 0.01530}, {16, 8, 0.01356}, {30, 0, 0.01298}, {30, 8, 0.01149},
                   {17, 1, 0.01486}, {18, 2, 0.01443}, {19, 3, 0.01403}, {20, 4, 0.01365},
                   {21, 5, 0.01328}, {22, 6, 0.01294}, {23, 7, 0.01261}, {24, 8, 0.01229},
                   {25, 0, 0.01372}, {26, 1, 0.01334}, {27, 2, 0.01297}, {28, 3, 0.01264},
                   {29, 4, 0.01230}};
    for (const auto& p : printed)
        EXPECT_EQ(GetKValue(*f, static_cast<float>(p.temperature), kSpecificGravities[p.column]),
                  p.k)
            << p.temperature << " degrees, column " << p.column;
}

// The 152H's effective depth for each whole reading 0 to 60 g/L. ASTM D422
// Table 2 prints L to 0.1 cm; three of its entries (7, 32 and 57) lie 0.053 cm
// above the formula, the others within the rounding. Every entry is the one
// printed.
TEST(HydrometerTables, Depth152HIsTheStandardsEffectiveDepth) {
    auto f = filled(TSieve());
    for (int r = 0; r <= 60; ++r)
        EXPECT_NEAR(f->Depth152H[static_cast<size_t>(r)], standardDepth(r / 50.0), 0.055)
            << "reading " << r;
    // ASTM D422 (and D7928) Table 2, hydrometer 152H, readings 0 to 60.
    constexpr double printed[61] = {
        16.3, 16.1, 16.0, 15.8, 15.6, 15.5, 15.3, 15.2, 15.0, 14.8, // 0-9
        14.7, 14.5, 14.3, 14.2, 14.0, 13.8, 13.7, 13.5, 13.3, 13.2, // 10-19
        13.0, 12.9, 12.7, 12.5, 12.4, 12.2, 12.0, 11.9, 11.7, 11.5, // 20-29
        11.4, 11.2, 11.1, 10.9, 10.7, 10.6, 10.4, 10.2, 10.1, 9.9,  // 30-39
        9.7,  9.6,  9.4,  9.2,  9.1,  8.9,  8.8,  8.6,  8.4,  8.3,  // 40-49
        8.1,  7.9,  7.8,  7.6,  7.4,  7.3,  7.1,  7.0,  6.8,  6.6,  // 50-59
        6.5};                                                       // 60
    for (int r = 0; r <= 60; ++r)
        EXPECT_EQ(f->Depth152H[static_cast<size_t>(r)], printed[r]) << "reading " << r;

    // A reading takes the depth of its whole number: 40.9 that of 40.
    auto g = hydrometerTest(152, 50, {{0.0001, 40, 20}, {0.0001, 40.9, 20}, {0.0001, 41, 20}});
    const double d40 = numtext::toFloatOrZero(g->HydrometerGrid.Cell(DiameterColumn, 0));
    EXPECT_EQ(g->HydrometerGrid.Cell(DiameterColumn, 1), g->HydrometerGrid.Cell(DiameterColumn, 0));
    EXPECT_LT(numtext::toFloatOrZero(g->HydrometerGrid.Cell(DiameterColumn, 2)), d40);
}

// The 151H's depth for each reading 1.000 to 1.038, as the diameter gives it
// back (L = T (D / K)^2 at a time so short that the diameter's last decimal
// holds L to 0.001 cm), against ASTM D422 Table 2 as printed to 0.1 cm: the
// program's straight line lies within the print's rounding of every entry but
// 1.024, where it passes 0.053 below the printed 10.0 (as the 152H's line
// does beside its entries 7, 32 and 57).
TEST(HydrometerTables, Depth151HAtEveryPrintedReading) {
    constexpr double printed[39] = {
        16.3, 16.0, 15.8, 15.5, 15.2, 15.0, 14.7, 14.4, 14.2, 13.9, // 1.000-1.009
        13.7, 13.4, 13.1, 12.9, 12.6, 12.3, 12.1, 11.8, 11.5, 11.3, // 1.010-1.019
        11.0, 10.7, 10.5, 10.2, 10.0, 9.7,  9.4,  9.2,  8.9,  8.6,  // 1.020-1.029
        8.4,  8.1,  7.8,  7.6,  7.3,  7.0,  6.8,  6.5,  6.2};       // 1.030-1.038
    constexpr double time = 0.0001;                                 // minutes
    constexpr double k = 0.01365; // Table 3 at 20 degrees and 2.65
    auto f = hydrometerTest(151, 100, {});
    f->HydrometerGrid.SetRowCount(39);
    for (int i = 0; i <= 38; ++i) {
        f->HydrometerGrid.SetCell(TimeColumn, i, numtext::formatGeneral(time));
        f->HydrometerGrid.SetCell(ReadingColumn, i, numtext::formatGeneral(1 + i / 1000.0));
        f->HydrometerGrid.SetCell(TemperatureColumn, i, "20");
    }
    CalculateHydrometer(*f);
    for (int i = 0; i <= 38; ++i) {
        const double d = numtext::toFloatOrZero(f->HydrometerGrid.Cell(DiameterColumn, i));
        const double depth = time * (d / k) * (d / k);
        EXPECT_NEAR(depth, printed[i], i == 24 ? 0.054 : 0.051) << "reading 1.0" << i;
    }
}

// The 151H's depth is a straight line through the standard's depths: every
// reading 1.000 to 1.038 gives the diameter of the standard's depth, to the
// truncation of its last decimal. At a quarter of a minute a depth 0.03 cm
// off moves the diameter by a step.
TEST(HydrometerTables, Depth151HFollowsTheStandardsEffectiveDepth) {
    auto f = hydrometerTest(151, 100, {});
    f->HydrometerGrid.SetRowCount(39);
    for (int i = 0; i <= 38; ++i) {
        f->HydrometerGrid.SetCell(TimeColumn, i, "0.25");
        f->HydrometerGrid.SetCell(ReadingColumn, i, numtext::formatGeneral(1 + i / 1000.0));
        f->HydrometerGrid.SetCell(TemperatureColumn, i, "20");
    }
    CalculateHydrometer(*f);
    for (int i = 0; i <= 38; ++i) {
        // K = 0.01365 at 20 degrees and 2.65.
        const double exact = std::sqrt(standardDepth(i / 31.0) / 0.25) * 0.01365;
        const double d = numtext::toFloatOrZero(f->HydrometerGrid.Cell(DiameterColumn, i));
        EXPECT_LE(d, exact + 1e-5) << "reading 1.0" << i;
        EXPECT_GE(d, exact - 1e-4 - 1e-5) << "reading 1.0" << i;
    }
    // P = (100000 / W) Gs / (Gs - 1) (R - 1): at 1.038, 1000 x 2.65 / 1.65
    // x 0.038 = 61.03.
    EXPECT_EQ(f->HydrometerGrid.Cell(PercentColumn, 38), "61");
    EXPECT_EQ(f->HydrometerGrid.Cell(PercentColumn, 0), "0");
}

// The 152H's percent finer is R a / W x 100 with a the correction for the
// specific gravity of the solids of ASTM D422 Table 1. Reading 40 of 50 g
// gives 80 a.
TEST(HydrometerTables, SpecificGravityCorrectionOf152H) {
    const struct {
        double gs;
        const char* percent;
    } cases[] = {
        {2.50, "82.4"}, // a = 1.03
        {2.55, "81.6"}, // 1.02
        {2.60, "80.8"}, // 1.01
        {2.65, "80"},   // 1.00
        {2.70, "79.2"}, // 0.99
        {2.75, "78.4"}, // 0.98
        {2.80, "77.6"}, // 0.97
        {2.85, "76.8"}, // 0.96
        // Table 1 prints 1.05 at 2.45 (1.65 Gs / (2.65 (Gs - 1)) = 1.052); the
        // straight line 1.53 - 0.2 Gs that stands for the table gives 1.04.
        {2.45, "83.2"},
    };
    for (const auto& c : cases) {
        auto f = hydrometerTest(152, 50, {{2, 40, 20}}, c.gs);
        EXPECT_EQ(f->HydrometerGrid.Cell(PercentColumn, 0), QString(c.percent)) << c.gs;
    }
}

// The viscosity of water for user-defined hydrometers (BS 1377-2, mPa s):
// within 0.002 of the IAPWS values 1.3059, 1.1375, 1.0016, 0.8900 and 0.7972
// at 10, 15, 20, 25 and 30 degrees, straight lines between them, none outside.
TEST(HydrometerTables, WaterViscosityByTemperature) {
    const struct {
        double temperature, iapws, table;
    } points[] = {{10, 1.3059, 1.304},
                  {15, 1.1375, 1.137},
                  {20, 1.0016, 1.002},
                  {25, 0.8900, 0.891},
                  {30, 0.7972, 0.798}};
    for (const auto& p : points) {
        EXPECT_NEAR(GetViscosity(p.temperature), p.iapws, 0.002) << p.temperature;
        EXPECT_EQ(GetViscosity(p.temperature), p.table) << p.temperature;
    }
    const struct {
        double temperature, viscosity;
    } between[] = {{12.5, (1.304 + 1.137) / 2},
                   {17.5, (1.137 + 1.002) / 2},
                   {22.5, (1.002 + 0.891) / 2},
                   {27.5, (0.891 + 0.798) / 2},
                   {11, 1.304 - (1.304 - 1.137) / 5},
                   {29, 0.798 + (0.891 - 0.798) / 5},
                   {9.99, 0},
                   {30.01, 0}};
    for (const auto& b : between)
        EXPECT_NEAR(GetViscosity(b.temperature), b.viscosity, 1e-12) << b.temperature;
}

// D = sqrt(18 eta L / ((Gs - 1) rho_w g t)) (Stokes' law, BS 1377-2): with eta
// in mPa s, L in mm and t in minutes, D in mm is 0.0055309 sqrt(eta L / ((Gs
// - 1) t)) at g = 9.807 m/s2. The cases lie 0.02 % beside a step of the third
// decimal, so a constant 0.1 % off rounds to the other side.
TEST(HydrometerTables, UserHydrometerFollowsStokesLaw) {
    THydrometerClass list;
    SUserDefHydro h; // L = 195.15 - 3.8481 R mm, Ro 1
    h.Name = "BS";
    h.Indx = 153;
    list.Entries = {h};
    const double stokes = 1000 * std::sqrt(18e-6 / (1000 * 9.807 * 60));
    const struct {
        double reading, temperature, time, eta;
        const char* diameter;
        const char* percent; // 100 Gs / ((Gs - 1) W) (R - Ro)
    } cases[] = {
        {23, 20, 1, 1.002, "0.045", "70.67"},   // 0.044509
        {20, 25, 0.5, 0.891, "0.062", "61.03"}, // 0.062487
        // Without a temperature, water at 20 degrees: 0.038480, 0.05 % below the step.
        {30, 0, 1, 1.002, "0.038", "93.15"},
        {30, 20, 1, 1.002, "0.038", "93.15"},
    };
    for (const auto& c : cases) {
        const double depth = 195.15 - 3.8481 * c.reading;
        const double d = stokes * std::sqrt(c.eta * depth / (1.65 * c.time));
        EXPECT_NEAR(d, numtext::toFloatOrZero(c.diameter), 0.0005) << c.reading;
        auto f = hydrometerTest(153, 50, {{c.time, c.reading, c.temperature}}, 2.65, &list);
        EXPECT_EQ(f->HydrometerGrid.Cell(DiameterColumn, 0), QString(c.diameter)) << c.reading;
        EXPECT_EQ(f->HydrometerGrid.Cell(PercentColumn, 0), QString(c.percent)) << c.reading;
    }
}

} // namespace
