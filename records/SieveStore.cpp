#include "records/SieveStore.h"

#include "graphs/SieveForm.h"
#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/StoreErrors.h"
#include "shell/MainForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

const QString kSieves = QStringLiteral("Sieves");
const QString kSieveTestData = QStringLiteral("SieveTestData");
const QString kSieveSizeData = QStringLiteral("SieveSizeData");
const QString kSieveHydrometerData = QStringLiteral("SieveHydrometerData");
const QString kSieveResults = QStringLiteral("SieveResults");

const QString kKeyWhere =
    QStringLiteral("WHERE BoreholeNumber = :BoreholeParam and SampleNumber = :SampleParam\n"
                   "and TestNumber = :TestParam;");

// Only the column names matter to the migration check: no rows are fetched.
const QString kSizeDataProbe = QStringLiteral("SELECT * FROM SieveSizeData LIMIT 0");

TQxDaoDataBase& projectDatabase() {
    if (!MainForm) throw platform::Exception(QStringLiteral("The main window does not exist."));
    return MainForm->Data;
}

QString projectNumber() {
    return CurrentDb ? CurrentDb->ProjectNumber : QString();
}

struct Key {
    QString borehole, sample, test;
};

Key keyOf(const TSieve& s) {
    return {s.BoreholeNumber.trimmed(), s.SampleNumber.trimmed(), s.TestNumber.trimmed()};
}

// Closes the dataset and opens it on the rows of one key.
void openOnKey(TQxDaoDataset& ds, const Key& key) {
    ds.Close();
    ds.ParamByName(QStringLiteral("BoreholeParam")).SetAsString(key.borehole);
    ds.ParamByName(QStringLiteral("SampleParam")).SetAsString(key.sample);
    ds.ParamByName(QStringLiteral("TestParam")).SetAsString(key.test);
    ds.Open();
}

// The first five columns of every row but the Sieves row.
void setKeyColumns(TQxDaoDataset& ds, const QString& project, const Key& key) {
    ds.FieldByName(QStringLiteral("ProjectNumber")).SetAsString(project);
    ds.FieldByName(QStringLiteral("BoreholeNumber")).SetAsString(key.borehole);
    ds.FieldByName(QStringLiteral("SampleNumber")).SetAsString(key.sample);
    ds.FieldByName(QStringLiteral("TestNumber")).SetAsString(key.test);
}

// Runs one writer body; a failure shows the store error box under the
// writer's name, closes its dataset and gives false.
template <typename Body> bool runWriter(const QString& method, TQxDaoDataset& ds, Body body) {
    try {
        body();
        ds.Close();
        return true;
    } catch (const EQxDBError& e) {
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
    const QDateTime dt = dates::toDateTime(days);
    if (dt.time() == QTime(0, 0)) return dates::dateToText(days);
    const QString time = QLocale().toString(dt.time(), QLatin1String("HH:mm:ss"));
    if (days >= 0 && days < 1) return time;
    return dates::dateTimeToText(days);
}

} // namespace

void SetUpSieveDatasets(TSieveForm* form) {
    TQxDaoDataBase* db = MainForm ? &MainForm->Data : nullptr;
    const struct {
        TQxDaoDataset* dataset;
        QString sql;
    } datasets[] = {
        {&form->SieveSampleTable, QStringLiteral("SELECT *\nFROM Sieves\n") + kKeyWhere},
        {&form->SieveTestDataTable,
         QStringLiteral("SELECT *\nFROM SieveTestData\nWHERE BoreholeNumber = :BoreholeParam and "
                        "SampleNumber = :SampleParam and TestNumber = :TestParam;")},
        {&form->SieveSizeDataTable, QStringLiteral("SELECT *\nFROM SieveSizeData\n") + kKeyWhere},
        {&form->SieveHydrometerTable,
         QStringLiteral("SELECT *\nFROM SieveHydrometerData\n") + kKeyWhere},
        {&form->SieveResultsTable, QStringLiteral("SELECT *\nFROM SieveResults\n") + kKeyWhere},
        {&form->SieveSizeDataQuery, kSizeDataProbe},
        {&form->DeleteSieveDBQuery, QString()},
    };
    for (const auto& d : datasets) {
        d.dataset->SetDatabase(db);
        d.dataset->SetSQL(d.sql);
    }
}

