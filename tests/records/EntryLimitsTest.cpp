// The ranges of a test's values, each at its bounds and a hair beyond them:
// as typed (double), not as single precision rounds them.
#include "records/EntryLimits.h"

#include <gtest/gtest.h>

#include <functional>

// Each case puts one value on a bound or just past it, so a check that compared with the wrong
// operator or rounded to float would flip one row: as a float, 15.9999999 rounds to 16 and would
// pass.
TEST(EntryLimits, EachRangeHoldsItsBoundsAndNothingBeyond) {
    const struct {
        const char* name;
        // A std::function column lets the five different range checks share one table.
        std::function<bool(double)> inRange;
        double value;
        bool in;
    } cases[] = {
        {"temperature", TemperatureInRange, 16, true},
        {"temperature", TemperatureInRange, 15.9999999, false},
        {"temperature", TemperatureInRange, 30, true},
        {"temperature", TemperatureInRange, 30.0000001, false},
        {"151H reading", Reading151HInRange, 1, true},
        {"151H reading", Reading151HInRange, 0.99999999, false},
        {"151H reading", Reading151HInRange, 1.038, true},
        {"151H reading", Reading151HInRange, 1.03800001, false},
        {"152H reading", Reading152HInRange, 0, true},
        {"152H reading", Reading152HInRange, -0.0000001, false},
        {"152H reading", Reading152HInRange, 60, true},
        {"152H reading", Reading152HInRange, 60.0000001, false},
        {"specific gravity", SpecificGravityInRange, 2.45, true},
        {"specific gravity", SpecificGravityInRange, 2.4499999, false},
        {"specific gravity", SpecificGravityInRange, 2.85, true},
        {"specific gravity", SpecificGravityInRange, 2.8500001, false},
        {"retained on No. 10", RetainedOnNo10InRange, 0, true},
        {"retained on No. 10", RetainedOnNo10InRange, -0.001, false},
        {"retained on No. 10", RetainedOnNo10InRange, 10000, true},
        {"retained on No. 10", RetainedOnNo10InRange, 10000.001, false},
    };
    // The name and value streamed after the check show which bound failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.inRange(c.value), c.in) << c.name << " " << c.value;
}

TEST(EntryLimits, AnAxisRunsUpFromItsMinimum) {
    // Only a minimum above zero fits: 1e-6 passes, while zero and negatives fail.
    EXPECT_TRUE(GrainAxisMinimumFits(1e-6f));
    EXPECT_FALSE(GrainAxisMinimumFits(0));
    EXPECT_FALSE(GrainAxisMinimumFits(-1e-6f));
    // 10.000001f is the float just above 10 and 9.999999f the one just below it, so a maximum one
    // float step over the minimum fits, and an equal or lower one does not.
    EXPECT_TRUE(AxisRangeFits(10, 10.000001f));
    EXPECT_FALSE(AxisRangeFits(10, 10));
    EXPECT_FALSE(AxisRangeFits(10, 9.999999f));
}
