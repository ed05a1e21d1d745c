#pragma once

#include "records/GradingSpecifications.h"

#include <QList>
#include <QString>
#include <cstdint>

struct TWorkspace;

// A size rounded half up to 0.001 mm.
double RoundSize(float size);

// Every specification of table Specs in table order, each with its SpecData
// rows sorted by size, largest first (ReadSpecifications of the workspace's
// program database); database errors pass to the caller.
QList<TSpecification> LoadSpecifications(TWorkspace* workspace);

// A specification's key: its SpecID as the database compares it (ASCII
// letters without case). Rows of SpecData are found by it.
QString SpecKey(const QString& specId);

// A specification as a save stores it and a load reads it back: rows of size
// 0.0001 mm or less dropped, the others coarse to fine.
TSpecification StoredForm(TSpecification spec);

// Same texts and rows; Index, which only orders the list, does not count.
bool SameSpecification(const TSpecification& a, const TSpecification& b);

// How SaveSpecifications ended.
enum class TSpecSaveResult {
    Saved,
    NoBackup, // the backup copy could not be made; nothing was written
    Failed,   // a database error; the transaction was rolled back
};

// Backs the program database up to "velastra.tmp" beside the open file, then
// stores, in one transaction, what changed from `loaded` (the list as the
// editor read it) to `list`: new, changed and deleted specifications, told
// apart by SpecKey. What another copy of the program stored meanwhile stays;
// a specification both changed differently is asked about. A specification
// without SpecID or SpecName is not stored, a row of size 0.0001 mm or less is
// dropped; a new specification is numbered after the stored ones. A database
// error rolls back and is shown in a sentence; a failed backup is shown and
// nothing written.
TSpecSaveResult SaveSpecifications(TWorkspace* workspace, const QList<TSpecification>& loaded,
                                   const QList<TSpecification>& list);
