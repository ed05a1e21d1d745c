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
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "records/ProgramState.h"
#include "records/SieveExchange.h"
#include "records/SieveStore.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"
#include "widgets/IdleTeardown.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <algorithm>

namespace {

// What the exchange formats leave out of a window's state but its editors
// change: kept in a section of the snapshot of its own, so that undo gives it
// back as well. The exchange readers pass over the section.
const QString kUndo = QStringLiteral("Undo");

struct UndoExtra {
    const char* key;
    int32_t TGraphPage::*member;
    int32_t TTemplate::*templateMember;
};
const UndoExtra kTemplateExtras[] = {
    {"TitleJustify", nullptr, &TTemplate::TitleJustify},
    {"SpecPos", nullptr, &TTemplate::SpecPos},
    {"SpecLineWidth", nullptr, &TTemplate::SpecLineWidth},
    {"Orientation", &TGraphPage::Orientation, nullptr},
    {"Resolution", &TGraphPage::Resolution, nullptr},
};
const std::pair<const char*, int32_t TMargins::*> kMarginExtras[] = {
    {"MarginsLeft", &TMargins::Left},
    {"MarginsTop", &TMargins::Top},
    {"MarginsRight", &TMargins::Right},
    {"MarginsBottom", &TMargins::Bottom},
};

int32_t& extraField(TSieveForm* form, const UndoExtra& e) {
    return e.member ? form->Page.*e.member : form->Page.GraphTemplate.*e.templateMember;
}

void writeUndoExtras(TSieveForm* form, TIniFile& ini) {
    if (form->Kind == TGraphWindowKind::Analysis) {
        ini.WriteFloat(kUndo, QStringLiteral("Depth"), form->Page.Sieve.Depth);
    } else {
        for (const UndoExtra& e : kTemplateExtras)
            ini.WriteInteger(kUndo, QLatin1String(e.key), extraField(form, e));
        for (const auto& [key, member] : kMarginExtras)
            ini.WriteInteger(kUndo, QLatin1String(key), form->Page.Margins.*member);
    }
}

// The exchange readers leave these members alone: what a snapshot lacks
// stays as it is.
void readUndoExtras(TSieveForm* form, const QString& path) {
    const TIniFile ini(path);
    if (form->Kind == TGraphWindowKind::Analysis) {
        form->Page.Sieve.Depth =
            ini.ReadFloat(kUndo, QStringLiteral("Depth"), form->Page.Sieve.Depth);
    } else {
        for (const UndoExtra& e : kTemplateExtras) {
            int32_t& field = extraField(form, e);
            field = ini.ReadInteger(kUndo, QLatin1String(e.key), field);
        }
        for (const auto& [key, member] : kMarginExtras)
            form->Page.Margins.*member =
                ini.ReadInteger(kUndo, QLatin1String(key), form->Page.Margins.*member);
    }
}

QString projectNumber(const TSieveForm* form) {
    return form->Workspace ? form->Workspace->CurrentDb.ProjectNumber : QString();
}

// Puts the analysis's own result points from 0 percent up on the chart, with
// its legend row, while the window plots its own analysis.
void plotOwnPoints(TSieveForm* form) {
    if (!form->PlotCurrent) return;
    TLineSeries& series = form->Series1();
    series.Clear();
    for (const TSieveResults& p : form->Page.Sieve.Results[0])
        if (p.PercentPassing >= 0)
            series.AddXY(p.Size, p.PercentPassing, QString(), form->Page.GraphTemplate.PtColor[0]);
    form->Page.SeriesActive[0] = 1;
    TSieveForm::SieveInfo& info = form->Page.SeriesInfo[0];
    info.ProjectNumber = projectNumber(form);
    info.BoreholeNumber = form->Page.Sieve.BoreholeNumber;
    info.SampleNumber = form->Page.Sieve.SampleNumber;
    info.TestNumber = form->Page.Sieve.TestNumber;
    info.TestDate = dates::dateToText(form->Page.Sieve.TestDate);
    info.TestedBy = form->Page.Sieve.TestedBy;
}

// The snapshot files this run of the program wrote and has not deleted.
QSet<QString>& snapshotsOfThisRun() {
    static QSet<QString> files;
    return files;
}

int nextUndoSerial() {
    static int serial = 0;
    return ++serial;
}

// Writes the snapshot as a new file and gives its path. A name that is taken
// (a snapshot of another run, or of another copy of the program, or a link)
// is never written into: the window takes another serial. Throws
// platform::EInOutError naming the cause when no file can be made.
QString writeSnapshotFile(TSieveForm* form, const TIniFile& snapshot, const QString& folder,
                          int n) {
    if (form->UndoSerial == 0) form->UndoSerial = nextUndoSerial();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path =
            UndoSnapshotFileName(folder, UndoSnapshotBase(form), form->UndoSerial, n);
        if (snapshot.WriteNewFile(path)) {
            snapshotsOfThisRun().insert(path);
            return path;
        }
        form->UndoSerial = nextUndoSerial();
    }
    throw platform::EInOutError(
        QStringLiteral("Every name tried in the folder %1 is taken.").arg(folder));
}

