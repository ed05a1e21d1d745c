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
// an edit is timed too: the Test Data dialog's OK with a changed weight, up
// to the end of the window's repaint (the dialog reading and recomputing the
// analysis, the undo snapshot, the graph update, the paint), with its parts
// beside it. Target: under 3 ms.
//
//   paint_bench [points per curve] [PNG file for the page]

#include "BenchAnalyses.h"
#include "BenchPage.h"
#include "analysis/CurveSmoothing.h"
#include "forms/DataEntryForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/UpdateGraph.h"
#include "records/Workspace.h"
#include "widgets/FloatEdit.h"

#include "platform/Chart.h"
#include "records/ProgramState.h"
#include "widgets/ChartView.h"
#include <QPushButton>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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
    QApplication::processEvents();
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
    QApplication::processEvents();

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::clamp(std::atoi(argv[1]), 6, 100000) : 1000;
    const QString png = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    print(n, measure(n, png));
    printEdit(n, measureEdit(n));
    if (argc <= 1) {
        print(30, measure(30, QString()));
        printEdit(30, measureEdit(30));
    }
    return 0;
}
