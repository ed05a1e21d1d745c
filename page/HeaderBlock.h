#pragma once

#include <QImage>
#include <QLine>
#include <QString>
#include <vector>

class TCanvas;
struct TGraphPage;
struct TTemplate;

// The header of a graph page: a framed grid of three rows and three columns
// in one of four layouts, each cell showing a text, a bitmap or a label with a
// value of the project, the analysis or the template; drawn inside the
// template's HeaderRect. Leaves the header's pen and font and left, top text
// alignment on the canvas.
void DrawHeaderBlock(const TGraphPage& page, TCanvas& canvas);

// One cell: drawn only when the share of its row (0-based) and of its column
// are above 0; `cell` (0-based) picks the HeaderContent entry; `unit` is the
// margin unit (the legend font's height).
void DrawHeaderCell(const TGraphPage& page, TCanvas& canvas, double left, double top, double right,
                    double bottom, int row, int column, int cell, double unit);

// ---- the figures the drawing uses

// The grid lines between the columns (X1, X2) and the rows (Y1, Y2).
struct THeaderGrid {
    int X1 = 0;
    int X2 = 0;
    int Y1 = 0;
    int Y2 = 0;
};
THeaderGrid HeaderGrid(const TTemplate& t);

// The inner lines of the template's layout, each from its first point to its
// second; none for a layout outside 1 to 4.
std::vector<QLine> HeaderInnerLines(const TTemplate& t, const THeaderGrid& grid);

// The cells of the template's layout in drawing order.
struct THeaderCellPlace {
    int Cell = 0; // 0-based content entry
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Row = 0, Column = 0; // 0-based shares that decide whether it is drawn
};
std::vector<THeaderCellPlace> HeaderCells(const TTemplate& t, const THeaderGrid& grid);

// What a cell content shows: a text, or a bitmap file at its natural size or
// stretched into the cell.
struct THeaderCellContent {
    enum Kind { Text, Bitmap, StretchedBitmap };
    Kind What = Text;
    QString Value; // the text, or the bitmap's file name
    // A text with a figure of the project or the analysis (number, date,
    // identifier, coordinate): shown whole or not at all.
    bool Figure = false;
};
THeaderCellContent ExpandHeaderContent(const TGraphPage& page, const QString& content);

// Bitmaps of header cells are opened only when they are regular files of at
// most this size.
inline constexpr qint64 kMaxHeaderBitmapBytes = 64 * 1024 * 1024;

// The picture of a header bitmap file: decoded once and kept until the file
// changes; a null image when the file is missing, not a regular file, too
// large or not a picture.
QImage HeaderBitmap(const QString& fileName);