// What an undo gives back the window keeps: which analysis or template it is.
struct Identity {
    QString borehole, sample, test, templateName;
};

Identity identityOf(const TSieveForm* form) {
    return {form->Page.Sieve.BoreholeNumber, form->Page.Sieve.SampleNumber,
            form->Page.Sieve.TestNumber, form->Page.GraphTemplate.Name};
}

void keepIdentity(TSieveForm* form, const Identity& id) {
    form->Page.Sieve.BoreholeNumber = id.borehole;
    form->Page.Sieve.SampleNumber = id.sample;
    form->Page.Sieve.TestNumber = id.test;
    form->Page.GraphTemplate.Name = id.templateName;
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

void TSieveForm::UndoMenuItemClick() {
    UndoLastChange(this);
}

void TSieveForm::LayoutMenuItemClick() {
    TSelectLayoutForm dialog(this);
    if (!accepted(dialog)) return;
    SaveUndoSnapshot(this);
    ApplySelectLayoutForm(&dialog, Page.GraphTemplate);
    Saved = false;
    UpdateGraph(this);
}

void TSieveForm::GraphMenuItemClick() {
    // The dialog refills its copy of the envelope at its OK: the snapshot
    // taken after OK still holds the envelope as it was, and a cancelled
    // dialog leaves the window's alone.
    TGraphPropForm dialog(this, Workspace);
    dialog.WorkTemplate = Page.GraphTemplate;
    dialog.Envelope = WindowEnvelope(this);
    if (!accepted(dialog)) return;
    SaveUndoSnapshot(this);
    Page.GraphTemplate = dialog.WorkTemplate;
    // In the colour of curve 1 of the template just taken.
    SetWindowEnvelope(this, Page.GraphTemplate.ShowSpec ? dialog.Envelope : TEnvelope{});
    Saved = false;
    UpdateGraph(this);
}

void TSieveForm::HeaderMenuItemClick() {
    THeaderOptionsForm dialog(this, Workspace);
    dialog.WorkTemplate = Page.GraphTemplate;
    if (!accepted(dialog)) return;
    SaveUndoSnapshot(this);
    Page.GraphTemplate = dialog.WorkTemplate;
    Saved = false;
    UpdateGraph(this);
}

void TSieveForm::LegendMenuItemClick() {
    // Written before the dialog: a cancelled legend edit leaves a snapshot too.
    SaveUndoSnapshot(this);
    TLegendOptionsForm dialog(this);
    dialog.WorkTemplate = Page.GraphTemplate;
    if (!accepted(dialog)) return;
    Page.GraphTemplate = dialog.WorkTemplate;
    Saved = false;
    UpdateGraph(this);
}

void TSieveForm::PageSetupMenuItemClick() {
    TPageSetupForm dialog(this);
    if (!accepted(dialog)) return;
    SaveUndoSnapshot(this);
    ApplyPageSetupForm(&dialog, this);
    // The print settings do not show on the screen: nothing to redraw.
    Saved = false;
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
        SaveUndoSnapshot(this);
        // The rows under the key the analysis is stored under stay until a save
        // under the new key has succeeded (SaveSieveOfWindow removes them then): a window
        // closed unsaved must not have lost its analysis.
        if (dialog.IDsEdited && !RenamedFrom)
            RenamedFrom = StoredKey{Page.Sieve.BoreholeNumber, Page.Sieve.SampleNumber,
                                    Page.Sieve.TestNumber};
        if (dialog.IDsEdited) NotYetStored = true;
        GetSampleInformation(&dialog, Page.Sieve); // the key edits change only through Edit
        UpdateSieveInfo(this);
        Saved = false;
        UpdateGraph(this);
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
        SaveUndoSnapshot(this);
        Page.Sieve = dialog.Sieve;
        plotOwnPoints(this);
        Saved = false;
        UpdateGraph(this);
        paintBeforeTeardown(this);
    };
    if (accepted(dialog) && !taken) dialog.Accepting();
}

