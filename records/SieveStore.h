#pragma once

#include "graphs/SieveForm.h"

#include <QString>

class TQxDaoDataBase;

class TSieveForm;
struct TSieveSizeData;
struct THydrometer;
struct TSieveResults;

// The sieve-analysis store: moves one analysis between a graph window and the
// five tables of the project database (the main window's connection Data),
// through the window's own datasets. Keys always go in as bound parameters and
// are trimmed on writing and on reading.

// Gives the window's project-database datasets their connection and statements
// (called by the window's constructor).
void SetUpSieveDatasets(TSieveForm* form);

// The backup beside a project database: the same name with the extension "tbk"
// (made when the project opens).
QString SieveBackupFileName(const QString& databaseFile);

// Writes the window's analysis and template name as one transaction. Sets the
// window's Saved to the outcome and gives it; a failure shows one store error
// box and leaves the database as it was.
bool SaveSieve(TSieveForm* form);
// Whether the database holds an analysis of that key (a Sieves or a
// SieveTestData row, the tables the selection dialogs list); keys compared as
// the database compares them, trimmed. Database errors pass to the caller.
bool SieveStored(TQxDaoDataBase& db, const QString& borehole, const QString& sample,
                 const QString& test);
// Deletes the rows of the window's key from the five tables, stopping at the
// first failure (shown); false when one failed. Outside a save it runs as its
// own transaction, so a failure deletes nothing.
bool DeleteSieve(TSieveForm* form);
// Deletes the rows of the key the analysis was stored under before the sample
// information gave it a new one (RenamedFrom), unless that is the window's own
// key as the database compares keys; true when nothing failed. SaveSieve runs
// it after its writers, in its transaction, and then forgets the old key.
bool DeleteRenamedSieve(TSieveForm* form);
// One delete of the rows of a key from one of the five tables.
bool DeleteSieveDBValues(TSieveForm* form, const QString& tableName, const QString& borehole,
                         const QString& sample, const QString& test);

// The writers, one table each; true on success. SaveSieve runs them.
bool SaveSieveSample(TSieveForm* form);
bool SaveSieveTestData(TSieveForm* form);
bool SaveSieveSizeData(TSieveForm* form);
bool SaveSieveHydrometer(TSieveForm* form);
bool SaveSieveResults(TSieveForm* form);

// Reads the analysis of the key already in the window's record: sets
// Recalculate, fills the record, the template name and SeriesInfo row 0, sets
// Saved. Database errors pass to the caller.
void OpenSieve(TSieveForm* form);
// The readers, in the order OpenSieve runs them.
void OpenSieveSample(TSieveForm* form);
void OpenSieveTestData(TSieveForm* form);
void OpenSieveSizeData(TSieveForm* form);
void OpenSieveHydrometer(TSieveForm* form);
void OpenSieveResults(TSieveForm* form);

// Fills the texts of one SeriesInfo row whose three keys are set, from the
// Sieves and SieveTestData rows of that key. The project number and the
// reserved text stay as they are.
void ReadSieveInfo(TSieveForm* form, TSieveForm::SieveInfo& info);

// Adds the column Checked to a SieveSizeData table made before it existed;
// database errors are ignored.
void MigrateSieveSizeData(TSieveForm* form);

// Sort orders of what the readers give.
bool SieveRowSizeGreater(const TSieveSizeData& a, const TSieveSizeData& b);
bool ReadingTimeLess(const THydrometer& a, const THydrometer& b);
bool ResultSizeGreater(const TSieveResults& a, const TSieveResults& b);
