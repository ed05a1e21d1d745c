// The crash-safety check: a child process saves analyses and templates in a
// loop and is killed (SIGKILL) at random moments. After each kill both
// databases pass SQLite's integrity check, every save the child reported done
// is there, and no analysis or template is half written or mixed.
#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>

using namespace testing_support;

namespace {

constexpr int kKeys = 12; // saves go round these keys, replacing what is stored

// Version v of analysis k: every row carries v, and the row counts follow it.
TSieve analysisVersion(int key, int v) {
    TSieve s;
    s.BoreholeNumber = QStringLiteral("BH%1").arg(key);
    s.SampleNumber = QStringLiteral("S");
    s.TestNumber = QStringLiteral("T");
    s.Description = QStringLiteral("v%1").arg(v);
    s.TestedBy = QStringLiteral("v%1").arg(v);
    s.TestDate = 45000 + v;
    for (int r = 0; r < 5 + v % 7; ++r)
        s.SieveRows << TSieveSizeData{99, 100.0 / (r + 1), QStringLiteral("v%1").arg(v), double(v),
                                      double(r)};
    for (int r = 0; r < 3 + v % 4; ++r)
        s.HydrometerRows << THydrometer{double(r + 1), double(v), 20, {}};
    for (int r = 0; r < 10 + v % 5; ++r)
        s.Results[0] << TSieveResults{100.0 / (r + 1), double(v % 100000)};
    return s;
}

QString templateName(int key) {
    return QStringLiteral("T%1").arg(key);
}

// The child: saves version after version, saying on stdout before each save
// what it starts and after it what is done.
int saveInALoop() {
    const QString dir = qEnvironmentVariable("VELASTRA_CRASH_DIR");
    int v = qEnvironmentVariableIntValue("VELASTRA_CRASH_FIRST");
    TWorkspace main;
    main.DatabaseDir = dir;
    main.Data.SetDatabaseName(QDir(dir).filePath("P1velastra.mdb"));
    main.VelastraDB.SetDatabaseName(QDir(dir).filePath("velastra.mdb"));
    TSieveStore sieves(&main.Data);
    TTemplateStore templates(&main.VelastraDB);
    main.CurrentDb.ProjectNumber = QStringLiteral("P1");
    main.CurrentDb.ProjectDirectory = dir;
    sieves.Project = &main.CurrentDb;
    auto say = [](const char* what, char kind, int key, int version) {
        std::printf("%s %c %d %d\n", what, kind, key, version);
        std::fflush(stdout);
    };
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 20000) { // the parent kills it long before
        const int key = v % kKeys;
        say("start", 'a', key, v);
        if (!SaveSieve(sieves, analysisVersion(key, v), templateName(key))) return 3;
        say("done", 'a', key, v);

        TTemplate tpl;
        ResetTemplate(tpl);
        tpl.Name = templateName(key);
        tpl.XTitle = QStringLiteral("v%1").arg(v);
        tpl.HeaderContent[0] = QStringLiteral("v%1").arg(v);
        tpl.nColumns = 1 + v % 5;
        say("start", 't', key, v);
        if (SaveTemplate(templates, tpl, DefaultPageSetup(), nullptr) != TTemplateSave::Saved)
            return 4;
        say("done", 't', key, v);
        ++v;
    }
    return 0;
}

[[maybe_unused]] const bool registered = registerChild("crash-saver", saveInALoop);

// What the children said: per kind and key, the last version done, and the
// versions started since whose saves a kill cut short (any of them may have
// committed just before the kill).
struct Reported {
    std::map<std::pair<char, int>, int> done;
    std::map<std::pair<char, int>, std::set<int>> cutShort;
    int highest = -1;
};

void readReport(const QByteArray& out, Reported& r) {
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 4 || f[1].size() != 1) continue; // a line cut by the kill
        const std::pair<char, int> key{f[1][0], f[2].toInt()};
        const int v = f[3].toInt();
        if (f[0] == "done") {
            r.done[key] = v;
            r.cutShort[key].clear();
        } else {
            r.cutShort[key].insert(v);
        }
        r.highest = std::max(r.highest, v);
    }
}

// The one version every row of analysis k carries, or -1 (and a failure) when
// it is missing, doubled, half written or mixed.
int storedAnalysisVersion(OtherConnection& db, int key) {
    const auto count = [&](const char* table, const QString& also = QStringLiteral("1")) {
        return db
            .value(QStringLiteral("SELECT count(*) FROM %1 WHERE BoreholeNumber = 'BH%2' AND %3")
                       .arg(QLatin1String(table))
                       .arg(key)
                       .arg(also))
            .toInt();
    };
    if (count("Sieves") == 0) {
        for (const char* table :
             {"SieveTestData", "SieveSizeData", "SieveHydrometerData", "SieveResults"})
            EXPECT_EQ(count(table), 0) << table << " rows without their analysis, key " << key;
        return -1;
    }
    EXPECT_EQ(count("Sieves"), 1) << key;
    const int v =
        db.value(QStringLiteral("SELECT Description FROM Sieves WHERE BoreholeNumber = 'BH%1'")
                     .arg(key))
            .toString()
            .mid(1)
            .toInt();
    const TSieve expected = analysisVersion(key, v);
    const QString n = QString::number(v);
    EXPECT_EQ(count("SieveTestData"), 1) << key;
    EXPECT_EQ(count("SieveTestData", "TestedBy = 'v" + n + "'"), 1) << key;
    EXPECT_EQ(count("SieveSizeData"), expected.SieveRows.size()) << key;
    EXPECT_EQ(count("SieveSizeData", "SieveLabel = 'v" + n + "' AND WeightRetained = " + n),
              expected.SieveRows.size())
        << key;
    EXPECT_EQ(count("SieveHydrometerData"), expected.HydrometerRows.size()) << key;
    EXPECT_EQ(count("SieveHydrometerData", "Reading = " + n), expected.HydrometerRows.size())
        << key;
    EXPECT_EQ(count("SieveResults"), expected.Results[0].size()) << key;
    EXPECT_EQ(count("SieveResults", "PercentPassing = " + QString::number(v % 100000)),
              expected.Results[0].size())
        << key;
    return v;
}

