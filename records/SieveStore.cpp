/*
 * Saves and reads sieve analyses across five tables (Sieves, SieveTestData, SieveSizeData,
 * SieveHydrometerData, SieveResults), each keyed by trimmed borehole, sample and test numbers. A
 * save runs in one transaction: it can first compare a digest of the rows stored under the key
 * with the rows the window last knew, then deletes the key's rows, calls one writer per table,
 * removes rows left under a renamed-from key, and commits or abandons. Readers and writers all
 * reopen the same TSieveStore datasets, so each call closes a dataset before reopening it on a new
 * key. MigrateSieveSizeData must run before SieveSizeData is read, written or hashed, so that the
 * Checked column exists.
 */
#include "records/SieveStore.h"

#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/StoreErrors.h"
#include "records/TableQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// DeleteSieveDBValues accepts only these five names, so they are the only table names that are
// ever put into a DELETE statement.
const QString kSieves = QStringLiteral("Sieves");
const QString kSieveTestData = QStringLiteral("SieveTestData");
const QString kSieveSizeTable = QStringLiteral("SieveSizeData");
const QString kSieveHydrometerData = QStringLiteral("SieveHydrometerData");
const QString kSieveResults = QStringLiteral("SieveResults");

// This is the shared key filter; openOnKey binds its three parameters by name on every dataset
// built from it.
const QString kKeyWhere =
    QStringLiteral("WHERE BoreholeNumber = :BoreholeParam and SampleNumber = :SampleParam\n"
                   "and TestNumber = :TestParam;");

// Only the column names matter to the migration check: no rows are fetched.
const QString kSizeDataProbe = QStringLiteral("SELECT * FROM SieveSizeData LIMIT 0");

// saveSieve and DeleteSieve call this before entering any try block. When either is called on its
// own with no database, the exception therefore reaches the caller instead of showing an error
// box.
TDatabase& projectDatabase(TSieveStore& store) {
    if (!store.Database())
        throw platform::Exception(QStringLiteral("The sieve store has no database."));
    return *store.Database();
}

// With no project attached, the ProjectNumber column is written as empty text.
QString projectNumber(const TSieveStore& store) {
    return store.Project ? store.Project->ProjectNumber : QString();
}

// Each part is trimmed on its own; for example {" B1", "S2 ", "T3"} becomes {"B1", "S2", "T3"}.
TSieveKey trimmed(const TSieveKey& key) {
    return {key.BoreholeNumber.trimmed(), key.SampleNumber.trimmed(), key.TestNumber.trimmed()};
}

// Closes the dataset and opens it on the rows of one (trimmed) key.
void openOnKey(TDataset& ds, const TSieveKey& key) {
    // Every reader and writer comes through here. Closing first lets the same shared dataset be
    // reopened on new parameter values.
    ds.Close();
    ds.ParamByName(QStringLiteral("BoreholeParam")).SetAsString(key.BoreholeNumber);
    ds.ParamByName(QStringLiteral("SampleParam")).SetAsString(key.SampleNumber);
    ds.ParamByName(QStringLiteral("TestParam")).SetAsString(key.TestNumber);
    ds.Open();
}

// The first five columns of every row but the Sieves row.
void setKeyColumns(TDataset& ds, const QString& project, const TSieveKey& key) {
    ds.FieldByName(QStringLiteral("ProjectNumber")).SetAsString(project);
    ds.FieldByName(QStringLiteral("BoreholeNumber")).SetAsString(key.BoreholeNumber);
    ds.FieldByName(QStringLiteral("SampleNumber")).SetAsString(key.SampleNumber);
    ds.FieldByName(QStringLiteral("TestNumber")).SetAsString(key.TestNumber);
}

// Runs one writer body; a failure shows the store error box under the
// writer's name, closes its dataset and gives false.
template <typename Body> bool runWriter(const QString& method, TDataset& ds, Body body) {
    // On success the dataset is closed before returning true. Exceptions of any type other than
    // the two caught here pass on to the caller without the dataset being closed.
    try {
        body();
        ds.Close();
        return true;
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(method, e);
    } catch (const platform::Exception& e) {
        ShowMethodError(method, e);
    }
    ds.Close();
    return false;
}

// Date text of ReadSieveInfo: the date alone without a time of day, the time
// alone below one day, else date and time.
QString dateTimeText(double days) {
    // The midnight check comes first. A value of 0 or any whole number of days shows the date
    // alone, 0.5 shows only the time, and 1.5 shows the date and the time.
    const QDateTime dt = dates::toDateTime(days);
    if (dt.time() == QTime(0, 0)) return dates::dateToText(days);
    const QString time = QLocale().toString(dt.time(), QLatin1String("HH:mm:ss"));
    if (days >= 0 && days < 1) return time;
    return dates::dateTimeToText(days);
}

} // namespace

