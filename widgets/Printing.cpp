/*
 * Keeps one program-wide high-resolution QPrinter as the shared print set-up, and decides for each
 * job whether output goes to a desktop printer or to a PDF file. setUp edits that printer,
 * prepareJob readies it for a job, and takePageSetUp copies its printer name and page size into a
 * separate job printer. While a dialog answerer is installed, every path treats the desktop as
 * having no printer.
 */
#include "widgets/Printing.h"

#include "widgets/Dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace printing {

QPrinter& printer() {
    // A function-local static, created on first use and shared by every caller.
    static QPrinter thePrinter(QPrinter::HighResolution);
    return thePrinter;
}

bool desktopHasPrinter() {
    if (dlg::answerer()) return false;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void setUp(QWidget* parent) {
    const QString caption = QStringLiteral("Print Setup");
    if (desktopHasPrinter()) {
        QPrintDialog dialog(&printer(), parent);
        dialog.setWindowTitle(caption);
        // The print-to-file choice is removed here, and the OK button is relabelled below.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        dlg::execModal(dialog);
        return;
    }
    QPageSetupDialog dialog(&printer(), parent);
    dialog.setWindowTitle(caption);
    dlg::execModal(dialog);
}

bool prepareJob(const QString& caption, const QString& folder, const QString& fileName) {
    QPrinter& p = printer();
    // A valid native printer is used as chosen. Otherwise, including after an earlier job switched
    // the printer to PDF, the user names a PDF file.
    if (desktopHasPrinter() && p.outputFormat() == QPrinter::NativeFormat && p.isValid())
        return true;
    dlg::FileRequest request;
    request.kind = dlg::FileRequest::Kind::Save;
    request.caption = caption;
    request.directory = folder;
    request.fileName = fileName;
    request.filter = QStringLiteral("PDF Files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString file = dlg::saveFileName(request);
    // An empty name means the save dialog was cancelled, and the printer is left as it was.
    if (file.isEmpty()) return false;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(file);
    return true;
}

void takePageSetUp(QPrinter& job) {
    const QPrinter& setUp = printer();
    // Only a native printer's name is copied; a PDF set-up leaves the job's own printer in place.
    if (setUp.outputFormat() == QPrinter::NativeFormat && !setUp.printerName().isEmpty())
        job.setPrinterName(setUp.printerName());
    job.setPageSize(setUp.pageLayout().pageSize());
}

QString safeFileName(const QString& text) {
    QString out = text.trimmed();
    for (QChar& c : out)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('-');
    // Leading dots are stripped, so "..x" gives "x" and the result is never "." or "..".
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out;
}

} // namespace printing
