#include "analysis/CurveSmoothing.h"
#include "analysis/ClassificationLimits.h"
#include "page/ClassificationBands.h"
#include "page/CurveDrawing.h"
#include "graphs/SieveForm.h"
#include "page/PageResults.h"
#include "platform/Canvas.h"
#include "platform/Chart.h"
#include "records/Workspace.h"
#include "tests/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

// The curve's arithmetic is tested with the core (tests/analysis); here, the
// curve as a graph window shows it: its results updated, then drawn.

namespace {

TSmoothedCurve smoothed(const std::vector<TCurvePoint>& control, int order) {
    TSmoothedCurve curve;
    EXPECT_TRUE(SmoothCurve(control, order, curve));
    return curve;
}

class CurveWindow : public ::testing::Test {
protected:
    std::unique_ptr<TSieveForm> form = std::make_unique<TSieveForm>();
    QImage image{800, 600, QImage::Format_ARGB32_Premultiplied};

    void SetUp() override {
        ResetSieveForm(form.get());
        form->Graph1->SetSize(800, 600);
        const std::vector<float> limits = ClassificationBoundaries(clsUnified);
        std::copy(limits.begin(), limits.end(), form->Page.GraphTemplate.Limits.begin());
        form->Page.GraphTemplate.nLimits = static_cast<int>(limits.size());
        image.fill(Qt::white);
    }
    void draw(int order, int slot) {
        form->Page.GraphTemplate.CurveDegree[slot] = order;
        form->Page.SeriesActive[slot] = 1;
        UpdatePageResults(form->Page);
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.SetPen(clBlue, 1, TPenStyle::Solid);
        DrawSmoothedCurve(form->Page, canvas, slot);
    }
    int blue() const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(0, 0, 255);
        return n;
    }
};

} // namespace

TEST_F(CurveWindow, SlotZeroIsExtendedToTheFineEnd) {
    // The finest point passes 30 percent; the extension reaches 0 at MinX.
    form->Page.Sieve.Results[0] = {{10, 100}, {1, 60}, {0.1, 30}};
    form->Page.Sieve.Results[1] = form->Page.Sieve.Results[0];
    draw(2, 0);
    draw(2, 1);
    EXPECT_GT(form->Page.D10[0], 0.001);
    EXPECT_LT(form->Page.D10[0], 0.1);
    EXPECT_EQ(form->Page.D10[1], 0); // other slots are never extended
    EXPECT_GT(form->Page.D30[1], 0);
    // Repainting gives the same values, from the kept curve.
    const double d10 = form->Page.D10[0];
    const TCurvePoint* samples = form->Page.SmoothedCurves->Slots[0].Samples.data();
    draw(2, 0);
    EXPECT_EQ(form->Page.D10[0], d10);
    EXPECT_EQ(form->Page.SmoothedCurves->Slots[0].Samples.data(), samples);
    EXPECT_EQ(form->Page.Sieve.Results[0].size(), 3); // the record is unchanged
    // New points are smoothed again.
    form->Page.Sieve.Results[0][2].PercentPassing = 20;
    draw(2, 0);
    EXPECT_NE(form->Page.D10[0], d10);
}

TEST_F(CurveWindow, TheWorkspacesPreferenceTurnsTheExtensionOff) {
    TWorkspace workspace;
    workspace.ExtendLine = false;
    form->SetWorkspace(&workspace);
    form->Page.Sieve.Results[0] = {{10, 100}, {1, 60}, {0.1, 30}};
    draw(2, 0);
    EXPECT_EQ(form->Page.D10[0], 0); // the curve ends at 30 percent
    EXPECT_GT(form->Page.D30[0], 0);
    workspace.ExtendLine = true;
    draw(2, 0);
    EXPECT_GT(form->Page.D10[0], 0.001);
}