// Assigns SQL to all seven datasets first and only then the database. DeleteSieveDBQuery starts
// with empty SQL because DeleteSieveDBValues writes a new statement for each table.
// SieveSizeDataQuery holds the column probe used by the migration.
TSieveStore::TSieveStore(TDatabase* database) {
    const struct {
        TDataset* dataset;
        QString sql;
    } datasets[] = {
        {&SieveSampleTable, QStringLiteral("SELECT *\nFROM Sieves\n") + kKeyWhere},
        {&SieveTestDataTable,
         QStringLiteral("SELECT *\nFROM SieveTestData\nWHERE BoreholeNumber = :BoreholeParam and "
                        "SampleNumber = :SampleParam and TestNumber = :TestParam;")},
        {&SieveSizeDataTable, QStringLiteral("SELECT *\nFROM SieveSizeData\n") + kKeyWhere},
        {&SieveHydrometerTable, QStringLiteral("SELECT *\nFROM SieveHydrometerData\n") + kKeyWhere},
        {&SieveResultsTable, QStringLiteral("SELECT *\nFROM SieveResults\n") + kKeyWhere},
        {&SieveSizeDataQuery, kSizeDataProbe},
        {&DeleteSieveDBQuery, QString()},
    };
    for (const auto& d : datasets)
        d.dataset->SetSQL(d.sql);
    SetDatabase(database);
}

// Points every dataset of the store at the same connection. Saving, reading and migrating all
// assume that the seven datasets share one database and therefore one transaction.
void TSieveStore::SetDatabase(TDatabase* database) {
    for (TDataset* ds :
         {&SieveSampleTable, &SieveTestDataTable, &SieveSizeDataTable, &SieveHydrometerTable,
          &SieveResultsTable, &SieveSizeDataQuery, &DeleteSieveDBQuery})
        ds->SetDatabase(database);
}

// Every key taken from a TSieve is trimmed, so surrounding spaces typed in the numbers never reach
// a query.
TSieveKey SieveKeyOf(const TSieve& sieve) {
    return trimmed({sieve.BoreholeNumber, sieve.SampleNumber, sieve.TestNumber});
}

// Each part is trimmed, its length compared, and then each character compared with only A–Z folded
// to lower case. "bh-1 " matches "BH-1", but accented or other non-ASCII letters must match
// exactly.
bool SameSieveKey(const TSieveKey& a, const TSieveKey& b) {
    const auto same = [](const QString& a, const QString& b) {
        const QString x = a.trimmed(), y = b.trimmed();
        if (x.size() != y.size()) return false;
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
        };
        for (int i = 0; i < x.size(); ++i)
            if (lower(x[i].unicode()) != lower(y[i].unicode())) return false;
        return true;
    };
    return same(a.BoreholeNumber, b.BoreholeNumber) && same(a.SampleNumber, b.SampleNumber) &&
           same(a.TestNumber, b.TestNumber);
}

// completeBaseName drops only the last suffix, so "proj/site.v2.db" gives "proj/site.v2.tbk" in
// the same directory.
QString SieveBackupFileName(const QString& databaseFile) {
    const QFileInfo info(databaseFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".tbk"));
}

// ---------------------------------------------------------------- saving

