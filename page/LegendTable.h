#pragma once

#include <QString>
#include <vector>

class TCanvas;
struct TGraphPage;
struct TTemplate;

// The legend table of a graph page: a title row and one row per shown curve,
// with the columns of the page's template, drawn inside the template's
// LegendRect. Leaves a solid white brush, the legend's pen and font and
// centred, baseline text alignment on the canvas.
void DrawLegendTable(const TGraphPage& page, TCanvas& canvas);

// One data cell at its anchor (x the column's centre, y the row's baseline),
// for a trimmed column keyword and a series slot 0 to 4. The three drawers
// differ only in the fraction keywords they know: the general one serves every
// system but Detailed Wentworth and BS 5930:1999. An unknown keyword draws
// nothing.
void DrawLegendCell(const TGraphPage& page, TCanvas& canvas, const QString& keyword, int slot,
                    int x, int y);
void DrawLegendCellDetailedWentworth(const TGraphPage& page, TCanvas& canvas,
                                     const QString& keyword, int slot, int x, int y);
void DrawLegendCellBs5930(const TGraphPage& page, TCanvas& canvas, const QString& keyword, int slot,
                          int x, int y);

// A column's title at (x, y) in the canvas's current font and alignment:
// drawn whole in a smaller font where its column is too narrow for it, and
// shortened with "…" only where even the smallest font is too large.
void DrawLegendText(const TGraphPage& page, TCanvas& canvas, int x, int y, const QString& text);

// The point symbol of a point type code (0 square, 1 circle, 2 triangle,
// 3 inverted triangle, 4 cross, 6 star, 7 diamond; any other code none) of
// size `size` at a cell anchor, in the canvas's pen and brush.
void DrawSeriesSymbol(int x, int y, int size, int type, TCanvas& canvas);

// ---- the figures the drawing uses

enum class TLegendDrawer { General, DetailedWentworth, Bs5930 };
// The drawer of a classification code.
TLegendDrawer LegendDrawerFor(int classification);

// Geometry of the table in canvas pixels.
struct TLegendLayout {
    int RowUnit = 0;       // r: 1.2 times the legend font's stored height
    int TitleBaseline = 0; // T + 1.4 r
    int TitleLine = 0;     // T + 1.8 r
    struct Column {
        int Left = 0;
        int Right = 0; // the grid line after the column (none after the last)
        float Centre = 0;
    };
    std::vector<Column> Columns;
    // Baseline of the n-th shown curve's row, n from 1.
    int RowBaseline(int n) const { return Top + (n + 2) * RowUnit; }
    int Top = 0;
};
TLegendLayout LegendLayout(const TTemplate& t);

// Whether a column shows names (who tested, description, location), which
// may be shortened where they do not fit; every other column shows figures,
// which are shown whole or not at all.
bool LegendKeywordIsName(const QString& keyword);

// A column keyword without the blanks and control characters around it.
QString LegendKeyword(const QString& contents);

// The text of a data cell: identification, D-values, coefficients,
// statistics and fractions; empty for "Symbol" and for keywords the drawer
// does not know. Numbers have three decimals; a statistic that cannot be
// computed shows "0.000".
QString LegendCellText(const TGraphPage& page, TLegendDrawer drawer, const QString& keyword,
                       int slot);
