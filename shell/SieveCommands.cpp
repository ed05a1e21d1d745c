// The sieve-analysis commands of the main window and the two procedures they
// share: opening a stored analysis into a window and plotting its results.
#include "shell/SieveCommands.h"

#include "forms/SelectSieveForm.h"
#include "forms/SieveDataSheet.h"
#include "graphs/PageExport.h"
#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "records/ExchangeFiles.h"
#include "records/SieveExchange.h"
#include "records/SieveStore.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "widgets/Dialogs.h"
#include "widgets/Printing.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolBar>

namespace {

struct TKey {
    QString borehole, sample, test;
};

TKey trimmedKey(const QString& borehole, const QString& sample, const QString& test) {
    return {borehole.trimmed(), sample.trimmed(), test.trimmed()};
}

TSieveKey sieveKey(const TKey& key) {
    return {key.borehole, key.sample, key.test};
}

// A record of the key alone, for its caption.
TSieve sieveOf(const TKey& key) {
    TSieve s;
    s.BoreholeNumber = key.borehole;
    s.SampleNumber = key.sample;
    s.TestNumber = key.test;
    return s;
}

// Runs the new-key dialog with its edits emptied; false for Cancel.
bool askNewKey(TMainForm* main, const QString& caption, TKey& key) {
    TSieveKey typed;
    if (!AskNewSieveKey(main, main->Workspace.get(), caption, typed)) return false;
    key = trimmedKey(typed.BoreholeNumber, typed.SampleNumber, typed.TestNumber);
    return true;
}

// Where print jobs go to files, each job of a project print gets a file of
// its own beside the chosen one, named after its analysis.
QString jobFileName(const QString& chosen, const TKey& key, const QString& what) {
    const QFileInfo info(chosen);
    const QString name =
        printing::safeFileName(QStringLiteral("%1 Sample %2 Test %3 %4")
                                   .arg(info.completeBaseName(), key.sample, key.test, what));
    return info.dir().filePath(name + QStringLiteral(".pdf"));
}

void setControls(QToolBar* bar, bool enabled) {
    for (QAction* a : TMainForm::ToolbarControls(bar))
        if (TMainForm::ControlTag(a) > 1) a->setEnabled(enabled);
}

// Key texts as the databases' NOCASE collation compares them: ASCII letters
// without case, every other character as it is.
bool sameKeyText(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (int i = 0; i < a.size(); ++i)
        if (lower(a[i].unicode()) != lower(b[i].unicode())) return false;
    return true;
}

bool sameAnalysis(const QString& borehole, const QString& sample, const QString& test,
                  const TKey& key) {
    return sameKeyText(borehole, key.borehole) && sameKeyText(sample, key.sample) &&
           sameKeyText(test, key.test);
}


} // namespace

// ---------------------------------------------------------------- shared

TSieveForm* CreateGraphWindow(TMainForm* main, TGraphWindowKind kind) {
    return CreateGraphWindow(main, std::make_unique<TGraphDocument>(main->Workspace.get()), kind);
}

TSieveForm* CreateGraphWindow(TMainForm* main, std::unique_ptr<TGraphDocument> document,
                              TGraphWindowKind kind) {
    document->Page.Kind = kind;
    auto* form = new TSieveForm(std::move(document));
    form->SetWorkspace(main->Workspace.get());
    if (kind == TGraphWindowKind::Template)
        form->SetMenus(form->TemplateMenu, form->TemplatePopupMenu);
    else
        form->SetMenus(form->SieveMenu, form->SievePopupMenu);
    main->AddGraphWindow(form);
    return form;
}

TSieveForm* ShowDocument(TMainForm* main, std::unique_ptr<TGraphDocument> document,
                         const QString& caption, bool keepUndo) {
    const TGraphWindowKind kind = document->Page.Kind;
    TSieveForm* form = CreateGraphWindow(main, std::move(document), kind);
    form->setWindowTitle(caption);
    SetOpenWindowCommands(main, kind, keepUndo);
    form->showMaximized(); // the view gives the chart its size and draws it
    return form;
}

