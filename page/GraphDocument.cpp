#include "page/GraphDocument.h"

#include "analysis/TestSheet.h"
#include "page/PageChart.h"
#include "page/PageChartSetup.h"
#include "page/PageResults.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "records/ProgramState.h"
#include "records/SieveExchange.h"
#include "records/TemplateExchange.h"
#include "records/Workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// What the exchange formats leave out of a page's state but its editors
// change: kept in a section of the snapshot of its own, so that undo gives it
// back as well. The exchange readers pass over the section.
const QString kUndo = QStringLiteral("Undo");

// The page's own members; the template's go with the template's extras.
const std::pair<const char*, int32_t TGraphPage::*> kPageExtras[] = {
    {"Orientation", &TGraphPage::Orientation},
    {"Resolution", &TGraphPage::Resolution},
};
const std::pair<const char*, int32_t TMargins::*> kMarginExtras[] = {
    {"MarginsLeft", &TMargins::Left},
    {"MarginsTop", &TMargins::Top},
    {"MarginsRight", &TMargins::Right},
    {"MarginsBottom", &TMargins::Bottom},
};

void writeUndoExtras(TGraphPage& page, TIniFile& ini) {
    if (page.Kind == TGraphPageKind::Analysis) {
        ini.WriteFloat(kUndo, QStringLiteral("Depth"), page.Sieve.Depth);
    } else {
        WriteTemplateUndoExtras(ini, kUndo, page.GraphTemplate);
        for (const auto& [key, member] : kPageExtras)
            ini.WriteInteger(kUndo, QLatin1String(key), page.*member);
        for (const auto& [key, member] : kMarginExtras)
            ini.WriteInteger(kUndo, QLatin1String(key), page.Margins.*member);
    }
}

// The exchange readers leave these members alone: what a snapshot lacks
// stays as it is.
void readUndoExtras(TGraphPage& page, const QString& path) {
    const TIniFile ini(path);
    if (page.Kind == TGraphPageKind::Analysis) {
        page.Sieve.Depth = ini.ReadFloat(kUndo, QStringLiteral("Depth"), page.Sieve.Depth);
    } else {
        ReadTemplateUndoExtras(ini, kUndo, page.GraphTemplate);
        for (const auto& [key, member] : kPageExtras)
            page.*member = ini.ReadInteger(kUndo, QLatin1String(key), page.*member);
        for (const auto& [key, member] : kMarginExtras)
            page.Margins.*member = ini.ReadInteger(kUndo, QLatin1String(key), page.Margins.*member);
    }
}

QString projectNumber(const TGraphPage& page) {
    return page.Workspace ? page.Workspace->CurrentDb.ProjectNumber : QString();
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
// is never written into: the document takes another serial. Throws
// platform::EInOutError naming the cause when no file can be made.
QString writeSnapshotFile(int& serial, const QString& base, const TIniFile& snapshot,
                          const QString& folder, int n) {
    if (serial == 0) serial = nextUndoSerial();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = UndoSnapshotFileName(folder, base, serial, n);
        if (snapshot.WriteNewFile(path)) {
            snapshotsOfThisRun().insert(path);
            return path;
        }
        serial = nextUndoSerial();
    }
    throw platform::EInOutError(
        QStringLiteral("Every name tried in the folder %1 is taken.").arg(folder));
}

// What an undo gives back the document keeps: which analysis or template it is.
struct Identity {
    QString borehole, sample, test, templateName;
};

Identity identityOf(const TGraphPage& page) {
    return {page.Sieve.BoreholeNumber, page.Sieve.SampleNumber, page.Sieve.TestNumber,
            page.GraphTemplate.Name};
}

void keepIdentity(TGraphPage& page, const Identity& id) {
    page.Sieve.BoreholeNumber = id.borehole;
    page.Sieve.SampleNumber = id.sample;
    page.Sieve.TestNumber = id.test;
    page.GraphTemplate.Name = id.templateName;
}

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

// ---------------------------------------------------------------- the document

TGraphDocument::TGraphDocument(TWorkspace* workspace) : chart_(std::make_unique<TChart>()) {
    AttachPageChart(Page, *chart_);
    SetWorkspace(workspace);
}

TGraphDocument::~TGraphDocument() = default;

void TGraphDocument::SetWorkspace(TWorkspace* workspace) {
    Workspace = workspace;
    Page.Workspace = workspace;
    UserHydrometerList = workspace ? &workspace->UserHydrometerList : nullptr;
    TemplateStore.SetDatabase(workspace ? &workspace->VelastraDB : nullptr);
    SieveStore.SetDatabase(workspace ? &workspace->Data : nullptr);
    SieveStore.Project = workspace ? &workspace->CurrentDb : nullptr;
}

void TGraphDocument::Refresh() {
    if (Page.Chart) ApplyTemplateToChart(Page);
    if (Recalculate) {
        // The calculations' messages may appear; the record is taken whatever
        // they report. Without a workspace (tests, tools) the split sieve
        // preference has its default, on.
        RecomputeAnalysis(Page.Sieve, UserHydrometerList,
                          Workspace ? Workspace->IncludeSplitSieve : true);
        Recalculate = false;
    }
    UpdatePageResults(Page);
    if (Page.Chart) FillChartSeries(Page);
    if (Changed) Changed();
}

// ---------------------------------------------------------------- edits

