#include "graphs/CellText.h"

#include "platform/Canvas.h"

#include <QFontMetricsF>

#include <optional>

void TextOutInCell(TCanvas& canvas, const TRect& cell, int x, int y, const QString& text) {
    const int width = canvas.TextWidth(text);
    const uint32_t align = canvas.TextAlign();
    const uint32_t across = align & TCanvas::TA_CENTER;
    const int left = across == TCanvas::TA_CENTER ? x - (width + 1) / 2
                     : across == TCanvas::TA_RIGHT ? x - width
                                                   : x;
    // Downwards a text fits while its baseline (a top-aligned one: its whole
    // height) stays above the cell's bottom line; the descenders of the last
    // row may touch it, as they always have.
    const uint32_t down = align & TCanvas::TA_BASELINE;
    const double bottom = down == TCanvas::TA_BASELINE ? y
                          : down == TCanvas::TA_BOTTOM
                              ? y - QFontMetricsF(canvas.Font()).descent()
                              : y + canvas.TextHeight(text);
    if (left > cell.Left && left + width < cell.Right && bottom <= cell.Bottom) {
        canvas.TextOut(x, y, text);
        return;
    }
    const std::optional<TRect> clip = canvas.ClipRect();
    QRect area = cell.toQRect();
    if (clip) area = area.intersected(clip->toQRect());
    canvas.SetClipRect(TRect::fromQRect(area));
    canvas.TextOut(x, y, text);
    if (clip)
        canvas.SetClipRect(*clip);
    else
        canvas.ClearClipRect();
}
