/*
 * Turns stored logical-font blocks into Qt fonts and back by the three height rules of LogFont.h.
 * Each conversion starts from baseFont, which sets face, bold and italic and turns kerning off.
 * Cell heights become em pixels through cellPerEm, which measures a face once at 200 pixels and
 * caches the ratio. Every pixel size passes through setEmPixels, which keeps it within 1 to 1000.
 * A missing height falls back to 10 points, which is 13 pixels.
 */
#include "platform/LogFont.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Damaged blocks can hold absurd heights; no font is made larger than this.
constexpr int MaxPixelSize = 1000;
// A block without a height is drawn at the templates' usual size.
constexpr int DefaultPointSize = -10;

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN and infinities give 0, and
// clamping to a billion keeps the cast within int.
int roundHalfAway(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1e9, 1e9);
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

QFont baseFont(const QString& faceName, bool bold, bool italic) {
    QFont font;
    if (!faceName.isEmpty()) font.setFamily(faceName);
    font.setBold(bold);
    font.setItalic(italic);
    // Windows text output does not kern; without it widths match the layouts.
    font.setKerning(false);
    return font;
}

// Cell height (ascent + descent) per pixel of em for a face and style.
double cellPerEm(const QFont& font) {
    // Cached for the whole process by family, weight and italic; the size is left out of the key
    // because the ratio is per pixel of em. A ratio outside 0.5 to 3 is replaced by 1.15 and
    // cached the same way.
    static QHash<QString, double> cache;
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                        QLatin1Char('|') + QString::number(font.italic());
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QFont probe = font;
    probe.setPixelSize(200);
    const QFontMetricsF metrics(probe);
    double ratio = (metrics.ascent() + metrics.descent()) / 200.0;
    if (!(ratio > 0.5 && ratio < 3.0)) ratio = 1.15;
    cache.insert(key, ratio);
    return ratio;
}

void setEmPixels(QFont& font, int pixels) {
    font.setPixelSize(std::clamp(pixels, 1, MaxPixelSize));
}

// Em pixels of a font selected by its cell height.
int emForCellHeight(const QFont& font, int cellPixels) {
    // With a ratio of 1.15, a cell of 23 pixels gives an em of 20 pixels.
    return roundHalfAway(cellPixels / cellPerEm(font));
}

} // namespace

// Adding or subtracting 36 before a division that truncates toward zero rounds half away from
// zero: 10 points give 996 / 72 = 13, -10 give -13, and 12 give exactly 16.
int pointsToPixels(int points) {
    const int64_t scaled = static_cast<int64_t>(points) * LogicalDpi;
    const int64_t half = 36;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / 72 : (scaled - half) / 72);
}

QFont drawingFont(const QString& faceName, int pointSize, bool bold, bool italic) {
    QFont font = baseFont(faceName, bold, italic);
    if (pointSize == 0) pointSize = DefaultPointSize;
    const int pixels = pointsToPixels(std::clamp(pointSize, -MaxPixelSize, MaxPixelSize));
    if (pixels < 0)
        setEmPixels(font, emForCellHeight(font, -pixels));
    else
        setEmPixels(font, pixels);
    return font;
}

QFont drawingFontFromLogFont(const TLogFont& logFont, double fontScale) {
    double size = logFont.lfHeight * fontScale;
    if (!std::isfinite(size)) size = 0;
    size = std::clamp(size, -1e6, 1e6);
    // For example, -12 * 0.9 = -10.8 becomes -10 points, a font selected by a 13 pixel cell; NaN
    // becomes 0, which gives the default.
    const int pointSize = static_cast<int>(size); // truncation toward zero
    return drawingFont(logFont.lfFaceName, pointSize, logFont.lfWeight > 400,
                       logFont.lfItalic != 0);
}

QFont pointFontFromLogFont(const TLogFont& logFont) {
    QFont font = baseFont(logFont.lfFaceName, logFont.lfWeight > 400, logFont.lfItalic != 0);
    int points = std::abs(logFont.lfHeight);
    // The sign is dropped, so both -12 and 12 open as 12 points.
    if (points == 0) points = -DefaultPointSize;
    font.setPointSize(std::clamp(points, 1, MaxPixelSize));
    return font;
}

void storePointFontInLogFont(TLogFont& logFont, const QFont& font) {
    int points = -DefaultPointSize;
    // A point size is used as it is; a pixel size is converted at 96 dpi, so 16 pixels give 12
    // points and lfHeight -12.
    if (font.pointSizeF() > 0)
        points = roundHalfAway(font.pointSizeF());
    else if (font.pixelSize() > 0)
        points = roundHalfAway(font.pixelSize() * 72.0 / LogicalDpi);
    logFont.setFaceName(font.family());
    logFont.lfHeight = -std::abs(points);
    logFont.lfWeight = font.bold() ? 700 : 400;
    logFont.lfItalic = font.italic() ? 1 : 0;
}

QFont pixelFontFromLogFont(const TLogFont& logFont) {
    QFont font = baseFont(logFont.lfFaceName, logFont.lfWeight > 400, logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    const int height = std::clamp(logFont.lfHeight, -MaxPixelSize, MaxPixelSize);
    // A negative height is the character height, which is the em itself, so -16 gives a 16 pixel
    // font. A positive height is the cell and goes through the face's cell ratio; zero gives 13
    // pixels.
    if (height < 0)
        setEmPixels(font, -height);
    else if (height > 0)
        setEmPixels(font, emForCellHeight(font, height));
    else
        setEmPixels(font, pointsToPixels(-DefaultPointSize));
    return font;
}

TLogFont logFontFromPixelFont(const QFont& font) {
    int pixels = pointsToPixels(-DefaultPointSize);
    if (font.pixelSize() > 0)
        pixels = font.pixelSize();
    else if (font.pointSizeF() > 0)
        pixels = roundHalfAway(font.pointSizeF() * LogicalDpi / 72.0);
    TLogFont logFont;
    logFont.lfHeight = -pixels;
    logFont.lfWeight = font.bold() ? 700 : 400;
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.lfCharSet = 1;
    logFont.setFaceName(font.family());
    return logFont;
}
