// Start-up: the time from starting the program to the first paint of its
// main window, and until it is idle (first waits for input: what the first
// paint let go is done), beside the same for a bare Qt main window with menus, toolbars
// and an MDI area (bare_main_window, linked to Qt Widgets alone). Both are
// started as processes in turn, on a scratch home with the shipped databases
// and the start-up screen skipped, and each reports its first paint on
// stdout. Prints medians and the ratio (goal: at most 1.1), offscreen and,
// when DISPLAY is set, under that X server too.
//
//   startup_bench [runs]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct StartTimes {
    double shown = -1, idle = -1;
};

// Milliseconds from the start of the process to its "shown" and "idle"
// lines; negative when one never came.
StartTimes timeToShown(const QString& program, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    StartTimes t;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.canReadLine()) {
            const QByteArray line = p.readLine();
            if (line.startsWith("shown")) t.shown = timer.nsecsElapsed() / 1e6;
            if (line.startsWith("idle")) {
                t.idle = timer.nsecsElapsed() / 1e6;
                break;
            }
            continue;
        }
        if (!p.waitForReadyRead(5000)) break;
    }
    p.kill();
    p.waitForFinished();
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    const QString config = QDir(home.path()).filePath("config");
    const QString data = QDir(home.path()).filePath("data");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_DATA_HOME", data.toUtf8());
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    // The shipped databases where the program looks first, and no start-up
    // screen.
    const QString databases = QDir(data).filePath("Morvane/Database");
    QDir().mkpath(databases);
    for (const char* name : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"}) {
        const QString to = QDir(databases).filePath(name);
        QFile::copy(QDir(VELASTRA_DB_DIR).filePath(name), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        QSettings settings(QStringLiteral("Morvane"), QStringLiteral("Velastra"));
        settings.setValue(QStringLiteral("Other/Skip Introduction"), QStringLiteral("1"));
    }

    const QDir bin(QCoreApplication::applicationDirPath());
    const QString velastra = bin.filePath("velastra");
    const QString bare = bin.filePath("bare_main_window");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "start to the first paint of the main window, and to idle (medians of %d runs, ms)\n",
        runs);
    std::printf("%10s %14s %12s %8s | %14s %12s %8s\n", "platform", "bare: paint", "Velastra",
                "ratio", "bare: idle", "Velastra", "ratio");

    QStringList platforms{QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms << QStringLiteral("xcb");
    int status = 0;
    for (const QString& platform : platforms) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        env.insert("VELASTRA_REPORT_SHOWN", "1");
        std::vector<double> ours, theirs, oursIdle, theirsIdle;
        for (int i = 0; i < runs + 2; ++i) {
            // A start that never reports (seen now and then under Xvfb) is
            // tried again, twice at most.
            const auto shown = [&](const QString& program) {
                StartTimes t;
                for (int attempt = 0; attempt < 3 && t.idle < 0; ++attempt)
                    t = timeToShown(program, env);
                return t;
            };
            const StartTimes b = shown(bare);
            const StartTimes v = shown(velastra);
            if (b.idle < 0 || v.idle < 0) {
                std::printf("%10s: %s did not show its window\n", qPrintable(platform),
                            b.idle < 0 ? "the bare window" : "Velastra");
                status = 1;
                break;
            }
            if (i >= 2) { // the first two warm the disk cache
                theirs.push_back(b.shown);
                ours.push_back(v.shown);
                theirsIdle.push_back(b.idle);
                oursIdle.push_back(v.idle);
            }
        }
        if (ours.empty()) continue;
        const double b = median(theirs), v = median(ours);
        const double bi = median(theirsIdle), vi = median(oursIdle);
        std::printf("%10s %14.1f %12.1f %8.2f | %14.1f %12.1f %8.2f\n", qPrintable(platform), b, v,
                    v / b, bi, vi, vi / bi);
    }
    std::printf(
        "goal: Velastra at most 1.1 times the bare window, to its first paint and to idle\n");
    return status;
}