void TSieveForm::PlotResultsMenuItemClick() {
    TPlotSieveForm dialog(this, Workspace);
    dialog.Sieve = Page.Sieve;
    dialog.PlotCurrent->setChecked(PlotCurrent);
    if (!accepted(dialog)) return;

    // The further analyses are never stored with this one: no snapshot, and
    // Saved stays as it is.
    PlotCurrent = dialog.PlotCurrent->isChecked();
    for (int slot = 0; slot < kResultSlots; ++slot) {
        Series(slot + 1).Clear();
        Page.SeriesActive[slot] = 0;
        SieveInfo& info = Page.SeriesInfo[slot];
        info.ProjectNumber.clear();
        info.BoreholeNumber.clear();
        info.SampleNumber.clear();
        info.TestNumber.clear();
        info.TestDate.clear();
        info.TestedBy.clear();
    }

    if (PlotCurrent) {
        for (const TSieveResults& p : Page.Sieve.Results[0])
            Series1().AddXY(p.Size, p.PercentPassing, QString(), Page.GraphTemplate.PtColor[0]);
        Page.SeriesActive[0] = 1;
        UpdateSieveInfo(this);
    }

    for (int t = 1; t <= kPlotSeriesRows && t < kResultSlots; ++t) {
        if (!SeriesRowActive(&dialog, t)) continue;
        const TSieveKey key = SeriesRowKey(&dialog, t);
        Page.SeriesActive[t] = 1;
        SieveInfo& info = Page.SeriesInfo[t];
        info.ProjectNumber = projectNumber(this);
        info.BoreholeNumber = key.BoreholeNumber;
        info.SampleNumber = key.SampleNumber;
        info.TestNumber = key.TestNumber;
        ReadSieveInfo(this, info);

        const QList<TSieveResults> points = ReadSieveResults(SieveStore, key);
        Page.Sieve.Results[t] = points;
        TLineSeries& series = Series(t + 1);
        for (const TSieveResults& p : points)
            series.AddXY(p.Size, p.PercentPassing, QString(), Page.GraphTemplate.PtColor[t]);
    }
    UpdateGraph(this);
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
    for (const QStringList* files : {&SieveUndoFiles, &TemplateUndoFiles})
        for (const QString& f : *files)
            RemoveUndoSnapshot(f);
    emit CommandsChanged();
    return true;
}

// ---------------------------------------------------------------- saving

