// Paint time of a full graph page, drawn by the graph window's own paint: five
// curves smoothed at order 5, the classification band, the sieve-size scale,
// the decade grid, the shaded specification envelope, the legend (5 rows, 10
// columns) and the header with a bitmap, on a 1600 x 1000 chart.
//
// The headline is the first paint after a change of data: each curve's results
// change (as after an edit of the test data), the series take the new points,
// the page's results follow (smoothing, D-values, fractions), and the window
// repaints. Beside it, what the change itself costs (the series taking the
// new points and the page's results),
// the cached repaint (nothing changed), and what the chart's render alone
// costs of each. The window is a real one on the offscreen platform and
// is repainted through its paint event. Targets at 1000 points a curve: first
// paint after a change under 5 ms, cached repaint under 2 ms.
//
// Those leave out what an edit costs before the drawing. The whole wait of
// an edit is timed too, with the Test Data and Sample Information dialogs
// shown for real (under the X server too when DISPLAY is set): from OK to
// the first pixels of the graph's repaint (target under 5 ms) and until the
// event loop is idle again, the dialog hidden and torn down (under 8 ms).
// And without showing the dialog: the Test Data dialog's OK with a changed weight, up
// to the end of the window's repaint (the dialog reading and recomputing the
// analysis, the undo snapshot, the graph update, the paint), with its parts
// beside it. Target: under 3 ms.
//
//   paint_bench [points per curve] [PNG file for the page]

#include "BenchAnalyses.h"
#include "BenchPage.h"
#include "analysis/CurveSmoothing.h"
#include "forms/DataEntryForm.h"
#include "forms/SampleForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/UpdateGraph.h"
#include "records/Workspace.h"
#include "widgets/FloatEdit.h"

#include "platform/Chart.h"
#include "records/ProgramState.h"
#include "widgets/ChartView.h"
#include <QPushButton>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace benchpage;

constexpr int kRuns = 51;

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median of `work` over kRuns, with `before` run untimed ahead of each.
double timeMs(const std::function<void()>& before, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        if (before) before();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Runs the event loop until the window is on the screen and a little more,
// so that an X server has mapped and painted it before the clock runs.
void untilOnScreen(QWidget* window) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000 && !(window->windowHandle() && window->windowHandle()->isExposed()))
        QApplication::processEvents();
    t.restart();
    while (t.elapsed() < 100)
        QApplication::processEvents();
}

struct Figures {
    double change, changedRepaint, changedRender, cachedRepaint, cachedRender, smoothing;
};

Figures measure(int n, const QString& pngFile) {
    TWorkspace workspace;
    setUpPageWorkspace(workspace);
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&workspace);
    setUpPage(form.get(), n);
    TChart& chart = *form->Graph1;
    // A real window: the chart fills its client area at 1600 x 1000.
    form->show();
    form->resize(form->size() + (QSize(kWidth, kHeight) - chart.Size()));
    untilOnScreen(form.get());
    UpdateGraph(form.get());
    QApplication::processEvents();

    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const auto render = [&] {
        QPainter painter(&image);
        chart.render(painter, image.size());
    };
    const auto repaint = [&] { form->GraphView->repaint(); };
    bool edited = false;
    const auto change = [&] {
        edited = !edited;
        changeData(form.get(), n, edited);
    };
    for (int i = 0; i < 5; ++i) {
        change();
        repaint(); // warm the font and glyph caches
    }

    Figures f{};
    f.change = timeMs(nullptr, change);
    f.changedRepaint = timeMs(change, repaint);
    f.changedRender = timeMs(change, render);
    f.cachedRepaint = timeMs(nullptr, repaint);
    f.cachedRender = timeMs(nullptr, render);

    std::vector<std::vector<TCurvePoint>> controls;
    for (int k = 0; k < kResultSlots; ++k)
        controls.push_back(CurveControlPoints(form->Page.Sieve.Results[k], k == 0, 0.001));
    f.smoothing = timeMs(nullptr, [&] {
        for (const auto& control : controls) {
            TSmoothedCurve curve;
            SmoothCurve(control, 5, curve);
        }
    });
    if (!pngFile.isEmpty()) {
        render();
        image.save(pngFile);
    }
    return f;
}

// Notes when the pixels of one widget's first paint are out, on the clock
// the answerer starts at OK: at the first event after that paint other than
// a paint (the paints of one round and their flush come before any other
// event), or when the event loop has nothing more to do.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, const QElapsedTimer& clock) : widget_(widget), clock_(clock) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    double shownAt = -1;
    bool painted() const { return painted_; }
    void noteShown() {
        if (painted_ && shownAt < 0) shownAt = clock_.nsecsElapsed() / 1e6;
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (object == widget_) painted_ = true;
        } else {
            noteShown();
        }
        return false;
    }

