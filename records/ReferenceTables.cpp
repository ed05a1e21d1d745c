#include "records/ReferenceTables.h"

#include "platform/NumberText.h"
#include "records/ListMerge.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"

#include <QHash>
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
QString timeKey(const TTimes& t) {
    return FloatToText(static_cast<float>(t.Time));
}
bool sameTime(const TTimes& a, const TTimes& b) {
    return a.Time == b.Time;
}

// The table is kept coarse to fine, as other readers take its rows in table
// order: a changed list is written again whole, sorted.
void writeSizes(TDatabase& db, TDataset& sizes, const QList<TSieveSizes>& theirs,
                QList<TSieveSizes> merged) {
    bool changed = false;
    listmerge::writeDifference(
        theirs, merged, sieveKey, sameSieve, [&](const TSieveSizes&) { changed = true; },
        [&](const TSieveSizes&, const std::optional<TSieveSizes>&) { changed = true; });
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

} // namespace

void LoadSieveDefaults(TWorkspace* workspace) {
    const QList<TSieveSizes> sizes = readSizes(workspace->SizeTable);
    workspace->StoredSieveSizes = sizes;
    if (!sizes.isEmpty()) SieveSizeList = sizes;
    HydrometerTimeList = readTimes(workspace->HydrometerTimeTable);
    workspace->StoredHydrometerTimes = HydrometerTimeList;
}

void SaveSieveDefaults(TWorkspace* workspace) {
    TDataset& sizes = workspace->SizeTable;
    TDataset& times = workspace->HydrometerTimeTable;
    TDatabase& db = workspace->VelastraDB;
    listmerge::Answers<TSieveSizes, decltype(&sameSieve)> sizeAnswers(sameSieve);
    listmerge::Answers<TTimes, decltype(&sameTime)> timeAnswers(sameTime);
    QList<TSieveSizes> mergedSizes;
    QList<TTimes> mergedTimes;
    try {
        listmerge::saveAsking(
            db,
            [&] {
                const QList<TSieveSizes> storedSizes = readSizes(sizes);
                mergedSizes = listmerge::merge(workspace->StoredSieveSizes, SieveSizeList,
                                               storedSizes, sieveKey, sameSieve, sizeAnswers);
                const QList<TTimes> storedTimes = readTimes(times);
                mergedTimes = listmerge::merge(workspace->StoredHydrometerTimes, HydrometerTimeList,
                                               storedTimes, timeKey, sameTime, timeAnswers);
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
    SieveSizeList = mergedSizes;
    HydrometerTimeList = mergedTimes;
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

// A hydrometer is its name, case counting, as the editor tells them apart. Its
// number is given by the program, not edited: it is no part of a change.
QString hydrometerKey(const SUserDefHydro& h) {
    return h.Name;
}
bool sameHydrometer(const SUserDefHydro& a, const SUserDefHydro& b) {
    return a.Name == b.Name && a.FactorA == b.FactorA && a.FactorB == b.FactorB && a.Cm == b.Cm &&
           a.Ro == b.Ro;
}

QList<SUserDefHydro> readHydrometers(TDataset& query) {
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
    }
    return list;
}

// Analyses refer to a hydrometer by its number: a stored hydrometer keeps its
// own, and a new one whose number another copy gave meanwhile takes the next
// free one.
void keepNumbers(const QList<SUserDefHydro>& theirs, QList<SUserDefHydro>& merged) {
    QHash<QString, int32_t> storedNumber;
    for (const SUserDefHydro& h : theirs)
        if (!storedNumber.contains(h.Name)) storedNumber.insert(h.Name, h.Indx);
    QHash<int32_t, int> uses;
    for (SUserDefHydro& h : merged) {
        h.Indx = storedNumber.value(h.Name, h.Indx);
        ++uses[h.Indx];
    }
    THydrometerClass all;
    all.Entries = merged;
    int32_t next = all.NextIndex();
    for (SUserDefHydro& h : merged) {
        if (storedNumber.contains(h.Name) || uses.value(h.Indx) < 2) continue;
        --uses[h.Indx];
        h.Indx = next++;
    }
}

} // namespace

void LoadUserHydrometers(TWorkspace* workspace) {
    workspace->UserHydrometerList.Clear();
    workspace->UserHydrometerList.Entries = readHydrometers(workspace->UserHydrometersQuery);
    workspace->StoredUserHydrometers = workspace->UserHydrometerList;
}

void SaveUserHydrometers(TWorkspace* workspace) {
    TDataset& query = workspace->UserHydrometersQuery;
    TDatabase& db = workspace->VelastraDB;
    query.Close();
    listmerge::Answers<SUserDefHydro, decltype(&sameHydrometer)> answers(sameHydrometer);
    QList<SUserDefHydro> merged;
    try {
        listmerge::saveAsking(
            db,
            [&] {
                const QList<SUserDefHydro> stored = readHydrometers(query);
                query.Close();
                merged = listmerge::merge(workspace->StoredUserHydrometers.Entries,
                                          workspace->UserHydrometerList.Entries, stored,
                                          hydrometerKey, sameHydrometer, answers);
                if (!answers.open.isEmpty()) return false;
                // New rows come after the stored ones: the list in the order a load reads it.
                QHash<QString, bool> isStored;
                for (const SUserDefHydro& h : stored)
                    isStored.insert(h.Name, true);
                std::stable_partition(merged.begin(), merged.end(), [&](const SUserDefHydro& h) {
                    return isStored.contains(h.Name);
                });
                keepNumbers(stored, merged);
                listmerge::writeDifference(
                    stored, merged, hydrometerKey,
                    [](const SUserDefHydro& a, const SUserDefHydro& b) {
                        return sameHydrometer(a, b) && a.Indx == b.Indx;
                    },
                    [&](const SUserDefHydro& gone) {
                        db.Execute(QStringLiteral("DELETE FROM UserHydrometers WHERE Name = :name "
                                                  "COLLATE BINARY"),
                                   {{QStringLiteral("name"), gone.Name}});
                    },
                    [&](const SUserDefHydro& h, const std::optional<SUserDefHydro>& old) {
                        const std::map<QString, QVariant> values = {
                            {QStringLiteral("name"), h.Name}, {QStringLiteral("a"), h.FactorA},
                            {QStringLiteral("b"), h.FactorB}, {QStringLiteral("cm"), h.Cm},
                            {QStringLiteral("ro"), h.Ro},     {QStringLiteral("indx"), h.Indx}};
                        db.Execute(
                            old ? QStringLiteral("UPDATE UserHydrometers SET FactorA = :a, "
                                                 "FactorB = :b, Cm = :cm, Ro = :ro, Indx = :indx "
                                                 "WHERE Name = :name COLLATE BINARY")
                                : QStringLiteral("INSERT INTO UserHydrometers (Name, FactorA, "
                                                 "FactorB, Cm, Ro, Indx) VALUES (:name, :a, :b, "
                                                 ":cm, :ro, :indx)"),
                            values);
                    });
                return true;
            },
            [&] {
                answers.askOpen([](const listmerge::Conflict<SUserDefHydro>& c) {
                    return listmerge::ask(QStringLiteral("the hydrometer '%1'").arg(c.key), !c.mine,
                                          !c.theirs);
                });
            });
    } catch (...) {
        query.Close();
        throw;
    }
    // Replaced in place: windows and dialogs keep pointers to this list.
    workspace->UserHydrometerList.Entries = merged;
    workspace->StoredUserHydrometers.Entries = merged;
    query.Open();
}
