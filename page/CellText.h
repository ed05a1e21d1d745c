#pragma once

#include "platform/Rect.h"

#include <QString>

class TCanvas;

// What a cell's text is, for when it does not fit: a figure (a number, a
// date, an identifier) must never be shown in part, where "156.922" cut at
// the cell's line would read as "56.92"; a name may be shortened; a title
// (of a column, of the classification band) is read whole where it can be.
enum class TCellText { Figure, Name, Title };

// What lies under a cell's texts: room (a top-aligned text fits by its
// height), or a ruled line (a header row), which its letters and its box must
// stay above at every scale.
enum class TCellBottom { Open, Ruled };

// Draws a text of a table cell of the page (band, legend, header) as TextOut
// places it. A text that fits the cell is drawn as it is. One that does not
// (a small window, a large scale) is never cut at the cell's lines:
// - a figure is drawn whole in a smaller font, or, where even the smallest
//   legible one is too large, replaced by "###";
// - a name is drawn in a smaller font where its height does not fit, and
//   shortened to what fits followed by "…";
// - a title is drawn whole in a smaller font, and only where even the
//   smallest legible one is too large, shortened in it as a name is.
// The canvas font is the same afterwards.
void TextOutInCell(TCanvas& canvas, const TRect& cell, int x, int y, const QString& text,
                   TCellText kind, TCellBottom below = TCellBottom::Open);

// The smallest font, in canvas pixels, a text that does not fit is drawn in.
inline constexpr int kSmallestCellFontPixels = 6;
// What stands in a cell for a figure too wide for it.
inline const QString kFigureDoesNotFit = QStringLiteral("###");