// Likewise for template k: all eleven tables hold it whole, in one version.
int storedTemplateVersion(OtherConnection& db, int key) {
    const QString where = QStringLiteral(" WHERE Name = '%1'").arg(templateName(key));
    const auto count = [&](const char* table) {
        return db.value(QStringLiteral("SELECT count(*) FROM %1").arg(table) + where).toInt();
    };
    if (count("Templates") == 0) {
        for (const char* table : {"TemplateClass", "TemplateGraph", "TemplateCurves",
                                  "TemplateFonts", "TemplateHeader", "TemplateColumns"})
            EXPECT_EQ(count(table), 0) << table << " without its template " << key;
        return -1;
    }
    for (const char* table : {"Templates", "TemplateClass", "TemplateGraph", "TemplateSpec",
                              "TemplateLayout", "TemplateHeader", "TemplateLegend"})
        EXPECT_EQ(count(table), 1) << table << ' ' << key;
    EXPECT_EQ(count("TemplateCurves"), 5) << key;
    EXPECT_EQ(count("TemplateFonts"), 7) << key;
    const int v = db.value("SELECT XTitle FROM TemplateGraph" + where).toString().mid(1).toInt();
    EXPECT_EQ(db.value("SELECT HeaderContent1 FROM TemplateHeader" + where).toString(),
              QStringLiteral("v%1").arg(v));
    EXPECT_EQ(count("TemplateColumns"), 1 + v % 5) << key;
    EXPECT_EQ(count("TemplateLimits"),
              db.value("SELECT nLimits FROM TemplateClass" + where).toInt())
        << key;
    return v;
}

TEST(CrashSafety, SavesKilledAtRandomLoseNothingReportedAndLeaveNothingHalfWritten) {
    const QString dir = freshDir(QStringLiteral("crash"));
    QFile::rename(copyShippedDatabase(QStringLiteral("velastrablank.mdb"), dir),
                  QDir(dir).filePath("P1velastra.mdb"));
    copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 250);

    Reported reported;
    QElapsedTimer elapsed;
    elapsed.start();
    int kills = 0;
    while (kills < 20 && elapsed.elapsed() < 45000) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELASTRA_TEST_CHILD", "crash-saver");
        env.insert("VELASTRA_TEST_SCRATCH", scratchDir());
        env.insert("VELASTRA_CRASH_DIR", dir);
        env.insert("VELASTRA_CRASH_FIRST", QString::number(reported.highest + 1));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Once it has saved something, a random moment later.
        QByteArray out;
        QElapsedTimer waiting;
        waiting.start();
        while (!out.contains("done") && waiting.elapsed() < 15000 &&
               child.state() == QProcess::Running) {
            child.waitForReadyRead(50);
            out += child.readAllStandardOutput();
        }
        QThread::msleep(pause(random));
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));
        out += child.readAllStandardOutput();
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "the child stopped by itself: " << child.readAllStandardError().toStdString();
        ++kills;
        readReport(out, reported);

        SCOPED_TRACE(testing::Message() << "after kill " << kills);
        for (const char* file : {"P1velastra.mdb", "velastra.mdb"}) {
            EXPECT_EQ(integrityOf(QDir(dir).filePath(file)), "ok") << file;
        }
        OtherConnection project(QDir(dir).filePath("P1velastra.mdb"));
        OtherConnection program(QDir(dir).filePath("velastra.mdb"));
        for (int key = 0; key < kKeys; ++key) {
            for (const char kind : {'a', 't'}) {
                const int stored = kind == 'a' ? storedAnalysisVersion(project, key)
                                               : storedTemplateVersion(program, key);
                const auto done = reported.done.find({kind, key});
                const std::set<int>& cutShort = reported.cutShort[{kind, key}];
                // The last save reported done, or one that a kill cut short
                // (its commit may have been the last thing it did).
                const bool expected =
                    cutShort.count(stored) > 0 ||
                    (done != reported.done.end() ? stored == done->second : stored == -1);
                EXPECT_TRUE(expected) << kind << key << ": stored " << stored << ", done "
                                      << (done != reported.done.end() ? done->second : -1);
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GE(kills, 10);
    EXPECT_GT(reported.done.size(), 0u);
}

} // namespace