QString SieveBackupFileName(const QString& databaseFile) {
    const QFileInfo info(databaseFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".tbk"));
}

// ---------------------------------------------------------------- saving

bool SaveSieve(TSieveForm* form) {
    static const QString method = QStringLiteral("SaveSieve()");
    form->Saved = false;
    TQxDaoDataBase& db = projectDatabase();
    // One transaction: what undoes a failed save is its rollback, or SQLite's
    // journal at the next open when the program dies half way.
    bool ok = false;
    try {
        if (db.DatabaseName().trimmed().isEmpty())
            throw EQxDBError(QStringLiteral("No project database is open."));
        if (db.InTransaction())
            throw EQxDBError(QStringLiteral("A transaction is already running."));
        db.Open();
        db.StartTransaction();
        // Each step reports its own failure; the first one ends the save.
        ok = DeleteSieve(form) && SaveSieveSample(form) && SaveSieveTestData(form) &&
             SaveSieveSizeData(form) && SaveSieveHydrometer(form) && SaveSieveResults(form) &&
             DeleteRenamedSieve(form);
        if (ok) db.Commit();
    } catch (const EQxDBError& e) {
        ok = false;
        ShowDatabaseError(method, e);
    } catch (const platform::Exception& e) {
        ok = false;
        ShowMethodError(method, e);
    }
    if (!ok) AbandonTransaction(db);
    db.Close();
    form->Saved = ok;
    if (ok) {
        form->RenamedFrom.reset();
        form->NotYetStored = false;
    }
    return ok;
}

