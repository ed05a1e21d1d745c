#include "platform/Chart.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

// The chart's PNG files come from the program's own encoder: Qt's reader
// must read them back with the pixels the chart drew.
TEST(ChartPngExport, QtReadsBackThePixelsDrawn) {
    TChart chart;
    chart.SetSize(640, 420);
    chart.BottomAxis().Logarithmic = true;
    chart.BottomAxis().SetMinMax(0.001, 1000);
    chart.LeftAxis().SetMinMax(0, 100);
    TLineSeries& s = chart.AddSeries();
    for (double size = 100, percent = 100; size > 0.002; size /= 3, percent -= 8)
        s.AddXY(size, percent, "", clRed);

    const QString dir = testing_support::freshDir("chart-png");
    const QString path = QDir(dir).filePath("chart.png");
    ASSERT_TRUE(chart.saveImage(path, "PNG"));
    QImageReader reader(path, "png");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    const QImage drawn = chart.renderToImage();
    ASSERT_EQ(back.size(), drawn.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
              drawn.convertToFormat(QImage::Format_RGB32));
}