void SetOpenWindowCommands(TMainForm* main, TGraphWindowKind kind, bool keepUndo) {
    const bool templateWindow = kind == TGraphWindowKind::Template;
    main->ExportMenu->menuAction()->setEnabled(true);
    setControls(main->SieveBar, !templateWindow);
    setControls(main->TemplateBar, templateWindow);
    if (!keepUndo) (templateWindow ? main->UndoTemBtn : main->UndoSieveBtn)->setEnabled(false);
}

void ShowProgress(TMainForm* main, const QString& text) {
    main->StatusLine->showMessage(text);
    main->StatusLine->repaint();
}

void RestoreActiveWindow(TMainForm* main, TSieveForm* window, bool maximise) {
    if (!window) return;
    main->MdiArea->setActiveSubWindow(window);
    if (maximise) window->showMaximized();
}

TSieveForm* OpenAnalysisWindow(TMainForm* main, const QString& borehole, const QString& sample,
                               const QString& test) {
    const TKey key = trimmedKey(borehole, sample, test);
    for (TSieveForm* w : main->GraphWindows()) {
        if (w->Kind != TGraphWindowKind::Analysis) continue;
        // The old numbers of a window given new ones stay its own until it saves.
        if (const auto& old = w->RenamedFrom;
            old && sameAnalysis(old->BoreholeNumber, old->SampleNumber, old->TestNumber, key))
            return w;
        const TSieve& s = w->Page.Sieve;
        if (!w->NotYetStored && sameAnalysis(s.BoreholeNumber, s.SampleNumber, s.TestNumber, key))
            return w;
    }
    return nullptr;
}

namespace {

// The window that shows the analysis of that key, whether stored or not yet.
TSieveForm* windowShowing(TMainForm* main, const TKey& key) {
    for (TSieveForm* w : main->GraphWindows()) {
        const TSieve& s = w->Page.Sieve;
        if (w->Kind == TGraphWindowKind::Analysis &&
            sameAnalysis(s.BoreholeNumber.trimmed(), s.SampleNumber.trimmed(),
                         s.TestNumber.trimmed(), key))
            return w;
    }
    return nullptr;
}

} // namespace

TSieveForm* OpenTemplateWindow(TMainForm* main, const QString& name) {
    for (TSieveForm* w : main->GraphWindows())
        if (w->Kind == TGraphWindowKind::Template && !w->NotYetStored &&
            sameKeyText(w->Page.GraphTemplate.Name, name))
            return w;
    return nullptr;
}

void BringToFront(TMainForm* main, TSieveForm* window) {
    if (window->isMinimized()) window->showNormal();
    main->MdiArea->setActiveSubWindow(window);
}

QString ChooseOneTemplate(TMainForm* main, const QString& caption) {
    TSelectTemplateForm dialog(main, main->Workspace.get());
    dialog.setWindowTitle(caption);
    dialog.SetMultiSelect(false);
    if (dlg::execModal(dialog) != QDialog::Accepted || dialog.TemplateList->count() == 0) return {};
    const QStringList chosen = dialog.SelectedNames();
    return chosen.isEmpty() ? dialog.TemplateList->item(0)->text() : chosen.first();
}

void PlotStoredResults(TSieveForm* form) {
    form->Document.PlotStoredResults();
}

bool OpenSieveWindow(TMainForm* main, const QString& borehole, const QString& sample,
                     const QString& test) {
    const TKey key = trimmedKey(borehole, sample, test);
    // A second window on the same analysis would let two sets of edits
    // overwrite each other at their saves.
    if (TSieveForm* open = OpenAnalysisWindow(main, key.borehole, key.sample, key.test)) {
        BringToFront(main, open);
        return true;
    }
    auto document = std::make_unique<TGraphDocument>(main->Workspace.get());
    switch (document->OpenAnalysis(sieveKey(key))) {
    case TLoadEnd::NotStored:
        dlg::messageBox(
            QStringLiteral("The sieve analysis Borehole: %1, Sample: %2, Test: %3 "
                           "is not in project %4.")
                .arg(key.borehole, key.sample, key.test, main->Workspace->CurrentDb.ProjectNumber),
            QStringLiteral("Error - Sieve Analysis Not Found"), dlg::Ok, dlg::Icon::Error);
        return false;
    case TLoadEnd::TemplateNotStored:
        // No template, no window.
        if (!ChooseStoredTemplate(main, *document)) return false;
        break;
    case TLoadEnd::Loaded:
        break;
    }
    ShowDocument(main, std::move(document), SieveWindowCaption(sieveOf(key)));
    return true;
}

