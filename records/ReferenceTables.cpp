#include "records/ReferenceTables.h"

#include "platform/NumberText.h"
#include "records/DatabaseBackup.h"
#include "records/ListMerge.h"
#include "records/ProgramState.h"
#include "records/TableQueries.h"
#include "records/Workspace.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

namespace {

const QString kUserHydrometers = QStringLiteral("UserHydrometers");

// The same table the shipped program database holds. Names carry no key: the
// hydrometer editor tells names apart by case.
const QString kCreateUserHydrometers = QStringLiteral(
    "CREATE TABLE UserHydrometers (Name TEXT COLLATE NOCASE, Indx INTEGER, FactorA REAL, "
    "FactorB REAL, Cm REAL, Ro REAL)");

QList<TSieveSizes> readSizes(TDataset& sizes) {
    QList<TSieveSizes> list;
    sizes.Close();
    sizes.Open();
    for (sizes.First(); !sizes.Eof(); sizes.Next()) {
        TSieveSizes s;
        s.Label = sizes.FieldByName(QStringLiteral("Label")).AsString();
        s.Size = sizes.FieldByName(QStringLiteral("Size")).AsFloat();
        list.append(s);
    }
    sizes.Close();
    // However the rows were stored, the list runs coarse to fine.
    SortSieveSizes(list);
    return list;
}

QList<TTimes> readTimes(TDataset& times) {
    QList<TTimes> list;
    times.Close();
    times.Open();
    list.reserve(times.RecordCount());
    for (times.First(); !times.Eof(); times.Next()) {
        TTimes t;
        t.Time = times.FieldByName(QStringLiteral("Time")).AsFloat();
        list.append(t);
    }
    times.Close();
    return list;
}

// A sieve is its opening, as the editor tells sieves apart; a reading time
// its single-precision text, as the reading-time editor does.
QString sieveKey(const TSieveSizes& s) {
    return numtext::formatGeneral(s.Size);
}
bool sameSieve(const TSieveSizes& a, const TSieveSizes& b) {
    return a.Label == b.Label && a.Size == b.Size;
}
std::optional<TSieveSizes> combineSieves(const TSieveSizes& was, const TSieveSizes& mine,
                                         const TSieveSizes& theirs) {
    return listmerge::mergeFields(was, mine, theirs, &TSieveSizes::Label, &TSieveSizes::Size);
}
QString timeKey(const TTimes& t) {
    return FloatToText(static_cast<float>(t.Time));
}
bool sameTime(const TTimes& a, const TTimes& b) {
    return a.Time == b.Time;
}
std::optional<TTimes> combineTimes(const TTimes& was, const TTimes& mine, const TTimes& theirs) {
    return listmerge::mergeFields(was, mine, theirs, &TTimes::Time);
}

// The table is kept coarse to fine, as other readers take its rows in table
// order: a changed list is written again whole, sorted.
void writeSizes(TDatabase& db, TDataset& sizes, const QList<TSieveSizes>& theirs,
                QList<TSieveSizes> merged) {
    bool changed = false;
    listmerge::writeDifference(
        theirs, merged, sieveKey, sameSieve, [&](const TSieveSizes&, qsizetype) { changed = true; },
        [&](const TSieveSizes&, const std::optional<TSieveSizes>&, qsizetype) { changed = true; });
    if (!changed) return;
    SortSieveSizes(merged);
    db.Execute(QStringLiteral("DELETE FROM Sizes"));
    sizes.Open();
    for (const TSieveSizes& s : merged) {
        sizes.Append();
        sizes.FieldByName(QStringLiteral("Label")).SetAsString(s.Label);
        sizes.FieldByName(QStringLiteral("Size")).SetAsFloat(s.Size);
        sizes.FieldByName(QStringLiteral("SizeIndex")).SetAsFloat(-s.Size);
        sizes.Post();
    }
    sizes.Close();
}

// Reading times have their places in the list: a changed list is written
// again whole, in the order the merge gave.
void writeTimes(TWorkspace* workspace, const QList<TTimes>& theirs, const QList<TTimes>& merged) {
    bool same = theirs.size() == merged.size();
    for (qsizetype i = 0; same && i < merged.size(); ++i)
        same = sameTime(theirs[i], merged[i]);
    if (same) return;
    TDataset& times = workspace->HydrometerTimeTable;
    workspace->VelastraDB.Execute(QStringLiteral("DELETE FROM HydrometerTimes"));
    times.Open();
    for (int i = 0; i < merged.size(); ++i) {
        times.Append();
        times.FieldByName(QStringLiteral("Index")).SetAsInteger(i + 1);
        times.FieldByName(QStringLiteral("Time")).SetAsFloat(merged[i].Time);
        times.Post();
    }
    times.Close();
}

QString programBackup(const TDatabase& db) {
    return BackupPathBeside(db.DatabaseName(), QStringLiteral("velastra.bak"));
}

// Nothing goes into a damaged program database; the template save's backup
// holds its last good state.
void refuseDamage(TDatabase& db) {
    RefuseWritesIfDamaged(db, programBackup(db));
}

} // namespace

