#include "graphs/PageExport.h"

#include "page/GraphPage.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "platform/Chart.h"

#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

QImage PageImage(const TGraphPage& page) {
    return page.Chart ? page.Chart->renderToImage() : QImage();
}

bool SavePageImage(const TGraphPage& page, const QString& path, const char* format) {
    return page.Chart && page.Chart->saveImage(path, format);
}

bool SavePageSvg(const TGraphPage& page, const QString& path) {
    return page.Chart && page.Chart->renderToSvg(path);
}

TRect PrintTargetRect(double pageWidth, double pageHeight, int xOffset, int yOffset,
                      const TMargins& margins) {
    const int right = numtext::truncate32(numtext::truncate32(pageWidth - xOffset) -
                                          margins.Right * 0.01 * pageWidth);
    const int bottom = numtext::truncate32(numtext::truncate32(pageHeight - yOffset) -
                                           margins.Bottom * 0.01 * pageHeight);
    return TRect(0, 0, right, bottom);
}

void PrintPage(const TGraphPage& page, QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    // Back to portrait whatever happens to the job.
    const auto portrait = qScopeGuard([&] { printer.setPageOrientation(QPageLayout::Portrait); });
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    const TRect target =
        PrintTargetRect(paper.width(), paper.height(), printable.left() - paper.left(),
                        printable.top() - paper.top(), page.Margins);
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::EInOutError(QStringLiteral("The printer cannot be started."));
    // The chart is drawn at its own size, paint and all, and scaled onto the
    // page, as a picture of the window would be.
    if (!target.IsEmpty() && page.Chart)
        page.Chart->renderStretched(painter, QRectF(target.toQRect()));
    painter.end();
}
