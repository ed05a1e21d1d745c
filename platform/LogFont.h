#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

// A Windows logical-font description as templates store it. Heights follow the
// Windows rule: negative is the character height (the cell minus internal
// leading), positive the cell height, both in logical pixels at 96 dpi.
struct TLogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName; // at most MaxFaceNameLength characters

    static constexpr int MaxFaceNameLength = 31;

    // Stores a face name, keeping at most MaxFaceNameLength characters.
    void setFaceName(const QString& name) { lfFaceName = name.left(MaxFaceNameLength); }

    bool operator==(const TLogFont&) const = default;
};

// Conversions between the stored logical-font block and drawing fonts. Three
// height rules exist side by side, each named for what it does:
//
// - The drawing rule: the block's height times a scale, truncated, is a point
//   size; a negative size selects the font by its character-cell height
//   (ascent plus descent), a positive one by its character height (the em).
//   Points become pixels at 96 per inch. Bold when lfWeight > 400, italic when
//   lfItalic is set; underline and strike-out are not applied. The resulting
//   font is sized in pixels, so it scales with the painter's transform and not
//   with the resolution of the target device.
// - The minus-points rule of the legend and header dialogs: the font shown in
//   the dialog has the magnitude of lfHeight as its point size, and a chosen
//   font is stored back as lfHeight = minus its point size.
// - The pixel-height rule of the graph options dialog: a negative lfHeight is
//   the character height in pixels, a positive one the cell height; a chosen
//   font is stored back as minus its character height in pixels at 96 dpi.

// Pixels per inch of the logical screen that stored heights refer to.
inline constexpr int LogicalDpi = 96;

// Pixels of `points` at 96 dpi, rounded half away from zero (Windows MulDiv).
int pointsToPixels(int points);

// A drawing font of `pointSize` by the drawing rule (negative: by cell height).
QFont drawingFont(const QString& faceName, int pointSize, bool bold, bool italic);

// The drawing font of a block: point size trunc(lfHeight * fontScale).
QFont drawingFontFromLogFont(const TLogFont& logFont, double fontScale = 1.0);

// The font a legend or header dialog starts from: point size |lfHeight|.
QFont pointFontFromLogFont(const TLogFont& logFont);

// Stores a dialog's font by the minus-points rule: face, lfHeight = minus the
// magnitude of its point size, lfWeight 700 or 400, lfItalic. Every other
// field, lfUnderline included, is left as it was.
void storePointFontInLogFont(TLogFont& logFont, const QFont& font);

// The font the graph options dialog starts from, by the pixel-height rule,
// with the block's underline and strike-out.
QFont pixelFontFromLogFont(const TLogFont& logFont);

// A whole block by the pixel-height rule: lfHeight = minus the character height
// in pixels at 96 dpi (12 points give -16; a font made by pixelFontFromLogFont
// from a negative height gives that height back), width, escapement and
// orientation 0, weight 700 or 400, italic, underline and strike-out 1 or 0,
// character set 1 (default), the other fields 0, the font's family as face.
TLogFont logFontFromPixelFont(const QFont& font);
