// The titles of a page drawn small (a tiled window) or at a large scale: the
// classification band's title and the legend's column titles are drawn whole
// in a smaller font rather than cut at the window's edge, shortened to
// "Sy…", or drawn over another text of the page.
#include "analysis/ClassificationLimits.h"
#include "page/GraphPage.h"
#include "page/LegendTable.h"
#include "page/PageChart.h"
#include "page/PageChartSetup.h"
#include "page/PageResults.h"
#include "platform/Chart.h"
#include "platform/LogFont.h"
#include "records/Workspace.h"
#include "tests/page/RecordingDevice.h"

#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>
#include <tuple>

namespace {

const QChar kEllipsis(0x2026);

// A page of one analysis with the default template, drawn at a size and a
// scale as a window of that size shows it.
struct SmallPage {
    TWorkspace workspace;
    TGraphPage page;
    TChart chart;
    recording::Device device;

    SmallPage(int width, int height, float scale) : device(width, height) {
        workspace.SieveSizeList = {{75, "3 in"}, {4.75, "No. 4"}, {0.075, "No. 200"}};
        ResetGraphPage(page);
        page.Workspace = &workspace;
        page.FontScale = scale;
        page.Sieve.Results[0] = {{75, 100}, {4.75, 71}, {0.85, 43}, {0.075, 12}, {0.005, 3}};
        page.SeriesActive[0] = 1;
        page.SeriesInfo[0].BoreholeNumber = "BH1";
        AttachPageChart(page, chart);
        chart.SetSize(width, height);
        ApplyTemplateToChart(page);
        UpdatePageResults(page);
    }
    const recording::Engine& draw() {
        device.engine().clear();
        QPainter painter(&device);
        chart.render(painter, QSize(device.width(), device.height()));
        return device.engine();
    }
};

// The text that stands for `whole`: itself, or a beginning of it and "…".
const recording::Text* standingFor(const recording::Engine& drawn, const QString& whole) {
    for (const recording::Text& t : drawn.texts)
        if (t.text == whole || (t.text.size() > 1 && t.text.endsWith(kEllipsis) &&
                                whole.startsWith(t.text.chopped(1))))
            return &t;
    return nullptr;
}

bool overlap(const QRectF& a, const QRectF& b) {
    return a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5;
}

} // namespace

// The windows of eleven tiled on a screen, at 100 and at 150 percent: the
// band's title stays within the plot's width, whole, and meets no other text
// (the percent axis titles beside the plot, the grain-size axis title on its
// line).
TEST(PageTextFit, TheClassificationTitleIsNeverCutNorDrawnOverAnotherText) {
    const QString title = ClassificationTitle(clsUnified);
    for (const auto& [width, height, scale] :
         {std::tuple{1100, 850, 1.0f}, std::tuple{400, 300, 1.0f}, std::tuple{400, 300, 1.5f},
          std::tuple{460, 330, 1.5f}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " +
                     std::to_string(scale));
        SmallPage p(width, height, scale);
        p.page.GraphTemplate.Classification = clsUnified;
        p.page.GraphTemplate.TitleJustify = 0;
        const recording::Engine& drawn = p.draw();
        const recording::Text* t = standingFor(drawn, title);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->text, title);
        const TRect plot = p.chart.ChartRect();
        EXPECT_GE(t->left, plot.Left);
        EXPECT_LE(t->left + t->width, plot.Right);
        for (const recording::Text& other : drawn.texts)
            if (&other != t) {
                EXPECT_FALSE(overlap(t->box, other.box))
                    << other.text.toStdString() << " at " << other.box.left() << ","
                    << other.box.top();
            }
    }
}

// The legend's column titles in columns too narrow for them (a large scale):
// each whole, in a smaller font, inside its column.
TEST(PageTextFit, LegendColumnTitlesShrinkRatherThanBeShortened) {
    SmallPage p(1100, 850, 1.5f);
    TTemplate& t = p.page.GraphTemplate;
    t.nColumns = 3;
    t.ColumnContents[0] = "Symbol", t.ColumnTitles[0] = "Symbol";
    t.ColumnContents[1] = "Borehole No.", t.ColumnTitles[1] = "Borehole No.";
    t.ColumnContents[2] = "D60", t.ColumnTitles[2] = "D60";
    t.ColumnPercentage = {3, 6, 91};
    const recording::Engine& drawn = p.draw();
    const QFontMetricsF normal(drawingFontFromLogFont(t.LegendFont, p.page.FontScale));
    for (const char* name : {"Symbol", "Borehole No."}) {
        SCOPED_TRACE(name);
        const recording::Text* title = drawn.find(name);
        ASSERT_TRUE(title);
        EXPECT_LT(title->ascent, normal.ascent());
        int column = 0;
        for (int i = 0; i < 3; ++i)
            if (QString(name) == t.ColumnTitles[i]) column = i;
        const TLegendLayout layout = LegendLayout(t);
        EXPECT_GT(title->left, layout.Columns[column].Left);
        EXPECT_LT(title->left + title->width, layout.Columns[column].Right);
    }
    // A title with room keeps its font.
    const recording::Text* d60 = drawn.find("D60");
    ASSERT_TRUE(d60);
    EXPECT_NEAR(d60->ascent, normal.ascent(), 0.5);
}
