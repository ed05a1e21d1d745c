/*
 * Draws the legend table of a graph page. LegendLayout turns the template's LegendRect, legend
 * font height and column percentages into a title line and a run of columns. DrawLegendTable fills
 * and frames the rect, writes each column's title, and adds one cell per active result slot at the
 * column's centre. Each cell goes through the drawer picked from the classification code, which
 * turns the trimmed column keyword into a point symbol or into the text LegendCellText builds.
 * That text comes from the series info, the D-values, the coefficients, the statistics or the
 * fraction texts. drawInColumn then keeps it within the column that holds its anchor.
 */
#include "page/LegendTable.h"

#include "analysis/CurveSmoothing.h"
#include "page/CellText.h"
#include "page/GraphPage.h"
#include "platform/Canvas.h"
#include "platform/LogFont.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Fraction rows the general and the BS 5930:1999 drawers know; the Detailed
// Wentworth drawer knows every row but Stones.
constexpr TFractionRow kGeneralRows[] = {
    frClay,        frFineSilt,   frCoarseSilt,   frSilt,         frClayAndSilt,
    frVFineSand,   frFineSand,   frMediumSand,   frCoarseSand,   frSand,
    frVCoarseSand, frFineGravel, frMediumGravel, frCoarseGravel, frGravel,
    frStones,      frCobbles,    frBoulders,     frLoss};
// Unlike kGeneralRows, this list has frMediumSilt and lacks the very fine sand, the very coarse
// sand and Stones.
constexpr TFractionRow kBs5930Rows[] = {
    frClay,         frFineSilt,   frMediumSilt, frCoarseSilt, frSilt,       frClayAndSilt,
    frFineSand,     frMediumSand, frCoarseSand, frSand,       frFineGravel, frMediumGravel,
    frCoarseGravel, frGravel,     frCobbles,    frBoulders,   frLoss};

// A plain linear search over the fixed list, comparing the int row with each enumerator.
template <size_t N> bool listed(const TFractionRow (&rows)[N], int row) {
    return std::find(std::begin(rows), std::end(rows), row) != std::end(rows);
}

// The Fractions row a fraction keyword ("% " and the row's name) shows, or -1.
int fractionRow(TLegendDrawer drawer, const QString& keyword) {
    // The prefix must be exactly "% ". Outer blanks are already gone through LegendKeyword, but
    // "%Sand" gives -1.
    if (!keyword.startsWith(QLatin1String("% "))) return -1;
    const QString name = keyword.mid(2);
    // "% Pebbles" is the general drawer's name for the gravel.
    if (name == QLatin1String("Pebbles")) return drawer == TLegendDrawer::General ? frGravel : -1;
    int row = -1;
    // The loop stops at the first row whose name matches, so that row wins over any later
    // duplicate name.
    for (int i = 0; i < kFractionRows && row < 0; ++i)
        if (name == FractionRowName(i)) row = i;
    // A name matching no row is unknown to every drawer.
    if (row < 0) return -1;
    switch (drawer) {
    case TLegendDrawer::General:
        return listed(kGeneralRows, row) ? row : -1;
    case TLegendDrawer::DetailedWentworth:
        return row != frStones ? row : -1;
    case TLegendDrawer::Bs5930:
        return listed(kBs5930Rows, row) ? row : -1;
    }
    // Reached only for a drawer value outside the three enumerators.
    return -1;
}

// Three decimals; a value that is not a number shows as 0.
QString numberText(double value) {
    return numtext::formatFixed(std::isfinite(value) ? value : 0.0, 7, 3);
}

double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

float mean(const TGraphPage& page, int slot) {
    const auto k = static_cast<size_t>(slot);
    // Geometric mean of D84, D50 and D16: the cube root of their product, narrowed to float first.
    // For example 8 × 2 × 0.5 = 8 gives about 2.000. A negative product makes pow give NaN, which
    // shows as 0.
    const float product = static_cast<float>(page.D84[k] * page.D50[k] * page.D16[k]);
    return static_cast<float>(finiteOrZero(std::pow(static_cast<double>(product), 0.333333)));
}

