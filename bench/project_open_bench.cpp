// Opening a project as the user does (Open Project, once the project is
// chosen), until the program answers again: the project's database is
// probed, the main window re-pointed and its event loop runs the next event.
// The project holds 10,000 analyses of 30 sieves, 12 readings and 42 result
// points (and 100,000 with --large, made once and kept in
// $XDG_CACHE_HOME/velastra-bench, never in the source tree). Each open finds
// the database changed since its last backup, so the backup copy is made
// every time. Beside the headline: when the backup copy (checked with
// SQLite's integrity check) is done on its thread, how long a save waits
// while it runs, and what the copy alone costs made the old way (VACUUM INTO
// on the user's time) and the new way (online backup, all at once).
// Then what the user meets while the copy runs: Close Project part way
// through it (from the command until the program answers again; goal under
// 16 ms), and when the copy is done with a save every second (goal: within
// about twice the quiet copy).
// Target: the user's open under 100 ms at any size.

#include "BenchAnalyses.h"
#include "platform/Settings.h"
#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "shell/MainForm.h"
#include "shell/ProjectOpening.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// Runs the event loop until an event posted now has been handled: the moment
// the program answers the user again.
void untilAnswering() {
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    while (!answered)
        QApplication::processEvents(QEventLoop::AllEvents);
}

// A project database of `analyses` analyses: copied from the cache when it
// is there, else filled (and, when a cache is named, kept there).
QString projectOf(int analyses, const QString& blank, const QString& folder,
                  const QString& cacheDir) {
    const QString path = QDir(folder).filePath("P1velastra.mdb");
    const QString cached = cacheDir.isEmpty()
                               ? QString()
                               : QDir(cacheDir).filePath(QStringLiteral("P1-%1.mdb").arg(analyses));
    QFile::remove(path);
    if (!cached.isEmpty() && QFile::exists(cached)) {
        QFile::copy(cached, path);
    } else {
        QFile::copy(blank, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TDatabase db;
        db.SetDatabaseName(path);
        for (int from = 0; from < analyses; from += 10000)
            benchdata::fillProject(db, from, std::min(analyses, from + 10000), "Default");
        db.Close();
        if (!cached.isEmpty()) {
            QDir().mkpath(cacheDir);
            QFile::copy(path, cached);
        }
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A change, so that the next open finds the backup out of date.
void touch(const QString& database) {
    TDatabase db;
    db.SetDatabaseName(database);
    db.Execute("UPDATE Sieves SET Location = hex(randomblob(8)) WHERE BoreholeNumber = 'BH0'");
    db.Close();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    const QString cacheRoot = qEnvironmentVariableIsSet("XDG_CACHE_HOME")
                                  ? qEnvironmentVariable("XDG_CACHE_HOME")
                                  : QDir::home().filePath(".cache");
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool large = app.arguments().contains("--large");
    benchdata::NoteAnswerer answerer;
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());

    const QString dbDir = QDir(home.path()).filePath("db");
    QDir().mkpath(dbDir);
    for (const char* f : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"}) {
        QFile::copy(QDir(VELASTRA_DB_DIR).filePath(f), QDir(dbDir).filePath(f));
        QFile::setPermissions(QDir(dbDir).filePath(f), QFile::ReadOwner | QFile::WriteOwner);
    }
    settings::writeString("Directories", "Database", dbDir);
    TMainForm main;
    main.resize(1280, 900);
    main.show();
    QApplication::processEvents();

    const QString folder = QDir(home.path()).filePath("project");
    QDir().mkpath(folder);
    TCurrentDb project;
    project.ProjectNumber = "P1";
    project.ProjectDirectory = folder;
    project.ProjectName = "Bench";

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "Open Project until the program answers again (medians of 3 runs, 1 at 100,000, ms)\n");
    std::printf("%10s %8s | %12s | %14s %12s %12s | %12s %12s | %12s %14s\n", "analyses", "file MB",
                "user's open", "backup done", "save alone", "save in copy", "VACUUM INTO",
                "copy+check", "close in copy", "done w/ saves");
    std::vector<int> sizes = {10000};
    if (large) sizes.push_back(100000);
    for (const int analyses : sizes) {
        const QString database =
            projectOf(analyses, QDir(dbDir).filePath("velastrablank.mdb"), folder,
                      analyses > 10000 ? QDir(cacheRoot).filePath("velastra-bench") : QString());
        const QString backup = SieveBackupFileName(database);
        TSieveStore store(&main.Workspace->Data);
        store.Project = &main.Workspace->CurrentDb;
        const TSieve analysis = benchdata::weighedAnalysis();

        std::vector<double> open, done, saveAlone, saveDuring, vacuum, online, closeDuring,
            doneSaving;
        const int runs = analyses > 10000 ? 1 : 3;
        // The saves stop here, so that a copy that starts again at each save
        // ends all the same (the figure then reads as this or more).
        const qint64 savesFor = analyses > 10000 ? 90000 : 30000;
        for (int run = 0; run < runs; ++run) {
            main.CloseProjectClick();
            touch(database);
            ::sync();
            QElapsedTimer t;
            t.start();
            if (!OpenProjectDatabase(&main, project)) {
                std::printf("open failed\n");
                return 1;
            }
            untilAnswering();
            open.push_back(msSince(t));
            main.ProjectBackup.Wait();
            done.push_back(msSince(t));

            // A save with the copy idle, then one while a copy runs.
            t.restart();
            SaveSieve(store, analysis, "Default");
            saveAlone.push_back(msSince(t));
            main.CloseProjectClick();
            touch(database);
            OpenProjectDatabase(&main, project);
            t.restart();
            if (!SaveSieve(store, analysis, "Default")) std::printf("save failed\n");
            saveDuring.push_back(msSince(t));
            main.ProjectBackup.Wait();

            // Close Project while the copy runs, a moment after the open.
            main.CloseProjectClick();
            touch(database);
            OpenProjectDatabase(&main, project);
            untilAnswering();
            t.restart();
            while (t.elapsed() < 300)
                QApplication::processEvents();
            t.restart();
            main.CloseProjectClick();
            untilAnswering();
            closeDuring.push_back(msSince(t));

            // The copy with a save every second until it is done.
            touch(database);
            OpenProjectDatabase(&main, project);
            t.restart();
            qint64 nextSave = 1000;
            while (main.ProjectBackup.Running()) {
                if (t.elapsed() >= nextSave && t.elapsed() < savesFor) {
                    if (!SaveSieve(store, analysis, "Default")) std::printf("save failed\n");
                    nextSave += 1000;
                }
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            doneSaving.push_back(msSince(t));
        }
        main.CloseProjectClick();
        for (int run = 0; run < (analyses > 10000 ? 1 : 3); ++run) {
            const QString copy = backup + ".bench";
            QFile::remove(copy);
            TDatabase db;
            db.SetDatabaseName(database);
            QElapsedTimer t;
            t.start();
            db.Execute("VACUUM INTO :f", {{"f", copy}});
            vacuum.push_back(msSince(t));
            db.Close();
            QFile::remove(copy);
            touch(database);
            t.restart();
            RefreshBackup(database, backup);
            online.push_back(msSince(t));
        }
        std::printf("%10d %8.1f | %12.1f | %14.1f %12.2f %12.2f | %12.1f %12.1f | %12.2f %14.1f\n",
                    analyses, QFileInfo(database).size() / 1048576.0, median(open), median(done),
                    median(saveAlone), median(saveDuring), median(vacuum), median(online),
                    median(closeDuring), median(doneSaving));
    }
    return 0;
}
