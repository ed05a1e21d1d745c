// Import of a sieve exchange file as the user waits for it: the Import Sieve
// Data command from the answered file dialog to the graph window's first
// paint (1100 x 800), for files of 1,000, 5,000 and 20,000 sieve rows, and
// for a damaged file that declares two billion rows and holds one. Beside
// each figure: the reader alone (ReadSieveExchangeFile into a window) and
// the INI file's load with one lookup per row. Prints medians in ms; the
// goal is well under a second for every file. Two files with a text of 10 MB
// (a borehole number, which refuses the file, and a location, which is left
// out) are refused fast: under 100 ms and 50 MB more memory at the peak
// (the last column, the process's peak resident size above its size before).

#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "platform/IniFile.h"
#include "records/ProgramState.h"
#include "records/ProjectDatabases.h"
#include "records/SieveExchange.h"
#include "shell/MainForm.h"
#include "shell/ProjectOpening.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// Answers the file dialog with the file at hand; other boxes are noted on
// stderr and answered with their first button.
class BenchAnswerer : public dlg::Answerer {
public:
    QString path;
    dlg::Result message(const dlg::MessageRequest& r) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text.left(200)));
        return (r.buttons & dlg::Yes) ? dlg::Result::Yes : dlg::Result::Ok;
    }
    QString file(const dlg::FileRequest&) override { return path; }
    bool color(QColor&) override { return false; }
    bool font(dlg::FontChoice&) override { return false; }
    int modal(QDialog&) override { return 0; }
};

// An export of `rows` sieve rows, as the program writes it.
QString writeExport(const QString& folder, int rows) {
    const QString path = QDir(folder).filePath(QStringLiteral("rows%1.sve").arg(rows));
    TSieveForm form;
    ResetSieveForm(&form);
    TSieve& s = form.Page.Sieve;
    s.BoreholeNumber = QStringLiteral("BH%1").arg(rows);
    s.SampleNumber = QStringLiteral("S1");
    s.TestNumber = QStringLiteral("T1");
    s.TestDate = 45123;
    for (int i = 0; i < rows; ++i)
        s.SieveRows << TSieveSizeData{99, 100.0 / (i + 1), QStringLiteral("No. %1").arg(i),
                                      0.01 * i, 0.02 * i};
    s.Results[0] = {{4.75, 97.3}, {2.0, 83.1}, {0.075, 12.3}};
    form.Page.GraphTemplate.Name = QStringLiteral("Default");
    WriteSieveExchangeFile(&form, path);
    return path;
}

QString writeHugeText(const QString& folder, const QByteArray& key) {
    const QString path = QDir(folder).filePath(QStringLiteral("huge-%1.sve").arg(key.left(4)));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const QByteArray huge(10 * 1024 * 1024, '7');
    QByteArray general = "[General]\r\nBorehole Number=BH9\r\nSample Number=1\r\nTest Number=1\r\n"
                         "Location=Pit\r\n";
    general.replace(key + "=", key + "=" + huge);
    f.write(general + "[Test Data]\r\nPanWeight=1\r\n");
    return path;
}

// Resident sizes in MB: now, and the peak so far.
double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024.0 * 1024) : 0;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QString writeDamaged(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("declares2e9.sve"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[General]\r\nBorehole Number=BH9\r\nSample Number=1\r\nTest Number=1\r\n"
            "[Sieve Size Data]\r\nNumber=2000000000\r\nSize 1999999999=1\r\n");
    return path;
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dbDir = QDir(home.path()).filePath("data/Morvane/Database");
    QDir().mkpath(dbDir);
    for (const char* db : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"}) {
        QFile::copy(QDir(VELASTRA_DB_DIR).filePath(db), QDir(dbDir).filePath(db));
        QFile::setPermissions(QDir(dbDir).filePath(db), QFile::ReadOwner | QFile::WriteOwner);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velastra");
    QApplication::setOrganizationName("Morvane");
    BenchAnswerer answerer;
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());

    TMainForm main;
    main.CommandLineArgs.clear();
    main.resize(1100, 800);
    main.show();
    TCurrentDb project;
    project.ProjectNumber = QStringLiteral("P1");
    project.ProjectName = QStringLiteral("Bench");
    project.ProjectDirectory = QDir(home.path()).filePath("project");
    QDir().mkpath(project.ProjectDirectory);
    if (!OpenProjectDatabase(&main, project)) {
        std::printf("the project did not open\n");
        return 1;
    }

    const QString files = QDir(home.path()).filePath("files");
    QDir().mkpath(files);
    struct Case {
        QString label;
        QString path;
        int runs;
    };
    std::vector<Case> cases;
    // First, while the peak is still the start's.
    cases.push_back({QStringLiteral("10 MB key"), writeHugeText(files, "Borehole Number"), 5});
    cases.push_back({QStringLiteral("10 MB text"), writeHugeText(files, "Location"), 5});
    for (const int rows : {1000, 5000, 20000})
        cases.push_back(
            {QStringLiteral("%1 rows").arg(rows), writeExport(files, rows), rows > 5000 ? 3 : 5});
    cases.push_back({QStringLiteral("declares 2e9"), writeDamaged(files), 5});

    QImage page(1100, 800, QImage::Format_ARGB32_Premultiplied);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("%-14s %9s %16s %12s %14s %12s\n", "file", "KB", "import+paint ms", "reader ms",
                "ini load ms", "peak +MB");
    for (const Case& c : cases) {
        answerer.path = c.path;
        const double before = residentMb();
        const double import = medianMs(c.runs, [&] {
            try {
                main.SieveExchangeFileMenuItemClick();
            } catch (const std::exception&) {
                return; // refused: no window
            }
            TSieveForm* w = main.ActiveGraphWindow();
            if (!w) return;
            page.fill(Qt::white);
            QPainter painter(&page);
            w->Graph1->render(painter, page.size());
            painter.end();
            main.DestroyGraphWindow(w);
        });
        const double reader = medianMs(c.runs, [&] {
            TSieveForm form;
            ResetSieveForm(&form);
            try {
                ReadSieveExchangeFileIntoWindow(&form, c.path);
            } catch (...) {
            }
        });
        const double ini = medianMs(c.runs, [&] {
            const TIniFile file(c.path);
            const int rows =
                file.ReadInteger(QStringLiteral("Sieve Size Data"), QStringLiteral("Number"), 0);
            double sum = 0;
            for (int n = 1; n <= std::min(rows, 20000); ++n)
                sum += file.ReadFloat(QStringLiteral("Sieve Size Data"),
                                      QStringLiteral("Size %1").arg(n), 0);
            if (sum < 0) std::printf("?");
        });
        std::printf("%-14s %9.0f %16.1f %12.1f %14.1f %12.1f\n", qPrintable(c.label),
                    QFileInfo(c.path).size() / 1024.0, import, reader, ini,
                    std::max(0.0, peakResidentMb() - before));
    }
    return 0;
}