float sorting(const TGraphPage& page, int slot) {
    const auto k = static_cast<size_t>(slot);
    // The negated test also catches NaN, so a zero, negative or undefined D1578 gives 0 rather
    // than a division. For example D50 = 1 and D1578 = 0.5 give 2.
    if (!(page.D1578[k] > 0)) return 0;
    return static_cast<float>(finiteOrZero(page.D50[k] / page.D1578[k]));
}

// The third or fourth moment of curve 0 about the mean, over (n - 1) S^power;
// 0 for other slots, without sorting, and with fewer than two points (no
// divisor).
double moment(const TGraphPage& page, int slot, int power) {
    // Only the first series slot has its statistics computed.
    if (slot != 0) return 0;
    const double s = sorting(page, slot);
    if (s == 0) return 0;
    const QList<TSieveResults>& points = page.Sieve.Results[0];
    // With one point the divisor (n − 1) would be 0.
    if (points.size() < 2) return 0;
    const double m = mean(page, slot);
    double sum = 0;
    for (const TSieveResults& p : points)
        sum += std::pow(p.Size - m, power);
    return finiteOrZero(sum / (static_cast<double>(points.size() - 1) * std::pow(s, power)));
}

// A text in the column whose centre is x: one too wide for the column (a
// small window) is drawn smaller, marked or shortened, never run over the
// column's lines or cut at them.
void drawInColumn(const TGraphPage& page, TCanvas& canvas, int x, int y, const QString& text,
                  TCellText kind) {
    // Only the rect's top and bottom are used: the cell box takes its height from the whole
    // legend.
    const TRect& rect = page.GraphTemplate.LegendRect;
    for (const TLegendLayout::Column& column : LegendLayout(page.GraphTemplate).Columns)
        if (column.Left <= x && x < column.Right) {
            TextOutInCell(canvas, TRect(column.Left + 1, rect.Top, column.Right, rect.Bottom), x, y,
                          text, kind);
            return;
        }
    // An anchor in no column, for example when every column has zero width, is drawn as it is,
    // without fitting.
    canvas.TextOut(x, y, text);
}

void drawCell(const TGraphPage& page, TCanvas& canvas, TLegendDrawer drawer, const QString& keyword,
              int slot, int x, int y) {
    // Guards the indexing of the per-slot arrays, all of kResultSlots entries.
    if (slot < 0 || slot >= kResultSlots) return;
    if (keyword == QLatin1String("Symbol")) {
        const TTemplate& t = page.GraphTemplate;
        const auto k = static_cast<size_t>(slot);
        // Fill and outline both take the slot's point colour. DrawLegendTable resets brush and pen
        // afterwards, so later cells are not tinted.
        canvas.SetBrushColor(t.PtColor[k]);
        canvas.SetPenColor(t.PtColor[k]);
        DrawSeriesSymbol(x, y, t.PtSize[k], t.PtType[k], canvas);
        return;
    }
    const QString text = LegendCellText(page, drawer, keyword, slot);
    // An unknown keyword or an empty field draws nothing.
    if (!text.isEmpty())
        drawInColumn(page, canvas, x, y, text,
                     LegendKeywordIsName(keyword) ? TCellText::Name : TCellText::Figure);
}

} // namespace

// Every classification code except the two named ones uses the general drawer.
TLegendDrawer LegendDrawerFor(int classification) {
    switch (classification) {
    case clsDetailedWentworth:
        return TLegendDrawer::DetailedWentworth;
    case clsBS5930:
        return TLegendDrawer::Bs5930;
    default:
        return TLegendDrawer::General;
    }
}

