// A project of 100,000 analyses (made once and cached in
// ~/.cache/velastra-bench; this benchmark works on a copy): what the user
// waits for in the analysis lists and in opening an analysis.
//
// - Open Sieve Analysis: from the command to the list's first paint; then
//   scrolling (a page down, a jump to the middle, a jump to the end, each up
//   to its repaint) and Cancel (from the click until the command is back).
//   Goals: first paint under 30 ms, scrolling and Cancel under 16 ms.
// - The New Sieve Analysis dialog's list of the keys in use, the same way.
// - Typing in each list (a key some row begins with, a key none does, a word
//   of six keys typed in a run): each key from its press to the list's
//   repaint. Goal: under 16 ms a key.
// - Opening an analysis as the user does (the window, the reads, the
//   recalculation and the first paint), as open_bench at smaller sizes.
//
//   large_project_bench [analyses]    (default 100000)

#include "BenchAnalyses.h"
#include "BenchProject.h"
#include "forms/NewSieveForm.h"
#include "forms/SelectSieveForm.h"
#include "graphs/SieveForm.h"
#include "platform/Chart.h"
#include "records/ProgramState.h"
#include "shell/MainForm.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Shows the list dialogs for real and takes their times; answers every other
// box OK.
class ListTimer : public benchdata::NoteAnswerer {
public:
    QElapsedTimer sinceCommand; // started by the caller
    std::vector<double> firstPaint, pageDown, middle, end, cancelClick;
    // The keys typed: one that matches, one that matches nothing, a word.
    QString matching, none, word;
    std::vector<double> matchKey, noneKey, wordKey;
    QElapsedTimer sinceCancel;
    int rowsListed = 0;

    int modal(QDialog& dialog) override {
        auto* list = dialog.findChild<QTableView*>();
        QPushButton* cancel = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Cancel")) cancel = b;
        if (!list || !cancel) {
            std::printf("no list or no Cancel in %s\n", qPrintable(dialog.windowTitle()));
            std::exit(1);
        }
        benchdata::PaintWatch watch;
        list->viewport()->installEventFilter(&watch);
        dialog.show();
        for (int i = 0; i < 10000 && !watch.painted; ++i)
            QApplication::processEvents();
        list->viewport()->removeEventFilter(&watch);
        if (!watch.painted) {
            std::printf("the list never painted\n");
            std::exit(1);
        }
        firstPaint.push_back(ms(sinceCommand));
        rowsListed = list->model()->rowCount();

        QScrollBar* bar = list->verticalScrollBar();
        const auto scrolled = [&](const std::function<void()>& move) {
            QElapsedTimer t;
            t.start();
            move();
            list->viewport()->repaint();
            return ms(t);
        };
        pageDown.push_back(
            scrolled([&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
        middle.push_back(scrolled([&] { bar->setValue(bar->maximum() / 2); }));
        end.push_back(scrolled([&] { bar->setValue(bar->maximum()); }));
        QApplication::processEvents();

        // Typing in the list, from the top, each key up to the list's repaint.
        const auto typed = [&](const QString& keys, std::vector<double>& times) {
            list->setCurrentIndex(list->model()->index(0, 0));
            list->viewport()->repaint();
            // A new run of keys.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < QApplication::keyboardInputInterval() + 50) {
                QApplication::processEvents();
                QThread::msleep(5);
            }
            double worst = 0;
            for (QChar c : keys) {
                const int key = c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                            : Qt::Key_A + (c.toLower().unicode() - 'a');
                QElapsedTimer t;
                t.start();
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(list, &press);
                list->viewport()->repaint();
                worst = std::max(worst, ms(t));
            }
            times.push_back(worst);
        };
        typed(matching, matchKey);
        typed(none, noneKey);
        typed(word, wordKey);
        QApplication::processEvents();

        sinceCancel.start();
        cancel->click();
        return dialog.result();
    }
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int analyses = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;
    ListTimer timer;
    dlg::setAnswerer(&timer);
    dlg::setMessageSink(&dlg::messageBoxes());

    const QString cached = benchdata::cachedProject(analyses, QStringLiteral("Default"));
    if (cached.isEmpty()) {
        std::printf("the project of %d analyses could not be made\n", analyses);
        return 1;
    }
    const benchdata::BenchProject files = benchdata::PlaceBenchProject(home.path(), cached);
    const QString project = files.project;
    TMainForm main;
    benchdata::ShowOnBenchProject(main, files);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("project of %d analyses (%.0f MB), medians of 5 runs after 2, ms\n", analyses,
                QFileInfo(project).size() / 1048576.0);
    std::printf("%-22s %12s %10s %10s %10s %10s | %10s %10s %10s\n", "list", "first paint",
                "page down", "middle", "end", "Cancel", "key found", "key none", "word");
    const auto timeList = [&](const char* name, const std::function<void()>& command,
                              const char* matching, const char* word) {
        ListTimer fresh;
        fresh.matching = QString::fromLatin1(matching);
        fresh.none = QStringLiteral("x");
        fresh.word = QString::fromLatin1(word);
        dlg::setAnswerer(&fresh);
        std::vector<double> cancel;
        for (int i = 0; i < 7; ++i) {
            fresh.sinceCommand.start();
            command();
            cancel.push_back(ms(fresh.sinceCancel));
            QApplication::processEvents();
        }
        const auto late = [](std::vector<double> v) {
            return std::vector<double>(v.begin() + 2, v.end());
        };
        std::printf("%-22s %12.2f %10.2f %10.2f %10.2f %10.2f | %10.2f %10.2f %10.2f   (%d rows; "
                    "typed \"%s\", \"x\", \"%s\", the slowest key of each)\n",
                    name, median(late(fresh.firstPaint)), median(late(fresh.pageDown)),
                    median(late(fresh.middle)), median(late(fresh.end)), median(late(cancel)),
                    median(late(fresh.matchKey)), median(late(fresh.noneKey)),
                    median(late(fresh.wordKey)), fresh.rowsListed, matching, word);
        dlg::setAnswerer(&timer);
    };
    timeList(
        "Open Sieve Analysis", [&] { main.OpenSieveAnalysisMenuItemClick(); }, "s", "s9");
    timeList(
        "New Sieve Analysis",
        [&] {
            TNewSieveForm dialog(&main, main.Workspace.get());
            dlg::execModal(dialog);
        },
        "b", "bh99990");
    std::printf(
        "goals: first paint under 30 ms; scrolling, Cancel and each key typed under 16 ms\n");

    // Opening one analysis of the project, up to the end of its first paint.
    std::vector<double> opens;
    for (int i = 0; i < 13; ++i) {
        const int n = analyses / 2 + i;
        QElapsedTimer t;
        t.start();
        if (!OpenSieveWindow(&main, QStringLiteral("BH%1").arg(n), benchdata::fillerSample(n),
                             QStringLiteral("T1"))) {
            std::printf("open failed\n");
            return 1;
        }
        TSieveForm* opened = main.ActiveGraphWindow();
        benchdata::PaintWatch watch;
        opened->GraphView->installEventFilter(&watch);
        for (int k = 0; k < 1000 && !watch.painted; ++k)
            QApplication::processEvents();
        opened->GraphView->removeEventFilter(&watch);
        if (i >= 2) opens.push_back(ms(t));
        main.DestroyGraphWindow(opened);
        QApplication::processEvents();
    }
    std::printf("user's open of an analysis: %.2f ms (goal under 5 ms, as at 10,000)\n",
                median(opens));
    return 0;
}