bool SieveStored(TQxDaoDataBase& db, const QString& borehole, const QString& sample,
                 const QString& test) {
    for (const QString& table : {kSieves, kSieveTestData}) {
        TQxDaoDataset ds(&db);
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

bool DeleteSieve(TSieveForm* form) {
    static const QString method = QStringLiteral("DeleteSieve()");
    TQxDaoDataBase& db = projectDatabase();
    // Within a save the save's transaction holds the deletes; alone they
    // make one of their own, so that a failure deletes nothing.
    const bool own = !db.InTransaction();
    if (own) {
        try {
            db.Open();
            db.StartTransaction();
        } catch (const EQxDBError& e) {
            ShowDatabaseError(method, e);
            return false;
        }
    }
    const Key key = keyOf(form->Sieve);
    const std::array<std::pair<QString, TQxDaoDataset*>, 5> tables = {{
        {kSieves, &form->SieveSampleTable},
        {kSieveTestData, &form->SieveTestDataTable},
        {kSieveSizeData, &form->SieveSizeDataTable},
        {kSieveHydrometerData, &form->SieveHydrometerTable},
        {kSieveResults, &form->SieveResultsTable},
    }};
    // The deletes are one transaction: after a failure the others would be
    // undone with it, so the first failure ends them (and is the one message).
    bool ok = true;
    for (const auto& [table, dataset] : tables) {
        dataset->Close();
        if (!DeleteSieveDBValues(form, table, key.borehole, key.sample, key.test)) {
            ok = false;
            break;
        }
    }
    if (own) {
        try {
            if (ok) db.Commit();
        } catch (const EQxDBError& e) {
            ShowDatabaseError(method, e);
            ok = false;
        }
        if (!ok) AbandonTransaction(db);
    }
    return ok;
}

bool DeleteRenamedSieve(TSieveForm* form) {
    if (!form->RenamedFrom) return true;
    const TSieveForm::StoredKey& old = *form->RenamedFrom;
    const Key key = keyOf(form->Sieve);
    // Keys are compared as the database compares them (ASCII letters without
    // case): the rows just written under the new key must stay.
    const auto same = [](const QString& a, const QString& b) {
        const QString x = a.trimmed(), y = b.trimmed();
        if (x.size() != y.size()) return false;
        for (int i = 0; i < x.size(); ++i) {
            const char16_t p = x[i].unicode(), q = y[i].unicode();
            const auto lower = [](char16_t c) {
                return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
            };
            if (lower(p) != lower(q)) return false;
        }
        return true;
    };
    if (same(old.BoreholeNumber, key.borehole) && same(old.SampleNumber, key.sample) &&
        same(old.TestNumber, key.test))
        return true;
    for (const QString& table :
         {kSieves, kSieveTestData, kSieveSizeData, kSieveHydrometerData, kSieveResults})
        if (!DeleteSieveDBValues(form, table, old.BoreholeNumber, old.SampleNumber, old.TestNumber))
            return false;
    return true;
}

bool DeleteSieveDBValues(TSieveForm* form, const QString& tableName, const QString& borehole,
                         const QString& sample, const QString& test) {
    static const QString method = QStringLiteral("DeleteSieveDBValues()");
    TQxDaoDataset& q = form->DeleteSieveDBQuery;
    try {
        // The table name goes into the statement, so it must be one of ours.
        QString table;
        for (const QString& known :
             {kSieves, kSieveTestData, kSieveSizeData, kSieveHydrometerData, kSieveResults})
            if (known.compare(tableName.trimmed(), Qt::CaseInsensitive) == 0) table = known;
        if (table.isEmpty())
            throw platform::Exception(
                QStringLiteral("'%1' is not a table of sieve analyses.").arg(tableName));
        q.Close();
        q.SetSQL(QStringLiteral("DELETE FROM ") + table +
                 QStringLiteral(" WHERE BoreholeNumber = :BoreholeParam AND SampleNumber = "
                                ":SampleParam AND TestNumber = :TestParam"));
        q.ParamByName(QStringLiteral("BoreholeParam")).SetAsString(borehole.trimmed());
        q.ParamByName(QStringLiteral("SampleParam")).SetAsString(sample.trimmed());
        q.ParamByName(QStringLiteral("TestParam")).SetAsString(test.trimmed());
        q.Execute();
        return true;
    } catch (const EQxDBError& e) {
        ShowDatabaseError(method, e);
    } catch (const platform::Exception& e) {
        ShowMethodError(method, e);
    }
    return false;
}

bool SaveSieveSample(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveSampleTable;
    return runWriter(QStringLiteral("SaveSieveSample()"), ds, [&] {
        const TSieve& s = form->Sieve;
        const Key key = keyOf(s);
        openOnKey(ds, key);
        ds.Append();
        setKeyColumns(ds, projectNumber().trimmed(), key);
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
        ds.FieldByName(QStringLiteral("Template")).SetAsString(form->GraphTemplate.Name);
        ds.Post();
    });
}

bool SaveSieveTestData(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveTestDataTable;
    return runWriter(QStringLiteral("SaveSieveTestData()"), ds, [&] {
        const TSieve& s = form->Sieve;
        const Key key = keyOf(s);
        openOnKey(ds, key);
        ds.Append();
        setKeyColumns(ds, projectNumber(), key);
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

bool SaveSieveSizeData(TSieveForm* form) {
    MigrateSieveSizeData(form);
    TQxDaoDataset& ds = form->SieveSizeDataTable;
    return runWriter(QStringLiteral("SaveSieveSizeData()"), ds, [&] {
        const QString project = projectNumber();
        const Key key = keyOf(form->Sieve);
        openOnKey(ds, key);
        for (const TSieveSizeData& row : form->Sieve.SieveRows) {
            ds.Append();
            setKeyColumns(ds, project, key);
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

bool SaveSieveHydrometer(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveHydrometerTable;
    return runWriter(QStringLiteral("SaveSieveHydrometer()"), ds, [&] {
        const QString project = projectNumber();
        const Key key = keyOf(form->Sieve);
        openOnKey(ds, key);
        for (const THydrometer& row : form->Sieve.HydrometerRows) {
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
bool SaveSieveResults(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveResultsTable;
    return runWriter(QStringLiteral("SaveSieveResults()"), ds, [&] {
        const QString project = projectNumber();
        const Key key = keyOf(form->Sieve);
        openOnKey(ds, key);
        for (const TSieveResults& point : form->Sieve.Results[0]) {
            ds.Append();
            setKeyColumns(ds, project, key);
            ds.FieldByName(QStringLiteral("Size")).SetAsFloat(point.Size);
            ds.FieldByName(QStringLiteral("PercentPassing")).SetAsFloat(point.PercentPassing);
            ds.Post();
        }
    });
}

void MigrateSieveSizeData(TSieveForm* form) {
    TQxDaoDataset& q = form->SieveSizeDataQuery;
    try {
        q.Close();
        if (q.SQL() != kSizeDataProbe) q.SetSQL(kSizeDataProbe);
        if (!FieldExists(MainForm, QStringLiteral("Checked"), q)) {
            q.Close();
            q.SetSQL(QStringLiteral("ALTER TABLE SieveSizeData ADD Checked INTEGER"));
            q.Execute();
            q.SetSQL(kSizeDataProbe);
            q.Open();
        }
    } catch (const EQxDBError&) {
        // A table that cannot be altered fails in the reader or writer instead.
        q.SetSQL(kSizeDataProbe);
    }
    q.Close();
}

// ---------------------------------------------------------------- reading

void OpenSieve(TSieveForm* form) {
    form->Recalculate = true;
    OpenSieveSample(form);
    OpenSieveTestData(form);
    OpenSieveSizeData(form);
    OpenSieveHydrometer(form);
    OpenSieveResults(form);
    form->Saved = true;
}

void OpenSieveSample(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveSampleTable;
    TSieve& s = form->Sieve;
    openOnKey(ds, keyOf(s));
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
    form->GraphTemplate.Name = ds.FieldByName(QStringLiteral("Template")).AsString();
    ds.Close();
    UpdateSieveInfo(form);
}

void OpenSieveTestData(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveTestDataTable;
    TSieve& s = form->Sieve;
    openOnKey(ds, keyOf(s));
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

void OpenSieveSizeData(TSieveForm* form) {
    MigrateSieveSizeData(form);
    TQxDaoDataset& ds = form->SieveSizeDataTable;
    QList<TSieveSizeData>& rows = form->Sieve.SieveRows;
    openOnKey(ds, keyOf(form->Sieve));
    rows.clear();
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

void OpenSieveHydrometer(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveHydrometerTable;
    QList<THydrometer>& rows = form->Sieve.HydrometerRows;
    openOnKey(ds, keyOf(form->Sieve));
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

void OpenSieveResults(TSieveForm* form) {
    TQxDaoDataset& ds = form->SieveResultsTable;
    QList<TSieveResults>& points = form->Sieve.Results[0];
    openOnKey(ds, keyOf(form->Sieve));
    points.clear();
    points.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Results are held to single precision.
        TSieveResults p;
        p.Size = static_cast<float>(ds.FieldByName(QStringLiteral("Size")).AsFloat());
        p.PercentPassing =
            static_cast<float>(ds.FieldByName(QStringLiteral("PercentPassing")).AsFloat());
        points.append(p);
    }
    std::stable_sort(points.begin(), points.end(), ResultSizeGreater);
    ds.Close();
}

void ReadSieveInfo(TSieveForm* form, TSieveForm::SieveInfo& info) {
    const Key key{info.BoreholeNumber.trimmed(), info.SampleNumber.trimmed(),
                  info.TestNumber.trimmed()};
    TQxDaoDataset& sample = form->SieveSampleTable;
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

    TQxDaoDataset& test = form->SieveTestDataTable;
    openOnKey(test, key);
    info.TestDate = dateTimeText(test.FieldByName(QStringLiteral("TestDate")).AsDateTime());
    info.TestedBy = test.FieldByName(QStringLiteral("TestedBy")).AsString();
    test.Close();
}

bool SieveRowSizeGreater(const TSieveSizeData& a, const TSieveSizeData& b) {
    return a.SieveSize > b.SieveSize;
}

bool ReadingTimeLess(const THydrometer& a, const THydrometer& b) {
    return a.Time < b.Time;
}

bool ResultSizeGreater(const TSieveResults& a, const TSieveResults& b) {
    return a.Size > b.Size;
}
