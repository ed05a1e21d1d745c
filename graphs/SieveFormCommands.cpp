#include "graphs/SieveFormCommands.h"

#include "forms/DataEntryForm.h"
#include "forms/NewSieveForm.h"
#include "forms/PlotSieveForm.h"
#include "forms/SampleForm.h"
#include "forms/SieveDataSheet.h"
#include "graphs/GraphPropForm.h"
#include "graphs/HeaderOptionsForm.h"
#include "graphs/LegendOptionsForm.h"
#include "graphs/PageSetupForm.h"
#include "graphs/SelectLayoutForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "graphs/TemplateNameForm.h"
#include "graphs/UpdateGraph.h"
#include "records/GradingSpecifications.h"
#include "records/SieveStore.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"
#include "widgets/IdleTeardown.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>

namespace {

QString projectNumber(const TSieveForm* form) {
    return form->Workspace ? form->Workspace->CurrentDb.ProjectNumber : QString();
}

// The dialogs below are created with the window as owner and shown modally;
// they are freed when the command ends, whatever the answer.
bool accepted(QDialog& dialog) {
    return dlg::execModal(dialog) == QDialog::Accepted;
}

// The analysis editors' dialogs hold hundreds of controls: the new curve is
// painted at their OK, before the dialog is hidden, and the dialog is torn
// down once the program is idle, a few controls at a time.
void paintBeforeTeardown(TSieveForm* form) {
    form->GraphView->repaint();
}

template <typename Dialog> struct TornDownWhenIdle {
    Dialog* dialog;
    explicit TornDownWhenIdle(Dialog* d) : dialog(d) {}
    ~TornDownWhenIdle() {
        dialog->Accepting = nullptr; // it refers to the command's own state
        DeleteWhenIdle(dialog);
    }
};

} // namespace

// ---------------------------------------------------------------- template editors

void TSieveForm::DocumentChanged() {
    Graph1->Repaint();
}

void TSieveForm::UndoMenuItemClick() {
    UndoLastChange(this);
}

void TSieveForm::LayoutMenuItemClick() {
    TSelectLayoutForm dialog(this);
    if (!accepted(dialog)) return;
    Document.Edit(TGraphEdit::Undoable,
                  [&] { ApplySelectLayoutForm(&dialog, Page.GraphTemplate); });
}

void TSieveForm::GraphMenuItemClick() {
    // The dialog refills its copy of the envelope at its OK: the snapshot
    // taken after OK still holds the envelope as it was, and a cancelled
    // dialog leaves the page's alone.
    TGraphPropForm dialog(this, Workspace);
    dialog.WorkTemplate = Page.GraphTemplate;
    dialog.Envelope = Page.Envelope;
    if (!accepted(dialog)) return;
    Document.Edit(TGraphEdit::Undoable, [&] {
        Page.GraphTemplate = dialog.WorkTemplate;
        SetPageEnvelope(Page, TemplateEnvelope(Page.GraphTemplate, dialog.Envelope));
    });
}

void TSieveForm::HeaderMenuItemClick() {
    THeaderOptionsForm dialog(this, Workspace);
    dialog.WorkTemplate = Page.GraphTemplate;
    if (!accepted(dialog)) return;
    Document.Edit(TGraphEdit::Undoable, [&] { Page.GraphTemplate = dialog.WorkTemplate; });
}

void TSieveForm::LegendMenuItemClick() {
    // Written before the dialog: a cancelled legend edit leaves a snapshot too.
    Document.TakeSnapshot();
    TLegendOptionsForm dialog(this);
    dialog.WorkTemplate = Page.GraphTemplate;
    if (!accepted(dialog)) return;
    Document.EditAfterSnapshot([&] { Page.GraphTemplate = dialog.WorkTemplate; });
}

void TSieveForm::PageSetupMenuItemClick() {
    TPageSetupForm dialog(this);
    if (!accepted(dialog)) return;
    // The print settings do not show on the screen: nothing to redraw.
    Document.Edit(TGraphEdit::PrintSettings, [&] { ApplyPageSetupForm(&dialog, this); });
}

void TSieveForm::SaveTemplatePopupMenuItemClick() {
    SaveWindow(this);
}

void TSieveForm::CloseTemplatePopupMenuItemClick() {
    // As the main window's Close Template, on this window.
    ClosePopupMenuItemClick();
}

// ---------------------------------------------------------------- analysis editors

void TSieveForm::SampleInformationMenuItemClick() {
    auto& dialog = *new TSampleForm(this, Workspace);
    const TornDownWhenIdle later(&dialog);
    SetSampleInformation(&dialog, Page.Sieve);
    bool taken = false;
    dialog.Accepting = [&] {
        taken = true;
        Document.Edit(TGraphEdit::Undoable, [&] {
            // The rows under the key the analysis is stored under stay until a
            // save under the new key has succeeded (SaveSieveOfWindow removes
            // them then): a window closed unsaved must not have lost its
            // analysis.
            if (dialog.IDsEdited && !RenamedFrom)
                RenamedFrom = StoredKey{Page.Sieve.BoreholeNumber, Page.Sieve.SampleNumber,
                                        Page.Sieve.TestNumber};
            if (dialog.IDsEdited) NotYetStored = true;
            GetSampleInformation(&dialog, Page.Sieve); // the key edits change only through Edit
            UpdateSieveInfo(this);
        });
        paintBeforeTeardown(this);
    };
    if (accepted(dialog) && !taken) dialog.Accepting();
}

