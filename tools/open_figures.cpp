// Opens and imports every analysis of a generated project through the main
// window's own commands and writes what each window shows (its record's
// computed figures, results, D-values, fractions and chart points) as one
// line of text; given the file an earlier build wrote, names the lines that
// differ:
//   open_figures OUTFILE [REFERENCEFILE]
// Run it before and after a change that moves how a window is loaded, to see
// which figures the change moved. The project is made afresh in a temporary
// folder from the test sheet's fixtures and generated analyses; a third of
// them name a template the program database does not hold, which the
// template selection answers with "Default".

#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "platform/Chart.h"
#include "platform/Settings.h"
#include "records/SieveStore.h"
#include "records/Workspace.h"
#include "shell/MainForm.h"
#include "shell/ProjectOpening.h"
#include "shell/SieveCommands.h"
#include "tests/analysis/TestSheetCases.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

// Answers in place of the user: every message OK, the chosen file, the
// template "Default" in the selection dialog.
class Answers : public dlg::Answerer {
public:
    QString nextFile;
    QString root; // left out of the messages, which name files in it
    QStringList messages;

    dlg::Result message(const dlg::MessageRequest& m) override {
        QString text = m.text;
        text.replace(root, QStringLiteral("ROOT"));
        messages << text.left(80).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return m.buttons & dlg::Yes ? dlg::Result::Yes : dlg::Result::Ok;
    }
    QString file(const dlg::FileRequest&) override { return nextFile; }
    bool color(QColor&) override { return false; }
    bool font(dlg::FontChoice&) override { return false; }
    int modal(QDialog& d) override {
        auto* f = dynamic_cast<TSelectTemplateForm*>(&d);
        if (!f) return QDialog::Rejected;
        f->FormActivate();
        for (int i = 0; i < f->TemplateList->count(); ++i)
            f->TemplateList->item(i)->setSelected(f->TemplateList->item(i)->text() ==
                                                  QStringLiteral("Default"));
        f->OkBtnClick();
        return f->result();
    }
};

QString num(double v) {
    return QString::number(v, 'g', 17);
}

// What the window shows, as one line.
QString figures(TSieveForm* w, const QStringList& messages) {
    const TGraphPage& p = w->Page;
    const TSieve& s = p.Sieve;
    QStringList out;
    out << w->windowTitle() << p.GraphTemplate.Name << QString::number(w->Saved)
        << QString::number(w->NotYetStored);
    for (const TSieveSizeData& r : s.SieveRows)
        out << num(r.WeightRetained) << num(r.CumulativeWeight) << QString::number(r.Checked);
    for (const THydrometer& h : s.HydrometerRows)
        out << num(h.Reading) << h.SoilDiameter;
    for (const TSieveResults& r : s.Results[0])
        out << num(r.Size) << num(r.PercentPassing);
    for (int t = 0; t < kResultSlots; ++t) {
        out << QString::number(p.SeriesActive[t]) << num(p.D10[t]) << num(p.D30[t])
            << num(p.D60[t]);
        for (const QString& f : p.Fractions[t])
            out << f;
    }
    const TSieveInfo& info = p.SeriesInfo[0];
    out << info.ProjectNumber << info.BoreholeNumber << info.TestDate << info.TestedBy;
    const TLineSeries& curve = w->Series1();
    for (int j = 0; j < curve.Count(); ++j)
        out << num(curve.XValue(j)) << num(curve.YValue(j));
    out << messages;
    return out.join(QLatin1Char('|'));
}

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_figures OUTFILE [REFERENCEFILE]\n");
        return 2;
    }
    // Preferences and databases of its own: the user's stay as they are.
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString databases = QStringLiteral(VELASTRA_DB_DIR);
    for (const char* sub : {"db", "default", "project", "files"})
        QDir(root.path()).mkpath(QLatin1String(sub));
    for (const char* name : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"})
        QFile::copy(databases + QLatin1Char('/') + QLatin1String(name),
                    root.filePath(QStringLiteral("db/")) + QLatin1String(name));
    QFile::copy(databases + QStringLiteral("/velastrablank.mdb"),
                root.filePath(QStringLiteral("project/P1velastra.mdb")));
    settings::writeString(QStringLiteral("Directories"), QStringLiteral("Database"),
                          root.filePath(QStringLiteral("db")));
    settings::writeString(QStringLiteral("Directories"), QStringLiteral("Default"),
                          root.filePath(QStringLiteral("default")));
    Answers answers;
    answers.root = QDir::toNativeSeparators(root.path());
    dlg::setAnswerer(&answers);
    dlg::setMessageSink(&dlg::messageBoxes());

    TMainForm main;
    main.CommandLineArgs.clear();
    TCurrentDb project;
    project.ProjectNumber = QStringLiteral("P1");
    project.ProjectName = QStringLiteral("Figures");
    project.ProjectDirectory = root.filePath(QStringLiteral("project"));
    if (!OpenProjectDatabase(&main, project)) return 2;

    const QList<sheet_cases::Case> cases = sheet_cases::allCases(300);
    TSieveStore store(&main.Workspace->Data);
    store.Project = &main.Workspace->CurrentDb;
    for (int k = 0; k < cases.size(); ++k) {
        TSieve s = cases[k].sieve;
        s.BoreholeNumber = QStringLiteral("B%1").arg(k);
        s.SampleNumber = QStringLiteral("S%1").arg(k);
        s.TestNumber = QStringLiteral("T");
        SaveSieve(store, s, k % 3 ? QStringLiteral("Default") : QStringLiteral("Missing"));
    }

    QStringList lines;
    for (int k = 0; k < cases.size(); ++k) {
        const QString key = QStringLiteral("B%1/S%1/T").arg(k);
        answers.messages.clear();
        if (!OpenSieveWindow(&main, QStringLiteral("B%1").arg(k), QStringLiteral("S%1").arg(k),
                             QStringLiteral("T"))) {
            lines << key + QStringLiteral(" open|not opened|") + answers.messages.join('|');
            continue;
        }
        TSieveForm* w = main.ActiveGraphWindow();
        lines << key + QStringLiteral(" open|") + figures(w, answers.messages);
        // Exported, closed and imported again: the same figures.
        answers.nextFile = root.filePath(QStringLiteral("files/%1.sve").arg(k));
        main.ExportFileMenuItemClick();
        main.DestroyGraphWindow(w);
        answers.messages.clear();
        main.SieveExchangeFileMenuItemClick();
        if (TSieveForm* imported = main.ActiveGraphWindow()) {
            lines << key + QStringLiteral(" import|") + figures(imported, answers.messages);
            main.DestroyGraphWindow(imported);
        }
    }

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return 2;
    out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    out.close();
    std::printf("%lld lines written\n", static_cast<long long>(lines.size()));
    if (argc < 3) return 0;
    const QStringList reference = readLines(QString::fromLocal8Bit(argv[2]));
    const QStringList written = readLines(QString::fromLocal8Bit(argv[1]));
    int differ = 0;
    for (int i = 0; i < std::max(reference.size(), written.size()); ++i)
        if (reference.value(i) != written.value(i)) {
            ++differ;
            std::printf("differs: %s\n", qPrintable(written.value(i).section('|', 0, 0)));
        }
    std::printf("%d of %lld lines differ\n", differ, static_cast<long long>(written.size()));
    return differ ? 1 : 0;
}
