// Opening a sieve analysis as the user does (Open Sieve Analysis, once the
// analysis is chosen): the graph window is made, the analysis and its
// template are read, the window is shown maximised, the analysis is
// recomputed and the window paints for the first time. The analysis has 30
// sieve rows (split, with washed rows), a moisture sample and 12 hydrometer
// readings; the project database holds 1, 1,000 and 10,000 analyses of that
// size. The headline is the whole open, up to the end of the first paint
// (target: under 5 ms); beside it what its parts cost on a window already
// open: the database reads (OpenSieve), the template read (OpenTemplate), the
// recalculation and a repaint of the chart. Runs offscreen; when DISPLAY is
// set, once more under that X server (in a second process), where showing a
// window costs what it costs the user.

#include "BenchAnalyses.h"
#include "BenchProject.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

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
        benchdata::PaintWatch watch;
        opened->GraphView->installEventFilter(&watch);
        for (int i = 0; i < 1000 && !watch.painted; ++i)
            QApplication::processEvents();
        opened->GraphView->removeEventFilter(&watch);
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
    // Offscreen unless the platform is given; the X server's run is a second
    // process of this program.
    const bool platformGiven = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformGiven) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdata::NoteAnswerer answerer;
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());

    const benchdata::BenchProject files = benchdata::PlaceBenchProject(
        home.path(), QDir(VELASTRA_DB_DIR).filePath("velastrablank.mdb"));
    TMainForm main;
    benchdata::ShowOnBenchProject(main, files);

    // The analysis is stored as a save stores it, under the shipped template.
    {
        TSieveForm writer;
        writer.SetWorkspace(main.Workspace.get());
        writer.Page.Sieve = benchdata::weighedAnalysis();
        writer.Page.GraphTemplate.Name = QStringLiteral("Default");
        writer.Recalculate = true;
        RecalculateSieve(&writer);
        if (!SaveSieveOfWindow(&writer)) {
            std::printf("save failed\n");
            return 1;
        }
    }
    auto standing = std::unique_ptr<TSieveForm>(new TSieveForm);
    standing->SetWorkspace(main.Workspace.get());
    standing->Page.Sieve = benchdata::weighedAnalysis();
    standing->Page.GraphTemplate.Name = QStringLiteral("Default");
    standing->resize(1200, 800);
    standing->show();
    QApplication::processEvents();

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("open of an analysis of 30 sieve rows and 12 readings (medians, ms), platform %s\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%10s %12s %10s %10s | %10s %10s %10s %10s\n", "analyses", "user's open", "fastest",
                "slowest", "db reads", "template", "recalc", "repaint");
    int held = 0;
    for (const int size : {1, 1000, 10000}) {
        benchdata::fillProject(main.Workspace->Data, held, size - 1,
                               "Default"); // the bench analysis is the last one
        held = size - 1;
        timeUserOpen(main, 10); // warm-up
        const Stats open = timeUserOpen(main, 41);
        const Stats reads = timeMs(41, nullptr, [&] { OpenSieveInWindow(standing.get()); });
        const Stats tmpl = timeMs(41, nullptr, [&] { OpenTemplate(standing.get()); });
        const Stats recalc = timeMs(
            41, [&] { standing->Recalculate = true; }, [&] { RecalculateSieve(standing.get()); });
        const Stats repaint = timeMs(41, nullptr, [&] { standing->GraphView->repaint(); });
        std::printf("%10d %12.3f %10.3f %10.3f | %10.3f %10.3f %10.3f %10.3f\n", size, open.median,
                    open.fastest, open.slowest, reads.median, tmpl.median, recalc.median,
                    repaint.median);
    }
    std::printf("target: the user's open under 5 ms at every size\n");
    if (!platformGiven && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("\n");
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        x.setProcessEnvironment(env);
        x.setProcessChannelMode(QProcess::ForwardedChannels);
        x.start(QCoreApplication::applicationFilePath(), {});
        x.waitForFinished(-1);
        return x.exitCode();
    }
    return 0;
}
