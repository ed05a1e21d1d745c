// Cost of SaveSieve and OpenSieve for one analysis of 30 sieve rows, 12
// hydrometer readings and 42 result points, in project databases holding 1,
// 1,000 and 10,000 analyses of that size. The save is timed whole: its one
// transaction with the commit, which waits for the data to be on the disk.
// Prints the median of each (and the slowest save), the database file size,
// and what the backup copy taken when the project opens costs (VACUUM INTO;
// saves no longer touch the backup). The database reads of an open
// (OpenSieve, with the connection opened first and with it open) stand
// beside the user's open: the window made and shown, the reads, the
// recalculation and the first paint (as open_bench times it).

#include "BenchAnalyses.h"
#include "BenchProject.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "shell/MainForm.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

TSieve benchAnalysis(const QString& borehole) {
    TSieve s;
    s.BoreholeNumber = borehole;
    s.SampleNumber = QStringLiteral("S1");
    s.TestNumber = QStringLiteral("T1");
    s.Description = QStringLiteral("Brown silty sand with some gravel");
    s.Location = QStringLiteral("North pit");
    s.TestDate = 45123;
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    for (int i = 0; i < 30; ++i)
        s.SieveRows << TSieveSizeData{99, 100.0 / (i + 1), QStringLiteral("No. %1").arg(i), 1.5 * i,
                                      3.0 * i};
    for (int i = 0; i < 12; ++i)
        s.HydrometerRows << THydrometer{0.5 * (i + 1), 40.0 - i, 21.5, {}};
    for (int i = 0; i < 42; ++i)
        s.Results[0] << TSieveResults{100.0 / (i + 1), 100.0 - 2 * i};
    return s;
}

// Median and slowest of the runs, in ms.
template <typename F> std::pair<double, double> timesMs(int runs, F f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

template <typename F> double medianMs(int runs, F f) {
    return timesMs(runs, f).first;
}

// The user's open of the bench analysis, up to the end of the window's first
// paint; the window is removed untimed.
double userOpenMs(TMainForm& main, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!OpenSieveWindow(&main, "BENCH", "S1", "T1")) return -1;
        TSieveForm* opened = main.ActiveGraphWindow();
        benchdata::PaintWatch watch;
        opened->GraphView->installEventFilter(&watch);
        for (int k = 0; k < 1000 && !watch.painted; ++k)
            QApplication::processEvents();
        opened->GraphView->removeEventFilter(&watch);
        times.push_back(t.nsecsElapsed() / 1e6);
        main.DestroyGraphWindow(opened);
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdata::NoteAnswerer answerer;
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());
    QTemporaryDir dir;
    const benchdata::BenchProject files = benchdata::PlaceBenchProject(
        dir.path(), QDir(VELASTRA_DB_DIR).filePath("velastrablank.mdb"));
    const QString database = files.project;
    TMainForm main;
    benchdata::ShowOnBenchProject(main, files);

    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(main.Workspace.get());
    form->Page.Sieve = benchAnalysis("BENCH");
    form->Page.GraphTemplate.Name = "Default";
    auto reader = std::make_unique<TSieveForm>();
    reader->SetWorkspace(main.Workspace.get());

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("%10s %10s %12s %12s %14s %14s %13s %12s\n", "analyses", "file MB", "save ms",
                "save max ms", "db reads ms", "db reads warm", "user's open", "backup ms");
    int held = 0;
    for (const int size : {1, 1000, 10000}) {
        benchdata::fillProject(main.Workspace->Data, held, size - 1,
                               "Default"); // the bench analysis is the last one
        main.Workspace->Data.Close();
        held = size - 1;
        if (!SaveSieveOfWindow(form.get())) {
            std::printf("save failed\n");
            return 1;
        }
        ::sync(); // the filling's write-back is not the save's cost
        const auto [save, saveMax] = timesMs(15, [&] {
            if (!SaveSieveOfWindow(form.get())) std::printf("save failed\n");
        });
        ::sync();
        // What opening the project adds: the backup copy through SQLite.
        const QString backup = SieveBackupFileName(database);
        // Each run copies for real: the database changes first (untimed), as
        // a project that was worked in since its last open.
        std::vector<double> backupRuns;
        for (int run = 0; run < 5; ++run) {
            main.Workspace->Data.Execute(
                "UPDATE Sieves SET Location = hex(randomblob(8)) WHERE BoreholeNumber = 'BENCH'");
            main.Workspace->Data.Close();
            QFile::remove(backup);
            QElapsedTimer t;
            t.start();
            BackUpDatabase(main.Workspace->Data, backup);
            backupRuns.push_back(t.nsecsElapsed() / 1e6);
            main.Workspace->Data.Close();
        }
        std::sort(backupRuns.begin(), backupRuns.end());
        const double backupMs = backupRuns[backupRuns.size() / 2];
        // The window reads its analysis again, as changed for the copies:
        // else its next save finds it stored by another and asks first.
        OpenSieveInWindow(form.get());
        ::sync();
        // Cold: the connection opens first, as after a save; warm: it is open.
        const double open = medianMs(31, [&] {
            main.Workspace->Data.Close();
            reader->Page.Sieve = benchAnalysis("BENCH");
            OpenSieveInWindow(reader.get());
        });
        const double warm = medianMs(31, [&] { OpenSieveInWindow(reader.get()); });
        if (reader->Page.Sieve.SieveRows.size() != 30 ||
            reader->Page.Sieve.Results[0].size() != 42) {
            std::printf("open read the wrong analysis\n");
            return 1;
        }
        const double user = userOpenMs(main, 21);
        std::printf("%10d %10.1f %12.2f %12.2f %14.2f %14.2f %13.2f %12.2f\n", size,
                    QFileInfo(database).size() / 1048576.0, save, saveMax, open, warm, user,
                    backupMs);
    }
    return 0;
}
