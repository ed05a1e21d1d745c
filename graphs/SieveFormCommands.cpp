#include "graphs/SieveFormCommands.h"
#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "platform/Printing.h"
#include "records/ProgramState.h"
#include "records/SieveExchange.h"
#include "records/TemplateExchange.h"
#include "shell/MainForm.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

void TSieveForm::LayoutMenuItemClick() {}

void TSieveForm::GraphMenuItemClick() {}

void TSieveForm::HeaderMenuItemClick() {}

void TSieveForm::LegendMenuItemClick() {}

void TSieveForm::PageSetupMenuItemClick() {}

void TSieveForm::SaveTemplatePopupMenuItemClick() {}

void TSieveForm::CloseTemplatePopupMenuItemClick() {}

void TSieveForm::SampleInformationMenuItemClick() {}

void TSieveForm::TestDataMenuItemClick() {}

void TSieveForm::PlotResultsMenuItemClick() {}

void TSieveForm::DataSheetMenuItemClick() {}

void TSieveForm::SavePopupMenuItemClick() {}

void TSieveForm::ClosePopupMenuItemClick() {}

// ---------------------------------------------------------------- undo

void UndoLastChange(TSieveForm* form) {
    const bool sieveWindow = form->Tag == 0;
    if (!sieveWindow && form->Tag != 1) return;
    QStringList& files = sieveWindow ? form->SieveUndoFiles : form->TemplateUndoFiles;
    if (files.isEmpty()) return;
    const QString newest = files.last();
    if (QFileInfo::exists(newest)) {
        if (sieveWindow)
            ReadSieveExchangeFile(form, newest);
        else
            ReadTemplateFile(form, newest);
        DeleteToRecycleBin(newest);
    }
    files.removeLast();
    if (files.isEmpty() && MainForm)
        (sieveWindow ? MainForm->UndoSieveBtn : MainForm->UndoTemBtn)->setEnabled(false);
    UpdateGraph(form);
}

// ---------------------------------------------------------------- printing

void PrintGraph(TSieveForm* form) {
    QPrinter& printer = printing::printer();
    printer.setPageOrientation(QPageLayout::Landscape);
    // Back to portrait whatever happens to the job.
    const auto portrait = qScopeGuard([&] { printer.setPageOrientation(QPageLayout::Portrait); });
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const double width = paper.width();
    const double height = paper.height();
    const int xOffset = page.left() - paper.left();
    const int yOffset = page.top() - paper.top();
    const int right = numtext::truncate32(numtext::truncate32(width - xOffset) -
                                          form->Margins.Right * 0.01 * width);
    const int bottom = numtext::truncate32(numtext::truncate32(height - yOffset) -
                                           form->Margins.Bottom * 0.01 * height);
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::EInOutError(QStringLiteral("The printer cannot be started."));
    form->Graph1->renderStretched(painter, QRectF(0, 0, right, bottom));
    painter.end();
}
