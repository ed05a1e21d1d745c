#pragma once

#include "platform/Dataset.h"
#include "records/CurrentProject.h"
#include "records/SieveRecord.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The sieve-analysis store: moves one analysis between its record and the five
// tables of a project database, through the datasets of a TSieveStore bound
// to that database. Keys always go in as bound parameters and are trimmed on
// writing and on reading.

// The rows of a key summed up as a digest that differs whenever anything
// stored under the key differs (StoredSieveRows, and the reads of an open).
class TSieveRowDigest {
public:
    TSieveRowDigest();
    // Every row of an open dataset, under a tag of its table; leaves it on
    // its first row.
    void Add(TDataset& ds, const char* table);
    // Empty when no row was added.
    QByteArray Result() const;

private:
    QCryptographicHash hash_;
    bool any_ = false;
};

// The datasets through which the store reads and writes one project database.
class TSieveStore {
public:
    explicit TSieveStore(TDatabase* database = nullptr);
    TSieveStore(const TSieveStore&) = delete;
    TSieveStore& operator=(const TSieveStore&) = delete;

    void SetDatabase(TDatabase* database);
    TDatabase* Database() const { return SieveSampleTable.Database(); }

    TDataset SieveSampleTable;
    TDataset SieveTestDataTable;
    TDataset SieveSizeDataTable;
    TDataset SieveHydrometerTable;
    TDataset SieveResultsTable;
    TDataset SieveSizeDataQuery;
    TDataset DeleteSieveDBQuery;
    // The open project, whose number the saved rows carry (none without it).
    const TCurrentDb* Project = nullptr;
    // While set, the reads of an analysis add the rows they read to it.
    TSieveRowDigest* RowDigest = nullptr;
};

// The backup beside a project database: the same name with the extension "tbk"
// (made when the project opens).
QString SieveBackupFileName(const QString& databaseFile);

// The key of a record, trimmed.
TSieveKey SieveKeyOf(const TSieve& sieve);
// Two keys as the database compares them: trimmed, ASCII letters without case.
bool SameSieveKey(const TSieveKey& a, const TSieveKey& b);

// Writes the analysis and its template name as one transaction; with
// renamedFrom, the rows of that key go in the same transaction (unless it is
// the record's own key as the database compares keys). A failure shows one
// store error box and leaves the database as it was. A store without a
// database raises platform::Exception.
bool SaveSieve(TSieveStore& store, const TSieve& sieve, const QString& templateName,
               const std::optional<TSieveKey>& renamedFrom = std::nullopt);

// The rows stored under a key in the five tables as a TSieveRowDigest, read
// as OpenSieve reads them; empty when nothing is stored under the key. Keys
// compared as the database compares them, trimmed. Database errors pass to
// the caller.
QByteArray StoredSieveRows(TSieveStore& store, const TSieveKey& key);

// What a window knows is stored of its analysis: the rows under a key as it
// last read or stored them.
struct TKnownSieveRows {
    TKnownSieveRows() = default;
    TKnownSieveRows(TSieveKey key, QByteArray rows, TSieveKey formerKey = {},
                    QByteArray formerRows = {})
        : Key(std::move(key)), Rows(std::move(rows)), FormerKey(std::move(formerKey)),
          FormerRows(std::move(formerRows)) {}

    TSieveKey Key;   // trimmed; empty when nothing is known stored
    QByteArray Rows; // StoredSieveRows() of Key then
    // Of an analysis given new numbers: what it knew of its old ones while
    // Key moved on to the new ones (a save that found them taken).
    TSieveKey FormerKey;
    QByteArray FormerRows;
};

enum class TSieveSave { Saved, Failed, StoredMeanwhile };

// SaveSieve that first makes sure, inside its transaction, that the key holds
// what `known` says (rows as StoredSieveRows or OpenSieve with a RowDigest
// sum them up): the rows known for it, or nothing when `known` is of
// another key (a new analysis, new numbers). When another window or copy of
// the program has stored other rows under it since, nothing is written,
// `known` takes the rows stored now and StoredMeanwhile is given: the caller
// asks before it saves again. A key emptied since holds nothing to overwrite.
// The rows of renamedFrom go only while they are what the window knew of
// them: another window's or copy's version stored under the old numbers
// since stays, and the user is told. A save that succeeds leaves in `known`
// the rows it stored.
TSieveSave SaveSieveChecked(TSieveStore& store, const TSieve& sieve, const QString& templateName,
                            const std::optional<TSieveKey>& renamedFrom, TKnownSieveRows& known);
// Whether the database holds an analysis of that key (a Sieves or a
// SieveTestData row, the tables the selection dialogs list); keys compared as
// the database compares them, trimmed. Database errors pass to the caller.
bool SieveStored(TDatabase& db, const QString& borehole, const QString& sample,
                 const QString& test);
// Deletes the rows of the key from the five tables, stopping at the first
// failure (shown); false when one failed. Outside a save it runs as its own
// transaction, so a failure deletes nothing.
bool DeleteSieve(TSieveStore& store, const TSieveKey& key);
// Deletes the rows of the key the analysis was stored under before it got its
// present one, unless that is the record's own key as the database compares
// keys; true when nothing failed. SaveSieve runs it after its writers.
bool DeleteRenamedSieve(TSieveStore& store, const TSieve& sieve, const TSieveKey& renamedFrom);
// One delete of the rows of a key from one of the five tables.
bool DeleteSieveDBValues(TSieveStore& store, const QString& tableName, const QString& borehole,
                         const QString& sample, const QString& test);

// The writers, one table each; true on success. SaveSieve runs them.
bool SaveSieveSample(TSieveStore& store, const TSieve& sieve, const QString& templateName);
bool SaveSieveTestData(TSieveStore& store, const TSieve& sieve);
bool SaveSieveSizeData(TSieveStore& store, const TSieve& sieve);
bool SaveSieveHydrometer(TSieveStore& store, const TSieve& sieve);
bool SaveSieveResults(TSieveStore& store, const TSieve& sieve);

// Reads the analysis of the key already in the record, and its template name.
// Database errors pass to the caller.
void OpenSieve(TSieveStore& store, TSieve& sieve, QString& templateName);
// The readers, in the order OpenSieve runs them.
void OpenSieveSample(TSieveStore& store, TSieve& sieve, QString& templateName);
void OpenSieveTestData(TSieveStore& store, TSieve& sieve);
void OpenSieveSizeData(TSieveStore& store, TSieve& sieve);
void OpenSieveHydrometer(TSieveStore& store, TSieve& sieve);
void OpenSieveResults(TSieveStore& store, TSieve& sieve);
// The stored result points of a key, coarse to fine, held to single
// precision.
QList<TSieveResults> ReadSieveResults(TSieveStore& store, const TSieveKey& key);

// Fills the texts of one info row whose three keys are set, from the Sieves
// and SieveTestData rows of that key. The project number and the reserved
// text stay as they are.
void ReadSieveInfo(TSieveStore& store, TSieveInfo& info);

// Adds the column Checked to a SieveSizeData table made before it existed;
// database errors are ignored.
void MigrateSieveSizeData(TSieveStore& store);

// Sort orders of what the readers give.
bool SieveRowSizeGreater(const TSieveSizeData& a, const TSieveSizeData& b);
bool ReadingTimeLess(const THydrometer& a, const THydrometer& b);
bool ResultSizeGreater(const TSieveResults& a, const TSieveResults& b);
