#pragma once

#include "graphs/SieveFormStores.h"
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


