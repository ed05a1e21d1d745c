#include "analysis/HydrometerCalculations.h"
#include "analysis/SieveCalculations.h"
#include "tests/CoreSupport.h"
#include "tests/analysis/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_test;

// Weights that reach a billion hundredths keep their last hundredth.
TEST(HandRounding, LargeSampleWeightsKeepTheirHundredths) {
    struct Case {
        double sampleAndPan;
        const char* sample;
    };
    const Case cases[] = {
        {10000100, "10000000"},      // by hand 10000000.00
        {10000099.99, "9999999.99"}, // by hand 9999999.99
        {150.29, "50.29"},           // 5028.999... in binary: still 50.29
    };
    for (const Case& c : cases) {
        TSieve s;
        s.HydrometerType = 152;
        s.SpecificGravity = 2.65;
        auto f = filled(s);
        f->HydrometerWgt.WriteValue(c.sampleAndPan);
        f->HydrometerPanWgt.WriteValue(100);
        EXPECT_EQ(f->HydrometerSampleWgt.Text, QString(c.sample)) << std::fixed << c.sampleAndPan;
    }
}

// Moisture percentages round half away from zero from the decimal weights:
// a third decimal of 5 rounds up, whatever binary makes of the tie.
TEST(HandRounding, MoistureRoundsTiesAwayFromZero) {
    struct Case {
        double wet, dry;
        const char* moisture;
    };
    const Case cases[] = {
        {41.23, 40, "3.08"},     // 3.075
        {42.05, 40, "5.13"},     // 5.125
        {202.17, 200, "1.09"},   // 1.085
        {40.01, 40, "0.03"},     // 0.025
        {112.345, 100, "12.35"}, // 12.345
        {41.2299, 40, "3.07"},   // 3.07475: below the tie
        {105.2, 100, "5.2"},     {100, 101, "0"},
    };
    for (const Case& c : cases) {
        TSieve s;
        s.AirDriedWeight = c.wet;
        s.OvenDriedWeight = c.dry;
        auto f = filled(s);
        EXPECT_EQ(f->CorFactor.Text, c.moisture) << c.wet << " / " << c.dry;
    }
}

} // namespace
