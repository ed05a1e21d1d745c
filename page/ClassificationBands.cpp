#include "page/ClassificationBands.h"

#include "analysis/ClassificationLimits.h"
#include "page/CellText.h"
#include "page/GraphPage.h"
#include "platform/Canvas.h"
#include "platform/Chart.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using numtext::truncate32;

void drawBand(const TGraphPage& page, TCanvas& canvas, int code) {
    if (!page.Chart) return;
    const TTemplate& t = page.GraphTemplate;
    TChart& chart = *page.Chart;
    const float lo = std::min(t.MinX, t.MaxX);
    const float hi = std::max(t.MinX, t.MaxX);
    const std::optional<TClassificationBand> band = ClassificationBand(code, lo, hi);
    if (!band) return;
    const auto X = [&chart](double size) { return chart.CalcXPosValue(size); };
    const TRect plot = chart.ChartRect();
    const int titleHeight = std::abs(t.XTitleFont.lfHeight);
    const int rowHeight = truncate32(1.5 * std::abs(t.ClassFont.lfHeight));
    const int y0 = truncate32(plot.Bottom + 3.5 * titleHeight);
    const int y1 = y0 + rowHeight;
    const int y2 = y0 + 2 * rowHeight;

    canvas.SetPen(t.ClassLineColor, t.ClassLineThickness, penStyleFromCode(t.ClassLineStyle));
    canvas.MoveTo(X(lo), y0);
    canvas.LineTo(X(hi), y0);
    canvas.LineTo(X(hi), y2);
    canvas.LineTo(X(lo), y2);
    canvas.LineTo(X(lo), y0);
    if (band->Divider) {
        canvas.MoveTo(X(band->DividerFrom), y1);
        canvas.LineTo(X(band->DividerTo), y1);
    }

    canvas.SetTextAlign(TCanvas::TA_CENTER | TCanvas::TA_BASELINE | TCanvas::TA_UPDATECP);
    for (const TBandElement& e : band->Elements) {
        if (e.Tick) {
            const int x = X(e.Size);
            canvas.MoveTo(x, e.Full ? y0 : y1);
            canvas.LineTo(x, y2);
        } else {
            const int x = (X(e.From) + X(e.To)) / 2;
            const int y = e.LabelRow == TBandElement::Row::Upper   ? y1 - 4
                          : e.LabelRow == TBandElement::Row::Lower ? y2 - 4
                                                                   : y2 - 12;
            canvas.MoveTo(x, y);
            // A name wider than its cell (a small window) is shortened
            // rather than run into its neighbours or cut at their lines.
            const int left = std::min(X(e.From), X(e.To)), right = std::max(X(e.From), X(e.To));
            TextOutInCell(canvas, TRect(left + 1, y0, right, y2), x, y, e.Text, TCellText::Name);
        }
    }

    DrawClassificationTitle(page, canvas, y0, band->Title);

    canvas.SetPen(t.InteriorLineColor, t.InteriorLineThickness,
                  penStyleFromCode(t.InteriorLineStyle));
    for (float limit : band->Limits)
        DrawBoundaryLine(page, canvas, limit, lo, hi);
    canvas.SetPenStyle(TPenStyle::Solid);
}

} // namespace

void DrawUnifiedBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsUnified);
}
void DrawUsdaBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsUSDA);
}
void DrawInternationalBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsInternational);
}
void DrawAashtoBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsAASHTO);
}
void DrawModifiedWentworthBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsModifiedWentworth);
}
void DrawAustralianBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsAustralian);
}
void DrawDetailedWentworthBand(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsDetailedWentworth);
}
void DrawBs5930Band(const TGraphPage& page, TCanvas& canvas) {
    drawBand(page, canvas, clsBS5930);
}

bool DrawClassificationBand(const TGraphPage& page, TCanvas& canvas) {
    const int code = page.GraphTemplate.Classification;
    if (ClassificationBoundaries(code).empty()) return false;
    drawBand(page, canvas, code);
    return true;
}

