#include "page/CellText.h"

#include "platform/Canvas.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <optional>

namespace {

// How far past a cell's side line a text may reach and still be drawn whole
// but for what lies beyond the line.
constexpr int kCellOverhang = 2;

// A cell's box and what lies under it.
struct Cell : TRect {
    TCellBottom Below = TCellBottom::Open;
};

// How far below its top a top-aligned text reaches: its height; above a
// ruled line, its box (ascent and descent, filled over an opaque brush) and
// the letters of its font that reach lower ("j" and "p" drawn at whole
// pixels), whatever letters it holds, so that the texts of a row of cells
// come out in one size. The height rounded to a pixel would let both run over
// the line, which shows at 200 percent.
double reachDown(TCanvas& canvas, const QString& text, TCellBottom below) {
    const double height = canvas.TextHeight(text);
    if (below != TCellBottom::Ruled) return height;
    const QFontMetricsF metrics(static_cast<const QFont&>(canvas.Font()));
    const double letters =
        metrics.ascent() + metrics.boundingRect(QStringLiteral("gjpqy")).bottom();
    return std::max({height, metrics.ascent() + metrics.descent(), letters});
}

// Whether a text drawn at (x, y) in the canvas's font and alignment stays
// inside the cell. Downwards a text fits while its baseline (a top-aligned
// one: all of it) stays above the cell's bottom line; the descenders of the
// last row may touch it, as they always have.
bool fits(TCanvas& canvas, const Cell& cell, int x, int y, const QString& text) {
    const int width = canvas.TextWidth(text);
    const uint32_t align = canvas.TextAlign();
    const uint32_t across = align & TCanvas::TA_CENTER;
    const int left = across == TCanvas::TA_CENTER  ? x - (width + 1) / 2
                     : across == TCanvas::TA_RIGHT ? x - width
                                                   : x;
    const uint32_t down = align & TCanvas::TA_BASELINE;
    const double bottom = down == TCanvas::TA_BASELINE ? y
                          : down == TCanvas::TA_BOTTOM ? y - QFontMetricsF(canvas.Font()).descent()
                                                       : y + reachDown(canvas, text, cell.Below);
    return left > cell.Left && left + width < cell.Right && bottom <= cell.Bottom;
}

// The room across the cell a text drawn at x has, by the alignment.
int roomAcross(const TCanvas& canvas, const Cell& cell, int x) {
    switch (canvas.TextAlign() & TCanvas::TA_CENTER) {
    case TCanvas::TA_CENTER:
        return 2 * std::min(x - cell.Left, cell.Right - x);
    case TCanvas::TA_RIGHT:
        return x - cell.Left;
    default:
        return cell.Right - x;
    }
}

int pixelSizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// Sets the largest font below the canvas's own (down to the smallest legible
// one) in which `fitting` holds, starting from the size the text's width and
// height suggest. False, with the font as it was, when there is none.
template <typename Fits>
bool setSmallerFont(TCanvas& canvas, const Cell& cell, int x, int y, const QString& text,
                    bool acrossToo, Fits fitting) {
    const TFont normal = canvas.Font();
    const int from = pixelSizeOf(normal);
    double scale = 1;
    const int width = canvas.TextWidth(text), room = roomAcross(canvas, cell, x);
    if (acrossToo && width > 0) scale = std::min(scale, static_cast<double>(room) / width);
    if ((canvas.TextAlign() & TCanvas::TA_BASELINE) == TCanvas::TA_TOP) {
        const int height = canvas.TextHeight(text);
        if (height > 0) scale = std::min(scale, static_cast<double>(cell.Bottom - y) / height);
    }
    const int start = std::min(from - 1, static_cast<int>(from * std::max(scale, 0.0)) + 1);
    for (int pixels = start; pixels >= kSmallestCellFontPixels; --pixels) {
        TFont smaller = normal;
        smaller.setPixelSize(pixels);
        canvas.SetFont(smaller);
        if (fitting()) return true;
    }
    canvas.SetFont(normal);
    return false;
}

// A figure whole in a smaller font, else the mark, else nothing.
void drawFigure(TCanvas& canvas, const Cell& cell, int x, int y, const QString& text) {
    const TFont normal = canvas.Font();
    for (const QString& shown : {text, kFigureDoesNotFit}) {
        if (fits(canvas, cell, x, y, shown) || setSmallerFont(canvas, cell, x, y, shown, true, [&] {
                return fits(canvas, cell, x, y, shown);
            })) {
            canvas.TextOut(x, y, shown);
            canvas.SetFont(normal);
            return;
        }
    }
}

// A name in a font whose height fits, shortened to the room across.
void drawName(TCanvas& canvas, const Cell& cell, int x, int y, const QString& text) {
    const TFont normal = canvas.Font();
    const QString ellipsis(QChar(0x2026));
    // Height first: "…" stands for any text whose letters fit downwards.
    if (!fits(canvas, cell, x, y, ellipsis) &&
        !setSmallerFont(canvas, cell, x, y, text, false,
                        [&] { return fits(canvas, cell, x, y, ellipsis); }))
        return;
    if (fits(canvas, cell, x, y, text)) {
        canvas.TextOut(x, y, text);
    } else {
        const QFontMetricsF metrics(static_cast<const QFont&>(canvas.Font()));
        // The canvas rounds widths its own way: shorten until it agrees.
        for (int room = roomAcross(canvas, cell, x); room > 0; --room) {
            const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
            if (shown.isEmpty()) break;
            if (fits(canvas, cell, x, y, shown)) {
                canvas.TextOut(x, y, shown);
                break;
            }
        }
    }
    canvas.SetFont(normal);
}

// A title whole in a smaller font; where even the smallest is too large, a
// beginning of it in that font.
void drawTitle(TCanvas& canvas, const Cell& cell, int x, int y, const QString& text) {
    const TFont normal = canvas.Font();
    if (setSmallerFont(canvas, cell, x, y, text, true,
                       [&] { return fits(canvas, cell, x, y, text); })) {
        canvas.TextOut(x, y, text);
        canvas.SetFont(normal);
        return;
    }
    TFont smallest = normal;
    smallest.setPixelSize(kSmallestCellFontPixels);
    canvas.SetFont(smallest);
    drawName(canvas, cell, x, y, text);
    canvas.SetFont(normal);
}

} // namespace