QString LegendKeyword(const QString& contents) {
    // Trims every character with code at most a space (blanks and control characters) from both
    // ends, keeping inner ones. "  D10\t" gives "D10"; an all-blank text gives an empty keyword.
    qsizetype begin = 0, end = contents.size();
    while (begin < end && contents[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && contents[end - 1].unicode() <= ' ')
        --end;
    return contents.mid(begin, end - begin);
}

TLegendLayout LegendLayout(const TTemplate& t) {
    TLegendLayout layout;
    const int h = t.LegendFont.lfHeight;
    // Takes 1.2 times the magnitude of the stored height, whatever its sign. For example lfHeight
    // −13 gives 15.6, so RowUnit 15, TitleBaseline T + 21 and TitleLine T + 27.
    layout.RowUnit = static_cast<int>(numtext::truncate32(h > 0 ? h * 1.2 : h * -1.2));
    const int r = layout.RowUnit;
    const TRect& rect = t.LegendRect;
    layout.Top = rect.Top;
    layout.TitleBaseline = numtext::truncate32(r * 1.4 + rect.Top);
    layout.TitleLine = numtext::truncate32(r * 1.8 + rect.Top);

    // Widths are shares of the rect's width in proportion to the percentages. Each truncated right
    // edge becomes the next left, so columns never overlap or leave gaps. For a width of 300 and
    // percentages 1 and 2, f = 100, giving [L, L+100) and [L+100, L+300). A sum of 0 or less makes
    // f 0, so every column has zero width.
    const int n = t.ColumnCount();
    float sum = 0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<float>(t.ColumnPercentage[static_cast<size_t>(i)]);
    const float f = sum > 0 ? static_cast<float>(rect.Width()) / sum : 0.0f;
    int x0 = rect.Left;
    for (int i = 0; i < n; ++i) {
        const float p = static_cast<float>(t.ColumnPercentage[static_cast<size_t>(i)]);
        const int x1 = numtext::truncate32(static_cast<float>(x0) + p * f);
        layout.Columns.push_back({x0, x1, static_cast<float>(x0 + x1) * 0.5f});
        x0 = x1;
    }
    return layout;
}

QString LegendCellText(const TGraphPage& page, TLegendDrawer drawer, const QString& keyword,
                       int slot) {
    if (slot < 0 || slot >= kResultSlots) return {};
    const auto k = static_cast<size_t>(slot);
    // Identification keywords apply only to slots that have a SeriesInfo entry. For other slots
    // they fall through and give an empty text.
    if (slot < page.SeriesInfo.size()) {
        const TSieveInfo& info = page.SeriesInfo[slot];
        const struct {
            const char* keyword;
            const QString* text;
        } texts[] = {
            {"Borehole No.", &info.BoreholeNumber}, {"Sample No.", &info.SampleNumber},
            {"Test Id", &info.TestNumber},          {"Test Date", &info.TestDate},
            {"Tested By", &info.TestedBy},          {"Depth", &info.Depth},
            {"Description", &info.Description},     {"Location", &info.Location},
        };
        // Keywords are matched exactly, case included.
        for (const auto& t : texts)
            if (keyword == QLatin1String(t.keyword)) return *t.text;
    }
    const struct {
        const char* keyword;
        const std::array<double, kResultSlots>* values;
    } dValues[] = {{"D10", &page.D10}, {"D30", &page.D30}, {"D60", &page.D60}, {"DXX", &page.DXX}};
    for (const auto& d : dValues)
        if (keyword == QLatin1String(d.keyword)) return numberText((*d.values)[k]);

    const double d10 = page.D10[k], d30 = page.D30[k], d60 = page.D60[k];
    // Uniformity coefficient D60 / D10, narrowed to float. For example 0.6 / 0.1 gives 6.000.
    if (keyword == QLatin1String("Cu"))
        return numberText(d10 > 0 ? static_cast<float>(d60 / d10) : 0.0f);
    // Curvature coefficient D30² / (D60 · D10). For example 0.09 / (0.6 · 0.1) gives 1.500.
    if (keyword == QLatin1String("Cc"))
        return numberText(d60 > 0 && d10 > 0 ? static_cast<float>(d30 * d30 / (d60 * d10)) : 0.0f);
    if (keyword == QLatin1String("Mean")) return numberText(mean(page, slot));
    if (keyword == QLatin1String("Sorting")) return numberText(sorting(page, slot));
    if (keyword == QLatin1String("Skewness")) return numberText(moment(page, slot, 3));
    if (keyword == QLatin1String("Kurtosis")) return numberText(moment(page, slot, 4));

    const int row = fractionRow(drawer, keyword);
    // A fraction cell shows the page's stored text as it is, not reformatted to three decimals.
    if (row >= 0) return page.Fractions[k][static_cast<size_t>(row)];
    return {};
}

bool LegendKeywordIsName(const QString& keyword) {
    return keyword == QLatin1String("Tested By") || keyword == QLatin1String("Description") ||
           keyword == QLatin1String("Location");
}

void DrawLegendText(const TGraphPage& page, TCanvas& canvas, int x, int y, const QString& text) {
    // Titles use the Title fitting kind, unlike data cells, which are names or figures.
    drawInColumn(page, canvas, x, y, text, TCellText::Title);
}

void DrawLegendCell(const TGraphPage& page, TCanvas& canvas, const QString& keyword, int slot,
                    int x, int y) {
    // The three public cell drawers differ only in the drawer they pass, which decides the
    // fraction keywords known.
    drawCell(page, canvas, TLegendDrawer::General, keyword, slot, x, y);
}

void DrawLegendCellDetailedWentworth(const TGraphPage& page, TCanvas& canvas,
                                     const QString& keyword, int slot, int x, int y) {
    drawCell(page, canvas, TLegendDrawer::DetailedWentworth, keyword, slot, x, y);
}

void DrawLegendCellBs5930(const TGraphPage& page, TCanvas& canvas, const QString& keyword, int slot,
                          int x, int y) {
    drawCell(page, canvas, TLegendDrawer::Bs5930, keyword, slot, x, y);
}

void DrawSeriesSymbol(int x, int y, int size, int type, TCanvas& canvas) {
    // Offsets are in units of size s, so most shapes lie left of and above the anchor, by up to
    // 1.6 s, reaching 0.2 s to its right. For size 4 the triangle's corners are near (x−6.4,
    // y−0.8), (x+0.8, y−0.8) and (x−2.8, y−6.4).
    const double s = size;
    const double g = 2.0 * s;
    auto at = [&](double dx, double dy) {
        return QPoint(numtext::truncate32(x + dx * s), numtext::truncate32(y + dy * s));
    };
    auto line = [&](QPoint a, QPoint b) {
        canvas.MoveTo(a.x(), a.y());
        canvas.LineTo(b.x(), b.y());
    };
    switch (type) {
    case ptSquare: {
        // The square's side is 0.8 g = 1.6 s. For size 5, g = 10, so an 8 by 8 square from (x−7,
        // y−8).
        const int left = numtext::truncate32(x - 0.7 * g);
        const int top = numtext::truncate32(y - 0.8 * g);
        canvas.FillRect(TRect(left, top, numtext::truncate32(left + 0.8 * g),
                              numtext::truncate32(top + 0.8 * g)));
        break;
    }
    case ptCircle: {
        const int left = numtext::truncate32(x - 0.75 * g);
        const int top = numtext::truncate32(y - 0.85 * g);
        canvas.Ellipse(left, top, numtext::truncate32(left + 0.95 * g),
                       numtext::truncate32(top + 0.85 * g));
        break;
    }
    case ptTriangle:
        // Each polygon repeats its first point to close the outline.
        canvas.Polygon(QPolygon({at(-1.6, -0.2), at(0.2, -0.2), at(-0.7, -1.6), at(-1.6, -0.2)}));
        break;
    case ptDownTriangle:
        canvas.Polygon(QPolygon({at(-1.6, -1.6), at(0.2, -1.6), at(-0.7, -0.2), at(-1.6, -1.6)}));
        break;
    case ptStar:
        line(at(-1.5, -1.6), at(0.2, -0.1));
        line(at(0.2, -1.6), at(-1.5, -0.1));
        // A star is the two diagonals plus the cross's upright and crossbar.
        [[fallthrough]];
    case ptCross:
        line(at(-0.7, -1.6), at(-0.7, -0.1));
        line(at(-1.5, -1.1), at(0.2, -1.1));
        break;
    case ptDiamond:
        canvas.Polygon(
            QPolygon({at(-1.6, -1), at(-0.7, -2), at(0.2, -1), at(-0.7, 0), at(-1.6, -1)}));
        break;
    default:
        break; // 5 ("None") and damaged codes
    }
}

void DrawLegendTable(const TGraphPage& page, TCanvas& canvas) {
    const TTemplate& t = page.GraphTemplate;
    const TLegendLayout layout = LegendLayout(t);
    const TRect& rect = t.LegendRect;
    const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;

    // The shade fills the whole rect before the frame and title line are drawn in the legend pen.
    canvas.SetBrushColor(t.LegendShadeColor);
    canvas.SetPen(t.LegendPenColor, t.LegendPenWidth, penStyleFromCode(t.LegendPenStyle));
    canvas.FillRect(rect);
    canvas.MoveTo(L, layout.TitleLine);
    canvas.LineTo(R, layout.TitleLine);
    canvas.MoveTo(L, T);
    canvas.LineTo(R, T);
    canvas.LineTo(R, B);
    canvas.LineTo(L, B);
    canvas.LineTo(L, T);

    // With no columns, only the frame and the title line are drawn, and the font is left
    // unchanged.
    if (t.nColumns > 0) {
        canvas.SetFont(drawingFontFromLogFont(t.LegendFont, page.FontScale), t.LegendFont.Color);
        // Centred on the current position, baseline on it.
        canvas.SetTextAlign(static_cast<uint32_t>(-1));
        const TLegendDrawer drawer = LegendDrawerFor(t.Classification);
        const int titleY = layout.TitleBaseline;
        // A column without width has no room: its title and cells would be
        // drawn over its neighbour's, or half outside the frame.
        const auto hasRoom = [](const TLegendLayout::Column& column) {
            return column.Right > column.Left;
        };
        int n = static_cast<int>(layout.Columns.size());
        // Trailing zero-width columns are dropped from n, so the last column that has room gets no
        // divider at its right edge.
        while (n > 0 && !hasRoom(layout.Columns[static_cast<size_t>(n - 1)]))
            --n;
        for (int i = 0; i < n; ++i) {
            const TLegendLayout::Column& column = layout.Columns[static_cast<size_t>(i)];
            // A zero-width column in the middle is skipped but still counted, so dividers still
            // follow the columns after it.
            if (!hasRoom(column)) continue;
            const int c = numtext::truncate32(column.Centre);
            // Brush and pen are reset for each column because a symbol cell leaves its point
            // colour on the canvas.
            canvas.SetBrushColor(t.LegendShadeColor);
            canvas.SetBrushStyle(TBrushStyle::Clear);
            canvas.SetPenColor(t.LegendPenColor);
            canvas.MoveTo(c, titleY);
            DrawLegendText(page, canvas, c, titleY, t.ColumnTitles[static_cast<size_t>(i)]);
            if (i < n - 1) {
                canvas.MoveTo(column.Right, T);
                canvas.LineTo(column.Right, B);
            }
            const QString keyword = LegendKeyword(t.ColumnContents[static_cast<size_t>(i)]);
            int row = 0;
            for (int k = 0; k < kResultSlots; ++k) {
                // Only slots marked exactly 1 get a row, and row counts shown curves, so inactive
                // slots leave no gap. With slots 0 and 2 active, they take rows 1 and 2 at Top +
                // 3r and Top + 4r.
                if (page.SeriesActive[static_cast<size_t>(k)] != 1) continue;
                const int y = layout.RowBaseline(++row);
                // A row whose baseline lies below the frame (a small window)
                // is left out, not drawn over what lies below the legend.
                if (y > B) break;
                canvas.MoveTo(c, y);
                // Each cell starts from a white brush; symbol cells replace it with their point
                // colour.
                canvas.SetBrushColor(clWhite);
                switch (drawer) {
                case TLegendDrawer::General:
                    DrawLegendCell(page, canvas, keyword, k, c, y);
                    break;
                case TLegendDrawer::DetailedWentworth:
                    DrawLegendCellDetailedWentworth(page, canvas, keyword, k, c, y);
                    break;
                case TLegendDrawer::Bs5930:
                    DrawLegendCellBs5930(page, canvas, keyword, k, c, y);
                    break;
                }
            }
        }
    }
    // Leaves a solid white brush for whatever is drawn after the legend.
    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Solid});
}
