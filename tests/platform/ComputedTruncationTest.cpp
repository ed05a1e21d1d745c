#include "platform/NumberText.h"

#include <gtest/gtest.h>

namespace {

// A computed value counts as the next whole number only when binary noise
// alone keeps it below: never once it is a real step or part of one away,
// however large the value.
TEST(ComputedTruncation, TheGuardStaysWithinAFractionOfOneStep) {
    struct Case {
        double value;
        int64_t truncated;
    };
    const Case cases[] = {
        {5028.999999999999, 5029}, // 50.29 x 100
        {-5028.999999999999, -5029},
        {5028.99999, 5028},       // a real fraction
        {1000000000, 1000000000}, // 10000000.00 g in hundredths: exact
        {999999999, 999999999},   // 9999999.99 g: exact
        {-1000000000, -1000000000},
        {999999999.9999999, 1000000000}, // one unit of binary noise below
        {1e12, 1000000000000},
        {1e12 - 1, 999999999999},
        // The guard is 1e-9 of the value, at most 1e-6: at 4 it is 4e-9, at
        // ten million 1e-6. Inside it the next number counts, beside it not.
        {4 - 3.9e-9, 4},
        {4 - 4.1e-9, 3},
        {-4 + 3.9e-9, -4},
        {-4 + 4.1e-9, -3},
        {1e7 - 0.9e-6, 10000000},
        {1e7 - 1.1e-6, 9999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numtext::truncateComputed(c.value), c.truncated) << std::fixed << c.value;
}

} // namespace