namespace {

// The rows a window knows are stored under a key: nothing for numbers it has
// never read or stored.
QByteArray knownRows(const TKnownSieveRows& known, const TSieveKey& key) {
    // The current key is checked before the former one. An empty result means the window never
    // read or stored rows under that key, and saveSieve then treats any stored rows as written by
    // someone else.
    if (SameSieveKey(known.Key, key)) return known.Rows;
    if (SameSieveKey(known.FormerKey, key)) return known.FormerRows;
    return {};
}

// One save; with `known`, checked against what the key holds first.
TSieveSave saveSieve(TSieveStore& store, const TSieve& sieve, const QString& templateName,
                     const std::optional<TSieveKey>& renamedFrom, TKnownSieveRows* known) {
    // Builds the result of both SaveSieve and SaveSieveChecked. When known is null, no comparison
    // is made and the save always overwrites the key.
    static const QString method = QStringLiteral("SaveSieve()");
    TDatabase& db = projectDatabase(store);
    const TSieveKey key = SieveKeyOf(sieve);
    // One transaction: what undoes a failed save is its rollback, or SQLite's
    // journal at the next open when the program dies half way.
    bool ok = false;
    // Set when rows already stored under the target key differ from what the window knew; the save
    // then writes nothing.
    bool meanwhile = false;
    // Set when the renamed-from key holds rows this window did not know. Those rows are left in
    // place instead of being deleted.
    bool keptOld = false;
    // The digest of the rows this save wrote, taken before the commit.
    QByteArray stored;
    try {
        // Both preconditions are thrown as engine errors, so they reach the database error box
        // below. Refusing a running transaction means the save never nests inside another one.
        if (db.DatabaseName().trimmed().isEmpty())
            throw EDatabaseEngineError(QStringLiteral("No project database is open."));
        if (db.InTransaction())
            throw EDatabaseEngineError(QStringLiteral("A transaction is already running."));
        db.Open();
        db.StartTransaction();
        if (known) {
            // Read under the write lock: nobody stores between this and the writes.
            const QByteArray now = StoredSieveRows(store, key);
            const QByteArray expected = knownRows(*known, key);
            // An empty key, such as one never saved, can always be written. For stored rows, only
            // the exact digest the window recorded counts as unchanged.
            meanwhile = !now.isEmpty() && now != expected;
            // The record moves to the target key with the rows stored there now. If the window had
            // been working under renamedFrom, that key and its rows become the former entry, so a
            // retry still recognises both keys.
            if (meanwhile) {
                // What it knew of its old numbers still counts at the next try.
                if (renamedFrom && SameSieveKey(known->Key, *renamedFrom))
                    *known = {key, now, known->Key, known->Rows};
                else
                    *known = {key, now, known->FormerKey, known->FormerRows};
            } else if (renamedFrom && !SameSieveKey(*renamedFrom, key)) {
                // The old numbers hold another window's or copy's version:
                // it stays where it is.
                const QByteArray old = StoredSieveRows(store, *renamedFrom);
                // When the old key is empty, or holds exactly what the window knew, it is deleted
                // as part of the rename. Otherwise it is kept and the user is told after the
                // commit.
                keptOld = !old.isEmpty() && old != knownRows(*known, *renamedFrom);
            }
        }
        // Each step reports its own failure; the first one ends the save.
        ok = !meanwhile && DeleteSieve(store, key) && SaveSieveSample(store, sieve, templateName) &&
             SaveSieveTestData(store, sieve) && SaveSieveSizeData(store, sieve) &&
             SaveSieveHydrometer(store, sieve) && SaveSieveResults(store, sieve) &&
             (!renamedFrom || keptOld || DeleteRenamedSieve(store, sieve, *renamedFrom));
        // The digest is read inside the transaction, so it describes exactly the rows this save
        // wrote, including any migrated column.
        if (ok && known) stored = StoredSieveRows(store, key);
        if (ok) db.Commit();
    } catch (const EDatabaseEngineError& e) {
        ok = false;
        ShowDatabaseError(method, e);
    } catch (const platform::Exception& e) {
        ok = false;
        ShowMethodError(method, e);
    }
    // A StoredMeanwhile result also abandons the transaction, although nothing was written.
    if (!ok) AbandonTransaction(db);
    db.Close();
    // After a successful save the record holds only the new key and its digest; the former key and
    // rows are cleared.
    if (ok && known) *known = {key, stored};
    // The message box opens only after the database is closed, so the user's reply never keeps the
    // write lock held.
    if (ok && keptOld)
        dlg::messageBox(
            QStringLiteral("The sieve analysis with Borehole: %1, Sample: %2, Test: %3 has been "
                           "saved by another window or another copy of the program since this "
                           "window read it: it was kept under those numbers. This window's "
                           "analysis was saved under Borehole: %4, Sample: %5, Test: %6.")
                .arg(renamedFrom->BoreholeNumber.trimmed(), renamedFrom->SampleNumber.trimmed(),
                     renamedFrom->TestNumber.trimmed(), key.BoreholeNumber, key.SampleNumber,
                     key.TestNumber),
            QStringLiteral("Save Sieve Analysis"), dlg::Ok, dlg::Icon::Information);
    // meanwhile implies ok is false, so StoredMeanwhile is reported only for a save that stopped
    // at the comparison.
    return ok ? TSieveSave::Saved : meanwhile ? TSieveSave::StoredMeanwhile : TSieveSave::Failed;
}

} // namespace

// Without a known-rows record no comparison is made, so the result here is only Saved or not.
bool SaveSieve(TSieveStore& store, const TSieve& sieve, const QString& templateName,
               const std::optional<TSieveKey>& renamedFrom) {
    return saveSieve(store, sieve, templateName, renamedFrom, nullptr) == TSieveSave::Saved;
}

// known is both read and updated. The caller keeps passing the same record so that later saves
// compare against what this one found or wrote.
TSieveSave SaveSieveChecked(TSieveStore& store, const TSieve& sieve, const QString& templateName,
                            const std::optional<TSieveKey>& renamedFrom, TKnownSieveRows& known) {
    return saveSieve(store, sieve, templateName, renamedFrom, &known);
}

// A SHA-256 hash over every value of the rows read; it is compared only for equality.
TSieveRowDigest::TSieveRowDigest() : hash_(QCryptographicHash::Sha256) {}

void TSieveRowDigest::Add(TDataset& ds, const char* table) {
    // The table name and a separator byte go in before its rows, so the same values under
    // different tables give different digests.
    hash_.addData(QByteArray(table) + '\x1d');
    const QStringList columns = ds.GetFieldNames();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Set only when at least one row is seen. Result is then empty for a key with no rows at
        // all, which knownRows and saveSieve read as nothing stored.
        any_ = true;
        for (const QString& column : columns) {
            // Each value as its type and its bits: no text is made of it.
            const QVariant v = ds.FieldValues(column);
            // A null value hashes as type 0 with no bytes after it, so it differs from an empty
            // string, which hashes its type and a size of 0.
            const int type = v.isNull() ? 0 : v.typeId();
            hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&type), sizeof type));
            // Both forms are hashed because each loses something in the other: 2.5 gives the
            // double 2.5 and the integer 2, while a large integer keeps its exact value in the
            // qlonglong.
            if (type == QMetaType::Double || type == QMetaType::LongLong ||
                type == QMetaType::Int) {
                const double d = v.toDouble();
                const qlonglong i = v.toLongLong();
                hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&d), sizeof d));
                hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&i), sizeof i));
            } else if (type != 0) {
                const QString text = v.toString();
                // The length goes in before the characters, so "ab" then "c" cannot hash the same
                // as "a" then "bc".
                const qsizetype size = text.size();
                hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
                hash_.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                                             size * qsizetype(sizeof(char16_t))));
            }
        }
    }
    // The cursor is put back on the first row, so readers that call Add before reading fields
    // still read the first row.
    ds.First();
}