namespace {

// What to do with a window whose keys or name a stored one has.
dlg::Result askReplace(const QString& text, const QString& caption) {
    return dlg::messageBox(text, caption, dlg::Yes | dlg::No | dlg::Cancel, dlg::Icon::Warning);
}

// The analysis is stored under its key as the window knows it.
bool knowsStored(const TSieveForm* form) {
    const TKnownSieveRows& known = form->KnownStored;
    const TSieveKey key = SieveKeyOf(form->Page.Sieve);
    return !known.Rows.isEmpty() &&
           known.Key.BoreholeNumber.compare(key.BoreholeNumber, Qt::CaseInsensitive) == 0 &&
           known.Key.SampleNumber.compare(key.SampleNumber, Qt::CaseInsensitive) == 0 &&
           known.Key.TestNumber.compare(key.TestNumber, Qt::CaseInsensitive) == 0;
}

bool saveSieveWindow(TSieveForm* form) {
    TSieve& s = form->Page.Sieve;
    // The save itself finds, under the write lock, whether the key holds rows
    // the window does not know of; it writes nothing then, and the user decides.
    for (;;) {
        const bool replacing = knowsStored(form);
        const TKnownSieveRows known = form->KnownStored;
        bool storedMeanwhile = false;
        if (SaveSieveOfWindow(form, &storedMeanwhile)) return true;
        if (!storedMeanwhile) return false;
        // Only Yes makes the rows stored now the ones this window replaces.
        const TKnownSieveRows found = form->KnownStored;
        form->KnownStored = known;
        const QString caption = QStringLiteral("Save Sieve Analysis");
        const QString choices = QStringLiteral("\n\nYes replaces the stored analysis with this "
                                               "one, No saves this one under new numbers, Cancel "
                                               "saves nothing.");
        const QString text =
            (replacing ? QStringLiteral("In project %1 the sieve analysis with Borehole: %2, "
                                        "Sample: %3, Test: %4 has been saved by another window "
                                        "or another copy of the program since this window "
                                        "read it.")
                       : QStringLiteral("Project %1 already holds a sieve analysis with "
                                        "Borehole: %2, Sample: %3, Test: %4.")) +
            choices;
        switch (askReplace(text.arg(projectNumber(form), s.BoreholeNumber.trimmed(),
                                    s.SampleNumber.trimmed(), s.TestNumber.trimmed()),
                           caption)) {
        case dlg::Result::Yes:
            form->KnownStored = found;
            break;
        case dlg::Result::No: {
            TNewSieveForm dialog(form, form->Workspace);
            dialog.setWindowTitle(caption);
            for (QLineEdit* edit : {dialog.BoreholeID, dialog.SampleID, dialog.TestID})
                edit->clear();
            if (!accepted(dialog)) return false;
            s.BoreholeNumber = dialog.BoreholeID->text().trimmed();
            s.SampleNumber = dialog.SampleID->text().trimmed();
            s.TestNumber = dialog.TestID->text().trimmed();
            form->setWindowTitle(SieveWindowCaption(s));
            UpdateSieveInfo(form);
            UpdateGraph(form);
            break;
        }
        default:
            return false;
        }
    }
}

bool saveTemplateWindow(TSieveForm* form) {
    TTemplate& t = form->Page.GraphTemplate;
    if (form->NotYetStored && !t.Name.isEmpty() && TemplateStored(form, t.Name)) {
        const QString caption = QStringLiteral("Save Template");
        switch (askReplace(QStringLiteral("A template named %1 is already stored.\n\nYes "
                                          "replaces the stored template with this one, No saves "
                                          "this one under a new name, Cancel saves nothing.")
                               .arg(t.Name),
                           caption)) {
        case dlg::Result::Yes:
            break;
        case dlg::Result::No: {
            TTemplateNameForm dialog(form, form->Workspace);
            dialog.setWindowTitle(caption);
            dialog.NameEdit->clear();
            if (!accepted(dialog)) return false;
            t.Name = dialog.NameEdit->text();
            form->setWindowTitle(TemplateWindowCaption(t.Name));
            break;
        }
        default:
            return false;
        }
    }
    return SaveTemplate(form);
}

} // namespace

bool SaveWindow(TSieveForm* form) {
    if (form->Kind == TGraphWindowKind::Analysis) return saveSieveWindow(form);
    if (form->Kind == TGraphWindowKind::Template) return saveTemplateWindow(form);
    return false;
}

// ---------------------------------------------------------------- undo

QString UndoSnapshotBase(const TSieveForm* form) {
    QString base = form->Kind == TGraphWindowKind::Analysis
                       ? form->Page.Sieve.BoreholeNumber + form->Page.Sieve.SampleNumber +
                             form->Page.Sieve.TestNumber
                       : form->Page.GraphTemplate.Name;
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    base.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return base;
}

namespace {

// A file name holds at most 255 bytes, and the trash that an undo moves the
// snapshot to adds ".trashinfo" to it (Qt's move to the trash never returns
// when that name is too long). A longer base keeps its start and a hash of
// the whole, so that two long keys still get names of their own.
QString fittedBase(const QString& base) {
    constexpr qsizetype kMaxBaseBytes = 200;
    constexpr qsizetype kHashChars = 16;
    const auto bytesOf = [](char32_t c) {
        return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    };
    qsizetype bytes = 0;
    qsizetype cut = -1; // where the start kept ends, once found
    for (qsizetype i = 0; i < base.size(); ++i) {
        char32_t c = base[i].unicode();
        const bool pair =
            base[i].isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate();
        if (pair) c = QChar::surrogateToUcs4(base[i], base[i + 1]);
        bytes += bytesOf(c);
        if (cut < 0 && bytes > kMaxBaseBytes - kHashChars - 1) cut = i;
        if (bytes > kMaxBaseBytes) {
            const QByteArray hash =
                QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex();
            return base.left(cut) + QLatin1Char('~') + QString::fromLatin1(hash.left(kHashChars));
        }
        if (pair) ++i;
    }
    return base;
}

} // namespace

