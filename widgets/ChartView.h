#pragma once

#include <QWidget>

#include <functional>

class TChart;

// Shows a chart in a window: paints it, gives it the widget's size, passes
// mouse presses on and repaints whenever the chart asks. The chart is not
// owned: its owner keeps it alive while the view shows it, or takes it away
// first with SetChart(nullptr).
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void syncOpaque();

    TChart* m_chart = nullptr;
};