namespace {

// Tells what an import read of the file that it could not take as it was.
void tellImport(const QString& path, const TImportEnd& end) {
    QStringList notes = end.Skipped;
    if (end.ResultsDiffer)
        notes << QStringLiteral("The results the file holds are not what its test data give: "
                                "the analysis shows the results its test data give.");
    if (notes.isEmpty()) return;
    const QString text = end.Skipped.isEmpty()
                             ? QStringLiteral("The file %1 was read.\n\n%2")
                                   .arg(QDir::toNativeSeparators(path), notes.join('\n'))
                             : DamagedFileMessage(path, notes);
    dlg::messageBox(text, QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
}

} // namespace

// ---------------------------------------------------------------- commands

void TMainForm::NewSieveAnalysisMenuItemClick() {
    const QString templateName = ChooseOneTemplate(this, QStringLiteral("Select Template"));
    if (templateName.isEmpty()) return;
    TKey key;
    if (!askNewKey(this, QStringLiteral("New Sieve Analysis"), key)) return;

    auto document = std::make_unique<TGraphDocument>(Workspace.get());
    // A template that does not load leaves the built-in one.
    if (document->NewAnalysis(sieveKey(key), templateName) == TLoadEnd::TemplateNotStored)
        ChooseStoredTemplate(this, *document);
    TSieveForm* form = ShowDocument(this, std::move(document), SieveWindowCaption(sieveOf(key)));
    LastTemplate = form->Page.GraphTemplate.Name;
    WritePreferences(this);
}

void TMainForm::OpenSieveAnalysisMenuItemClick() {
    TSieveKey chosen;
    {
        TSelectSieveForm dialog(this, Workspace.get());
        dialog.setWindowTitle(QStringLiteral("Select Sieve Analysis"));
        if (dlg::execModal(dialog) != QDialog::Accepted) return;
        chosen = CurrentSieve(&dialog);
    }
    if (chosen == TSieveKey{}) return;
    OpenSieveWindow(this, chosen.BoreholeNumber, chosen.SampleNumber, chosen.TestNumber);
}

void TMainForm::SaveSieveAnalysisMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form || form->Kind != TGraphWindowKind::Analysis) return;
    SaveWindow(form); // reports its own failure and sets Saved
}

void TMainForm::SaveAsSieveBtnClick() {
    QPointer<TSieveForm> form = ActiveGraphWindow();
    if (!form || form->Kind != TGraphWindowKind::Analysis) return;
    TKey key;
    if (!askNewKey(this, QStringLiteral("Save Sieve Analysis"), key) || !form) return;
    // Save As stores a copy: whatever the window was stored under stays. From
    // here on the window is the new analysis. Asks when another copy has
    // stored the key since it was chosen; Saved is what the save gave.
    const TSaveEnd end = form->Document.SaveSieveAs(sieveKey(key));
    form->setWindowTitle(SieveWindowCaption(form->Page.Sieve));
    AnswerSave(form, end);
}

void TMainForm::CloseSieveAnalysisMenuItemClick() {
    // The window active when the command started, whatever the question does
    // to the activation.
    QPointer<TSieveForm> form = ActiveGraphWindow();
    if (form && form->close()) delete form.data(); // now, not at the next turn of the loop
    UpdateCommandStates(this);
}

void TMainForm::DeleteSieveAnalysisMenuItemClick() {
    QPointer<TSieveForm> active = ActiveGraphWindow();
    QList<TSieveKey> chosen;
    {
        TSelectSieveForm dialog(this, Workspace.get());
        dialog.setWindowTitle(QStringLiteral("Delete Sieve Analysis"));
        if (dlg::execModal(dialog) != QDialog::Accepted) return;
        chosen = SelectedSieves(&dialog);
    }
    // The status line shows which analysis is being deleted.
    TSieveStore store(&Workspace->Data);
    store.Project = &Workspace->CurrentDb;
    for (const TSieveKey& k : chosen) {
        const TKey key = trimmedKey(k.BoreholeNumber, k.SampleNumber, k.TestNumber);
        ShowProgress(this, QStringLiteral("Deleting Sieve: Sample ") + key.sample +
                               QStringLiteral(" Test ") + key.test);
        DeleteSieve(store, sieveKey(key)); // goes on with the next whatever it gives
    }
    StatusLine->clearMessage();
    RestoreActiveWindow(this, active, true);
}

