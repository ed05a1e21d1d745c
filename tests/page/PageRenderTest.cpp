// A graph page drawn by a program that has no window and no widget module:
// the page, its chart and their drawing are the core's alone.
#include "page/GraphPage.h"
#include "page/PageChart.h"
#include "page/PageChartSetup.h"
#include "page/PageOutput.h"
#include "page/PageResults.h"
#include "platform/Chart.h"
#include "records/Workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int inkIn(const QImage& image, const QRect& area) {
    int ink = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

QRect rectOf(const TRect& r) {
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

} // namespace

TEST(PageRender, APageIsDrawnWithoutAnyWindow) {
    TWorkspace workspace;
    workspace.CurrentDb.ProjectNumber = "P-7";
    workspace.SieveSizeList = {{75, "3 in"}, {4.75, "No. 4"}, {0.075, "No. 200"}};
    TGraphPage page;
    ResetGraphPage(page);
    page.Workspace = &workspace;
    page.Sieve.Results[0] = {{75, 100}, {4.75, 71}, {0.85, 43}, {0.075, 12}, {0.005, 3}};
    page.SeriesActive[0] = 1;
    TChart chart;
    AttachPageChart(page, chart);
    chart.SetSize(1200, 900);
    ApplyTemplateToChart(page);
    UpdatePageResults(page);
    EXPECT_GT(page.D60[0], 0.85);
    EXPECT_LT(page.D60[0], 4.75);

    const QImage first = chart.renderToImage();
    // The paint laid the page out: legend and header have their rectangles,
    // and both hold text and lines.
    const QRect legend = rectOf(page.GraphTemplate.LegendRect);
    const QRect header = rectOf(page.GraphTemplate.HeaderRect);
    ASSERT_FALSE(legend.isEmpty());
    ASSERT_FALSE(header.isEmpty());
    EXPECT_GT(inkIn(first, legend), 200);
    EXPECT_GT(inkIn(first, header), 200);
    EXPECT_EQ(chart.renderToImage(), first); // a second paint, from what paints keep

    // The export commands' files, from the page alone.
    QTemporaryDir dir;
    ASSERT_TRUE(SavePageImage(page, dir.filePath("page.png"), "PNG"));
    EXPECT_EQ(QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32),
              first.convertToFormat(QImage::Format_RGB32));
    ASSERT_TRUE(SavePageSvg(page, dir.filePath("page.svg")));
    QFile svg(dir.filePath("page.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("Grain Size (mm)"));

    // No widget was needed, nor loaded.
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libQt6Widgets"));
}