QString UndoSnapshotFileName(const QString& folder, const QString& base, int serial, int n) {
    // A control character has no place in a file name (a NUL ends it).
    const bool control = std::any_of(base.begin(), base.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
    const QString name = base.isEmpty() || control || !IsValidName(base) ? QStringLiteral("Unknown")
                                                                         : fittedBase(base);
    return QDir(folder).filePath(name + QLatin1Char('-') + QString::number(serial) +
                                 QLatin1Char('-') + QString::number(n) + QStringLiteral(".tmp"));
}

bool SaveUndoSnapshot(TSieveForm* form) {
    const bool sieveWindow = form->Kind == TGraphWindowKind::Analysis;
    if (!sieveWindow && form->Kind != TGraphWindowKind::Template) return false;
    QStringList& files = sieveWindow ? form->SieveUndoFiles : form->TemplateUndoFiles;
    // Built in memory and written once, as a new file and without forcing it
    // to disk: a scratch file for this session's Undo (a crash loses the undo
    // history, never an analysis).
    TIniFile snapshot;
    if (sieveWindow)
        WriteSieveExchange(snapshot, form->Page.Sieve, form->Page.GraphTemplate.Name,
                           projectNumber(form));
    else
        WriteTemplateExchange(snapshot, form->Page.GraphTemplate, WindowEnvelope(form));
    writeUndoExtras(form, snapshot);
    const QString folder = form->Workspace ? form->Workspace->DefaultDir : QString();
    try {
        if (!folder.isEmpty() && !QFileInfo::exists(folder) && !QDir().mkdir(folder))
            throw platform::EInOutError(
                QStringLiteral("The folder %1 does not exist and cannot be made.")
                    .arg(QDir::toNativeSeparators(folder)));
        files.append(writeSnapshotFile(form, snapshot, folder, static_cast<int>(files.size())));
    } catch (const platform::Exception& e) {
        // The edit goes on: only its undo is lost.
        dlg::messageBox(QStringLiteral("This change cannot be undone: its undo copy could not be "
                                       "written.\n\n%1")
                            .arg(e.Message()),
                        QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
        return false;
    }
    emit form->UndoAvailable(true);
    return true;
}

void UndoLastChange(TSieveForm* form) {
    const bool sieveWindow = form->Kind == TGraphWindowKind::Analysis;
    if (!sieveWindow && form->Kind != TGraphWindowKind::Template) return;
    QStringList& files = sieveWindow ? form->SieveUndoFiles : form->TemplateUndoFiles;
    if (files.isEmpty()) return;
    const QString newest = files.last();
    bool restored = false;
    if (QFileInfo::exists(newest)) {
        // A snapshot gives back what the window held, never which analysis or
        // template it is: a Save As, a rename or a change of template since
        // stays, so the next save goes where the window says.
        const Identity identity = identityOf(form);
        if (sieveWindow)
            ReadSieveExchangeFileIntoWindow(form, newest, TSieveFileUse::UndoSnapshot);
        else
            ReadTemplateFile(form, newest, TTemplateFileUse::UndoSnapshot);
        readUndoExtras(form, newest);
        keepIdentity(form, identity);
        snapshotsOfThisRun().remove(newest);
        DeleteToRecycleBin(newest);
        restored = true;
    }
    files.removeLast();
    if (files.isEmpty()) emit form->UndoAvailable(false);
    if (restored) {
        // Everything drawn comes from the restored state (a template's
        // envelope comes with its snapshot), which no save holds.
        if (sieveWindow) {
            UpdateSieveInfo(form);
            plotOwnPoints(form);
        }
        form->Saved = false;
    }
    UpdateGraph(form);
}

void RemoveUndoSnapshot(const QString& path) {
    snapshotsOfThisRun().remove(path);
    if (QFileInfo::exists(path)) QFile::remove(path);
}

void RemoveUndoSnapshotsOfThisRun() {
    const QSet<QString> files = snapshotsOfThisRun();
    for (const QString& path : files)
        RemoveUndoSnapshot(path);
}
