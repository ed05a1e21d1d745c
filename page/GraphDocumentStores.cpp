// The graph document's loads and saves: each reads or writes the page through
// the stores and exchange files and tells how it ended; the window answers
// what needs the user.
#include "page/GraphDocument.h"

#include "platform/Exceptions.h"
#include "records/SieveExchange.h"
#include "records/StandardLists.h"
#include "records/TemplateExchange.h"
#include "records/Workspace.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>

namespace {

TPageSetup pageSetupOf(const TGraphPage& page) {
    return {page.Margins, page.Orientation, page.Resolution};
}

void setPageSetup(TGraphPage& page, const TPageSetup& setup) {
    page.Margins = setup.Margins;
    page.Orientation = setup.Orientation;
    page.Resolution = setup.Resolution;
}

void setKey(TSieve& s, const TSieveKey& key) {
    s.BoreholeNumber = key.BoreholeNumber;
    s.SampleNumber = key.SampleNumber;
    s.TestNumber = key.TestNumber;
}

// Two result curves alike to the precision the stores and files keep them
// in: a file's results as text, the computed ones as doubles.
bool sameResults(const QList<TSieveResults>& a, const QList<TSieveResults>& b) {
    if (a.size() != b.size()) return false;
    const auto near = [](double x, double y) {
        return std::abs(x - y) <= 1e-6 * std::max(1.0, std::max(std::abs(x), std::abs(y)));
    };
    for (int i = 0; i < a.size(); ++i)
        if (!near(a[i].Size, b[i].Size) || !near(a[i].PercentPassing, b[i].PercentPassing))
            return false;
    return true;
}

// The analysis is stored under its key as the document knows it.
bool knowsStored(const TKnownSieveRows& known, const TSieve& sieve) {
    return !known.Rows.isEmpty() && SameSieveKey(known.Key, SieveKeyOf(sieve));
}

} // namespace

// ---------------------------------------------------------------- templates

bool TGraphDocument::readTemplate(const QString& name) {
    if (!TemplateReadable(TemplateStore, name)) return false;
    TTemplate& t = Page.GraphTemplate;
    t.Name = name;
    TPageSetup setup = pageSetupOf(Page);
    std::optional<TEnvelope> envelope;
    // What was read is the page's, also when a reader fails half way.
    const auto keep = qScopeGuard([&] {
        setPageSetup(Page, setup);
        if (envelope) SetPageEnvelope(Page, *envelope);
    });
    ReadTemplate(TemplateStore, t, setup, envelope);
    return true;
}

bool TGraphDocument::UseTemplate(const QString& name) {
    if (!readTemplate(name)) return false;
    Refresh();
    return true;
}

bool TGraphDocument::OpenTemplate() {
    if (!readTemplate(Page.GraphTemplate.Name)) return false;
    MarkUnchanged();
    return true;
}

TLoadEnd TGraphDocument::OpenTemplateByName(const QString& name) {
    Page.Kind = TGraphPageKind::Template;
    Reset();
    Page.GraphTemplate.Name = name;
    // A name that is not stored leaves the built-in template.
    const bool loaded = readTemplate(name);
    MarkUnchanged();
    Refresh();
    return loaded ? TLoadEnd::Loaded : TLoadEnd::TemplateNotStored;
}

void TGraphDocument::NewTemplate(const QString& name) {
    Page.Kind = TGraphPageKind::Template;
    Reset();
    Page.GraphTemplate.Name = name;
    MarkNotYetStored(); // stored only when saved
    Refresh();
}

TImportEnd TGraphDocument::ImportTemplate(const QString& path) {
    Page.Kind = TGraphPageKind::Template;
    Reset();
    Page.GraphTemplate.Name = QFileInfo(path).completeBaseName();
    MarkNotYetStored(); // stored only when saved
    TImportEnd end;
    TEnvelope envelope;
    // The file's own name key names the template.
    end.Skipped = ReadTemplateFile(Page.GraphTemplate, envelope, path);
    SetPageEnvelope(Page, envelope);
    Refresh();
    return end;
}