void TMainForm::SieveExchangeFileMenuItemClick() {
    dlg::FileRequest request = OpenDialog;
    request.kind = dlg::FileRequest::Kind::Open;
    request.caption = QStringLiteral("Import Sieve Data");
    request.directory = Workspace->DefaultDir;
    request.filter = QStringLiteral("Exchange Sieve Data (*.sve)");
    request.defaultSuffix = QStringLiteral("sve");
    const QString path = dlg::openFileName(request);
    if (path.isEmpty()) return;

    // One window per analysis: the analysis of an open window goes to that
    // window, or nowhere.
    TSieve imported;
    QString importedTemplate;
    ReadSieveExchangeFile(imported, importedTemplate, path); // a file that does not read says so
    const TKey key =
        trimmedKey(imported.BoreholeNumber, imported.SampleNumber, imported.TestNumber);
    const QString which =
        QStringLiteral("the sieve analysis with Borehole: %1, Sample: %2, "
                       "Test: %3 of project %4")
            .arg(key.borehole, key.sample, key.test, Workspace->CurrentDb.ProjectNumber);
    if (TSieveForm* open = windowShowing(this, key)) {
        BringToFront(this, open);
        const QString question =
            QStringLiteral("The file %1 holds %2, which is open in a window.\n\nYes puts the "
                           "imported analysis in that window in place of what it shows (Undo "
                           "takes it back), No imports nothing.")
                .arg(QDir::toNativeSeparators(path), which);
        if (dlg::messageBox(question, QStringLiteral("Import Sieve Data"), dlg::Yes | dlg::No,
                            dlg::Icon::Warning) != dlg::Result::Yes)
            return;
        const TImportEnd end = open->Document.ImportAnalysis(path, true);
        // A template that does not load leaves the window's.
        if (end.End == TLoadEnd::TemplateNotStored) ChooseStoredTemplate(open, open->Document);
        open->setWindowTitle(SieveWindowCaption(open->Page.Sieve));
        tellImport(path, end);
        return;
    }
    if (TSieveForm* renamed = OpenAnalysisWindow(this, key.borehole, key.sample, key.test)) {
        // Its window gave it new numbers and removes it at its next save.
        BringToFront(this, renamed);
        dlg::messageBox(QStringLiteral("The file %1 holds %2, which a window has given new "
                                       "numbers. Save or close that window first; nothing was "
                                       "imported.")
                            .arg(QDir::toNativeSeparators(path), which),
                        QStringLiteral("Import Sieve Data"), dlg::Ok, dlg::Icon::Warning);
        return;
    }

    // A file that does not read leaves no window.
    auto document = std::make_unique<TGraphDocument>(Workspace.get());
    const TImportEnd end = document->ImportAnalysis(path);
    // A template that does not load leaves the built-in one.
    if (end.End == TLoadEnd::TemplateNotStored) ChooseStoredTemplate(this, *document);
    const QString caption = SieveWindowCaption(document->Page.Sieve);
    ShowDocument(this, std::move(document), caption);
    tellImport(path, end);
}

void TMainForm::ExportFileMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    const bool templateWindow = form->Kind == TGraphWindowKind::Template;
    dlg::FileRequest request = SaveDialog;
    request.kind = dlg::FileRequest::Kind::Save;
    request.directory = Workspace->DefaultDir;
    if (templateWindow) {
        request.caption = QStringLiteral("Export Template");
        request.filter = QStringLiteral("Exchange Template Files (*.stm)");
        request.defaultSuffix = QStringLiteral("stm");
    } else {
        request.caption = QStringLiteral("Export Sieve Data");
        request.filter = QStringLiteral("Exchange Sieve Data Files (*.sve)");
        request.defaultSuffix = QStringLiteral("sve");
    }
    const QString path = dlg::saveFileName(request);
    if (path.isEmpty()) return;
    if (templateWindow)
        form->Document.WriteTemplateFile(path);
    else
        form->Document.WriteSieveExchangeFile(path);
}