void TGraphDocument::Edit(TGraphEdit kind, const std::function<void()>& change) {
    if (kind == TGraphEdit::Undoable || kind == TGraphEdit::PrintSettings) TakeSnapshot();
    change();
    if (kind != TGraphEdit::PlotOnly) saved_ = false;
    if (kind != TGraphEdit::PrintSettings) Refresh();
}

void TGraphDocument::EditAfterSnapshot(const std::function<void()>& change) {
    change();
    saved_ = false;
    Refresh();
}

void TGraphDocument::MarkNotYetStored() {
    saved_ = false;
    NotYetStored = true;
}

void TGraphDocument::MarkUnchanged() {
    saved_ = true;
}

void TGraphDocument::SaveOutcome(bool stored) {
    saved_ = stored;
    if (!stored) return;
    RenamedFrom.reset();
    NotYetStored = false;
}

void TGraphDocument::Reset() {
    saved_ = true;
    PlotCurrent = true;
    ResetGraphPage(Page);
    SieveUndoFiles.clear();
    TemplateUndoFiles.clear();
    RenamedFrom.reset();
    NotYetStored = false;
    KnownStored = {};
    Recalculate = false;
}

void TGraphDocument::PlotOwnPoints(TShownPoints shown) {
    if (!PlotCurrent) return;
    Page.ShownPoints[0] = shown;
    Page.SeriesActive[0] = 1;
    TSieveInfo& info = Page.SeriesInfo[0];
    info.ProjectNumber = projectNumber(Page);
    info.BoreholeNumber = Page.Sieve.BoreholeNumber;
    info.SampleNumber = Page.Sieve.SampleNumber;
    info.TestNumber = Page.Sieve.TestNumber;
    info.TestDate = dates::dateToText(Page.Sieve.TestDate);
    info.TestedBy = Page.Sieve.TestedBy;
}

// ---------------------------------------------------------------- undo

QString UndoSnapshotBase(const TGraphPage& page) {
    QString base = page.Kind == TGraphPageKind::Analysis
                       ? page.Sieve.BoreholeNumber + page.Sieve.SampleNumber + page.Sieve.TestNumber
                       : page.GraphTemplate.Name;
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    base.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return base;
}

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

bool TGraphDocument::TakeSnapshot() {
    const bool analysis = Page.Kind == TGraphPageKind::Analysis;
    QStringList& files = analysis ? SieveUndoFiles : TemplateUndoFiles;
    // Built in memory and written once, as a new file and without forcing it
    // to disk: a scratch file for this session's Undo (a crash loses the undo
    // history, never an analysis).
    TIniFile snapshot;
    if (analysis)
        WriteSieveExchange(snapshot, Page.Sieve, Page.GraphTemplate.Name, projectNumber(Page));
    else
        WriteTemplateExchange(snapshot, Page.GraphTemplate, Page.Envelope);
    writeUndoExtras(Page, snapshot);
    const QString folder = Page.Workspace ? Page.Workspace->DefaultDir : QString();
    try {
        if (!folder.isEmpty() && !QFileInfo::exists(folder) && !QDir().mkdir(folder))
            throw platform::EInOutError(
                QStringLiteral("The folder %1 does not exist and cannot be made.")
                    .arg(QDir::toNativeSeparators(folder)));
        files.append(writeSnapshotFile(UndoSerial, UndoSnapshotBase(Page), snapshot, folder,
                                       static_cast<int>(files.size())));
    } catch (const platform::Exception& e) {
        // The edit goes on: only its undo is lost.
        if (SnapshotFailed) SnapshotFailed(e.Message());
        return false;
    }
    if (UndoAvailable) UndoAvailable(true);
    return true;
}

void TGraphDocument::Undo() {
    const bool analysis = Page.Kind == TGraphPageKind::Analysis;
    QStringList& files = analysis ? SieveUndoFiles : TemplateUndoFiles;
    if (files.isEmpty()) return;
    const QString newest = files.last();
    bool restored = false;
    if (QFileInfo::exists(newest)) {
        // A snapshot gives back what the page held, never which analysis or
        // template it is: a Save As, a rename or a change of template since
        // stays, so the next save goes where the window says.
        const Identity identity = identityOf(Page);
        if (analysis) {
            ReadSieveExchangeFile(Page.Sieve, Page.GraphTemplate.Name, newest,
                                  TSieveFileUse::UndoSnapshot);
        } else {
            TEnvelope envelope;
            ReadTemplateFile(Page.GraphTemplate, envelope, newest, TTemplateFileUse::UndoSnapshot);
            SetPageEnvelope(Page, envelope);
        }
        readUndoExtras(Page, newest);
        keepIdentity(Page, identity);
        snapshotsOfThisRun().remove(newest);
        DeleteToRecycleBin(newest);
        restored = true;
    }
    files.removeLast();
    if (files.isEmpty() && UndoAvailable) UndoAvailable(false);
    if (restored) {
        // Everything drawn comes from the restored state (a template's
        // envelope comes with its snapshot), which no save holds.
        if (analysis) {
            UpdateSieveInfo(Page);
            PlotOwnPoints();
        }
        saved_ = false;
    }
    Refresh();
}

void TGraphDocument::RemoveSnapshots() {
    for (const QStringList* files : {&SieveUndoFiles, &TemplateUndoFiles})
        for (const QString& f : *files)
            RemoveUndoSnapshot(f);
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
