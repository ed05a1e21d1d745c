// Opening a sieve analysis as the user does (Open Sieve Analysis, once the
// analysis is chosen): the graph window is made, the analysis and its
// template are read, the window is shown maximised, the analysis is
// recomputed and the window paints for the first time. The analysis has 30
// sieve rows (split, with washed rows), a moisture sample and 12 hydrometer
// readings; the project database holds 1, 1,000 and 10,000 analyses of that
// size. The headline is the whole open, up to the end of the first paint
// (target: under 5 ms); beside it what its parts cost on a window already
// open: the database reads (OpenSieve), the template read (OpenTemplate), the
// recalculation and a repaint of the chart.

#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "graphs/UpdateGraph.h"
#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"
#include "widgets/Chart.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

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
TSieve benchAnalysis() {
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

// Appends analyses straight into the tables, as many saves would leave them.
void fill(TQxDaoDataBase& db, int from, int to) {
    QSqlDatabase sql = db.Database();
    sql.transaction();
    QSqlQuery sieves(sql), tests(sql), sizes(sql), readings(sql), results(sql);
    sieves.prepare("INSERT INTO Sieves (ProjectNumber, BoreholeNumber, SampleNumber, TestNumber, "
                   "Description, Location, Template) VALUES ('P1', ?, 'S1', 'T1', "
                   "'Brown silty sand with some gravel', 'North pit', 'Default')");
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

// Notes each paint of one widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

struct Stats {
    double median, fastest, slowest;
};

Stats timeMs(int runs, const std::function<void()>& before, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before) before();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

// The user's open, up to the end of the window's first paint; the window is
// removed afterwards, untimed.
Stats timeUserOpen(TMainForm& main, int runs) {
    TSieveForm* opened = nullptr;
    const auto close = [&] {
        if (opened) main.DestroyGraphWindow(opened);
        opened = nullptr;
        QApplication::processEvents();
    };
    const Stats s = timeMs(runs, close, [&] {
        if (!OpenSieveWindow(&main, "BENCH", "S1", "T1")) {
            std::printf("open failed\n");
            std::exit(1);
        }
        opened = main.ActiveGraphWindow();
        PaintWatch watch;
        opened->Graph1->installEventFilter(&watch);
        for (int i = 0; i < 1000 && !watch.painted; ++i)
            QApplication::processEvents();
        opened->Graph1->removeEventFilter(&watch);
        if (!watch.painted) {
            std::printf("the window never painted\n");
            std::exit(1);
        }
    });
    close();
    return s;
}

} // namespace

int main(int argc, char** argv) {
    // Preferences and databases of a scratch home, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NoteAnswerer answerer;
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());

    const QString project = QDir(home.path()).filePath("P1velastra.mdb");
    const QString program = QDir(home.path()).filePath("velastra.mdb");
    QFile::copy(QDir(VELASTRA_DB_DIR).filePath("velastrablank.mdb"), project);
    QFile::copy(QDir(VELASTRA_DB_DIR).filePath("velastra.mdb"), program);
    for (const QString& f : {project, program})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);

    CreateProgramState();
    CurrentDb->ProjectNumber = "P1";
    CurrentDb->ProjectDirectory = home.path();
    TMainForm main;
    main.VelastraDB.SetDatabaseName(program);
    main.Data.SetDatabaseName(project);
    main.resize(1280, 900);
    main.show();
    QApplication::processEvents();

    // The analysis is stored as a save stores it, under the shipped template.
    {
        TSieveForm writer;
        writer.SetWorkspace(&main);
        writer.Sieve = benchAnalysis();
        writer.GraphTemplate.Name = QStringLiteral("Default");
        writer.Recalculate = true;
        RecalculateSieve(&writer);
        if (!SaveSieve(&writer)) {
            std::printf("save failed\n");
            return 1;
        }
    }
    auto standing = std::unique_ptr<TSieveForm>(new TSieveForm);
    standing->SetWorkspace(&main);
    standing->Sieve = benchAnalysis();
    standing->GraphTemplate.Name = QStringLiteral("Default");
    standing->resize(1200, 800);
    standing->show();
    QApplication::processEvents();

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("open of an analysis of 30 sieve rows and 12 readings (medians, ms)\n");
    std::printf("%10s %12s %10s %10s | %10s %10s %10s %10s\n", "analyses", "user's open", "fastest",
                "slowest", "db reads", "template", "recalc", "repaint");
    int held = 0;
    for (const int size : {1, 1000, 10000}) {
        fill(main.Data, held, size - 1); // the bench analysis is the last one
        held = size - 1;
        timeUserOpen(main, 10); // warm-up
        const Stats open = timeUserOpen(main, 41);
        const Stats reads = timeMs(41, nullptr, [&] { OpenSieve(standing.get()); });
        const Stats tmpl = timeMs(41, nullptr, [&] { OpenTemplate(standing.get()); });
        const Stats recalc = timeMs(
            41, [&] { standing->Recalculate = true; }, [&] { RecalculateSieve(standing.get()); });
        const Stats repaint = timeMs(41, nullptr, [&] { standing->Graph1->repaint(); });
        std::printf("%10d %12.3f %10.3f %10.3f | %10.3f %10.3f %10.3f %10.3f\n", size, open.median,
                    open.fastest, open.slowest, reads.median, tmpl.median, recalc.median,
                    repaint.median);
    }
    std::printf("target: the user's open under 5 ms at every size\n");
    return 0;
}
