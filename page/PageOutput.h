#pragma once

#include "platform/Rect.h"

#include <QImage>
#include <QString>

struct TGraphPage;
struct TMargins;

// The page as a picture, drawn by its chart's one render with everything the
// page adds; no window is needed. The window's commands ask for the file.

// The page at its chart's size (the clipboard's picture).
QImage PageImage(const TGraphPage& page);
// A bitmap file in a format Qt writes ("BMP", "PNG"); false when it cannot
// be written.
bool SavePageImage(const TGraphPage& page, const QString& path, const char* format);
// The vector picture (the metafile export); false when it cannot be written.
bool SavePageSvg(const TGraphPage& page, const QString& path);

// Where a printed page puts the chart, in printer pixels from the printable
// area's corner: a page of the given physical size whose printable area
// starts at the offsets, less the right and bottom margins (percent of the
// page's width and height).
TRect PrintTargetRect(double pageWidth, double pageHeight, int xOffset, int yOffset,
                      const TMargins& margins);
