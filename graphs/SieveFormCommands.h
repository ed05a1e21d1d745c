#pragma once

#include <QString>

class TSieveForm;

// Writes the window's state before an edit as an undo snapshot: the analysis
// of an analysis window as a sieve exchange file, the template of a template
// window as a template exchange file, into the main
// window's DefaultDir (created when missing), always as a new file and without
// forcing it to disk. The file's name is appended to the window's undo list of
// its kind and the main window's undo button of the kind is enabled. Other
// windows write nothing. A snapshot that cannot be written is announced in one
// message (the change goes on, but cannot be undone), with the cause; nothing
// is added to the list and the result is false.
bool SaveUndoSnapshot(TSieveForm* form);

// The base of the window's snapshot names: the three keys joined (sieve
// analysis) or the template's name, with "/" and "\" made "-".
QString UndoSnapshotBase(const TSieveForm* form);
// The path of snapshot n of the window with that serial in a folder:
// base-serial-n.tmp, with "Unknown" for a base that is empty or holds a
// control character or one that IsValidName refuses; a base too long for a file name keeps
// its start and a hash of the whole.
QString UndoSnapshotFileName(const QString& folder, const QString& base, int serial, int n);

// Takes the window's newest undo snapshot of its kind back (the analysis of a
// sieve-analysis window, the template of a template window), deletes the file
// to the trash and redraws the window. What the window is stays: the keys and
// template name of an analysis, the name of a template. The restored analysis
// is plotted again (its own points, its legend row) and the window is
// unsaved. An empty list does nothing; a snapshot file that has gone is
// dropped from the list. The main window's undo button of the kind is disabled
// once the list is empty.
void UndoLastChange(TSieveForm* form);

// Saves the window as its Save commands and its close box do (SaveSieveOfWindow or
// SaveTemplate). A window whose analysis or template is not yet stored by it
// (New, an import, new keys) and whose keys or name another stored one has
// asks first: Yes replaces the stored one, No saves under new keys or a new
// name (asked for as Save As asks), Cancel saves nothing. True when saved.
bool SaveWindow(TSieveForm* form);

// Deletes one of this program run's snapshot files.
void RemoveUndoSnapshot(const QString& path);
// Deletes every snapshot file this run wrote that is still there: the program
// is ending normally (after a crash they stay where they are).
void RemoveUndoSnapshotsOfThisRun();
