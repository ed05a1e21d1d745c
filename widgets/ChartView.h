#pragma once

#include <QWidget>

#include <functional>

class TChart;

// Shows a chart in a window: paints it, gives it the widget's size, passes
// mouse presses on and repaints whenever the chart asks. A view smaller than
// the smallest page (SmallestPage) gives its chart the size it would have at
// that scale and shows it scaled down whole: a page's fonts keep their size,
// and on a smaller page its band, legend and header would run into one
// another. The chart is not owned: its owner keeps it alive while the view
// shows it, or takes it away first with SetChart(nullptr).
class TChartView : public QWidget {
    Q_OBJECT

public:
    explicit TChartView(TChart* chart, QWidget* parent = nullptr);
    ~TChartView() override;

    TChart* Chart() const { return m_chart; }
    // Shows another chart (or none), laid out at the view's size.
    void SetChart(TChart* chart);

    // A mouse press on the chart while the mouse is enabled.
    std::function<void(Qt::MouseButton button, QPoint position)> OnMouseDown;
    // After a change of size, once the chart has the new one.
    std::function<void()> OnResize;

    // A view whose mouse is disabled lets clicks through to its parent.
    void SetMouseEnabled(bool enabled);
    bool MouseEnabled() const;

    static constexpr int SmallestPageWidth = 300;
    static constexpr int SmallestPageHeight = 225;
    // How the chart is drawn in the view: 1, or less in a view smaller than
    // the smallest page; and the chart's size at that scale.
    double Scale() const;
    QSize ChartSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void syncOpaque();

    TChart* m_chart = nullptr;
};