TEST_F(CurveWindow, DrawsAndStoresTheSlotsValues) {
    form->Page.Sieve.Results[2] = {{10, 100}, {1, 50}, {0.1, 0}};
    form->Page.GraphTemplate.Classification = clsUnified;
    draw(2, 2);
    EXPECT_GT(blue(), 300);
    EXPECT_NEAR(form->Page.D60[2], 2.80216, 1e-5);
    EXPECT_EQ(form->Page.Fractions[2][frMediumSand], "37.8");
    EXPECT_EQ(form->Page.D60[0], 0); // other slots untouched
}

// The smoothed curve is kept between paints; a change of the results, made
// in place or by a new list, gives the values of the new curve.
TEST_F(CurveWindow, KeptCurvesFollowTheirResults) {
    QList<TSieveResults>& results = form->Page.Sieve.Results[2];
    results = {{10, 100}, {1, 50}, {0.1, 0}};
    draw(2, 2);
    EXPECT_NEAR(form->Page.D60[2], 2.80216, 1e-5);
    results[0].PercentPassing = 80; // in place: 60 % on the first piece at 10 - 9 * 2 / 3
    draw(2, 2);
    EXPECT_NEAR(form->Page.D60[2], 4.0, 0.01);
    results = {{10, 100}, {1, 50}, {0.1, 0}}; // a new list, as at first
    draw(2, 2);
    EXPECT_NEAR(form->Page.D60[2], 2.80216, 1e-5);
    results.append({0.01, 0}); // one more point
    draw(2, 2);
    EXPECT_NE(form->Page.D60[2], 2.80216);
    EXPECT_NEAR(form->Page.D60[2],
                CurveDValues(smoothed(CurveControlPoints(results, false, 0), 2).Samples, 0).D60, 0);
}

TEST_F(CurveWindow, ACurveThatCannotBeDrawnClearsItsSlot) {
    form->Page.Sieve.Results[3] = {{10, 100}, {1, 50}, {0.1, 0}};
    form->Page.GraphTemplate.Classification = clsUnified;
    draw(3, 3);
    EXPECT_GT(form->Page.D60[3], 0);
    EXPECT_FALSE(form->Page.Fractions[3][frLoss].isEmpty());
    image.fill(Qt::white);
    draw(4, 3); // three points, order 4
    EXPECT_EQ(blue(), 0);
    EXPECT_EQ(form->Page.D60[3], 0);
    for (const QString& t : form->Page.Fractions[3])
        EXPECT_TRUE(t.isEmpty());
}

TEST_F(CurveWindow, PointsOutsideTheAxisAreDrawnOnItsEdge) {
    form->Page.GraphTemplate.MinX = 0.01f;
    form->Page.Sieve.Results[1] = {{10, 100}, {0.001, 40}};
    draw(2, 1);
    TChart& chart = *form->Graph1;
    const int edge = chart.CalcXPosValue(0.01);
    const int y = chart.CalcYPosValue(40);
    // (The size axis runs from coarse on the left to fine on the right; the
    // end pixel of a line is not drawn.)
    int atEdge = 0, beyond = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int x = edge - 1; x <= edge; ++x)
            atEdge += image.pixelColor(x, y + dy) == QColor(0, 0, 255);
    for (int yy = 0; yy < image.height(); ++yy)
        for (int x = edge + 1; x < image.width(); ++x)
            beyond += image.pixelColor(x, yy) == QColor(0, 0, 255);
    EXPECT_GT(atEdge, 0);
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(form->Page.D1578[1], 0); // never reaches 15.78
    EXPECT_GT(form->Page.D50[1], 0.001);
}

TEST_F(CurveWindow, AZoomedGraphClipsTheCurveToThePlot) {
    form->Page.Sieve.Results[1] = {{100, 100}, {1, 50}, {0.01, 0}};
    draw(2, 1);
    const int before = blue();
    form->Graph1->ZoomRect(TRect(300, 200, 500, 400));
    ASSERT_TRUE(form->Graph1->Zoomed());
    image.fill(Qt::white);
    draw(2, 1); // the kept curve is converted again for the new axis range
    const TRect clip = form->Graph1->PlotClipRect();
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 255))
                ++(clip.Contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(inside, before);
}
