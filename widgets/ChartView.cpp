#include "widgets/ChartView.h"

#include "platform/Chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <exception>

TChartView::TChartView(TChart* chart, QWidget* parent) : QWidget(parent) {
    SetChart(chart);
}

TChartView::~TChartView() {
    SetChart(nullptr);
}

double TChartView::Scale() const {
    return std::min({1.0, double(width()) / SmallestPageWidth,
                     double(height()) / SmallestPageHeight});
}

QSize TChartView::ChartSize() const {
    const double s = Scale();
    if (s >= 1 || s <= 0) return size();
    return QSize(static_cast<int>(std::ceil(width() / s)),
                 static_cast<int>(std::ceil(height() / s)));
}

void TChartView::SetChart(TChart* chart) {
    if (m_chart) m_chart->OnRepaintRequest = nullptr;
    m_chart = chart;
    if (m_chart) {
        m_chart->SetSize(ChartSize());
        m_chart->OnRepaintRequest = [this] { update(); };
    }
    syncOpaque();
    update();
}

// A chart with a background colour paints every pixel: nothing under it need
// be painted first.
void TChartView::syncOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent, m_chart && m_chart->Color != clNone);
}

void TChartView::SetMouseEnabled(bool enabled) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool TChartView::MouseEnabled() const {
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TChartView::paintEvent(QPaintEvent*) {
    if (!m_chart) return;
    const bool opaque = m_chart->Color != clNone;
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) {
        // Without a background what lies under the chart shows: paint again
        // with that drawn first (and the other way round).
        syncOpaque();
        if (!opaque) {
            update();
            return;
        }
    }
    QPainter painter(this);
    const double s = Scale();
    if (s < 1 && s > 0) painter.scale(s, s);
    // Nothing may leave a paint event; a failing hook costs the rest of the
    // picture, not the program.
    try {
        m_chart->render(painter, ChartSize());
    } catch (const std::exception& e) {
        qWarning("Chart paint failed: %s", e.what());
    } catch (...) {
        qWarning("Chart paint failed");
    }
}

void TChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_chart) m_chart->SetSize(ChartSize());
    if (OnResize) OnResize();
}

void TChartView::mousePressEvent(QMouseEvent* event) {
    if (!OnMouseDown) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double s = Scale();
    const QPointF at = s < 1 && s > 0 ? event->position() / s : event->position();
    OnMouseDown(event->button(), at.toPoint());
    event->accept();
}