private:
    QWidget* widget_;
    const QElapsedTimer& clock_;
    bool painted_ = false;
};

// The user at the Test Data dialog: changes the dry weight and presses OK,
// which starts the clock.
class EditAnswerer : public benchdata::NoteAnswerer {
public:
    bool edited = false;
    QElapsedTimer sinceOk;
    int modal(QDialog& dialog) override {
        auto* form = dynamic_cast<TDataEntryForm*>(&dialog);
        if (!form) return QDialog::Rejected;
        form->FormActivate();
        edited = !edited;
        form->DrySampleWeight->WriteValue(edited ? 2601.7 : 2598.3);
        sinceOk.start();
        form->OK->click();
        return form->result();
    }
};

struct EditFigures {
    double editToPixels, snapshot, graphUpdate, repaint;
};

// The whole edit on the page of n points a curve: the window's own analysis
// is slot 1, the four other curves as on the page.
EditFigures measureEdit(int n) {
    QTemporaryDir scratch; // the undo snapshots go here
    TWorkspace workspace;
    workspace.DefaultDir = scratch.path();
    loadStandardSieves(workspace);
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&workspace);
    setUpPage(form.get(), n);
    const auto others = form->Page.Sieve.Results;
    form->Page.Sieve = benchdata::weighedAnalysis();
    for (int k = 1; k < kResultSlots; ++k)
        form->Page.Sieve.Results[k] = others[k];
    form->show();
    form->resize(form->size() + (QSize(kWidth, kHeight) - form->Graph1->Size()));
    untilOnScreen(form.get());

    EditAnswerer answerer;
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());
    // From OK to the end of the window's repaint, wherever the program does
    // it; what it leaves for later (the dialog's teardown among others) runs
    // untimed before the next edit, as it would while the user looks.
    const auto edit = [&] {
        double shownAt = -1;
        {
            PaintWatch watch(form->GraphView, answerer.sinceOk);
            form->TestDataMenuItemClick();
            for (int i = 0; i < 1000 && !watch.painted(); ++i)
                QApplication::processEvents();
            watch.noteShown();
            shownAt = watch.shownAt;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return shownAt;
    };
    for (int i = 0; i < 5; ++i)
        edit();
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(edit());
    EditFigures f{};
    f.editToPixels = median(times);
    f.snapshot = timeMs(nullptr, [&] { SaveUndoSnapshot(form.get()); });
    f.graphUpdate = timeMs(nullptr, [&] { UpdateGraph(form.get()); });
    f.repaint = timeMs(nullptr, [&] { form->GraphView->repaint(); });
    dlg::setAnswerer(nullptr);
    return f;
}

// The user at a dialog shown for real (under the X server when there is
// one): the dialog is on the screen and settled, a field is changed, and OK
// is clicked, which starts the clock. Times the first pixels of the graph
// window's repaint and the moment the event loop is idle again, ready for
// the next key (the dialog's hiding and teardown included).
class ShownEditAnswerer : public benchdata::NoteAnswerer {
public:
    std::function<void(QDialog&)> edit;
    std::function<QPushButton*(QDialog&)> ok;
    QElapsedTimer sinceOk;
    std::function<void()> atOk;
    int modal(QDialog& dialog) override {
        QTimer::singleShot(0, &dialog, [&] {
            for (int i = 0;
                 i < 2000 && !(dialog.windowHandle() && dialog.windowHandle()->isExposed()); ++i) {
                QApplication::processEvents();
                QThread::usleep(500);
            }
            settle(40);
            edit(dialog);
            settle(20);
            atOk();
            sinceOk.start();
            ok(dialog)->click();
        });
        return dialog.exec();
    }
    static void settle(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QApplication::processEvents();
            QThread::usleep(500);
        }
    }
};

struct ShownFigures {
    double pixels, idle, laterStall;
};

