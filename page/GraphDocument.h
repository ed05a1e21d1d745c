#pragma once

#include "page/GraphPage.h"
#include "records/SieveRecord.h"
#include "records/SieveStore.h"
#include "records/TemplateStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TChart;
class THydrometerClass;
struct TWorkspace;

// What an edit does besides its change.
enum class TGraphEdit {
    // Snapshot first; then the document is unsaved and its views redraw.
    Undoable,
    // As Undoable, but the print settings do not show: no redraw.
    PrintSettings,
    // Unsaved and redrawn, without a snapshot (a change of template).
    WithoutUndo,
    // Redrawn only: further analyses plotted beside the page's own are never
    // stored with it, so neither a snapshot nor a change of the saved state.
    PlotOnly,
};

// How a load of a document ended.
enum class TLoadEnd {
    Loaded,
    // Open: the project holds no analysis under that key; nothing was read.
    NotStored,
    // The page names a template the program database does not hold. The rest
    // is loaded and the page keeps the template it had (the built-in one in
    // a new document): the user picks another (UseTemplate) or keeps it.
    TemplateNotStored,
};

// How an import of an exchange file ended, beside the page it filled.
struct TImportEnd {
    TLoadEnd End = TLoadEnd::Loaded;
    // What the file held that was skipped, took its default or was brought
    // into range (the exchange readers' notes).
    QStringList Skipped;
    // The file's own results are not what its test data give: the page
    // shows those of its test data.
    bool ResultsDiffer = false;
};

// How a save of a document ended.
enum class TSaveEnd {
    Stored,
    // Nothing was stored; the store has told the user why.
    Failed,
    // Another window or copy of the program has stored the analysis under the
    // document's key since the document read it (StoredMeanwhile), or the key
    // of a new analysis already holds one (KeyTaken), or a new template's name
    // is stored (NameTaken): nothing was written. The user replaces the
    // stored one (ReplaceStored, then save again) or gives the document new
    // keys or a new name and saves again.
    StoredMeanwhile,
    KeyTaken,
    NameTaken,
    // A template without a name: it is given one, then saved again.
    NeedsName,
};

// The document of a graph window: the page the user edits, with the chart
// that shows it; the stores it is read from and saved to; the snapshots that
// undo its edits, whether it is saved, and what a save must know (a new
// analysis or template, the key it was stored under before the user gave it
// new ones). It opens, imports and saves itself and tells how that ended;
// every load, edit and undo ends in one refresh of the page (Refresh). Every
// edit goes through Edit; views follow it through Changed, UndoAvailable and
// SnapshotFailed. Needs no window: the core's tests drive it alone.
class TGraphDocument {
public:
    // A document on the databases, preferences and lists of the workspace
    // (none: no stores, no project, the default preferences).
    explicit TGraphDocument(TWorkspace* workspace = nullptr);
    ~TGraphDocument();
    TGraphDocument(const TGraphDocument&) = delete;
    TGraphDocument& operator=(const TGraphDocument&) = delete;

    // Binds the stores, the page and the hydrometer list to the workspace.
    void SetWorkspace(TWorkspace* workspace);
    TWorkspace* Workspace = nullptr;
    // The user hydrometers the analysis is computed with (the workspace's).
    THydrometerClass* UserHydrometerList = nullptr;

    TGraphPage Page;
    // The chart the page is drawn on, the document's own.
    TChart& Chart() const { return *chart_; }
    // The stores the document reads and writes through: the template store on
    // the program database, the sieve store on the project database.
    TTemplateStore TemplateStore;
    TSieveStore SieveStore;
    // The rows of its analysis as the document last read or stored them: a
    // save over rows that another window or copy stored since asks first.
    TKnownSieveRows KnownStored;
    // The analysis is recomputed from its test data at the next refresh (it
    // came from a store or a file).
    bool Recalculate = false;

