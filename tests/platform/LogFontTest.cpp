/*
 * Checks the conversions between TLogFont records and QFont under three rules. For drawing, a
 * negative height selects by cell height and a scale factor is truncated. Under the point rule the
 * stored height is minus the point size. Under the pixel rule a negative height is the pixel size.
 * Damaged heights still give fonts between 1 and 1000 pixels.
 */
#include "platform/LogFont.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TLogFont arial(int height, int weight = 400, bool italic = false) {
    TLogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.setFaceName("Arial");
    return lf;
}

// Cell height is ascent plus descent, the measure a negative drawing size is matched against.
double cell(const QFont& f) {
    const QFontMetricsF fm(f);
    return fm.ascent() + fm.descent();
}

} // namespace

TEST(LogFont, PointsBecomePixelsAt96DpiRoundedHalfAway) {
    // At 96 dpi a point is 4/3 pixels: 10 gives 13.33 and rounds to 13, and 8 gives 10.67 and
    // rounds to 11. Negative sizes mirror the positive ones.
    const int cases[][2] = {{10, 13}, {12, 16}, {9, 12},    {8, 11},
                            {7, 9},   {0, 0},   {-10, -13}, {-8, -11}};
    for (const auto& c : cases)
        EXPECT_EQ(pointsToPixels(c[0]), c[1]) << c[0];
}

TEST(LogFont, DrawingRuleNegativeSizeSelectsByCellHeight) {
    const QFont font = drawingFont("Arial", -10, false, false);
    EXPECT_NEAR(cell(font), 13.0, 1.0);
    // The em size fits inside the 13-pixel cell, so it is less than 13.
    EXPECT_LT(font.pixelSize(), 13);
    // A positive size is the character (em) height.
    EXPECT_EQ(drawingFont("Arial", 12, false, false).pixelSize(), 16);
}

TEST(LogFont, DrawingFontOfBlockScalesTruncatesAndIgnoresUnderline) {
    TLogFont lf = arial(-10, 401, true);
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    const QFont scaled = drawingFontFromLogFont(lf, 1.25); // trunc(-12.5) = -12
    EXPECT_EQ(scaled.pixelSize(), drawingFont("Arial", -12, true, true).pixelSize());
    // Weight 401 counts as bold, while 400 does not.
    EXPECT_TRUE(scaled.bold());
    EXPECT_TRUE(scaled.italic());
    // Underline and strike-out set in the record are not carried into a drawing font.
    EXPECT_FALSE(scaled.underline());
    EXPECT_FALSE(scaled.strikeOut());
    EXPECT_FALSE(drawingFontFromLogFont(arial(-10, 400)).bold());
    EXPECT_EQ(drawingFontFromLogFont(arial(-10)).pixelSize(),
              drawingFont("Arial", -10, false, false).pixelSize());
}

TEST(LogFont, MinusPointsRuleRoundTrips) {
    TLogFont lf = arial(-10, 700, true);
    lf.lfUnderline = 1;
    const QFont shown = pointFontFromLogFont(lf);
    EXPECT_EQ(shown.pointSize(), 10);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());

    TLogFont back = arial(-99);
    back.lfUnderline = 1;
    storePointFontInLogFont(back, shown);
    // Storing writes minus the point size, the weight and the italic flag, and sets the face name.
    EXPECT_EQ(back.lfHeight, -10);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1); // left as it was
    EXPECT_EQ(back.lfFaceName, "Arial");

    QFont chosen("Arial");
    chosen.setPointSize(12);
    storePointFontInLogFont(back, chosen);
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(back.lfWeight, 400);
    chosen.setPixelSize(16); // 12 points at 96 dpi
    storePointFontInLogFont(back, chosen);
    // A font sized in pixels is converted back to points: 16 pixels at 96 dpi is 12 points, stored
    // as -12.
    EXPECT_EQ(back.lfHeight, -12);
}

TEST(LogFont, PixelHeightRuleRoundTrips) {
    TLogFont lf = arial(-10, 700);
    lf.lfUnderline = 1;
    const QFont shown = pixelFontFromLogFont(lf);
    EXPECT_EQ(shown.pixelSize(), 10);
    EXPECT_TRUE(shown.underline());
    const TLogFont back = logFontFromPixelFont(shown);
    EXPECT_EQ(back.lfHeight, -10);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfStrikeOut, 0);
    // A record built from a pixel font gets charset 1, width 0 and no strike-out.
    EXPECT_EQ(back.lfCharSet, 1);
    EXPECT_EQ(back.lfWidth, 0);
    EXPECT_EQ(back.lfFaceName, "Arial");

    QFont chosen("Arial");
    chosen.setPointSize(12);
    // 12 points is 16 pixels at 96 dpi, stored negative as a pixel height.
    EXPECT_EQ(logFontFromPixelFont(chosen).lfHeight, -16);
    // A positive stored height is a cell height: the font is smaller than it.
    EXPECT_LT(pixelFontFromLogFont(arial(20)).pixelSize(), 20);
}

TEST(LogFont, DamagedHeightsGiveBoundedFonts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An INT_MIN height with a huge, negative or NaN scale must still end up between 1 and 1000
    // pixels.
    for (double scale : {1.0, 1e9, -1e9, nan}) {
        const QFont f = drawingFontFromLogFont(arial(INT_MIN), scale);
        EXPECT_GE(f.pixelSize(), 1);
        EXPECT_LE(f.pixelSize(), 1000);
    }
    EXPECT_LE(pixelFontFromLogFont(arial(INT_MAX)).pixelSize(), 1000);
    EXPECT_GT(drawingFontFromLogFont(arial(0)).pixelSize(), 0); // no height: the usual size
}
