#include "graphs/PageExport.h"

#include "graphs/SieveForm.h"

#include "page/GraphPage.h"
#include "platform/Chart.h"
#include "platform/Exceptions.h"

#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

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

void PrintGraph(const TSieveForm* form, QPrinter& printer) {
    PrintPage(form->Page, printer);
}