void LoadProgramDatabase(TWorkspace* workspace) {
    TDatabase& db = workspace->VelastraDB;
    try {
        LoadSieveDefaults(workspace);
        CreateUserHydrometerTable(workspace);
        LoadUserHydrometers(workspace);
    } catch (const EDatabaseEngineError& e) {
        db.Close();
        // Damage is named as a save into it names it (and the file is then
        // refused to saves); the load's own error tells the rest.
        try {
            RefuseWritesIfDamaged(db, programBackup(db));
        } catch (const EDamagedDatabase&) {
            throw;
        } catch (const platform::Exception&) {
        }
        throw EDatabaseEngineError(
            QStringLiteral("The database %1 cannot be read: %2\n\nIts backup copy %3 holds its "
                           "state before the last template save.")
                .arg(QDir::toNativeSeparators(db.DatabaseName()), e.Message(),
                     QDir::toNativeSeparators(programBackup(db))));
    }
}

void LoadSieveDefaults(TWorkspace* workspace) {
    const QList<TSieveSizes> sizes = readSizes(workspace->SizeTable);
    workspace->StoredSieveSizes = sizes;
    if (!sizes.isEmpty()) workspace->SieveSizeList = sizes;
    workspace->HydrometerTimeList = readTimes(workspace->HydrometerTimeTable);
    workspace->StoredHydrometerTimes = workspace->HydrometerTimeList;
}

void SaveSieveDefaults(TWorkspace* workspace) {
    TDataset& sizes = workspace->SizeTable;
    TDataset& times = workspace->HydrometerTimeTable;
    TDatabase& db = workspace->VelastraDB;
    refuseDamage(db);
    listmerge::Answers<TSieveSizes, decltype(&sameSieve)> sizeAnswers(sameSieve);
    listmerge::Answers<TTimes, decltype(&sameTime)> timeAnswers(sameTime);
    QList<TSieveSizes> mergedSizes;
    QList<TTimes> mergedTimes;
    try {
        listmerge::saveAsking(
            db,
            [&] {
                const QList<TSieveSizes> storedSizes = readSizes(sizes);
                mergedSizes =
                    listmerge::merge(workspace->StoredSieveSizes, workspace->SieveSizeList,
                                     storedSizes, sieveKey, sameSieve, combineSieves, sizeAnswers);
                const QList<TTimes> storedTimes = readTimes(times);
                mergedTimes = listmerge::merge(workspace->StoredHydrometerTimes,
                                               workspace->HydrometerTimeList, storedTimes, timeKey,
                                               sameTime, combineTimes, timeAnswers);
                if (!sizeAnswers.open.isEmpty() || !timeAnswers.open.isEmpty()) return false;
                writeSizes(db, sizes, storedSizes, mergedSizes);
                writeTimes(workspace, storedTimes, mergedTimes);
                return true;
            },
            [&] {
                sizeAnswers.askOpen([](const listmerge::Conflict<TSieveSizes>& c) {
                    const TSieveSizes& s = c.mine ? *c.mine : *c.theirs;
                    return listmerge::ask(QStringLiteral("the sieve '%1' (%2 mm)")
                                              .arg(s.Label, numtext::formatGeneral(s.Size)),
                                          !c.mine, !c.theirs);
                });
                timeAnswers.askOpen([](const listmerge::Conflict<TTimes>&) {
                    return listmerge::Choice::Mine; // a time is all key: never in conflict
                });
            });
    } catch (...) {
        sizes.Close();
        times.Close();
        throw;
    }
    SortSieveSizes(mergedSizes);
    workspace->StoredSieveSizes = mergedSizes;
    workspace->StoredHydrometerTimes = mergedTimes;
    workspace->SieveSizeList = mergedSizes;
    workspace->HydrometerTimeList = mergedTimes;
}

