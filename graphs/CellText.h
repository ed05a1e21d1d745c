#pragma once

#include "platform/Rect.h"

#include <QString>

class TCanvas;

// Draws a text of a table cell of the page (band, legend, header) as TextOut
// places it. A text that does not fit the cell, as a small window makes it
// (too wide, or a row below the cell's bottom), is cut at the cell's edges
// (right and bottom outside) instead of running over the lines and texts
// beside and below it; one that fits is drawn as it is.
void TextOutInCell(TCanvas& canvas, const TRect& cell, int x, int y, const QString& text);
