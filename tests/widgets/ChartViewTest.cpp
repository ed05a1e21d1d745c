/*
 * Drives a TChartView over a TChart inside a running QApplication. The view hands its size to the
 * chart before its OnResize hook runs, and it shows exactly what the chart renders on its own.
 * Changes to the chart repaint the view only while the view holds that chart. A draw hook that
 * throws still yields a full-size picture. Mouse presses reach OnMouseDown unless mouse input is
 * switched off.
 */
#include "widgets/ChartView.h"
#include "platform/Chart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void addCurve(TChart& chart) {
    chart.BottomAxis().Logarithmic = true;
    chart.BottomAxis().SetMinMax(0.001, 1000);
    chart.LeftAxis().SetMinMax(0, 100);
    TLineSeries& s = chart.AddSeries();
    // Each point divides the size by 3 and takes 8 off the percent: 100/92, 33.3/84 and so on down
    // to about 0.0051/28, ten points in all, inside the axis ranges set above; the next size,
    // about 0.0017, ends the loop.
    for (double size = 100, percent = 100; size > 0.002; size /= 3, percent -= 8)
        s.AddXY(size, percent);
}

} // namespace

TEST(ChartView, PaintsTheChartAtItsOwnSize) {
    TChart chart;
    addCurve(chart);
    TChartView view(&chart);
    int resized = 0;
    view.OnResize = [&] {
        ++resized;
        EXPECT_EQ(chart.Size(), view.size()); // the chart has the new size first
    };
    view.resize(520, 310);
    view.show();
    QApplication::processEvents();
    EXPECT_GE(resized, 1);
    EXPECT_EQ(chart.Size(), QSize(520, 310));
    // Both images are converted to RGB32 so that only pixels are compared, not the formats the
    // grab and the render happen to produce.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, chart.renderToImage().convertToFormat(QImage::Format_RGB32));
}

TEST(ChartView, ChangesToTheChartRepaintTheViewUntilItLetsGo) {
    TChart chart;
    addCurve(chart);
    auto view = std::make_unique<TChartView>(&chart);
    view->resize(300, 200);
    view->show();
    QApplication::processEvents();
    PaintCount count;
    view->installEventFilter(&count);
    chart.Series(0).AddXY(5, 50);
    QApplication::processEvents();
    EXPECT_GE(count.paints, 1);

    view->SetChart(nullptr); // the owner takes its chart back
    QApplication::processEvents();
    EXPECT_FALSE(chart.OnRepaintRequest);
    count.paints = 0;
    chart.LeftAxis().SetMinMax(0, 50); // reaches no view
    QApplication::processEvents();
    EXPECT_EQ(count.paints, 0);
    view->SetChart(&chart);
    // Destroying a view that still holds the chart must also clear the chart's repaint hook, so
    // the Repaint below reaches no view.
    view.reset();
    EXPECT_FALSE(chart.OnRepaintRequest);
    chart.Repaint();
}

TEST(ChartView, AFailingHookCostsThePictureNotTheProgram) {
    TChart chart;
    chart.OnAfterDraw = [](TCanvas&) { throw std::runtime_error("broken page"); };
    TChartView view(&chart);
    view.resize(300, 200);
    EXPECT_EQ(view.grab().size(), QSize(300, 200));
    // The failed draw still leaves the chart without a canvas, so a later render works once the
    // hook is removed.
    EXPECT_EQ(chart.Canvas(), nullptr);
    chart.OnAfterDraw = nullptr;
    EXPECT_FALSE(chart.renderToImage().isNull());
}

TEST(ChartView, MousePressesReachTheHookOrPassThrough) {
    TChart chart;
    TChartView view(&chart);
    view.resize(400, 300); // a page fits: the chart is drawn at the view's own scale
    view.show();
    std::vector<std::pair<Qt::MouseButton, QPoint>> presses;
    view.OnMouseDown = [&](Qt::MouseButton b, QPoint p) { presses.emplace_back(b, p); };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), view.mapToGlobal(QPointF(40, 30)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    EXPECT_TRUE(press.isAccepted());
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].first, Qt::RightButton);
    EXPECT_EQ(presses[0].second, QPoint(40, 30));
    EXPECT_TRUE(view.MouseEnabled());
    view.SetMouseEnabled(false);
    EXPECT_FALSE(view.MouseEnabled());
    // With this attribute set, Qt delivers presses to whatever lies beneath the view instead of to
    // the view.
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}