TSaveEnd TGraphDocument::SaveTemplate() {
    TTemplate& t = Page.GraphTemplate;
    if (t.Name.isEmpty()) return TSaveEnd::NeedsName;
    const bool replacing = replaceStored_;
    replaceStored_ = false;
    if (NotYetStored && !replacing && TemplateStored(TemplateStore, t.Name))
        return TSaveEnd::NameTaken;
    const TTemplateSave result = ::SaveTemplate(TemplateStore, t, pageSetupOf(Page), {});
    SaveOutcome(result == TTemplateSave::Saved);
    return saved_ ? TSaveEnd::Stored : TSaveEnd::Failed;
}

TSaveEnd TGraphDocument::SaveTemplateAs(const QString& name) {
    Page.GraphTemplate.Name = name;
    const TTemplateSave result = ::SaveTemplate(TemplateStore, Page.GraphTemplate,
                                                pageSetupOf(Page), {});
    SaveOutcome(result == TTemplateSave::Saved);
    return saved_ ? TSaveEnd::Stored : TSaveEnd::Failed;
}

bool TGraphDocument::DeleteTemplate() {
    return ::DeleteTemplate(TemplateStore, Page.GraphTemplate.Name);
}

void TGraphDocument::WriteTemplateFile(const QString& path) const {
    ::WriteTemplateFile(Page.GraphTemplate, Page.Envelope, path);
}

void TGraphDocument::ChangeTemplate(const QString& name) {
    // Not undone, so no snapshot: the analysis keeps its record, and the name
    // is stored at the next save.
    Edit(TGraphEdit::WithoutUndo, [&] {
        Page.GraphTemplate.Name = name;
        readTemplate(name);
    });
}

// ---------------------------------------------------------------- analyses

TLoadEnd TGraphDocument::OpenAnalysis(const TSieveKey& key) {
    // A key that is not stored would open an empty analysis that a save could
    // then store as if it had been entered.
    if (!Workspace ||
        !SieveStored(Workspace->Data, key.BoreholeNumber, key.SampleNumber, key.TestNumber))
        return TLoadEnd::NotStored;
    Page.Kind = TGraphPageKind::Analysis;
    setKey(Page.Sieve, key);
    Reset();
    OpenSieve();
    const bool loaded = readTemplate(Page.GraphTemplate.Name);
    MarkUnchanged();
    PlotStoredResults();
    Refresh(); // recomputed from the test data
    return loaded ? TLoadEnd::Loaded : TLoadEnd::TemplateNotStored;
}

void TGraphDocument::OpenSieve() {
    Recalculate = true;
    // The rows read are the ones the document knows are stored.
    TSieveRowDigest digest;
    SieveStore.RowDigest = &digest;
    const auto done = qScopeGuard([&] { SieveStore.RowDigest = nullptr; });
    const TSieveKey key = SieveKeyOf(Page.Sieve);
    OpenSieveSample(SieveStore, Page.Sieve, Page.GraphTemplate.Name);
    UpdateSieveInfo(Page);
    OpenSieveTestData(SieveStore, Page.Sieve);
    OpenSieveSizeData(SieveStore, Page.Sieve);
    OpenSieveHydrometer(SieveStore, Page.Sieve);
    OpenSieveResults(SieveStore, Page.Sieve);
    KnownStored = {key, digest.Result()};
    MarkUnchanged();
}