QByteArray TSieveRowDigest::Result() const {
    return any_ ? hash_.result() : QByteArray();
}

// Tables are hashed in the same order that OpenSieve's readers feed RowDigest. A digest collected
// while opening an analysis can therefore be compared directly with this one.
QByteArray StoredSieveRows(TSieveStore& store, const TSieveKey& key) {
    // The migration may add a column, and columns are part of the hash, so both sides of a
    // comparison must see the table after migration.
    MigrateSieveSizeData(store); // as an open reads the rows
    TSieveRowDigest digest;
    const std::pair<TDataset*, const char*> tables[] = {
        {&store.SieveSampleTable, "Sieves"},
        {&store.SieveTestDataTable, "SieveTestData"},
        {&store.SieveSizeDataTable, "SieveSizeData"},
        {&store.SieveHydrometerTable, "SieveHydrometerData"},
        {&store.SieveResultsTable, "SieveResults"}};
    for (const auto& [ds, table] : tables) {
        openOnKey(*ds, trimmed(key));
        digest.Add(*ds, table);
        ds->Close();
    }
    return digest.Result();
}

// Looks only in Sieves and SieveTestData, using a private dataset for each table so the store's
// shared datasets are left as they are. Matching uses the database's own = comparison on the
// trimmed numbers, and LIMIT 1 stops at the first hit.
bool SieveStored(TDatabase& db, const QString& borehole, const QString& sample,
                 const QString& test) {
    for (const QString& table : {kSieves, kSieveTestData}) {
        TDataset ds(&db);
        ds.SetSQL(QStringLiteral("SELECT BoreholeNumber FROM ") + table +
                  QStringLiteral(" WHERE BoreholeNumber = :b AND SampleNumber = :s AND "
                                 "TestNumber = :t LIMIT 1"));
        ds.ParamByName(QStringLiteral("b")).SetAsString(borehole.trimmed());
        ds.ParamByName(QStringLiteral("s")).SetAsString(sample.trimmed());
        ds.ParamByName(QStringLiteral("t")).SetAsString(test.trimmed());
        ds.Open();
        const bool found = ds.RecordCount() > 0;
        ds.Close();
        if (found) return true;
    }
    return false;
}

// Removes a key's rows from all five tables. Any failure has already been shown by
// DeleteSieveDBValues, so the false result needs no second message.
bool DeleteSieve(TSieveStore& store, const TSieveKey& sieveKey) {
    static const QString method = QStringLiteral("DeleteSieve()");
    TDatabase& db = projectDatabase(store);
    // Within a save the save's transaction holds the deletes; alone they
    // make one of their own, so that a failure deletes nothing.
    const bool own = !db.InTransaction();
    if (own) {
        try {
            db.Open();
            db.StartTransaction();
        } catch (const EDatabaseEngineError& e) {
            ShowDatabaseError(method, e);
            return false;
        }
    }
    const TSieveKey key = trimmed(sieveKey);
    const std::array<std::pair<QString, TDataset*>, 5> tables = {{
        {kSieves, &store.SieveSampleTable},
        {kSieveTestData, &store.SieveTestDataTable},
        {kSieveSizeTable, &store.SieveSizeDataTable},
        {kSieveHydrometerData, &store.SieveHydrometerTable},
        {kSieveResults, &store.SieveResultsTable},
    }};
    // The deletes are one transaction: after a failure the others would be
    // undone with it, so the first failure ends them (and is the one message).
    bool ok = true;
    for (const auto& [table, dataset] : tables) {
        // Closing the table's dataset ensures no reader of the store stays open over rows this
        // delete removes.
        dataset->Close();
        if (!DeleteSieveDBValues(store, table, key.BoreholeNumber, key.SampleNumber,
                                 key.TestNumber)) {
            ok = false;
            break;
        }
    }
    if (own) {
        try {
            if (ok) db.Commit();
        } catch (const EDatabaseEngineError& e) {
            ShowDatabaseError(method, e);
            ok = false;
        }
        // Only a transaction this call started is abandoned here; inside a save, saveSieve
        // abandons its own transaction.
        if (!ok) AbandonTransaction(db);
    }
    return ok;
}