void CreateUserHydrometerTable(TWorkspace* workspace) {
    TDataset& query = workspace->UserHydrometersQuery;
    query.Close();
    if (TableExists(workspace, kUserHydrometers, query)) return;
    const QString select = query.SQL();
    query.SetSQL(kCreateUserHydrometers);
    try {
        query.Execute();
    } catch (...) {
        query.SetSQL(select);
        throw;
    }
    query.SetSQL(select);
}

namespace {

// A stored hydrometer is its number: the editor keeps a row's number while its
// name stays, and two hydrometers of one name (an older or hand-edited list)
// are two. One added since this copy read the list is its name, case
// counting, as the editor tells them apart: the other copy may have given its
// number to another meanwhile.
struct HydrometerKey {
    QSet<int32_t> read; // the numbers this copy read
    QString operator()(const SUserDefHydro& h) const {
        return read.contains(h.Indx) ? QStringLiteral("#%1").arg(h.Indx) : '+' + h.Name;
    }
};
bool sameHydrometer(const SUserDefHydro& a, const SUserDefHydro& b) {
    return a.Name == b.Name && a.FactorA == b.FactorA && a.FactorB == b.FactorB && a.Cm == b.Cm &&
           a.Ro == b.Ro;
}
// The stored hydrometer (its number) with the values each copy changed.
std::optional<SUserDefHydro> combineHydrometers(const SUserDefHydro& was, const SUserDefHydro& mine,
                                                const SUserDefHydro& theirs) {
    return listmerge::mergeFields(was, mine, theirs, &SUserDefHydro::Name, &SUserDefHydro::FactorA,
                                  &SUserDefHydro::FactorB, &SUserDefHydro::Cm, &SUserDefHydro::Ro);
}

// The rows of the table; with `rowIds`, through a dataset that also selects
// each row's rowid as RowNumber.
QList<SUserDefHydro> readHydrometers(TDataset& query, QList<qint64>* rowIds = nullptr) {
    QList<SUserDefHydro> list;
    query.Close();
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        SUserDefHydro h;
        h.Name = query.FieldByName(QStringLiteral("Name")).AsString();
        h.FactorA = query.FieldByName(QStringLiteral("FactorA")).AsFloat();
        h.FactorB = query.FieldByName(QStringLiteral("FactorB")).AsFloat();
        h.Cm = query.FieldByName(QStringLiteral("Cm")).AsFloat();
        h.Ro = query.FieldByName(QStringLiteral("Ro")).AsFloat();
        h.Indx = query.FieldByName(QStringLiteral("Indx")).AsInteger();
        list.append(h);
        if (rowIds) *rowIds << query.FieldByName(QStringLiteral("RowNumber")).Value().toLongLong();
    }
    return list;
}