TLoadEnd TGraphDocument::NewAnalysis(const TSieveKey& key, const QString& templateName) {
    Page.Kind = TGraphPageKind::Analysis;
    setKey(Page.Sieve, key);
    Reset();
    Page.GraphTemplate.Name = templateName;
    // One plotted row per standard sieve, coarse to fine, and one reading per
    // standard time.
    if (Workspace) {
        QList<TSieveSizes> sizes = Workspace->SieveSizeList;
        SortSieveSizes(sizes);
        for (const TSieveSizes& size : sizes) {
            TSieveSizeData row;
            row.Checked = kSievePlotted;
            row.SieveLabel = size.Label;
            row.SieveSize = size.Size;
            Page.Sieve.SieveRows << row;
        }
        for (const TTimes& time : Workspace->HydrometerTimeList) {
            THydrometer reading;
            reading.Time = time.Time;
            Page.Sieve.HydrometerRows << reading;
        }
    }
    // A template that does not load leaves the built-in one.
    const bool loaded = readTemplate(templateName);
    MarkNotYetStored(); // stored only when saved
    Refresh();
    return loaded ? TLoadEnd::Loaded : TLoadEnd::TemplateNotStored;
}

TImportEnd TGraphDocument::ImportAnalysis(const QString& path, bool asEdit) {
    TImportEnd end;
    QList<TSieveResults> fileResults;
    const auto read = [&] {
        end.Skipped = ReadSieveExchangeFile(Page.Sieve, Page.GraphTemplate.Name, path);
        UpdateSieveInfo(Page);
        fileResults = Page.Sieve.Results[0];
        // A template that does not load leaves the page's.
        if (!readTemplate(Page.GraphTemplate.Name)) end.End = TLoadEnd::TemplateNotStored;
        PlotStoredResults();
        // The figures come from the test data, as an open's do: a file whose
        // results do not follow its weights shows what its weights give.
        Recalculate = true;
    };
    if (asEdit) {
        Edit(TGraphEdit::Undoable, read);
    } else {
        Page.Kind = TGraphPageKind::Analysis;
        Reset();
        read();
        MarkNotYetStored(); // stored only when saved
        Refresh();
    }
    end.ResultsDiffer = !fileResults.isEmpty() && !sameResults(fileResults, Page.Sieve.Results[0]);
    return end;
}

TSaveEnd TGraphDocument::Save() {
    return Page.Kind == TGraphPageKind::Template ? SaveTemplate() : SaveSieve();
}

TSaveEnd TGraphDocument::SaveSieve() {
    const bool replacing = knowsStored(KnownStored, Page.Sieve);
    // A save that throws leaves the document unsaved.
    SaveOutcome(false);
    // The save itself finds, under the write lock, whether the key holds rows
    // the document does not know of; it writes nothing then, and the user
    // decides.
    TKnownSieveRows known = KnownStored;
    const TSieveSave end =
        SaveSieveChecked(SieveStore, Page.Sieve, Page.GraphTemplate.Name, RenamedFrom, known);
    switch (end) {
    case TSieveSave::Saved:
        KnownStored = known;
        SaveOutcome(true);
        return TSaveEnd::Stored;
    case TSieveSave::StoredMeanwhile:
        foundMeanwhile_ = known;
        return replacing ? TSaveEnd::StoredMeanwhile : TSaveEnd::KeyTaken;
    case TSieveSave::Failed:
        break;
    }
    return TSaveEnd::Failed;
}

void TGraphDocument::ReplaceStored() {
    if (Page.Kind == TGraphPageKind::Template)
        replaceStored_ = true;
    else
        KnownStored = foundMeanwhile_;
}

void TGraphDocument::GiveKey(const TSieveKey& key) {
    setKey(Page.Sieve, key);
    UpdateSieveInfo(Page);
    Refresh();
}

TSaveEnd TGraphDocument::SaveSieveAs(const TSieveKey& key) {
    // A copy: whatever the analysis was stored under stays, a key it was
    // renamed from included. From here on the document is the new analysis.
    RenamedFrom.reset();
    setKey(Page.Sieve, key);
    UpdateSieveInfo(Page);
    return SaveSieve();
}

bool TGraphDocument::DeleteSieve() {
    return ::DeleteSieve(SieveStore, SieveKeyOf(Page.Sieve));
}

void TGraphDocument::WriteSieveExchangeFile(const QString& path) const {
    ::WriteSieveExchangeFile(Page.Sieve, Page.GraphTemplate.Name, path,
                             Workspace ? Workspace->CurrentDb.ProjectNumber : QString());
}
