// The undo snapshot an edit writes before it changes a window (Sample
// Information, Test Data, the template editors): the median time of one
// snapshot of a sieve-analysis window with 30 sieve rows and of a template
// window with an envelope, into a folder on the disk the program's default
// folder is on. A snapshot is a scratch file, written without forcing it to
// disk; run under `strace -f -c -e trace=fsync,fdatasync` to see that no
// snapshot syncs. Beside it, the same files written as an export writes
// them (a temporary file synced to disk, then renamed), which is how
// snapshots were written before, twice per snapshot.

#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "records/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianMs(TSieveForm& form, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        SaveUndoSnapshot(&form);
        times.push_back(timer.nsecsElapsed() / 1e6);
        QStringList& files =
            form.Kind == TGraphWindowKind::Analysis ? form.SieveUndoFiles : form.TemplateUndoFiles;
        RemoveUndoSnapshot(files.takeLast());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The window's state written as an export writes a file, as many times.
double exportMedianMs(TSieveForm& form, const QString& folder, int runs) {
    std::vector<double> times;
    const QString path = QDir(folder).filePath(QStringLiteral("export.tmp"));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (form.Kind == TGraphWindowKind::Analysis)
            WriteSieveExchangeFile(&form, path);
        else
            WriteTemplateFile(&form, path);
        times.push_back(timer.nsecsElapsed() / 1e6);
        QFile::remove(path);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Beside the program's default folder, on the same disk, unless told.
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::homePath();
    QTemporaryDir folder(QDir(base).filePath("undo-bench-XXXXXX"));
    TWorkspace workspace;
    workspace.DefaultDir = folder.path();

    TSieveForm sieve;
    sieve.SetWorkspace(&workspace);
    ResetSieveForm(&sieve);
    sieve.Kind = TGraphWindowKind::Analysis;
    TSieve& s = sieve.Page.Sieve;
    s.BoreholeNumber = QStringLiteral("BH1");
    s.SampleNumber = QStringLiteral("S1");
    s.TestNumber = QStringLiteral("T1");
    s.Description = QStringLiteral("Brown silty sand\nwith gravel");
    for (int i = 0; i < 30; ++i) {
        s.SieveRows << TSieveSizeData{99, 100.0 / (i + 1), QStringLiteral("No. %1").arg(i), 0.5 * i,
                                      0.75 * i};
        s.Results[0] << TSieveResults{100.0 / (i + 1), 100.0 - 3 * i};
    }

    TSieveForm tpl;
    tpl.SetWorkspace(&workspace);
    ResetSieveForm(&tpl);
    tpl.Kind = TGraphWindowKind::Template;
    tpl.Page.GraphTemplate.Name = QStringLiteral("Bench");
    TEnvelope envelope;
    for (int i = 0; i < 12; ++i) {
        envelope.Lower << TEnvelopePoint{0.075 * (i + 1), 5.0 * i};
        envelope.Upper << TEnvelopePoint{0.075 * (i + 1), 5.0 * i + 10};
    }
    SetWindowEnvelope(&tpl, envelope);

    std::printf("undo snapshot, median of 200 (ms), in %s\n", qPrintable(folder.path()));
    std::printf("%-24s %10s %22s\n", "window", "snapshot", "one synced export");
    std::printf("%-24s %10.3f %22.3f\n", "sieve analysis", medianMs(sieve, 200),
                exportMedianMs(sieve, folder.path(), 50));
    std::printf("%-24s %10.3f %22.3f\n", "template", medianMs(tpl, 200),
                exportMedianMs(tpl, folder.path(), 50));
    return 0;
}