// The largest hydrometer number ever given is kept in a table of its own, so
// that the number of a deleted hydrometer, which stored analyses still carry,
// is never given to another. Databases made before it lack the table: it is
// made by the first save that gives a number.
const QString kHydrometerNumbers = QStringLiteral("UserHydrometerNumbers");

int32_t readLargestNumber(TDatabase& db) {
    if (!db.GetTableNames().contains(kHydrometerNumbers, Qt::CaseInsensitive)) return 0;
    TDataset q(&db);
    q.SetSQL(QStringLiteral("SELECT MAX(Largest) AS Largest FROM UserHydrometerNumbers"));
    q.Open();
    return q.FieldByName(QStringLiteral("Largest")).AsInteger();
}

void writeLargestNumber(TDatabase& db, int32_t largest) {
    db.Execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS UserHydrometerNumbers (Largest INTEGER)"));
    db.Execute(QStringLiteral("DELETE FROM UserHydrometerNumbers"));
    db.Execute(QStringLiteral("INSERT INTO UserHydrometerNumbers (Largest) VALUES (:largest)"),
               {{QStringLiteral("largest"), largest}});
}

// Analyses refer to a hydrometer by its number: one this copy read, or the
// other copy stored, keeps its own. One added in this copy's editor keeps the
// number the editor gave when no hydrometer ever had it, and otherwise (the
// other copy gave it meanwhile) takes the next number never given. Gives the
// largest number given now.
int32_t giveNumbers(const HydrometerKey& keyOf, const QList<SUserDefHydro>& loaded,
                    const QList<SUserDefHydro>& theirs, int32_t largestGiven,
                    QList<SUserDefHydro>& merged) {
    const listmerge::Keyed<SUserDefHydro> stored(theirs, keyOf), wanted(merged, keyOf);
    int32_t largest = largestGiven;
    for (const QList<SUserDefHydro>* list : {&theirs, &loaded})
        for (const SUserDefHydro& h : *list)
            largest = std::max(largest, h.Indx);
    QSet<int32_t> taken;
    QList<SUserDefHydro*> renumber;
    for (qsizetype i = 0; i < merged.size(); ++i) {
        SUserDefHydro& h = merged[i];
        const auto at = stored.first.constFind(wanted.keys[i]);
        if (at != stored.first.cend())
            h.Indx = theirs[*at].Indx;
        else if (!keyOf.read.contains(h.Indx) &&
                 (h.Indx <= largest || h.Indx < 153 || taken.contains(h.Indx))) {
            renumber << &h;
            continue;
        }
        taken.insert(h.Indx);
    }
    int32_t next = std::max(largest + 1, 153);
    for (SUserDefHydro* h : renumber) {
        while (taken.contains(next))
            ++next;
        h->Indx = next;
        taken.insert(next);
    }
    for (const int32_t n : taken)
        largest = std::max(largest, n);
    return largest;
}

} // namespace

void LoadUserHydrometers(TWorkspace* workspace) {
    // Read whole before the list changes: a read that fails leaves it as it was.
    QList<SUserDefHydro> entries = readHydrometers(workspace->UserHydrometersQuery);
    const int32_t largest = readLargestNumber(workspace->VelastraDB);
    THydrometerClass& list = workspace->UserHydrometerList;
    list.Entries = std::move(entries);
    list.LargestIndx = largest;
    workspace->StoredUserHydrometers = list;
}

