#include "records/ReferenceTables.h"

#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"

#include <initializer_list>

namespace {

const QString kUserHydrometers = QStringLiteral("UserHydrometers");

// The same table the shipped program database holds. Names carry no key: the
// hydrometer editor tells names apart by case.
const QString kCreateUserHydrometers = QStringLiteral(
    "CREATE TABLE UserHydrometers (Name TEXT COLLATE NOCASE, Indx INTEGER, FactorA REAL, "
    "FactorB REAL, Cm REAL, Ro REAL)");

// Runs the writes of one save in a transaction: all of them or none. The
// datasets are closed either way, so that none keeps rows that were rolled back.
template <typename F>
void inTransaction(TQxDaoDataBase& db, std::initializer_list<TQxDaoDataset*> datasets, F writes) {
    db.StartTransaction();
    try {
        writes();
        db.Commit();
    } catch (...) {
        for (TQxDaoDataset* ds : datasets)
            ds->Close();
        AbandonTransaction(db); // the error to report is the write's, not the rollback's
        throw;
    }
    for (TQxDaoDataset* ds : datasets)
        ds->Close();
}

} // namespace

void LoadSieveDefaults(TWorkspace* workspace) {
    TQxDaoDataset& sizes = workspace->SizeTable;
    sizes.Close();
    sizes.Open();
    if (sizes.RecordCount() > 0) {
        QList<TSieveSizes> list;
        for (sizes.First(); !sizes.Eof(); sizes.Next()) {
            TSieveSizes s;
            s.Label = sizes.FieldByName(QStringLiteral("Label")).AsString();
            s.Size = sizes.FieldByName(QStringLiteral("Size")).AsFloat();
            list.append(s);
        }
        // However the rows were stored, the list runs coarse to fine.
        SortSieveSizes(list);
        SieveSizeList = list;
    }
    sizes.Close();

    TQxDaoDataset& times = workspace->HydrometerTimeTable;
    times.Close();
    times.Open();
    QList<TTimes> list;
    list.reserve(times.RecordCount());
    for (times.First(); !times.Eof(); times.Next()) {
        TTimes t;
        t.Time = times.FieldByName(QStringLiteral("Time")).AsFloat();
        list.append(t);
    }
    HydrometerTimeList = list;
    times.Close();
}

void SaveSieveDefaults(TWorkspace* workspace) {
    TQxDaoDataset& sizes = workspace->SizeTable;
    TQxDaoDataset& times = workspace->HydrometerTimeTable;
    sizes.Close();
    times.Close();
    inTransaction(workspace->VelastraDB, {&sizes, &times}, [&] {
        workspace->VelastraDB.Execute(QStringLiteral("DELETE FROM Sizes"));
        sizes.Open();
        for (const TSieveSizes& s : SieveSizeList) {
            sizes.Append();
            sizes.FieldByName(QStringLiteral("Label")).SetAsString(s.Label);
            sizes.FieldByName(QStringLiteral("Size")).SetAsFloat(s.Size);
            sizes.FieldByName(QStringLiteral("SizeIndex")).SetAsFloat(-s.Size);
            sizes.Post();
        }
        sizes.Close();

        workspace->VelastraDB.Execute(QStringLiteral("DELETE FROM HydrometerTimes"));
        times.Open();
        for (int i = 0; i < HydrometerTimeList.size(); ++i) {
            times.Append();
            times.FieldByName(QStringLiteral("Index")).SetAsInteger(i + 1);
            times.FieldByName(QStringLiteral("Time")).SetAsFloat(HydrometerTimeList[i].Time);
            times.Post();
        }
    });
}

void CreateUserHydrometerTable(TWorkspace* workspace) {
    TQxDaoDataset& query = workspace->UserHydrometersQuery;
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

void LoadUserHydrometers(TWorkspace* workspace) {
    workspace->UserHydrometerList.Clear();
    TQxDaoDataset& query = workspace->UserHydrometersQuery;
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
        workspace->UserHydrometerList.Entries.append(h);
    }
}

void SaveUserHydrometers(TWorkspace* workspace) {
    TQxDaoDataset& query = workspace->UserHydrometersQuery;
    query.Close();
    inTransaction(workspace->VelastraDB, {&query}, [&] {
        DeleteAllRecords(workspace, kUserHydrometers);
        query.Open();
        for (const SUserDefHydro& h : workspace->UserHydrometerList.Entries) {
            query.Append();
            query.FieldByName(QStringLiteral("Name")).SetAsString(h.Name);
            query.FieldByName(QStringLiteral("FactorA")).SetAsFloat(h.FactorA);
            query.FieldByName(QStringLiteral("FactorB")).SetAsFloat(h.FactorB);
            query.FieldByName(QStringLiteral("Cm")).SetAsFloat(h.Cm);
            query.FieldByName(QStringLiteral("Ro")).SetAsFloat(h.Ro);
            query.FieldByName(QStringLiteral("Indx")).SetAsInteger(h.Indx);
            query.Post();
        }
    });
    query.Open();
}
