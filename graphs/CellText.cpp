#include "graphs/CellText.h"

#include "platform/Canvas.h"

#include <optional>

void TextOutInCell(TCanvas& canvas, const TRect& cell, int x, int y, const QString& text) {
    const int width = canvas.TextWidth(text);
    const uint32_t across = canvas.TextAlign() & TCanvas::TA_CENTER;
    const int left = across == TCanvas::TA_CENTER ? x - (width + 1) / 2
                     : across == TCanvas::TA_RIGHT ? x - width
                                                   : x;
    if (left > cell.Left && left + width < cell.Right) {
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
