#pragma once

// What the storage and open benchmarks share: an answerer for nobody at the
// screen, the analysis a user weighs and reads, and a project filled with
// many analyses of that size.

#include "platform/Dataset.h"
#include "records/SieveRecord.h"
#include "widgets/Dialogs.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

namespace benchdata {

// Nobody is there to answer: every box is noted on stderr and answered OK.
class NoteAnswerer : public dlg::Answerer {
public:
    dlg::Result message(const dlg::MessageRequest& r) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return dlg::Result::Ok;
    }
    QString file(const dlg::FileRequest&) override { return {}; }
    bool color(QColor&) override { return false; }
    bool font(dlg::FontChoice&) override { return false; }
    int modal(QDialog&) override { return 0; }
};

// The analysis the user opens: a whole test, weighed and read.
inline TSieve weighedAnalysis() {
    TSieve s;
    s.BoreholeNumber = QStringLiteral("BENCH");
    s.SampleNumber = QStringLiteral("S1");
    s.TestNumber = QStringLiteral("T1");
    s.Description = QStringLiteral("Brown silty sand with some gravel");
    s.TestDate = 45123;
    s.TestedBy = QStringLiteral("JS");
    s.WetSampleWeight = 2650.5;
    s.DrySampleWeight = 2598.3;
    s.PanWeight = 98.3;
    s.SplitSample = true;
    s.WeightAfterWash = 160.4;
    s.WashedPanWeight = 100;
    s.AirDriedWeight = 105.2;
    s.OvenDriedWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerWeightRetained = 0.5;
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    // 30 sieves from 100 mm down, the split at the 18th.
    double size = 100;
    for (int i = 0; i < 30; ++i) {
        TSieveSizeData row;
        row.Checked = kSievePlotted;
        row.SieveSize = size;
        row.SieveLabel = QStringLiteral("S%1").arg(i + 1);
        row.WeightRetained = i < 18 ? 40 + i * 2.5 : 1.5 + (i - 18) * 0.25;
        s.SieveRows.append(row);
        if (i == 17) s.SplitSieve = size;
        size *= 0.75;
    }
    const double times[] = {0.5, 1, 2, 4, 8, 15, 30, 60, 120, 250, 480, 1440};
    for (int i = 0; i < 12; ++i) {
        THydrometer h;
        h.Time = times[i];
        h.Reading = 40 - i * 2.5;
        h.Temperature = 20 + (i % 4) * 0.5;
        s.HydrometerRows.append(h);
    }
    return s;
}

// Appends analyses BH<from> to BH<to - 1> straight into the tables, as many
// saves would leave them.
inline void fillProject(TQxDaoDataBase& db, int from, int to, const QString& templateName) {
    QSqlDatabase sql = db.Database();
    sql.transaction();
    QSqlQuery sieves(sql), tests(sql), sizes(sql), readings(sql), results(sql);
    sieves.prepare("INSERT INTO Sieves (ProjectNumber, BoreholeNumber, SampleNumber, TestNumber, "
                   "Description, Location, Template) VALUES ('P1', ?, 'S1', 'T1', "
                   "'Brown silty sand with some gravel', 'North pit', ?)");
    tests.prepare("INSERT INTO SieveTestData (ProjectNumber, BoreholeNumber, SampleNumber, "
                  "TestNumber, TestDate, SpecificGravity, HydrometerType) VALUES ('P1', ?, 'S1', "
                  "'T1', 45123, 2.65, 152)");
    sizes.prepare("INSERT INTO SieveSizeData (ProjectNumber, BoreholeNumber, SampleNumber, "
                  "TestNumber, SieveIndex, SieveSize, SieveLabel, Checked, WeightRetained, "
                  "CumulativeWeight) VALUES ('P1', ?, 'S1', 'T1', ?, ?, 'No. 4', 99, 1.5, 3)");
    readings.prepare("INSERT INTO SieveHydrometerData (ProjectNumber, BoreholeNumber, "
                     "SampleNumber, TestNumber, \"Time\", Reading, Temperature) VALUES ('P1', ?, "
                     "'S1', 'T1', ?, 40, 21.5)");
    results.prepare("INSERT INTO SieveResults (ProjectNumber, BoreholeNumber, SampleNumber, "
                    "TestNumber, Size, PercentPassing) VALUES ('P1', ?, 'S1', 'T1', ?, 50)");
    for (int n = from; n < to; ++n) {
        const QString key = QStringLiteral("BH%1").arg(n);
        sieves.addBindValue(key);
        sieves.addBindValue(templateName);
        sieves.exec();
        tests.addBindValue(key);
        tests.exec();
        for (int i = 0; i < 30; ++i) {
            sizes.addBindValue(key);
            sizes.addBindValue(-100.0 / (i + 1));
            sizes.addBindValue(100.0 / (i + 1));
            sizes.exec();
        }
        for (int i = 0; i < 12; ++i) {
            readings.addBindValue(key);
            readings.addBindValue(0.5 * (i + 1));
            readings.exec();
        }
        for (int i = 0; i < 42; ++i) {
            results.addBindValue(key);
            results.addBindValue(100.0 / (i + 1));
            results.exec();
        }
    }
    sql.commit();
}

} // namespace benchdata