void DrawBoundaryLine(const TGraphPage& page, TCanvas& canvas, double size, float lo, float hi) {
    if (!page.Chart) return;
    const float s = static_cast<float>(size);
    if (!(lo <= s && s <= hi)) return;
    TChart& chart = *page.Chart;
    const TRect plot = chart.ChartRect();
    const int x = chart.CalcXPosValue(size);
    // A zoomed view shows only part of the axis range: the line belongs to the
    // plot, not to the margins beside it.
    if (chart.Zoomed() && (x < plot.Left || x > plot.Right)) return;
    canvas.MoveTo(x, plot.Top);
    canvas.LineTo(x, plot.Bottom);
}

void DrawClassificationTitle(const TGraphPage& page, TCanvas& canvas, int y, const QString& title) {
    if (!page.Chart) return;
    const TRect plot = page.Chart->ChartRect();
    const int h = canvas.TextHeight(title);
    const int top = y - h - 2;
    const int width = canvas.TextWidth(title);
    const int justify = page.GraphTemplate.TitleJustify;
    int left = justify == 0   ? plot.Left
               : justify == 1 ? (plot.Left + plot.Right) / 2 - width / 2
                              : plot.Right - width;
    // The title's line lies between the size axis's labels and the band. A
    // title too tall for it (a large scale) or wider than the room it has on
    // it (a small or tiled window) is drawn there whole in a smaller font,
    // never over the labels, cut at the window's edge or run over the percent
    // axis title beside the plot.
    const int ceiling = page.Chart->BottomTitleLineTop();
    const auto inRoom = [&](int roomLeft, int roomRight, uint32_t across, int x) {
        const int at = std::max(top, ceiling);
        canvas.SetTextAlign(across | TCanvas::TA_TOP);
        TextOutInCell(canvas, TRect(roomLeft - 1, at, roomRight + 1, y - 2), x, at, title,
                      TCellText::Title);
    };
    const bool tall = top < ceiling;

    // The title shares its line with the grain-size axis title, which stands
    // centred under the axis: where the two would meet (a centred title, a
    // narrow window) this one goes beside it, on the side it leans to when
    // that has room, so that neither is drawn over the other.
    const TRect axisTitle = page.Chart->BottomTitleRect(canvas);
    const int gap = canvas.TextWidth(QStringLiteral("  "));
    if (axisTitle.Width() > 0 && top < axisTitle.Bottom && axisTitle.Top < top + h &&
        left < axisTitle.Right + gap && axisTitle.Left < left + width + gap) {
        const int before = axisTitle.Left - gap - width, after = axisTitle.Right + gap;
        const bool roomBefore = before >= plot.Left, roomAfter = after + width <= plot.Right;
        const bool leanAfter = justify != 0 && justify != 1;
        // Where neither side holds it, the wider one takes it, smaller.
        const bool useAfter = roomBefore || roomAfter
                                  ? (leanAfter ? roomAfter : !roomBefore)
                                  : plot.Right - after > axisTitle.Left - gap - plot.Left;
        if (tall || (!roomBefore && !roomAfter)) {
            if (useAfter)
                inRoom(after, plot.Right, TCanvas::TA_LEFT, after);
            else
                inRoom(plot.Left, axisTitle.Left - gap, TCanvas::TA_RIGHT, axisTitle.Left - gap);
        } else {
            canvas.SetTextAlign(TCanvas::TA_LEFT | TCanvas::TA_TOP);
            canvas.TextOut(useAfter ? after : before, top, title);
        }
    } else if (tall || width > plot.Width()) {
        if (justify == 0)
            inRoom(plot.Left, plot.Right, TCanvas::TA_LEFT, plot.Left);
        else if (justify == 1)
            inRoom(plot.Left, plot.Right, TCanvas::TA_CENTER, (plot.Left + plot.Right) / 2);
        else
            inRoom(plot.Left, plot.Right, TCanvas::TA_RIGHT, plot.Right);
    } else if (justify == 0 || justify == 1) {
        canvas.SetTextAlign(TCanvas::TA_LEFT | TCanvas::TA_TOP);
        canvas.TextOut(left, top, title);
    } else {
        canvas.SetTextAlign(TCanvas::TA_RIGHT | TCanvas::TA_TOP);
        canvas.TextOut(plot.Right, top, title);
    }
    canvas.SetTextAlign(TCanvas::TA_RIGHT | TCanvas::TA_TOP);
}