// Deletes run in the caller's transaction with no transaction of their own. A rename that changes
// only case or surrounding spaces counts as the same key under SameSieveKey and deletes nothing.
bool DeleteRenamedSieve(TSieveStore& store, const TSieve& sieve, const TSieveKey& old) {
    // The rows just written under the new key must stay.
    if (SameSieveKey(old, SieveKeyOf(sieve))) return true;
    for (const QString& table :
         {kSieves, kSieveTestData, kSieveSizeTable, kSieveHydrometerData, kSieveResults})
        if (!DeleteSieveDBValues(store, table, old.BoreholeNumber, old.SampleNumber,
                                 old.TestNumber))
            return false;
    return true;
}

// The table name is matched case-insensitively after trimming and replaced by the fixed spelling,
// so " sieves " runs as "Sieves". Any other name is refused before any SQL is built.
bool DeleteSieveDBValues(TSieveStore& store, const QString& tableName, const QString& borehole,
                         const QString& sample, const QString& test) {
    static const QString method = QStringLiteral("DeleteSieveDBValues()");
    TDataset& q = store.DeleteSieveDBQuery;
    try {
        // The table name goes into the statement, so it must be one of ours.
        QString table;
        for (const QString& known :
             {kSieves, kSieveTestData, kSieveSizeTable, kSieveHydrometerData, kSieveResults})
            if (known.compare(tableName.trimmed(), Qt::CaseInsensitive) == 0) table = known;
        if (table.isEmpty())
            throw platform::Exception(
                QStringLiteral("'%1' is not a table of sieve analyses.").arg(tableName));
        // The shared query is closed and gets a new statement on every call, so nothing of the
        // previous table's statement remains.
        q.Close();
        q.SetSQL(QStringLiteral("DELETE FROM ") + table +
                 QStringLiteral(" WHERE BoreholeNumber = :BoreholeParam AND SampleNumber = "
                                ":SampleParam AND TestNumber = :TestParam"));
        q.ParamByName(QStringLiteral("BoreholeParam")).SetAsString(borehole.trimmed());
        q.ParamByName(QStringLiteral("SampleParam")).SetAsString(sample.trimmed());
        q.ParamByName(QStringLiteral("TestParam")).SetAsString(test.trimmed());
        q.Execute();
        return true;
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(method, e);
    } catch (const platform::Exception& e) {
        ShowMethodError(method, e);
    }
    return false;
}

// Appends a single row. Any earlier row under the key remains unless DeleteSieve ran first, as it
// does in saveSieve.
bool SaveSieveSample(TSieveStore& store, const TSieve& s, const QString& templateName) {
    TDataset& ds = store.SieveSampleTable;
    return runWriter(QStringLiteral("SaveSieveSample()"), ds, [&] {
        const TSieveKey key = SieveKeyOf(s);
        openOnKey(ds, key);
        ds.Append();
        // Only this table trims the project number before writing it.
        setKeyColumns(ds, projectNumber(store).trimmed(), key);
        ds.FieldByName(QStringLiteral("Description")).SetAsString(s.Description);
        ds.FieldByName(QStringLiteral("Location")).SetAsString(s.Location);
        ds.FieldByName(QStringLiteral("Source")).SetAsString(s.Source);
        ds.FieldByName(QStringLiteral("Client")).SetAsString(s.Client);
        ds.FieldByName(QStringLiteral("Northing")).SetAsFloat(s.Northing);
        ds.FieldByName(QStringLiteral("Easting")).SetAsFloat(s.Easting);
        ds.FieldByName(QStringLiteral("Depth")).SetAsFloat(s.Depth);
        ds.FieldByName(QStringLiteral("Length")).SetAsFloat(s.Length);
        ds.FieldByName(QStringLiteral("CollectedBy")).SetAsString(s.CollectedBy);
        ds.FieldByName(QStringLiteral("UserDefined1")).SetAsString(s.UserDefined1);
        ds.FieldByName(QStringLiteral("Template")).SetAsString(templateName);
        ds.Post();
    });
}

// Appends one row of weights and test settings; like the other writers, it relies on saveSieve
// having deleted the key's rows first.
bool SaveSieveTestData(TSieveStore& store, const TSieve& s) {
    TDataset& ds = store.SieveTestDataTable;
    return runWriter(QStringLiteral("SaveSieveTestData()"), ds, [&] {
        const TSieveKey key = SieveKeyOf(s);
        openOnKey(ds, key);
        ds.Append();
        setKeyColumns(ds, projectNumber(store), key);
        ds.FieldByName(QStringLiteral("TestDate")).SetAsDateTime(s.TestDate);
        ds.FieldByName(QStringLiteral("TestedBy")).SetAsString(s.TestedBy);
        ds.FieldByName(QStringLiteral("WetSampleWeight")).SetAsFloat(s.WetSampleWeight);
        ds.FieldByName(QStringLiteral("DrySampleWeight")).SetAsFloat(s.DrySampleWeight);
        ds.FieldByName(QStringLiteral("PanWeight")).SetAsFloat(s.PanWeight);
        ds.FieldByName(QStringLiteral("SplitSample")).SetAsBoolean(s.SplitSample);
        ds.FieldByName(QStringLiteral("SplitSieve")).SetAsFloat(s.SplitSieve);
        ds.FieldByName(QStringLiteral("WeightAfterWash")).SetAsFloat(s.WeightAfterWash);
        ds.FieldByName(QStringLiteral("WashedPanWeight")).SetAsFloat(s.WashedPanWeight);
        ds.FieldByName(QStringLiteral("OvenDriedWeight")).SetAsFloat(s.OvenDriedWeight);
        ds.FieldByName(QStringLiteral("AirDriedWeight")).SetAsFloat(s.AirDriedWeight);
        ds.FieldByName(QStringLiteral("HydrometerSampleWeight"))
            .SetAsFloat(s.HydrometerSampleWeight);
        ds.FieldByName(QStringLiteral("HydrometerPanWeight")).SetAsFloat(s.HydrometerPanWeight);
        ds.FieldByName(QStringLiteral("HydrometerWeightRetained"))
            .SetAsFloat(s.HydrometerWeightRetained);
        ds.FieldByName(QStringLiteral("SpecificGravity")).SetAsFloat(s.SpecificGravity);
        ds.FieldByName(QStringLiteral("HydrometerType")).SetAsInteger(s.HydrometerType);
        ds.FieldByName(QStringLiteral("UserDefined")).SetAsString(s.UserDefined);
        ds.Post();
    });
}

