/*
 * Checks the text forms of numbers. A general format uses 15 significant digits, and singles get a
 * shortest form that reads back exactly. Patterns and a fixed format round half away from zero on
 * the double's exact value. Parsing gives zero on anything it cannot take whole, and truncation
 * saturates. Integer text may be hexadecimal, and a check tests keys typed into a number. The
 * separator follows the default QLocale, so tests that change it set it back to C.
 */
#include "platform/NumberText.h"
#include "tests/CoreSupport.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct GeneralCase {
    double value;
    const char* text;
};

TEST(NumberText, GeneralFormat) {
    // At 15 significant digits, 0.1f widened to double shows its error and 2/3 rounds its last
    // digit up. Below 1e-5 and from 1e15 on, the text switches to E notation without a plus sign
    // or leading zeros. -0 prints as 0.
    const GeneralCase cases[] = {
        {0, "0"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {0.1, "0.1"},
        {100, "100"},
        {1e-5, "0.00001"},
        {1e-6, "1E-6"},
        {1.5e-7, "1.5E-7"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::formatGeneral(c.value), c.text) << c.value;
}

TEST(NumberText, SingleFormatIsTheShortestTextOfTheSameSingle) {
    // 1/3 as a single needs eight digits, 0.33333334, to read back. The largest finite single and
    // the smallest subnormal print in E notation.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.001f, "0.001"},
        {0.1f, "0.1"},
        {0.075f, "0.075"},
        {1000.0f, "1000"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e-6f, "1E-6"},
        {1e15f, "1E15"},
        {3.4028235e38f, "3.4028235E38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::formatSingle(c.value), c.text) << c.text;

    // Every text reads back to the very single it came from.
    uint32_t bits = 0x3A83126Fu; // 0.001f
    // Walks 20000 bit patterns by a linear congruential step and skips infinities and NaNs. Each
    // text must parse back to the same single.
    for (int i = 0; i < 20000; ++i, bits = bits * 1664525u + 1013904223u) {
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        double back = 0;
        const QString text = numtext::formatSingle(value);
        ASSERT_TRUE(numtext::tryParse(text, back)) << text.toStdString();
        ASSERT_EQ(static_cast<float>(back), value) << text.toStdString();
    }

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under a German default the decimal separator is a comma. The default is restored so later
    // tests read dots.
    EXPECT_EQ(numtext::formatSingle(0.001f), "0,001");
    QLocale::setDefault(QLocale::c());
}

TEST(NumberText, PatternFormatRoundsHalfAwayFromZero) {
    // A tie is judged on the exact binary value: 0.125 and 0.0625 are exact and round away from
    // zero, while 1.005 and 0.0745 are stored just below and round down.
    EXPECT_EQ(numtext::formatFloat("0.00", 0.125), "0.13");
    EXPECT_EQ(numtext::formatFloat("0.00", -0.125), "-0.13");
    EXPECT_EQ(numtext::formatFloat("0.00", 2.5), "2.50");
    EXPECT_EQ(numtext::formatFloat("0.00", 1.005), "1.00"); // the double is just below 1.005
    EXPECT_EQ(numtext::formatFloat("0.00", 9.999), "10.00");
    EXPECT_EQ(numtext::formatFloat("0.000", 0.0745), "0.074"); // the double is 0.07449999...
    EXPECT_EQ(numtext::formatFloat("0.000", 0.0625), "0.063"); // an exact tie
    EXPECT_EQ(numtext::formatFloat("0", 2.5), "3");
    // Exact ties whose rounding carries through nines, into a new digit.
    EXPECT_EQ(numtext::formatFloat("0", 9.5), "10");
    EXPECT_EQ(numtext::formatFloat("0", 19.5), "20");
    EXPECT_EQ(numtext::formatFloat("0.0", 99.75), "99.8");
    EXPECT_EQ(numtext::formatFloat("0.0", 9.95f), "9.9"); // the float is 9.94999980...
    EXPECT_EQ(numtext::formatFloat("0.0", 45.55), "45.5"); // 45.5499999...
    EXPECT_EQ(numtext::formatFloat("0.00", -0.001), "0.00");
    EXPECT_EQ(numtext::formatFloat("0.00", 0), "0.00");
    // A # shows a digit only where needed, so 0.5 under #.## loses its leading zero and 1.5 under
    // 0.0# its second decimal. Commas group thousands, and a trailing " %" is copied as text, not
    // multiplied.
    EXPECT_EQ(numtext::formatFloat("#.##", 0.5), ".5");
    EXPECT_EQ(numtext::formatFloat("0.0#", 1.5), "1.5");
    EXPECT_EQ(numtext::formatFloat("0.0#", 1.257), "1.26");
    EXPECT_EQ(numtext::formatFloat("#,##0.00", 1234567.891), "1,234,567.89");
    EXPECT_EQ(numtext::formatFloat("0.0 %", 45.25), "45.3 %");
}

TEST(NumberText, FixedFormatWithPrecision) {
    // formatFixed(value, 7, 3) keeps 7 significant digits and then shows 3 decimals: 123456.789
    // becomes 123456.8 and then 123456.800. 12345678.9 has eight whole digits, so it turns to E
    // notation with a three-digit exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.000"},
        {1.5, "1.500"},
        {0.0625, "0.063"},
        {-0.0004, "0.000"},
        {-2.25, "-2.250"},
        {1234.5675, "1234.568"},
        {123456.789, "123456.800"},
        {9999999.4, "9999999.000"},
        {12345678.9, "1.234568E+007"},
        {0.00012, "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::formatFixed(c.value, 7, 3), c.text) << c.value;
    EXPECT_EQ(numtext::formatFixed(std::nan(""), 7, 3), "NAN");
}

TEST(NumberText, TolerantConversion) {
    // Only a whole number, with blanks around it allowed, converts. Trailing letters, a thousands
    // separator, infinity, NaN and overflow all give 0.
    EXPECT_EQ(numtext::toFloatOrZero(""), 0);
    EXPECT_EQ(numtext::toFloatOrZero("abc"), 0);
    EXPECT_EQ(numtext::toFloatOrZero("2.5x"), 0);
    EXPECT_EQ(numtext::toFloatOrZero("1,000"), 0);
    EXPECT_EQ(numtext::toFloatOrZero("inf"), 0);
    EXPECT_EQ(numtext::toFloatOrZero("nan"), 0);
    EXPECT_EQ(numtext::toFloatOrZero("1e999"), 0);
    EXPECT_EQ(numtext::toFloatOrZero(" 2.5 "), 2.5);
    EXPECT_EQ(numtext::toFloatOrZero("-.5"), -0.5);
    EXPECT_EQ(numtext::toFloatOrZero("5."), 5.0);
    EXPECT_EQ(numtext::toFloatOrZero("1.5E3"), 1500.0);
    EXPECT_EQ(numtext::toFloatOrZero("+7"), 7.0);
}

TEST(NumberText, RegionalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(numtext::toFloatOrZero("2,5"), 2.5);
    EXPECT_EQ(numtext::toFloatOrZero("2.5"), 0);
    EXPECT_EQ(numtext::formatGeneral(2.5), "2,5");
    EXPECT_EQ(numtext::formatFloat("0.00", 2.5), "2,50");
    QLocale::setDefault(QLocale::c());
}

TEST(NumberText, TruncationAndRounding) {
    // truncate goes toward zero, so -0.7 becomes 0 and -2.9 becomes -2. NaN gives 0, and 1e30
    // saturates at the type's maximum.
    EXPECT_EQ(numtext::truncate(-0.7), 0);
    EXPECT_EQ(numtext::truncate(2.9), 2);
    EXPECT_EQ(numtext::truncate(-2.9), -2);
    EXPECT_EQ(numtext::truncate(std::nan("")), 0);
    EXPECT_EQ(numtext::truncate(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(numtext::truncate32(1e30), std::numeric_limits<int32_t>::max());
    // A computed value a hair below the next whole number counts as that number.
    EXPECT_EQ(numtext::truncateComputed(5028.999999999999), 5029);
    EXPECT_EQ(numtext::truncateComputed(-5028.999999999999), -5029);
    // The guard is 1e-9 of the value, capped at 1e-6. 0.9999999999 is 1e-10 below 1 and counts as
    // 1, while 5028.99999 is 1e-5 below 5029, beyond the cap.
    EXPECT_EQ(numtext::truncateComputed(0.9999999999), 1);
    EXPECT_EQ(numtext::truncateComputed(5028.99999), 5028);
    EXPECT_EQ(numtext::truncateComputed(2.9), 2);
    EXPECT_EQ(numtext::truncateComputed(7), 7);
    EXPECT_EQ(numtext::truncateComputed(std::nan("")), 0);
    EXPECT_EQ(numtext::roundHalfAway(2.5), 3);
    EXPECT_EQ(numtext::roundHalfAway(-2.5), -3);
    // The largest double below one half must round to 0, not be pushed up to 1.
    EXPECT_EQ(numtext::roundHalfAway(0.49999999999999994), 0);
}

TEST(NumberText, IntegerText) {
    EXPECT_EQ(numtext::toIntDef("42", -1), 42);
    EXPECT_EQ(numtext::toIntDef(" -7 ", 0), -7);
    // Hexadecimal text takes a $ or 0x prefix. A fraction, empty text or a value outside 32 bits
    // gives the default.
    EXPECT_EQ(numtext::toIntDef("$FF", 0), 255);
    EXPECT_EQ(numtext::toIntDef("0x10", 0), 16);
    EXPECT_EQ(numtext::toIntDef("1.5", -1), -1);
    EXPECT_EQ(numtext::toIntDef("", -1), -1);
    EXPECT_EQ(numtext::toIntDef("99999999999", -1), -1);
    // The ends of the range: decimal ones, and a hexadecimal text takes its 32
    // bits as they stand (colours are written so), one more bit is too many.
    EXPECT_EQ(numtext::toIntDef("2147483647", -1), 2147483647);
    EXPECT_EQ(numtext::toIntDef("2147483648", -1), -1);
    EXPECT_EQ(numtext::toIntDef("-2147483648", -1), INT32_MIN);
    EXPECT_EQ(numtext::toIntDef("-2147483649", -1), -1);
    // $FFFFFFFF sets all 32 bits and reads as the signed value -1.
    EXPECT_EQ(numtext::toIntDef("$FFFFFFFF", 0), -1);
    EXPECT_EQ(numtext::toIntDef("$100000000", 7), 7);
}

// A key typed into a number: what can still become one, and the second
// separator or a sign inside the digits, which never can.
TEST(NumberText, CharactersThatFitANumberBeingTyped) {
    const struct {
        const char* text;
        char typed;
        int position;
        bool fits;
    } cases[] = {
        {"", '-', 0, true},     {"", '.', 0, true},    {"", 'e', 0, false},  {"1", '.', 1, true},
        {"1.5", '.', 3, false}, {"1.", '.', 2, false}, {"1", 'e', 1, true},  {"1e", '-', 2, true},
        {"1", '-', 1, false},   {"1.", 'e', 2, false}, {"12", '3', 2, true}, {"1", 'x', 1, false},
    };
    // A sign fits at the start or right after the e. An e fits neither at the start nor straight
    // after the separator, and a second separator or other letters never fit.
    for (const auto& c : cases)
        EXPECT_EQ(numtext::floatCharFits(QLatin1String(c.text), QLatin1Char(c.typed), c.position),
                  c.fits)
            << c.text << " + " << c.typed;
}

} // namespace