    // The snapshot files of the edits that can be undone, oldest first: an
    // analysis page uses SieveUndoFiles, a template page TemplateUndoFiles.
    QStringList SieveUndoFiles;
    QStringList TemplateUndoFiles;
    // Part of the names of this document's snapshots, so that no other
    // document's names are the same (0 until the first snapshot).
    int UndoSerial = 0;
    // The analysis or template came from New or an import, or took new keys,
    // and has not been stored since: a save that would replace one stored
    // under the same keys or name asks first.
    bool NotYetStored = false;
    // The key the analysis is stored under while the sample information has
    // given it a new one that no save has stored yet: the first save that
    // succeeds under the new key removes the rows of this one.
    std::optional<TSieveKey> RenamedFrom;
    // The page plots its own analysis in slot 0 (from Reset on).
    bool PlotCurrent = false;
    // Whether what the page holds is stored (set by the calls below only).
    const bool& Saved = saved_;

    // The views: Changed redraws them, UndoAvailable follows whether there is
    // a snapshot to go back to, SnapshotFailed tells the user that an edit
    // goes on without its undo, and why.
    std::function<void()> Changed;
    std::function<void(bool)> UndoAvailable;
    std::function<void(const QString& why)> SnapshotFailed;

    // ---- loads. Each starts from the built-in defaults (Reset) and ends in
    // one Refresh. Database and file errors pass to the caller, which drops
    // the document.

    // The analysis stored under the key in the open project, with its
    // template, recomputed from its test data, every result point shown;
    // saved.
    TLoadEnd OpenAnalysis(const TSieveKey& key);
    // Reads the analysis of the key the page has from the sieve store: its
    // record and template name, row 0 of SeriesInfo (before the test data, so
    // that it keeps the test date and tester the page had); the rows read
    // become the ones the document knows are stored; recomputed at the next
    // refresh; saved. Database errors pass to the caller.
    void OpenSieve();
    // A new analysis of that key on the named template: one plotted row per
    // standard sieve, coarse to fine, and one reading per standard time;
    // unsaved and not yet stored.
    TLoadEnd NewAnalysis(const TSieveKey& key, const QString& templateName);
    // The analysis of a sieve exchange file with its template, recomputed
    // from its test data, every result point shown; unsaved and not yet
    // stored. `asEdit`: the document shows that analysis already (an import
    // into its window): an edit, whose snapshot lets Undo take it back; it
    // keeps what the document knows is stored, and its template when the
    // file's is not stored.
    TImportEnd ImportAnalysis(const QString& path, bool asEdit = false);
    // The template of that name with its page set-up and envelope; saved. A
    // name that is not stored leaves the built-in template (TemplateNotStored).
    TLoadEnd OpenTemplateByName(const QString& name);
    // A new template of that name with the built-in settings; unsaved and
    // not yet stored.
    void NewTemplate(const QString& name);
    // The template of a template exchange file (its own name key names it);
    // unsaved and not yet stored.
    TImportEnd ImportTemplate(const QString& path);
    // Reads the named template into the page (its page set-up and, when it
    // shows a specification, its envelope; what was read is kept when a
    // reader fails half way) and refreshes; the saved state stays as the load
    // left it (the answer to TemplateNotStored). False, and nothing changed,
    // when no template of that name is stored.
    bool UseTemplate(const QString& name);
    // Reads the template the page names, as UseTemplate does but without the
    // refresh (the caller's next refresh draws it); saved. False, and
    // nothing changed, when it is not stored.
    bool OpenTemplate();
    // Change Template: the named template for the analysis, which keeps its
    // record; unsaved, without undo. A name that is not stored changes only
    // the name the next save stores.
    void ChangeTemplate(const QString& name);

    // ---- saves

