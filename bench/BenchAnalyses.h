#pragma once

// What the storage and open benchmarks share: an answerer for nobody at the
// screen, the analysis a user weighs and reads, and a project filled with
// many analyses of that size.

#include "platform/Dataset.h"
#include "records/SieveRecord.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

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

// Thirty sieves of a lab's stack, coarse to fine: each filler analysis is
// sieved through all of them, under their own labels (a stack of one label
// would be refused as duplicates when the analysis is opened).
struct StackSieve {
    const char* label;
    double size; // mm
};
inline constexpr StackSieve kStack[30] = {
    {"6 in", 152.4},    {"4 in", 101.6},    {"3 in", 76.2},    {"2 1/2 in", 63.5},
    {"2 in", 50.8},     {"1 1/2 in", 38.1}, {"1 in", 25.4},    {"3/4 in", 19.05},
    {"1/2 in", 12.7},   {"3/8 in", 9.525},  {"1/4 in", 6.3},   {"No. 4", 4.75},
    {"No. 6", 3.35},    {"No. 8", 2.36},    {"No. 10", 2.0},   {"No. 12", 1.7},
    {"No. 16", 1.18},   {"No. 20", 0.85},   {"No. 30", 0.6},   {"No. 40", 0.425},
    {"No. 50", 0.3},    {"No. 60", 0.25},   {"No. 70", 0.212}, {"No. 80", 0.18},
    {"No. 100", 0.15},  {"No. 140", 0.106}, {"No. 170", 0.09}, {"No. 200", 0.075},
    {"No. 270", 0.053}, {"No. 400", 0.038},
};

// The sample number of filler analysis n: a borehole's samples run S1 to S12.
inline QString fillerSample(int n) {
    return QStringLiteral("S%1").arg(n % 12 + 1);
}

// Appends analyses BH<from> to BH<to - 1> straight into the tables, as many
// saves would leave them.
inline void fillProject(TDatabase& db, int from, int to, const QString& templateName) {
    QSqlDatabase sql = db.Database();
    sql.transaction();
    QSqlQuery sieves(sql), tests(sql), sizes(sql), readings(sql), results(sql);
    sieves.prepare("INSERT INTO Sieves (ProjectNumber, BoreholeNumber, SampleNumber, TestNumber, "
                   "Description, Location, Template) VALUES ('P1', ?, ?, 'T1', "
                   "'Brown silty sand with some gravel', 'North pit', ?)");
    tests.prepare("INSERT INTO SieveTestData (ProjectNumber, BoreholeNumber, SampleNumber, "
                  "TestNumber, TestDate, SpecificGravity, HydrometerType) VALUES ('P1', ?, ?, "
                  "'T1', 45123, 2.65, 152)");
    sizes.prepare("INSERT INTO SieveSizeData (ProjectNumber, BoreholeNumber, SampleNumber, "
                  "TestNumber, SieveIndex, SieveSize, SieveLabel, Checked, WeightRetained, "
                  "CumulativeWeight) VALUES ('P1', ?, ?, 'T1', ?, ?, ?, 99, 1.5, 3)");
    readings.prepare("INSERT INTO SieveHydrometerData (ProjectNumber, BoreholeNumber, "
                     "SampleNumber, TestNumber, \"Time\", Reading, Temperature) VALUES ('P1', ?, "
                     "?, 'T1', ?, 40, 21.5)");
    results.prepare("INSERT INTO SieveResults (ProjectNumber, BoreholeNumber, SampleNumber, "
                    "TestNumber, Size, PercentPassing) VALUES ('P1', ?, ?, 'T1', ?, 50)");
    for (int n = from; n < to; ++n) {
        const QString key = QStringLiteral("BH%1").arg(n);
        const QString sample = fillerSample(n);
        sieves.addBindValue(key);
        sieves.addBindValue(sample);
        sieves.addBindValue(templateName);
        sieves.exec();
        tests.addBindValue(key);
        tests.addBindValue(sample);
        tests.exec();
        for (const StackSieve& sieve : kStack) {
            sizes.addBindValue(key);
            sizes.addBindValue(sample);
            sizes.addBindValue(-sieve.size);
            sizes.addBindValue(sieve.size);
            sizes.addBindValue(QString::fromLatin1(sieve.label));
            sizes.exec();
        }
        for (int i = 0; i < 12; ++i) {
            readings.addBindValue(key);
            readings.addBindValue(sample);
            readings.addBindValue(0.5 * (i + 1));
            readings.exec();
        }
        for (int i = 0; i < 42; ++i) {
            results.addBindValue(key);
            results.addBindValue(sample);
            results.addBindValue(100.0 / (i + 1));
            results.exec();
        }
    }
    sql.commit();
}

// A project database of `analyses` filler analyses under the template
// `templateName`, made once (it takes minutes and half a gigabyte at 100,000)
// and kept outside the source tree, in ~/.cache/velastra-bench; the benchmark
// works on a copy of it. Empty when it cannot be made.
inline QString cachedProject(int analyses, const QString& templateName) {
    // Bump when the filling changes, so that an old cache is not used.
    constexpr int kFillVersion = 2;
    const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                            .filePath(QStringLiteral("velastra-bench"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(
        QStringLiteral("P%1-v%2-%3velastra.mdb").arg(analyses).arg(kFillVersion).arg(templateName));
    if (QFileInfo::exists(file)) return file;
    std::fprintf(stderr, "making the cached project of %d analyses (once): %s\n", analyses,
                 qPrintable(file));
    QElapsedTimer timer;
    timer.start();
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(QDir(VELASTRA_DB_DIR).filePath(QStringLiteral("velastrablank.mdb")), partial))
        return {};
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    {
        TDatabase db;
        db.SetDatabaseName(partial);
        for (int from = 0; from < analyses; from += 10000)
            fillProject(db, from, std::min(analyses, from + 10000), templateName);
        db.Close();
    }
    if (!QFile::rename(partial, file)) return {};
    std::fprintf(stderr, "made in %.0f s\n", timer.elapsed() / 1000.0);
    return file;
}

} // namespace benchdata