ShownFigures measureShown(int n, bool sampleInformation) {
    QTemporaryDir scratch; // the undo snapshots go here
    TWorkspace workspace;
    workspace.DefaultDir = scratch.path();
    loadStandardSieves(workspace);
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&workspace);
    setUpPage(form.get(), n);
    const auto others = form->Page.Sieve.Results;
    form->Page.Sieve = benchdata::weighedAnalysis();
    for (int k = 1; k < kResultSlots; ++k)
        form->Page.Sieve.Results[k] = others[k];
    form->show();
    form->resize(form->size() + (QSize(kWidth, kHeight) - form->Graph1->Size()));
    untilOnScreen(form.get());

    ShownEditAnswerer answerer;
    bool edited = false;
    if (sampleInformation) {
        answerer.edit = [&](QDialog& d) {
            edited = !edited;
            static_cast<TSampleForm&>(d).Location->setText(edited ? "North pit" : "South pit");
        };
        answerer.ok = [](QDialog& d) { return static_cast<TSampleForm&>(d).OkBtn; };
    } else {
        answerer.edit = [&](QDialog& d) {
            edited = !edited;
            static_cast<TDataEntryForm&>(d).DrySampleWeight->WriteValue(edited ? 2601.7 : 2598.3);
        };
        answerer.ok = [](QDialog& d) { return static_cast<TDataEntryForm&>(d).OK; };
    }
    dlg::setAnswerer(&answerer);
    dlg::setMessageSink(&dlg::messageBoxes());

    std::unique_ptr<PaintWatch> watch;
    answerer.atOk = [&] {
        watch = std::make_unique<PaintWatch>(form->GraphView, answerer.sinceOk);
    };
    const auto once = [&]() -> ShownFigures {
        double idleAt = -1;
        bool returned = false;
        const auto blocking = QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
                if (returned && idleAt < 0) idleAt = answerer.sinceOk.nsecsElapsed() / 1e6;
            });
        if (sampleInformation)
            form->SampleInformationMenuItemClick();
        else
            form->TestDataMenuItemClick();
        returned = true;
        QTimer::singleShot(100, [] {});
        while (idleAt < 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(blocking);
        watch->noteShown();
        ShownFigures f{watch->shownAt, idleAt, 0};
        watch.reset();
        // What the program does after, while the user looks (the dialog's
        // teardown): the longest a key typed then would wait.
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 150) {
            QElapsedTimer step;
            step.start();
            QApplication::processEvents();
            f.laterStall = std::max(f.laterStall, step.nsecsElapsed() / 1e6);
            QThread::usleep(200);
        }
        return f;
    };
    for (int i = 0; i < 3; ++i)
        once();
    std::vector<double> pixels, idle, stall;
    for (int i = 0; i < 21; ++i) {
        const ShownFigures f = once();
        pixels.push_back(f.pixels);
        idle.push_back(f.idle);
        stall.push_back(f.laterStall);
    }
    dlg::setAnswerer(nullptr);
    return {median(pixels), median(idle), median(stall)};
}

void printShown(int n) {
    for (const bool sample : {false, true}) {
        const ShownFigures f = measureShown(n, sample);
        std::printf("  %s OK, the dialog shown (%s, %d points a curve): to pixels %7.3f ms "
                    "(target < 5 ms), to idle %7.3f ms (target < 8 ms); the longest step "
                    "in the 150 ms after: %.3f ms\n",
                    sample ? "Sample Information" : "Test Data",
                    qPrintable(QGuiApplication::platformName()), n, f.pixels, f.idle, f.laterStall);
    }
}

void printEdit(int n, const EditFigures& f) {
    std::printf(
        "  an edit to pixels (Test Data OK, %d points a curve): %7.3f ms  (target < 3 ms)\n", n,
        f.editToPixels);
    std::printf("    the undo snapshot alone:          %7.3f ms\n", f.snapshot);
    std::printf("    the graph update alone:           %7.3f ms\n", f.graphUpdate);
    std::printf("    the repaint alone:                %7.3f ms\n", f.repaint);
}

void print(int n, const Figures& f) {
    std::printf("graph page %dx%d: 5 curves x %d points at order 5, band, sieve scale, shaded "
                "envelope, legend 5 x 10, header with a bitmap (medians of %d)\n",
                kWidth, kHeight, n, kRuns);
    std::printf("  first paint after a change of data: %7.3f ms%s\n", f.changedRepaint,
                n >= 1000 ? "  (target < 5 ms)" : "");
    std::printf("    the chart's render alone:         %7.3f ms\n", f.changedRender);
    std::printf("    the change itself (new results into the 5 series and the page's results): "
                "%.3f ms\n",
                f.change);
    std::printf("  cached repaint:                     %7.3f ms%s\n", f.cachedRepaint,
                n >= 1000 ? "  (target < 2 ms)" : "");
    std::printf("    the chart's render alone:         %7.3f ms\n", f.cachedRender);
    std::printf("  smoothing the 5 curves (5000 samples each): %.3f ms\n", f.smoothing);
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless the platform is given; the X server's run (when
    // DISPLAY is set) is a second process of this program.
    const bool platformGiven = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformGiven) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    const int n = argc > 1 ? std::clamp(std::atoi(argv[1]), 6, 100000) : 1000;
    const QString png = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    print(n, measure(n, png));
    printEdit(n, measureEdit(n));
    printShown(n);
    if (argc <= 1) {
        print(30, measure(30, QString()));
        printEdit(30, measureEdit(30));
        printShown(30);
    }
    if (!platformGiven && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("\n");
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        x.setProcessEnvironment(env);
        x.setProcessChannelMode(QProcess::ForwardedChannels);
        x.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
        x.waitForFinished(-1);
        return x.exitCode();
    }
    return 0;
}
