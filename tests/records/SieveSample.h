#pragma once

// A sieve analysis with every field set, and a project database to keep it in,
// for the store and exchange-file tests (of the core and of the window).

#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace sieve_sample {

// Every member different from the reset values; sieve rows, readings and
// result points deliberately out of order.
inline TSieve fullAnalysis(const QString& borehole = QStringLiteral("BH1"),
                           const QString& sample = QStringLiteral("S2"),
                           const QString& test = QStringLiteral("T3")) {
    TSieve s;
    s.BoreholeNumber = borehole;
    s.SampleNumber = sample;
    s.TestNumber = test;
    s.Description = QStringLiteral("Brown silty sand\n  with gravel\n\"wet\"");
    s.Location = QStringLiteral("North pit");
    s.Source = QStringLiteral("Trench 4");
    s.Client = QStringLiteral("Acme Ltd");
    s.Northing = 5234567.125;
    s.Easting = 412345.5;
    s.Depth = 3.75;
    s.Length = 0.45;
    s.CollectedBy = QStringLiteral("J. Doe");
    s.UserDefined1 = QStringLiteral("Job 17");
    s.TestDate = 45123.0;
    s.TestedBy = QStringLiteral("A. Tester");
    s.WetSampleWeight = 812.5;
    s.DrySampleWeight = 745.25;
    s.PanWeight = 112.0;
    s.SplitSample = true;
    s.SplitSieve = 4.75;
    s.WeightAfterWash = 690.5;
    s.WashedPanWeight = 101.25;
    s.OvenDriedWeight = 50.5;
    s.AirDriedWeight = 51.75;
    s.HydrometerSampleWeight = 160.5;
    s.HydrometerPanWeight = 60.25;
    s.HydrometerWeightRetained = -12.5;
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    s.UserDefined = QStringLiteral("Rush");
    s.SieveRows = {{99, 2.0, QStringLiteral("No. 10"), 10.5, 30.5},
                   {150, 4.75, QStringLiteral("No. 4"), 20.0, 20.0},
                   {0, 0.075, QStringLiteral("No. 200"), 5.25, 35.75}};
    for (auto [time, reading] : {std::pair{2.0, 40.5}, {0.5, 45.0}, {1440.0, 12.25}}) {
        THydrometer h;
        h.Time = time;
        h.Reading = reading;
        h.Temperature = 21.5;
        h.SoilDiameter = QStringLiteral("0.0123");
        s.HydrometerRows << h;
    }
    s.Results[0] = {{2.0, 83.1234567}, {4.75, 97.3333333}, {0.075, 12.3456789}, {0.01, 4.5}};
    return s;
}

// A workspace whose project database is a fresh copy of the blank one, named
// as project "P1" names it, with CurrentDb pointing at it, and the sieve
// store on it.
struct Project {
    TWorkspace workspace;
    TSieveStore store{&workspace.Data};
    QString dir = testing_support::freshDir(QStringLiteral("project"));
    QString database;

    Project() {
        const QString blank = testing_support::copyShippedDatabase("velastrablank.mdb", dir);
        database = QDir(dir).filePath(QStringLiteral("P1velastra.mdb"));
        QFile::rename(blank, database);
        CurrentDb->ProjectNumber = QStringLiteral("P1");
        CurrentDb->ProjectName = QStringLiteral("Project one");
        CurrentDb->ProjectDirectory = dir;
        workspace.Data.SetDatabaseName(database);
    }

    // The analysis stored under a key, read back with its template name.
    TSieve read(const QString& borehole, const QString& sample, const QString& test,
                QString* templateName = nullptr) {
        TSieve s;
        s.BoreholeNumber = borehole;
        s.SampleNumber = sample;
        s.TestNumber = test;
        QString name;
        OpenSieve(store, s, name);
        if (templateName) *templateName = name;
        return s;
    }

    int rows(const QString& table, const QString& borehole) {
        TDataset q(&workspace.Data);
        q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE BoreholeNumber = :b").arg(table));
        q.ParamByName(QStringLiteral("b")).SetAsString(borehole);
        q.Open();
        const int n = q.RecordCount();
        q.Close();
        return n;
    }

    QByteArray bytes() {
        workspace.Data.Close();
        QFile f(database);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace sieve_sample