void TMainForm::ChangeTemplateBtnClick() {
    QPointer<TSieveForm> form = ActiveGraphWindow();
    if (!form || form->Kind != TGraphWindowKind::Analysis) return;
    const QString name = ChooseOneTemplate(this, QStringLiteral("Select Template"));
    if (name.isEmpty() || !form) return;
    form->Document.ChangeTemplate(name);
}

void TMainForm::UndoTemBtnClick() {
    if (TSieveForm* form = ActiveGraphWindow()) UndoLastChange(form);
}

void TMainForm::UndoSieveBtnClick() {
    UndoTemBtnClick();
}

void TMainForm::PrintProjectBtnClick() {
    QPointer<TSieveForm> active = ActiveGraphWindow();
    QList<TSieveKey> chosen;
    bool printSieve = false;
    bool printDataSheet = false;
    {
        TSelectSieveForm dialog(this, Workspace.get());
        dialog.setWindowTitle(QStringLiteral("Print Sieve Analyses"));
        dialog.PrintSieveBox->show();
        dialog.PrintDataSheetBox->show();
        dialog.PrintSieveBox->setChecked(true);
        dialog.PrintDataSheetBox->setChecked(true);
        if (dlg::execModal(dialog) != QDialog::Accepted) return;
        chosen = SelectedSieves(&dialog);
        printSieve = dialog.PrintSieveBox->isChecked();
        printDataSheet = dialog.PrintDataSheetBox->isChecked();
    }
    QPrinter& printer = printing::printer();
    {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Print Sieve Analyses"));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dlg::execModal(dialog) != QDialog::Accepted) return;
    }
    // A print to a file would have each job overwrite the last: every job
    // gets a file of its own beside the chosen one.
    const QString chosenFile = printer.outputFileName();
    const auto restoreFile = qScopeGuard([&] { printer.setOutputFileName(chosenFile); });

    // Each analysis is loaded and printed as its window would show it, at the
    // size a window maximised in the frame has, without a window.
    const QSize pageSize = MdiArea->viewport()->size();
    for (const TSieveKey& k : chosen) {
        const TKey key = trimmedKey(k.BoreholeNumber, k.SampleNumber, k.TestNumber);
        ShowProgress(this, QStringLiteral("Printing Sieve: ") + SieveWindowCaption(sieveOf(key)));
        TGraphDocument document(Workspace.get());
        document.Chart().SetSize(pageSize.width(), pageSize.height());
        const TLoadEnd end = document.OpenAnalysis(sieveKey(key));
        if (end == TLoadEnd::NotStored) continue; // deleted since it was listed
        if (end == TLoadEnd::TemplateNotStored)
            ChooseStoredTemplate(this, document); // else its page has the built-in template
        if (printSieve) {
            if (!chosenFile.isEmpty())
                printer.setOutputFileName(jobFileName(chosenFile, key, QStringLiteral("Graph")));
            PrintPage(document.Page, printer);
        }
        if (printDataSheet) {
            TSieveDataSheet sheet(this, Workspace.get());
            sheet.Sieve = document.Page.Sieve;
            sheet.SieveWindow = &document.Page;
            sheet.FormActivate();
            // On the paper of the graph: the sheet turns it upright.
            QPrinter sheetPrinter(QPrinter::HighResolution);
            printing::takePageSetUp(sheetPrinter);
            if (chosenFile.isEmpty()) {
                sheetPrinter.setPrinterName(printer.printerName());
            } else {
                sheetPrinter.setOutputFormat(QPrinter::PdfFormat);
                sheetPrinter.setOutputFileName(
                    jobFileName(chosenFile, key, QStringLiteral("Data Sheet")));
            }
            PrintReport(&sheet, sheetPrinter);
        }
    }
    StatusLine->clearMessage();
    RestoreActiveWindow(this, active, false);
}