void TSieveForm::TestDataMenuItemClick() {
    auto& dialog = *new TDataEntryForm(this);
    const TornDownWhenIdle later(&dialog);
    dialog.SetHydrometerClass(UserHydrometerList);
    // Without a workspace (tests, tools) the preference has its default, on.
    dialog.SetIncludeSplitSieve(Workspace ? Workspace->IncludeSplitSieve : true);
    dialog.Sieve = Page.Sieve;
    dialog.PageControl1->setCurrentWidget(dialog.SieveSheet);
    bool taken = false;
    dialog.Accepting = [&] {
        taken = true;
        Document.Edit(TGraphEdit::Undoable, [&] {
            Page.Sieve = dialog.Sieve;
            Document.PlotOwnPoints();
        });
        paintBeforeTeardown(this);
    };
    if (accepted(dialog) && !taken) dialog.Accepting();
}

namespace {

void plotResults(TSieveForm* form, TPlotSieveForm& dialog) {
    // Every slot emptied, then the page's own analysis and the rows chosen,
    // every point of each shown.
    TGraphPage& page = form->Page;
    form->PlotCurrent = dialog.PlotCurrent->isChecked();
    for (int slot = 0; slot < kResultSlots; ++slot) {
        page.SeriesActive[slot] = 0;
        page.ShownPoints[slot] = TShownPoints::All;
        TSieveInfo& info = page.SeriesInfo[slot];
        info.ProjectNumber.clear();
        info.BoreholeNumber.clear();
        info.SampleNumber.clear();
        info.TestNumber.clear();
        info.TestDate.clear();
        info.TestedBy.clear();
    }

    if (form->PlotCurrent) {
        page.SeriesActive[0] = 1;
        UpdateSieveInfo(form);
    }

    for (int t = 1; t <= kPlotSeriesRows && t < kResultSlots; ++t) {
        if (!SeriesRowActive(&dialog, t)) continue;
        const TSieveKey key = SeriesRowKey(&dialog, t);
        page.SeriesActive[t] = 1;
        TSieveInfo& info = page.SeriesInfo[t];
        info.ProjectNumber = projectNumber(form);
        info.BoreholeNumber = key.BoreholeNumber;
        info.SampleNumber = key.SampleNumber;
        info.TestNumber = key.TestNumber;
        ReadSieveInfo(form, info);

        page.Sieve.Results[t] = ReadSieveResults(form->SieveStore, key);
    }
}

} // namespace

void TSieveForm::PlotResultsMenuItemClick() {
    TPlotSieveForm dialog(this, Workspace);
    dialog.Sieve = Page.Sieve;
    dialog.PlotCurrent->setChecked(PlotCurrent);
    if (!accepted(dialog)) return;
    // The further analyses are never stored with this one: no snapshot, and
    // Saved stays as it is.
    Document.Edit(TGraphEdit::PlotOnly, [&] { plotResults(this, dialog); });
}

void TSieveForm::DataSheetMenuItemClick() {
    TSieveDataSheet sheet(this, Workspace);
    sheet.Sieve = Page.Sieve;
    sheet.SieveWindow = &Page;
    dlg::execModal(sheet);
}

void TSieveForm::SavePopupMenuItemClick() {
    SaveWindow(this);
}

void TSieveForm::ClosePopupMenuItemClick() {
    emit CloseRequested();
}

// ---------------------------------------------------------------- closing

bool TSieveForm::FormClose() {
    if (!Saved) {
        const QString question =
            Kind == TGraphWindowKind::Template
                ? QStringLiteral("Changes to the template have not been saved. Do you wish to "
                                 "save them now?")
                : QStringLiteral("Changes to the sieve data have not been saved. Do you wish "
                                 "to save them now?");
        // With several open, the window the question is about comes to the
        // front first, and the box's title names it.
        if (QMdiArea* area = mdiArea()) {
            if (isMinimized()) showNormal();
            area->setActiveSubWindow(this);
        }
        const QString caption = windowTitle().isEmpty()
                                    ? QStringLiteral("Warning")
                                    : QStringLiteral("Warning - ") + windowTitle();
        if (dlg::messageBox(question, caption, dlg::Yes | dlg::No, dlg::Icon::Warning) ==
            dlg::Result::Yes) {
            // The save reports its own failure; the window stays so that the
            // changes are not lost.
            if (!SaveWindow(this)) return false;
        }
    }
    // The close is certain now: the snapshots are of no further use.
    Document.RemoveSnapshots();
    emit CommandsChanged();
    return true;
}

// ---------------------------------------------------------------- undo

QString UndoSnapshotBase(const TSieveForm* form) {
    return UndoSnapshotBase(form->Page);
}

bool SaveUndoSnapshot(TSieveForm* form) {
    return form->Document.TakeSnapshot();
}

void UndoLastChange(TSieveForm* form) {
    form->Document.Undo();
}
