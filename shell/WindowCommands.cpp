// The main window's remaining commands: printing, exit, window arrangement,
// help, about, preferences, zoom, picture export and the maker's links.
#include "graphs/PageExport.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/ZoomCursors.h"
#include "platform/Chart.h"
#include "platform/Desktop.h"
#include "platform/Exceptions.h"
#include "shell/AboutBox.h"
#include "shell/MainForm.h"
#include "shell/PreferencesForm.h"
#include "shell/SupportContacts.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"
#include "widgets/HelpViewer.h"
#include "widgets/Printing.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QPrinter>

namespace {

// The suggested file name of a picture or print of a window.
QString pictureName(const TGraphPage& page, const QString& suffix) {
    QString base = page.Kind == TGraphPageKind::Template
                       ? page.GraphTemplate.Name
                       : QStringLiteral("Sample %1 Test %2")
                             .arg(page.Sieve.SampleNumber, page.Sieve.TestNumber);
    base = printing::safeFileName(base);
    if (base.isEmpty()) base = QStringLiteral("Graph");
    return base + suffix;
}

// Runs one of the main window's picture dialogs, starting in DefaultDir.
QString savePicture(TMainForm* main, dlg::FileRequest request, const QString& caption,
                    const QString& fileName) {
    request.kind = dlg::FileRequest::Kind::Save;
    request.caption = caption;
    request.directory = main->Workspace->DefaultDir;
    request.fileName = fileName;
    return dlg::saveFileName(request);
}

void zoomMode(TMainForm* main, bool in) {
    TSieveForm* form = main->ActiveGraphWindow();
    if (!form) return;
    // One mode at a time: the next click does what the cursor shows.
    form->ZoomInMode = in;
    form->ZoomOutMode = !in;
    form->GraphView->setCursor(in ? ZoomInCursor() : ZoomOutCursor());
}

// Links the desktop could not open say so.
void openLink(const QUrl& url, const QString& failure) {
    if (!desktop::openUrl(url))
        dlg::messageBox(failure, QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
}

} // namespace

// ---------------------------------------------------------------- printing

void TMainForm::PrintTemBtnClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    if (!printing::prepareJob(QStringLiteral("Print"), Workspace->DefaultDir,
                              pictureName(form->Page, QStringLiteral(".pdf"))))
        return;
    PrintGraph(form, printing::printer());
}

void TMainForm::FilePrintItemClick() {
    PrintTemBtnClick();
}

void TMainForm::FilePrintSetup() {
    printing::setUp(this);
}

void TMainForm::Preferences1Click() {
    TPreferencesForm form(this);
    form.FormActivate();
    dlg::execModal(form);
    // The curves follow the preferences (ExtendLine) at once.
    for (TSieveForm* w : GraphWindows())
        w->Document.Refresh();
}

void TMainForm::FileExit() {
    // The main window's closing gives each unsaved graph window its question;
    // a failed save keeps the program running.
    close();
}

// ---------------------------------------------------------------- zoom

void TMainForm::ZoomInMenuItemClick() {
    zoomMode(this, true);
}

void TMainForm::ZoomOutMenuItemClick() {
    zoomMode(this, false);
}

void TMainForm::TemZoomInBtnClick() {
    ZoomInMenuItemClick();
}

void TMainForm::TemZoomOutBtnClick() {
    ZoomOutMenuItemClick();
}

void TMainForm::UnzoomMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    form->Graph1->UndoZoom();
    form->unsetCursor();
    form->GraphView->unsetCursor();
}

void TMainForm::UnzoomBtnClick() {
    UnzoomMenuItemClick();
}

// ---------------------------------------------------------------- windows

namespace {

// The front window stays the active one, its title shown so: a maximised
// window that the arrangement restores is left looking inactive otherwise.
void arrangeKeepingTheFront(QMdiArea* area, void (QMdiArea::*arrange)()) {
    QMdiSubWindow* front = area->activeSubWindow();
    (area->*arrange)();
    if (!front) return;
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(front);
}

} // namespace

void TMainForm::WindowTile() {
    arrangeKeepingTheFront(MdiArea, &QMdiArea::tileSubWindows);
}

void TMainForm::WindowCascade() {
    arrangeKeepingTheFront(MdiArea, &QMdiArea::cascadeSubWindows);
}

void TMainForm::WindowArrange() {
    // The minimised windows in a row along the bottom of the frame.
    int x = 0;
    const int bottom = MdiArea->viewport()->height();
    for (QMdiSubWindow* w : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        const QSize size = w->size();
        if (x > 0 && x + size.width() > MdiArea->viewport()->width()) x = 0;
        w->move(x, bottom - size.height());
        x += size.width();
    }
}

// ---------------------------------------------------------------- help

void TMainForm::HelpContents() {
    ShowHelpContents();
}

void TMainForm::HelpSearch() {
    ShowHelpIndex();
}

void TMainForm::HelpHowToUse() {
    HelpViewer()->ShowPage(QString::fromLatin1(kHelpOnHelpPage));
}

void TMainForm::EmailTechnicalSupportMenuItemClick() {
    openLink(QUrl(QStringLiteral("mailto:") + kSupportMailAddress),
             QStringLiteral("Cannot open default mail client."));
}

void TMainForm::MorvanesWebSiteMenuItemClick() {
    openLink(QUrl(kMakerWebSite), QStringLiteral("Cannot open default browser."));
}

void TMainForm::HelpAbout() {
    TAboutBox box(this);
    dlg::execModal(box);
}

// ---------------------------------------------------------------- pictures

void TMainForm::ExportClipboardMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    QGuiApplication::clipboard()->setImage(PageImage(form->Page));
    dlg::messageBox(QStringLiteral("Sieve has been copied to the clipboard."),
                    QStringLiteral("Success"), dlg::Ok, dlg::Icon::Information);
}

void TMainForm::ExportBitmapMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    dlg::FileRequest dialog = SaveBitmapDialog;
    dialog.filter += QStringLiteral(";;PNG Images (*.png)");
    const QString path = savePicture(this, dialog, QStringLiteral("Export Bitmap"),
                                     pictureName(form->Page, QStringLiteral(".bmp")));
    if (path.isEmpty()) return;
    const bool png =
        QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    if (!SavePageImage(form->Page, path, png ? "PNG" : "BMP"))
        throw platform::EInOutError(QStringLiteral("Cannot write file %1.").arg(path));
}

void TMainForm::ExportMetafileMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    const QString path = savePicture(this, SaveMetafileDialog, QStringLiteral("Export Metafile"),
                                     pictureName(form->Page, QStringLiteral(".svg")));
    if (path.isEmpty()) return;
    if (!SavePageSvg(form->Page, path))
        throw platform::EInOutError(QStringLiteral("Cannot write file %1.").arg(path));
}
