/*
 * Turns a page into output through its chart: an in-memory picture, a bitmap or SVG file, or the
 * rectangle a printed page puts the chart in. A page without a chart gives an empty image or
 * false.
 */
#include "page/PageOutput.h"

#include "page/GraphPage.h"
#include "platform/Chart.h"
#include "platform/NumberText.h"

QImage PageImage(const TGraphPage& page) {
    return page.Chart ? page.Chart->renderToImage() : QImage();
}

bool SavePageImage(const TGraphPage& page, const QString& path, const char* format) {
    return page.Chart && page.Chart->saveImage(path, format);
}

bool SavePageSvg(const TGraphPage& page, const QString& path) {
    return page.Chart && page.Chart->renderToSvg(path);
}

// Each subtraction is truncated toward zero. For example, width 2100, x offset 50 and Right 10
// give 2050 − 210 = 1840.
TRect PrintTargetRect(double pageWidth, double pageHeight, int xOffset, int yOffset,
                      const TMargins& margins) {
    const int right = numtext::truncate32(numtext::truncate32(pageWidth - xOffset) -
                                          margins.Right * 0.01 * pageWidth);
    const int bottom = numtext::truncate32(numtext::truncate32(pageHeight - yOffset) -
                                           margins.Bottom * 0.01 * pageHeight);
    return TRect(0, 0, right, bottom);
}
