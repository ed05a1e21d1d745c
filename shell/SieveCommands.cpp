// The sieve-analysis commands of the main window and the two procedures they
// share: opening a stored analysis into a window and plotting its results.
#include "shell/SieveCommands.h"

#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "records/ProgramState.h"
#include "records/SieveExchange.h"
#include "records/SieveStore.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace {

struct TKey {
    QString borehole, sample, test;
};

TKey trimmedKey(const QString& borehole, const QString& sample, const QString& test) {
    return {borehole.trimmed(), sample.trimmed(), test.trimmed()};
}

void setControls(QToolBar* bar, bool enabled) {
    for (QAction* a : TMainForm::ToolbarControls(bar))
        if (TMainForm::ControlTag(a) > 1) a->setEnabled(enabled);
}

// Whether the open project holds an analysis of that key (in either of the
// tables that the selection dialogs list from).
bool analysisStored(TMainForm* main, const TKey& key) {
    for (const char* table : {"Sieves", "SieveTestData"}) {
        TQxDaoDataset ds(&main->Data);
        ds.SetSQL(QStringLiteral("SELECT BoreholeNumber FROM %1 WHERE BoreholeNumber = :b AND "
                                 "SampleNumber = :s AND TestNumber = :t")
                      .arg(QLatin1String(table)));
        ds.ParamByName(QStringLiteral("b")).SetAsString(key.borehole);
        ds.ParamByName(QStringLiteral("s")).SetAsString(key.sample);
        ds.ParamByName(QStringLiteral("t")).SetAsString(key.test);
        ds.Open();
        const bool found = ds.RecordCount() > 0;
        ds.Close();
        if (found) return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- shared

QString SieveWindowCaption(const TSieve& sieve) {
    return QStringLiteral("Sample: ") + sieve.SampleNumber + QStringLiteral(" Test: ") +
           sieve.TestNumber;
}

QString TemplateWindowCaption(const QString& name) {
    return QStringLiteral("Template: ") + name;
}

TSieveForm* CreateGraphWindow(TMainForm* main, int tag) {
    auto* form = new TSieveForm;
    form->SetHydrometerClass(&main->UserHydrometerList);
    form->Tag = tag;
    if (tag == 1)
        form->SetMenus(form->TemplateMenu, form->TemplatePopupMenu);
    else
        form->SetMenus(form->SieveMenu, form->SievePopupMenu);
    main->AddGraphWindow(form);
    return form;
}

void SetOpenWindowCommands(TMainForm* main, int tag, bool keepUndo) {
    const bool templateWindow = tag == 1;
    (templateWindow ? main->SaveTemplateMenuItem : main->SaveSieveAnalysisMenuItem)
        ->setEnabled(true);
    main->ExportMenu->menuAction()->setEnabled(true);
    setControls(main->SieveBar, !templateWindow);
    setControls(main->TemplateBar, templateWindow);
    if (!keepUndo) (templateWindow ? main->UndoTemBtn : main->UndoSieveBtn)->setEnabled(false);
}

QString ChooseOneTemplate(TMainForm* main, const QString& caption) {
    TSelectTemplateForm dialog(main);
    dialog.setWindowTitle(caption);
    dialog.SetMultiSelect(false);
    if (dlg::execModal(dialog) != QDialog::Accepted || dialog.TemplateList->count() == 0) return {};
    const QStringList chosen = dialog.SelectedNames();
    return chosen.isEmpty() ? dialog.TemplateList->item(0)->text() : chosen.first();
}

void RedrawGraphWindow(TSieveForm* form) {
    form->Graph1->Repaint();
}

void PlotStoredResults(TSieveForm* form) {
    if (!form->PlotCurrent) return;
    TLineSeries& series = form->Series1();
    series.Clear();
    for (const TSieveResults& r : form->Sieve.Results[0])
        series.AddXY(r.Size, r.PercentPassing, QString(), form->GraphTemplate.PtColor[0]);
    form->SeriesActive[0] = 1;
    TSieveForm::SieveInfo& info = form->SeriesInfo[0];
    const TSieve& s = form->Sieve;
    info.ProjectNumber = CurrentDb ? CurrentDb->ProjectNumber : QString();
    info.BoreholeNumber = s.BoreholeNumber;
    info.SampleNumber = s.SampleNumber;
    info.TestNumber = s.TestNumber;
    info.TestDate = dates::dateToText(s.TestDate);
    info.TestedBy = s.TestedBy;
}

bool OpenSieveWindow(TMainForm* main, const QString& borehole, const QString& sample,
                     const QString& test) {
    const TKey key = trimmedKey(borehole, sample, test);
    // A key that is not stored would open an empty analysis that a save could
    // then store as if it had been entered.
    if (!analysisStored(main, key)) {
        dlg::messageBox(QStringLiteral("The sieve analysis Borehole: %1, Sample: %2, Test: %3 "
                                       "is not in project %4.")
                            .arg(key.borehole, key.sample, key.test,
                                 CurrentDb ? CurrentDb->ProjectNumber : QString()),
                        QStringLiteral("Error - Sieve Analysis Not Found"), dlg::Ok,
                        dlg::Icon::Error);
        return false;
    }
    TSieveForm* form = CreateGraphWindow(main, 0);
    form->Sieve.BoreholeNumber = key.borehole;
    form->Sieve.SampleNumber = key.sample;
    form->Sieve.TestNumber = key.test;
    form->setWindowTitle(SieveWindowCaption(form->Sieve));
    ResetSieveForm(form);
    try {
        OpenSieve(form);
        if (!OpenTemplate(form)) {
            main->DestroyGraphWindow(form);
            return false;
        }
    } catch (...) {
        // No window with half an analysis, which a save would store as the whole.
        main->DestroyGraphWindow(form);
        throw;
    }
    SetOpenWindowCommands(main, 0);
    form->showMaximized();
    PlotStoredResults(form);
    RedrawGraphWindow(form); // recomputes the analysis while Recalculate is set
    return true;
}

// ---------------------------------------------------------------- commands

void TMainForm::NewSieveAnalysisMenuItemClick() {}

void TMainForm::OpenSieveAnalysisMenuItemClick() {}

void TMainForm::SaveSieveAnalysisMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form || form->Tag != 0) return;
    SaveSieve(form); // reports its own failure and sets Saved
}