void TextOutInCell(TCanvas& canvas, const TRect& box, int x, int y, const QString& text,
                   TCellText kind, TCellBottom below) {
    const Cell cell{box, below};
    if (text.isEmpty() || fits(canvas, cell, x, y, text)) {
        canvas.TextOut(x, y, text);
        return;
    }
    // A text whose advance reaches a pixel or two past the cell's lines (a
    // title as wide as its column on the printed page) loses no more than
    // the blank beside its letters there: it is drawn as it is, cut at the
    // lines, as the page has always shown it.
    const Cell overhanging{
        TRect(cell.Left - kCellOverhang, cell.Top, cell.Right + kCellOverhang, cell.Bottom), below};
    if (fits(canvas, overhanging, x, y, text)) {
        const std::optional<TRect> clip = canvas.ClipRect();
        QRect area = cell.toQRect();
        if (clip) area = area.intersected(clip->toQRect());
        canvas.SetClipRect(TRect::fromQRect(area));
        canvas.TextOut(x, y, text);
        if (clip)
            canvas.SetClipRect(*clip);
        else
            canvas.ClearClipRect();
        return;
    }
    if (kind == TCellText::Figure)
        drawFigure(canvas, cell, x, y, text);
    else if (kind == TCellText::Title)
        drawTitle(canvas, cell, x, y, text);
    else
        drawName(canvas, cell, x, y, text);
}