// The migration must run before Checked is written, or the write to that field would fail on an
// older table.
bool SaveSieveSizeData(TSieveStore& store, const TSieve& sieve) {
    MigrateSieveSizeData(store);
    TDataset& ds = store.SieveSizeDataTable;
    return runWriter(QStringLiteral("SaveSieveSizeData()"), ds, [&] {
        const QString project = projectNumber(store);
        const TSieveKey key = SieveKeyOf(sieve);
        openOnKey(ds, key);
        for (const TSieveSizeData& row : sieve.SieveRows) {
            ds.Append();
            setKeyColumns(ds, project, key);
            // The negated size makes ascending SieveIndex mean descending size. For example, sizes
            // 4.75 and 0.075 get indexes -4.75 and -0.075.
            ds.FieldByName(QStringLiteral("SieveIndex")).SetAsFloat(-row.SieveSize);
            ds.FieldByName(QStringLiteral("SieveSize")).SetAsFloat(row.SieveSize);
            ds.FieldByName(QStringLiteral("SieveLabel")).SetAsString(row.SieveLabel);
            ds.FieldByName(QStringLiteral("Checked")).SetAsInteger(row.Checked);
            ds.FieldByName(QStringLiteral("WeightRetained")).SetAsFloat(row.WeightRetained);
            ds.FieldByName(QStringLiteral("CumulativeWeight")).SetAsFloat(row.CumulativeWeight);
            ds.Post();
        }
    });
}

// Writes one row per hydrometer reading, in list order.
bool SaveSieveHydrometer(TSieveStore& store, const TSieve& sieve) {
    TDataset& ds = store.SieveHydrometerTable;
    return runWriter(QStringLiteral("SaveSieveHydrometer()"), ds, [&] {
        const QString project = projectNumber(store);
        const TSieveKey key = SieveKeyOf(sieve);
        openOnKey(ds, key);
        for (const THydrometer& row : sieve.HydrometerRows) {
            ds.Append();
            setKeyColumns(ds, project, key);
            ds.FieldByName(QStringLiteral("Time")).SetAsFloat(row.Time);
            ds.FieldByName(QStringLiteral("Reading")).SetAsFloat(row.Reading);
            ds.FieldByName(QStringLiteral("Temperature")).SetAsFloat(row.Temperature);
            ds.Post();
        }
    });
}

// A point that cannot be written fails the save like any other writer: a
// curve with silently missing points is not a saved analysis.
bool SaveSieveResults(TSieveStore& store, const TSieve& sieve) {
    TDataset& ds = store.SieveResultsTable;
    return runWriter(QStringLiteral("SaveSieveResults()"), ds, [&] {
        const QString project = projectNumber(store);
        const TSieveKey key = SieveKeyOf(sieve);
        openOnKey(ds, key);
        // Only the first curve in Results is stored, and OpenSieveResults fills that same slot
        // when reading.
        for (const TSieveResults& point : sieve.Results[0]) {
            ds.Append();
            setKeyColumns(ds, project, key);
            ds.FieldByName(QStringLiteral("Size")).SetAsFloat(point.Size);
            ds.FieldByName(QStringLiteral("PercentPassing")).SetAsFloat(point.PercentPassing);
            ds.Post();
        }
    });
}