    // Stores the page's analysis or template: SaveSieve or SaveTemplate.
    TSaveEnd Save();
    // Stores the analysis under its key with its template name; the
    // outcome as TSaveEnd says. Saved takes it, and one that stores ends the
    // rename and the "not yet stored" mark.
    TSaveEnd SaveSieve();
    // Stores the template with its page set-up; NameTaken for a template not
    // yet stored whose name is, NeedsName for one without a name.
    TSaveEnd SaveTemplate();
    // After StoredMeanwhile, KeyTaken or NameTaken: the version stored now is
    // the one the next save replaces.
    void ReplaceStored();
    // Save As: the analysis under new keys, a copy (what it was stored under
    // stays, a key it was renamed from included); from here on the document
    // is that analysis.
    TSaveEnd SaveSieveAs(const TSieveKey& key);
    // Save As of a template: under a new name, asking nothing.
    TSaveEnd SaveTemplateAs(const QString& name);
    // New keys for the analysis (a save's No), shown at once.
    void GiveKey(const TSieveKey& key);
    // Deletes the rows of the analysis's key, or the stored template of the
    // page's name.
    bool DeleteSieve();
    bool DeleteTemplate();
    // The exchange file of the analysis or of the template with its envelope.
    void WriteSieveExchangeFile(const QString& path) const;
    void WriteTemplateFile(const QString& path) const;

    // ---- edits

    // The one way an edit reaches the document: the snapshot its kind takes,
    // then the change, then the saved state and the refresh.
    void Edit(TGraphEdit kind, const std::function<void()>& change);
    // An edit whose snapshot was taken before (the legend's, before its
    // dialog, so that a cancelled dialog leaves one too).
    void EditAfterSnapshot(const std::function<void()>& change);
    // Writes the page as it is as a new snapshot of its kind into the default
    // folder (made when missing), never forced to disk. One that cannot be
    // written is told through SnapshotFailed (the edit goes on, without its
    // undo) and gives false.
    bool TakeSnapshot();
    // Gives the page back as the newest snapshot of its kind holds it, what
    // the page is (the keys of its analysis, its template's name) excepted,
    // and deletes the snapshot to the trash. The page is then unsaved (no
    // store holds the restored state) and its own points are plotted again.
    // Without a snapshot nothing happens.
    void Undo();
    // The page brought up to date with what it holds, the one recipe every
    // load, edit and undo ends in: the chart takes the template, the analysis
    // is recomputed from its test data when it came from a store or a file
    // (Recalculate), the page's results follow (curves, D-values,
    // fractions), the chart's series show them, and the views redraw.
    void Refresh();

    // The store outcomes: New and the imports (unsaved, replacing asks); a
    // read from a store (saved); a save, which when it stores also ends the
    // rename and the "not yet stored" mark.
    void MarkNotYetStored();
    void MarkUnchanged();
    void SaveOutcome(bool stored);

    // The built-in defaults (ResetGraphPage; the analysis's three keys stay),
    // saved, plotting its own analysis, with no snapshots (their files stay)
    // and nothing renamed or known stored.
    void Reset();
    // Deletes the files of both snapshot lists (the document is closing).
    void RemoveSnapshots();

    // Plots the page's own result points in slot 0 (after an edit of the test
    // data from 0 percent up; a stored analysis every point) with its
    // identification row, while the page plots its own analysis.
    void PlotOwnPoints(TShownPoints shown = TShownPoints::FromZero);
    // PlotOwnPoints of every point: the stored results of the analysis.
    void PlotStoredResults() { PlotOwnPoints(TShownPoints::All); }

private:
    // UseTemplate without the refresh, for the loads that end in one.
    bool readTemplate(const QString& name);

    bool saved_ = false;
    // The next template save replaces the one stored under its name.
    bool replaceStored_ = false;
    // The rows found under the key by the last save that was refused for them.
    TKnownSieveRows foundMeanwhile_;
    std::unique_ptr<TChart> chart_;
};

// The base of a document's snapshot names: the three keys joined (analysis)
// or the template's name, with "/" and "\" made "-".
QString UndoSnapshotBase(const TGraphPage& page);
// The path of snapshot n of a document with that serial in a folder:
// base-serial-n.tmp, with "Unknown" for a base that is empty or holds a
// control character or one that IsValidName refuses; a base too long for a
// file name keeps its start and a hash of the whole.
QString UndoSnapshotFileName(const QString& folder, const QString& base, int serial, int n);
// Deletes one of this program run's snapshot files.
void RemoveUndoSnapshot(const QString& path);
// Deletes every snapshot file this run wrote that is still there: the program
// is ending normally (after a crash they stay where they are).
void RemoveUndoSnapshotsOfThisRun();
