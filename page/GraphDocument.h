#pragma once

#include "page/GraphPage.h"
#include "records/SieveRecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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

// The document of a graph window: the page the user edits, the snapshots that
// undo its edits, whether it is saved, and what a save must know (a new
// analysis or template, the key it was stored under before the user gave it
// new ones). Every edit goes through Edit; views follow it through Changed and
// UndoAvailable. Needs no window: the core's tests drive it alone.
class TGraphDocument {
public:
    TGraphDocument() = default;
    TGraphDocument(const TGraphDocument&) = delete;
    TGraphDocument& operator=(const TGraphDocument&) = delete;

    TGraphPage Page;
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
    // a snapshot to go back to.
    std::function<void()> Changed;
    std::function<void(bool)> UndoAvailable;

    // The one way an edit reaches the document: the snapshot its kind takes,
    // then the change, then the saved state and the views.
    void Edit(TGraphEdit kind, const std::function<void()>& change);
    // An edit whose snapshot was taken before (the legend's, before its
    // dialog, so that a cancelled dialog leaves one too).
    void EditAfterSnapshot(const std::function<void()>& change);
    // Writes the page as it is as a new snapshot of its kind into the default
    // folder (made when missing), never forced to disk. One that cannot be
    // written is told in one message (the edit goes on, without its undo) and
    // gives false.
    bool TakeSnapshot();
    // Gives the page back as the newest snapshot of its kind holds it, what
    // the page is (the keys of its analysis, its template's name) excepted,
    // and deletes the snapshot to the trash. The page is then unsaved (no
    // store holds the restored state) and its own points are plotted again.
    // Without a snapshot nothing happens.
    void Undo();

    // The store outcomes: New and the imports (unsaved, replacing asks); a
    // read from a store (saved); a save, which when it stores also ends the
    // rename and the "not yet stored" mark.
    void MarkNotYetStored();
    void MarkUnchanged();
    void SaveOutcome(bool stored);

    // The built-in defaults (ResetGraphPage; the analysis's three keys stay),
    // saved, plotting its own analysis, with no snapshots (their files stay)
    // and nothing renamed.
    void Reset();
    // Deletes the files of both snapshot lists (the document is closing).
    void RemoveSnapshots();

    // Plots the page's own result points in slot 0 (after an edit of the test
    // data from 0 percent up; a stored analysis every point) with its
    // identification row, while the page plots its own analysis.
    void PlotOwnPoints(TShownPoints shown = TShownPoints::FromZero);

private:
    bool saved_ = false;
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