// Checks for the Checked column at most once per connection and adds it if missing. The probe
// fetches no rows, only the column names. If no database is attached, the check runs on every
// call. After an engine error the flag is not set, so the next call tries again.
void MigrateSieveSizeData(TSieveStore& store) {
    TDataset& q = store.SieveSizeDataQuery;
    // The column a connection has found stays (checked once per connection).
    static const QString check = QStringLiteral("SieveSizeData columns");
    TDatabase* db = q.Database();
    if (db && db->Checked(check)) {
        q.Close();
        // The query is restored to the probe even when already checked, because an earlier failed
        // ALTER may have left that statement behind.
        if (q.SQL() != kSizeDataProbe) q.SetSQL(kSizeDataProbe);
        return;
    }
    try {
        q.Close();
        if (q.SQL() != kSizeDataProbe) q.SetSQL(kSizeDataProbe);
        if (!FieldExists(QStringLiteral("Checked"), q)) {
            q.Close();
            q.SetSQL(QStringLiteral("ALTER TABLE SieveSizeData ADD Checked INTEGER"));
            q.Execute();
            q.SetSQL(kSizeDataProbe);
            q.Open();
        }
        // The flag is set only after the column is known to exist or has been added.
        if (db) db->SetChecked(check);
    } catch (const EDatabaseEngineError&) {
        // A table that cannot be altered fails in the reader or writer instead.
        q.SetSQL(kSizeDataProbe);
    }
    q.Close();
}

// ---------------------------------------------------------------- reading

void OpenSieve(TSieveStore& store, TSieve& sieve, QString& templateName) {
    OpenSieveSample(store, sieve, templateName);
    OpenSieveTestData(store, sieve);
    OpenSieveSizeData(store, sieve);
    OpenSieveHydrometer(store, sieve);
    OpenSieveResults(store, sieve);
}

// Reads the row the dataset's cursor is on after Add. Add always leaves the cursor on the first
// row.
void OpenSieveSample(TSieveStore& store, TSieve& s, QString& templateName) {
    TDataset& ds = store.SieveSampleTable;
    openOnKey(ds, SieveKeyOf(s));
    // RowDigest is optional. When set, each reader adds its table's rows exactly as loaded, before
    // any field is copied.
    if (store.RowDigest) store.RowDigest->Add(ds, "Sieves");
    s.Description = ds.FieldByName(QStringLiteral("Description")).AsString();
    s.Location = ds.FieldByName(QStringLiteral("Location")).AsString();
    s.Source = ds.FieldByName(QStringLiteral("Source")).AsString();
    s.Client = ds.FieldByName(QStringLiteral("Client")).AsString();
    s.Northing = ds.FieldByName(QStringLiteral("Northing")).AsFloat();
    s.Easting = ds.FieldByName(QStringLiteral("Easting")).AsFloat();
    s.Depth = ds.FieldByName(QStringLiteral("Depth")).AsFloat();
    s.Length = ds.FieldByName(QStringLiteral("Length")).AsFloat();
    s.CollectedBy = ds.FieldByName(QStringLiteral("CollectedBy")).AsString();
    s.UserDefined1 = ds.FieldByName(QStringLiteral("UserDefined1")).AsString();
    templateName = ds.FieldByName(QStringLiteral("Template")).AsString();
    ds.Close();
}

void OpenSieveTestData(TSieveStore& store, TSieve& s) {
    TDataset& ds = store.SieveTestDataTable;
    openOnKey(ds, SieveKeyOf(s));
    if (store.RowDigest) store.RowDigest->Add(ds, "SieveTestData");
    s.TestDate = ds.FieldByName(QStringLiteral("TestDate")).AsDateTime();
    s.TestedBy = ds.FieldByName(QStringLiteral("TestedBy")).AsString();
    s.WetSampleWeight = ds.FieldByName(QStringLiteral("WetSampleWeight")).AsFloat();
    s.DrySampleWeight = ds.FieldByName(QStringLiteral("DrySampleWeight")).AsFloat();
    s.PanWeight = ds.FieldByName(QStringLiteral("PanWeight")).AsFloat();
    s.SplitSample = ds.FieldByName(QStringLiteral("SplitSample")).AsBoolean();
    s.SplitSieve = ds.FieldByName(QStringLiteral("SplitSieve")).AsFloat();
    s.WeightAfterWash = ds.FieldByName(QStringLiteral("WeightAfterWash")).AsFloat();
    s.WashedPanWeight = ds.FieldByName(QStringLiteral("WashedPanWeight")).AsFloat();
    s.OvenDriedWeight = ds.FieldByName(QStringLiteral("OvenDriedWeight")).AsFloat();
    s.AirDriedWeight = ds.FieldByName(QStringLiteral("AirDriedWeight")).AsFloat();
    s.HydrometerSampleWeight = ds.FieldByName(QStringLiteral("HydrometerSampleWeight")).AsFloat();
    s.HydrometerPanWeight = ds.FieldByName(QStringLiteral("HydrometerPanWeight")).AsFloat();
    s.HydrometerWeightRetained =
        ds.FieldByName(QStringLiteral("HydrometerWeightRetained")).AsFloat();
    s.SpecificGravity = ds.FieldByName(QStringLiteral("SpecificGravity")).AsFloat();
    s.HydrometerType = ds.FieldByName(QStringLiteral("HydrometerType")).AsInteger();
    s.UserDefined = ds.FieldByName(QStringLiteral("UserDefined")).AsString();
    ds.Close();
}

