#include "page/CurveDrawing.h"
#include "analysis/CurveSmoothing.h"
#include "platform/Canvas.h"
#include "tests/page/ChartedPage.h"
#include "tests/page/RecordingDevice.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A curve of one slot on a plot that fills its 800 x 400 chart.
class Curve : public ::testing::Test, protected ChartedPage {
protected:
    void SetUp() override {
        MakeBarePlot(chart);
        page.Sieve.Results[0] = {{75, 100},   {19, 86},    {4.75, 68}, {2, 57},
                                 {0.425, 38}, {0.075, 19}, {0.02, 13}, {0.005, 6}};
        page.SeriesActive[0] = 1;
        update();
    }
    // The curve's line as drawn through a painter that shows the chart at a
    // scale (a screen of 150 or 200 percent), in chart pixels.
    std::vector<QLineF> draw(double scale) {
        recording::Device device(int(800 * scale), int(400 * scale));
        {
            QPainter painter(&device);
            painter.scale(scale, scale);
            TCanvas canvas(painter);
            canvas.SetPen(clBlue, 1, TPenStyle::Solid);
            DrawSmoothedCurve(page, canvas, 0);
        }
        return device.engine().lines;
    }
};

} // namespace

// At 150 and 200 percent the curve is drawn at the screen's resolution: its
// points lie on the screen's pixels, each within half a screen pixel of the
// curve, not on whole chart pixels (a staircase of steps two screen pixels
// high at 200 percent).
TEST_F(Curve, DrawnAtTheResolutionOfTheScreen) {
    const std::vector<TCurvePoint>& samples = page.SmoothedCurves->Slots[0].Samples;
    ASSERT_GT(samples.size(), 1000u);
    std::vector<QPointF> exact;
    for (const TCurvePoint& s : samples)
        exact.emplace_back(chart.BottomAxis().CalcPosReal(std::clamp(s.Size, 0.001, 1000.0)),
                           chart.LeftAxis().CalcPosReal(std::clamp(s.Percent, 0.0, 100.0)));
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const std::vector<QLineF> lines = draw(scale);
        ASSERT_GT(lines.size(), 100u);
        // A one-pixel pen stands half a chart pixel right of and below its
        // line on a scaled screen, where it covers the pixels it covers at 100.
        const double shift = scale == 1 ? 0 : 0.5;
        int offScreenPixels = 0, offChartPixels = 0;
        double farthest = 0;
        size_t next = 0;
        for (const QLineF& line : lines) {
            const QPointF p = line.p1() - QPointF(shift, shift);
            // On the screen's pixels.
            offScreenPixels += std::abs(p.x() * scale - std::round(p.x() * scale)) > 1e-6 ||
                               std::abs(p.y() * scale - std::round(p.y() * scale)) > 1e-6;
            offChartPixels += p.x() != std::round(p.x()) || p.y() != std::round(p.y());
            // Within half a screen pixel of the samples, in their order.
            double nearest = 1e9;
            for (size_t i = next; i < exact.size(); ++i) {
                const double d =
                    std::max(std::abs(exact[i].x() - p.x()), std::abs(exact[i].y() - p.y()));
                if (d < nearest) {
                    nearest = d;
                    next = i;
                }
                if (d > nearest + 2) break;
            }
            farthest = std::max(farthest, nearest);
        }
        EXPECT_EQ(offScreenPixels, 0);
        EXPECT_LE(farthest, 0.5 / scale + 1e-6);
        if (scale == 1) {
            EXPECT_EQ(offChartPixels, 0);
        } else {
            EXPECT_GT(offChartPixels, int(lines.size() / 4));
        }
    }
}