void TMainForm::SaveAsSieveBtnClick() {}

void TMainForm::CloseSieveAnalysisMenuItemClick() {
    // The window active when the command started, whatever the question does
    // to the activation.
    QPointer<TSieveForm> form = ActiveGraphWindow();
    if (form && form->close()) delete form.data(); // now, not at the next turn of the loop
    UpdateCommandStates(this);
}

void TMainForm::DeleteSieveAnalysisMenuItemClick() {}

void TMainForm::SieveExchangeFileMenuItemClick() {
    dlg::FileRequest request;
    request.kind = dlg::FileRequest::Kind::Open;
    request.caption = QStringLiteral("Import Sieve Data");
    request.directory = DefaultDir;
    request.filter = QStringLiteral("Exchange Sieve Data (*.sve)");
    request.defaultSuffix = QStringLiteral("sve");
    const QString path = dlg::openFileName(request);
    if (path.isEmpty()) return;

    TSieveForm* form = CreateGraphWindow(this, 0);
    ResetSieveForm(form);
    try {
        ReadSieveExchangeFile(form, path);
    } catch (...) {
        DestroyGraphWindow(form); // a file that does not read leaves no window
        throw;
    }
    OpenTemplate(form);  // a template that does not load leaves the built-in one
    form->Saved = false; // stored only when saved
    SetOpenWindowCommands(this, 0);
    form->showMaximized();
    PlotStoredResults(form);
    form->setWindowTitle(SieveWindowCaption(form->Sieve));
    RedrawGraphWindow(form); // the results come from the file: nothing to recompute
}

void TMainForm::ExportFileMenuItemClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form) return;
    const bool templateWindow = form->Tag == 1;
    dlg::FileRequest request;
    request.kind = dlg::FileRequest::Kind::Save;
    request.directory = DefaultDir;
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
        WriteTemplateFile(form, path);
    else
        WriteSieveExchangeFile(form, path);
}

void TMainForm::ChangeTemplateBtnClick() {
    QPointer<TSieveForm> form = ActiveGraphWindow();
    if (!form || form->Tag != 0) return;
    const QString name = ChooseOneTemplate(this, QStringLiteral("Select Template"));
    if (name.isEmpty() || !form) return;
    form->GraphTemplate.Name = name;
    OpenTemplate(form); // the analysis keeps its record; the name is stored at the next save
    RedrawGraphWindow(form);
    form->Saved = false;
}

void TMainForm::UndoTemBtnClick() {}

void TMainForm::UndoSieveBtnClick() {}

void TMainForm::PrintProjectBtnClick() {}