// The migration runs first so that Checked can be read. The stable sort puts the largest size
// first and keeps database order among equal sizes.
void OpenSieveSizeData(TSieveStore& store, TSieve& sieve) {
    MigrateSieveSizeData(store);
    TDataset& ds = store.SieveSizeDataTable;
    QList<TSieveSizeData>& rows = sieve.SieveRows;
    openOnKey(ds, SieveKeyOf(sieve));
    if (store.RowDigest) store.RowDigest->Add(ds, "SieveSizeData");
    rows.clear();
    // RecordCount is only a size hint for the list; the loop still reads until Eof.
    rows.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TSieveSizeData row;
        row.SieveSize = ds.FieldByName(QStringLiteral("SieveSize")).AsFloat();
        row.SieveLabel = ds.FieldByName(QStringLiteral("SieveLabel")).AsString();
        row.Checked = ds.FieldByName(QStringLiteral("Checked")).AsInteger();
        row.WeightRetained = ds.FieldByName(QStringLiteral("WeightRetained")).AsFloat();
        row.CumulativeWeight = ds.FieldByName(QStringLiteral("CumulativeWeight")).AsFloat();
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), SieveRowSizeGreater);
    ds.Close();
}

// Readings are put in ascending time order; equal times keep their database order.
void OpenSieveHydrometer(TSieveStore& store, TSieve& sieve) {
    TDataset& ds = store.SieveHydrometerTable;
    QList<THydrometer>& rows = sieve.HydrometerRows;
    openOnKey(ds, SieveKeyOf(sieve));
    if (store.RowDigest) store.RowDigest->Add(ds, "SieveHydrometerData");
    rows.clear();
    rows.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        THydrometer row;
        row.Time = ds.FieldByName(QStringLiteral("Time")).AsFloat();
        row.Reading = ds.FieldByName(QStringLiteral("Reading")).AsFloat();
        row.Temperature = ds.FieldByName(QStringLiteral("Temperature")).AsFloat();
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), ReadingTimeLess);
    ds.Close();
}

void OpenSieveResults(TSieveStore& store, TSieve& sieve) {
    sieve.Results[0] = ReadSieveResults(store, SieveKeyOf(sieve));
}

// Also used on its own for a key without a TSieve, with the key trimmed here. The digest hashes
// the stored doubles before they are narrowed to float.
QList<TSieveResults> ReadSieveResults(TSieveStore& store, const TSieveKey& key) {
    TDataset& ds = store.SieveResultsTable;
    QList<TSieveResults> points;
    openOnKey(ds, trimmed(key));
    if (store.RowDigest) store.RowDigest->Add(ds, "SieveResults");
    points.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Results are held to single precision.
        TSieveResults p;
        p.Size = static_cast<float>(ds.FieldByName(QStringLiteral("Size")).AsFloat());
        p.PercentPassing =
            static_cast<float>(ds.FieldByName(QStringLiteral("PercentPassing")).AsFloat());
        points.append(p);
    }
    // Points go from largest size to smallest, the same order as the sieve rows.
    std::stable_sort(points.begin(), points.end(), ResultSizeGreater);
    ds.Close();
    return points;
}

// Fills display text only and does not feed RowDigest. The numbers pass through formatGeneral, and
// the date goes through dateTimeText so a date without a time shows no 00:00:00.
void ReadSieveInfo(TSieveStore& store, TSieveInfo& info) {
    const TSieveKey key = trimmed({info.BoreholeNumber, info.SampleNumber, info.TestNumber});
    TDataset& sample = store.SieveSampleTable;
    openOnKey(sample, key);
    info.Description = sample.FieldByName(QStringLiteral("Description")).AsString();
    info.Location = sample.FieldByName(QStringLiteral("Location")).AsString();
    info.Source = sample.FieldByName(QStringLiteral("Source")).AsString();
    info.Client = sample.FieldByName(QStringLiteral("Client")).AsString();
    info.Northing =
        numtext::formatGeneral(sample.FieldByName(QStringLiteral("Northing")).AsFloat());
    info.Easting = numtext::formatGeneral(sample.FieldByName(QStringLiteral("Easting")).AsFloat());
    info.Depth = numtext::formatGeneral(sample.FieldByName(QStringLiteral("Depth")).AsFloat());
    info.Length = numtext::formatGeneral(sample.FieldByName(QStringLiteral("Length")).AsFloat());
    info.CollectedBy = sample.FieldByName(QStringLiteral("CollectedBy")).AsString();
    info.UserDefined1 = sample.FieldByName(QStringLiteral("UserDefined1")).AsString();
    sample.Close();

    TDataset& test = store.SieveTestDataTable;
    openOnKey(test, key);
    info.TestDate = dateTimeText(test.FieldByName(QStringLiteral("TestDate")).AsDateTime());
    info.TestedBy = test.FieldByName(QStringLiteral("TestedBy")).AsString();
    test.Close();
}

// These strict comparisons give the order used by the stable sorts above: sieve sizes and result
// sizes descending, hydrometer times ascending.
bool SieveRowSizeGreater(const TSieveSizeData& a, const TSieveSizeData& b) {
    return a.SieveSize > b.SieveSize;
}

bool ReadingTimeLess(const THydrometer& a, const THydrometer& b) {
    return a.Time < b.Time;
}

bool ResultSizeGreater(const TSieveResults& a, const TSieveResults& b) {
    return a.Size > b.Size;
}
