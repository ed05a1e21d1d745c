#pragma once

#include "page/GraphDocument.h"

#include <QString>

class TSieveForm;

// The window's document takes a snapshot of what it shows
// (TGraphDocument::TakeSnapshot); false when none could be written.
bool SaveUndoSnapshot(TSieveForm* form);

// The base of the window's snapshot names (UndoSnapshotBase of its page).
QString UndoSnapshotBase(const TSieveForm* form);

// The window's document goes back to its newest snapshot of its kind
// (TGraphDocument::Undo), and the window redraws.
void UndoLastChange(TSieveForm* form);

// Saves the window as its Save commands and its close box do (SaveSieveOfWindow or
// SaveTemplate). A window whose analysis or template is not yet stored by it
// (New, an import, new keys) and whose keys or name another stored one has
// asks first: Yes replaces the stored one, No saves under new keys or a new
// name (asked for as Save As asks), Cancel saves nothing. True when saved.
bool SaveWindow(TSieveForm* form);