void SaveUserHydrometers(TWorkspace* workspace) {
    TDataset& query = workspace->UserHydrometersQuery;
    TDatabase& db = workspace->VelastraDB;
    refuseDamage(db);
    query.Close();
    HydrometerKey keyOf;
    for (const SUserDefHydro& h : workspace->StoredUserHydrometers.Entries)
        keyOf.read.insert(h.Indx);
    TDataset rows(&db);
    rows.SetSQL(QStringLiteral("SELECT rowid AS RowNumber, * FROM UserHydrometers"));
    listmerge::Answers<SUserDefHydro, decltype(&sameHydrometer)> answers(sameHydrometer);
    QList<SUserDefHydro> merged;
    int32_t largest = 0;
    try {
        listmerge::saveAsking(
            db,
            [&] {
                QList<qint64> rowIds;
                const QList<SUserDefHydro> stored = readHydrometers(rows, &rowIds);
                rows.Close();
                merged = listmerge::merge(workspace->StoredUserHydrometers.Entries,
                                          workspace->UserHydrometerList.Entries, stored, keyOf,
                                          sameHydrometer, combineHydrometers, answers);
                if (!answers.open.isEmpty()) return false;
                // New rows come after the stored ones: the list in the order a load reads it.
                const listmerge::Keyed<SUserDefHydro> storedKeys(stored, keyOf);
                QList<SUserDefHydro> order;
                for (const bool wasStored : {true, false}) {
                    const listmerge::Keyed<SUserDefHydro> mergedKeys(merged, keyOf);
                    for (qsizetype i = 0; i < merged.size(); ++i)
                        if (storedKeys.first.contains(mergedKeys.keys[i]) == wasStored)
                            order << merged[i];
                }
                merged = order;
                const int32_t storedLargest = readLargestNumber(db);
                largest = giveNumbers(keyOf, workspace->StoredUserHydrometers.Entries, stored,
                                      storedLargest, merged);
                if (largest != storedLargest) writeLargestNumber(db, largest);
                // Each write names its row, so that of two of one name only the
                // one changed is written.
                listmerge::writeDifference(
                    stored, merged, keyOf,
                    [](const SUserDefHydro& a, const SUserDefHydro& b) {
                        return sameHydrometer(a, b) && a.Indx == b.Indx;
                    },
                    [&](const SUserDefHydro&, qsizetype at) {
                        db.Execute(QStringLiteral("DELETE FROM UserHydrometers WHERE rowid = :row"),
                                   {{QStringLiteral("row"), rowIds[at]}});
                    },
                    [&](const SUserDefHydro& h, const std::optional<SUserDefHydro>&, qsizetype at) {
                        std::map<QString, QVariant> values = {
                            {QStringLiteral("name"), h.Name}, {QStringLiteral("a"), h.FactorA},
                            {QStringLiteral("b"), h.FactorB}, {QStringLiteral("cm"), h.Cm},
                            {QStringLiteral("ro"), h.Ro},     {QStringLiteral("indx"), h.Indx}};
                        if (at >= 0) values[QStringLiteral("row")] = rowIds[at];
                        db.Execute(
                            at >= 0 ? QStringLiteral("UPDATE UserHydrometers SET Name = :name, "
                                                     "FactorA = :a, FactorB = :b, Cm = :cm, "
                                                     "Ro = :ro, Indx = :indx WHERE rowid = :row")
                                    : QStringLiteral("INSERT INTO UserHydrometers (Name, FactorA, "
                                                     "FactorB, Cm, Ro, Indx) VALUES (:name, :a, "
                                                     ":b, :cm, :ro, :indx)"),
                            values);
                    });
                return true;
            },
            [&] {
                answers.askOpen([](const listmerge::Conflict<SUserDefHydro>& c) {
                    const SUserDefHydro& h = c.mine ? *c.mine : *c.theirs;
                    return listmerge::ask(QStringLiteral("the hydrometer '%1'").arg(h.Name),
                                          !c.mine, !c.theirs);
                });
            });
    } catch (...) {
        rows.Close();
        throw;
    }
    // Replaced in place: windows and dialogs keep pointers to this list.
    workspace->UserHydrometerList.Entries = merged;
    workspace->UserHydrometerList.LargestIndx = largest;
    workspace->StoredUserHydrometers = workspace->UserHydrometerList;
    query.Open();
}
