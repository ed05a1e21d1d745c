// The chart draws pictures in a program without a single widget: this test
// program links the core alone and runs a QGuiApplication.
#include "platform/Chart.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// A chart whose plot is its whole picture: no axis room, no frame.
void bare(TChart& chart, QSize size) {
    chart.SetSize(size);
    // Zero margins and hidden axes, ticks, grid and frame leave nothing but the plot, so the
    // position the axes give a value is its pixel in the picture.
    chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
    for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis(), &chart.RightAxis()}) {
        axis->LabelsVisible = false;
        axis->Ticks.Visible = false;
        axis->Grid.Visible = false;
        axis->AxisPen.Visible = false;
    }
    chart.Frame.Visible = false;
    chart.BottomAxis().Logarithmic = true;
    chart.BottomAxis().SetMinMax(0.01, 100); // four decades, 100 pixels each
    chart.LeftAxis().SetMinMax(0, 100);
}

struct SvgPolyline {
    QString stroke;
    QString points;
};

// The polylines of an SVG picture with the stroke of the group around each.
std::vector<SvgPolyline> polylines(const QByteArray& svg, QStringList* texts) {
    // Result polylines in document order, each with the stroke in force where it stands.
    std::vector<SvgPolyline> out;
    // The stack starts with an empty stroke so that back() is valid at the root. Each start
    // element pushes its own stroke or inherits its parent's, and each end element pops it, so the
    // top is always the stroke in force.
    std::vector<QString> strokes{QString()};
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString stroke = xml.attributes().value("stroke").toString();
            strokes.push_back(stroke.isEmpty() ? strokes.back() : stroke);
            if (xml.name() == QLatin1String("polyline"))
                out.push_back({strokes.back(), xml.attributes().value("points").toString()});
            // readElementText leaves the reader on the text's end element, so the pop below still
            // runs once for this element.
            if (xml.name() == QLatin1String("text") && texts)
                *texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        if (xml.isEndElement()) strokes.pop_back();
    }
    // A parse error is reported, but the polylines read up to it are still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

} // namespace

TEST(ChartPictures, TheProgramRunsWithoutTheWidgetModule) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // inherits() goes by the meta-object's class names, so any QApplication subclass would also
    // fail here.
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    // RTLD_NOLOAD only looks up a library already in the process and loads nothing, so a null
    // result means the widget library was never loaded.
    EXPECT_EQ(dlopen("libQt6Widgets.so.6", RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST(ChartPictures, ImageAndSvgShowTheSeriesWhereTheAxesPutThem) {
    TChart chart;
    bare(chart, QSize(400, 300));
    TLineSeries& s = chart.AddSeries();
    s.LinePen = TChartPen(clRed, 1, TPenStyle::Solid);
    s.Pointer.Style = TPointerStyle::Square;
    s.Pointer.Pen.Visible = false;
    s.Pointer.BrushColor = clBlue;
    s.Marks.Visible = true;
    s.Marks.ArrowLength = 0;
    // x: 0.1 is one decade above 0.01, so it lies at 100. y: 25 of 0..100 over 300 pixels is 75 up
    // from the bottom, so it lies at 225.
    s.AddXY(0.1, 25, "D10"); // (100, 225)
    s.AddXY(10, 75, "D60");  // (300, 75)

    const QImage image = chart.renderToImage();
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixelColor(100, 225), QColor(Qt::blue)); // points over the line
    EXPECT_EQ(image.pixelColor(300, 75), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(200, 150), QColor(Qt::red)); // the line's middle
    EXPECT_EQ(image.pixelColor(200, 100), QColor(Qt::white));
    // With ArrowLength 0 the label box sits just above the point's square. This test sets no mark
    // colour, so the yellow comes from the chart's own setting.
    EXPECT_EQ(image.pixelColor(100, 225 - 3 - 2), QColor(Qt::yellow)); // a label's box

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(chart.renderToSvg(&svg));
    QStringList texts;
    std::vector<SvgPolyline> lines = polylines(svg.data(), &texts);
    // Only the series line has the red stroke; polylines from other parts of the picture are
    // dropped before counting.
    std::erase_if(lines, [](const SvgPolyline& l) { return l.stroke != "#ff0000"; });
    ASSERT_EQ(lines.size(), 1u);
    // simplified() evens out the writer's whitespace, and the SVG coordinates must match the image
    // pixels checked above.
    EXPECT_EQ(lines[0].points.simplified(), "100,225 300,75");
    EXPECT_TRUE(texts.contains("D10") && texts.contains("D60")) << texts.join('|').toStdString();

    // Laid out for its size: at another size the same values move.
    chart.SetSize(QSize(800, 300));
    QBuffer wider;
    wider.open(QIODevice::WriteOnly);
    ASSERT_TRUE(chart.renderToSvg(&wider));
    // With nullptr no texts are collected.
    lines = polylines(wider.data(), nullptr);
    std::erase_if(lines, [](const SvgPolyline& l) { return l.stroke != "#ff0000"; });
    ASSERT_EQ(lines.size(), 1u);
    // At 800 pixels each decade takes 200, so 0.1 moves to 200 and 10 to 600, while the heights
    // stay at 225 and 75.
    EXPECT_EQ(lines[0].points.simplified(), "200,225 600,75");
}

TEST(ChartPictures, ChangesAskForARepaintAndASizeLaysTheChartOut) {
    TChart chart;
    int asked = 0;
    // Counts every repaint request, so that each change below can be checked for raising it.
    chart.OnRepaintRequest = [&] { ++asked; };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"series", [&] { chart.AddSeries(); }},
        {"point", [&] { chart.Series(0).AddXY(1, 2); }},
        {"range", [&] { chart.LeftAxis().SetMinMax(0, 50); }},
        {"size", [&] { chart.SetSize(QSize(300, 200)); }},
        {"zoom", [&] { chart.ZoomRect(TRect(10, 10, 100, 100)); }},
        {"unzoom", [&] { chart.UndoZoom(); }},
        {"repaint", [&] { chart.Series(0).Repaint(); }},
    };
    for (const auto& [what, change] : changes) {
        const int before = asked;
        change();
        // Each kind of change must ask at least once; more than one request is allowed.
        EXPECT_GT(asked, before) << what;
    }
    const int before = asked;
    chart.SetSize(QSize(300, 200)); // no change
    // Setting the size the chart already has sends no request.
    EXPECT_EQ(asked, before);
    EXPECT_EQ(chart.ChartBounds(), TRect(0, 0, 300, 200));
    chart.SetSize(QSize(-5, 40));
    // A negative width is clamped to 0 rather than kept.
    EXPECT_EQ(chart.Size(), QSize(0, 40));
    // With no area there is nothing to paint: the image is null and the SVG export reports
    // failure.
    EXPECT_TRUE(chart.renderToImage().isNull());
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    EXPECT_FALSE(chart.renderToSvg(&svg));
}
