/*
 * Checks the two-way conversion between TColor values and QColor. Plain values keep red in the low
 * byte. System colours, stored either with the high bit set or as a bit-inverted index, resolve to
 * fixed RGB values. clNone is a transparent colour, and other high bytes are dropped.
 */
#include "platform/Colors.h"

#include <gtest/gtest.h>

TEST(Colors, PlainValuesConvertBothWays) {
    const struct {
        TColor color;
        QColor qt;
    } cases[] = {
        {clBlack, QColor(0, 0, 0)},           {clWhite, QColor(255, 255, 255)},
        {clRed, QColor(255, 0, 0)},           {clBlue, QColor(0, 0, 255)},
        {clMaroon, QColor(128, 0, 0)},        {clSilver, QColor(192, 192, 192)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    // Each pair is checked in both directions: 0x123456 gives red 0x56, green 0x34 and blue 0x12,
    // because the low byte holds red.
    for (const auto& c : cases) {
        EXPECT_EQ(colorToQColor(c.color), c.qt) << std::hex << c.color;
        EXPECT_EQ(colorFromQColor(c.qt), c.color) << std::hex << c.color;
    }
}

TEST(Colors, SystemColorsResolveToFixedColours) {
    // Both stored forms of the button face: the newer 0x8000000F and the older
    // bit-inverted index.
    const TColor oldButtonFace = static_cast<TColor>(0xFFFFFFF0u);
    EXPECT_TRUE(isSystemColor(clBtnFace));
    EXPECT_TRUE(isSystemColor(oldButtonFace));
    EXPECT_FALSE(isSystemColor(clWhite));
    EXPECT_EQ(colorToQColor(clBtnFace), QColor(240, 240, 240));
    EXPECT_EQ(colorToQColor(oldButtonFace), colorToQColor(clBtnFace));
    EXPECT_EQ(colorToQColor(clWindow), QColor(255, 255, 255));
    EXPECT_EQ(colorToQColor(clWindowText), QColor(0, 0, 0));
    EXPECT_EQ(colorToQColor(clAppWorkSpace), QColor(171, 171, 171));
    EXPECT_EQ(colorToRgb(clBtnFace), 0xF0F0F0);
    // Index 200 names no known system colour, so it falls back to black.
    EXPECT_EQ(colorToQColor(systemColor(200)), QColor(0, 0, 0)); // unknown index
}

TEST(Colors, NoneIsTransparentAndOtherHighBytesAreDropped) {
    EXPECT_EQ(colorToQColor(clNone).alpha(), 0);
    EXPECT_EQ(colorFromQColor(QColor(Qt::transparent)), clNone);
    EXPECT_EQ(colorFromQColor(QColor()), clNone);
    EXPECT_EQ(colorToRgb(clNone), clNone);
    EXPECT_EQ(colorToQColor(clDefault), QColor(0, 0, 0));
    // The high byte 0x02 is dropped, and the remaining 0xFF0000 has its blue byte full.
    EXPECT_EQ(colorToQColor(0x02FF0000), QColor(0, 0, 255));       // palette-relative blue
    EXPECT_EQ(colorFromQColor(QColor(10, 20, 30, 128)), 0x1E140A); // alpha dropped
}
