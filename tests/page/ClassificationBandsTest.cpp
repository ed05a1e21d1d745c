#include "page/ClassificationBands.h"
#include "analysis/ClassificationLimits.h"
#include "platform/Canvas.h"
#include "platform/LogFont.h"
#include "tests/page/ChartedPage.h"
#include "tests/page/RecordingDevice.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Band : public ::testing::Test, protected ChartedPage {
protected:
    recording::Device device{1000, 700};
    recording::Engine& drawn = device.engine();
    TRect plot;

    void SetUp() override {
        chart.SetSize(1000, 700);
        page.GraphTemplate.ClassFont.lfHeight = -10;  // rows of 15 pixels
        page.GraphTemplate.XTitleFont.lfHeight = -12; // band top 42 below the plot
        plot = chart.ChartRect();
    }
    void draw(int code) {
        page.GraphTemplate.Classification = code;
        drawn.clear();
        QPainter painter(&device);
        TCanvas canvas(painter);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.SetFont(drawingFontFromLogFont(page.GraphTemplate.ClassFont), clBlack);
        DrawClassificationBand(page, canvas);
    }
    int X(double size) { return chart.CalcXPosValue(size); }
    int y0() const { return plot.Bottom + 42; }
};

QStringList labels(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list)
        out << QString::fromLatin1(s);
    return out;
}

} // namespace

// The boundaries come with the page's results; the band shows the system.
TEST_F(Band, EverySystemGivesItsBoundaries) {
    const struct {
        int code;
        int count;
        float first;
        float last;
    } cases[] = {{clsUnified, 8, 0.005f, 300},
                 {clsUSDA, 13, 0.002f, 600},
                 {clsInternational, 5, 0.002f, 20},
                 {clsAASHTO, 7, 0.005f, 75},
                 {clsModifiedWentworth, 5, 0.004f, 256},
                 {clsAustralian, 9, 0.002f, 200},
                 {clsDetailedWentworth, 24, 0.00024f, 2048},
                 {clsBS5930, 12, 0, 200}};
    for (const auto& c : cases) {
        page.GraphTemplate.Limits.fill(-1);
        draw(c.code);
        UpdatePageResults(page);
        const TTemplate& t = page.GraphTemplate;
        EXPECT_EQ(t.nLimits, c.count) << c.code;
        EXPECT_EQ(t.Limits[0], c.first) << c.code;
        EXPECT_EQ(t.Limits[c.count - 1], c.last) << c.code;
        EXPECT_TRUE(std::is_sorted(t.Limits.begin(), t.Limits.begin() + c.count)) << c.code;
        if (c.count < kMaxLimits) {
            EXPECT_EQ(t.Limits[c.count], -1) << c.code; // the rest is kept
        }
        EXPECT_TRUE(drawn.find(ClassificationTitle(c.code))) << c.code;
    }
    // The boundaries that differ from the usual round values.
    EXPECT_EQ(ClassificationBoundaries(clsUnified),
              (std::vector<float>{0.005f, 0.075f, 0.42f, 2, 4.8f, 19, 76.2f, 300}));
    EXPECT_EQ(ClassificationBoundaries(clsAASHTO)[1], 0.074f);
    EXPECT_EQ(ClassificationBoundaries(clsUSDA),
              (std::vector<float>{0.002f, 0.02f, 0.05f, 0.1f, 0.25f, 0.5f, 1, 2, 5, 20, 76.2f, 250,
                                  600}));
    EXPECT_EQ(ClassificationBoundaries(clsAustralian),
              (std::vector<float>{0.002f, 0.075f, 0.2f, 0.6f, 2.36f, 6, 20, 63, 200}));
    EXPECT_EQ(
        ClassificationBoundaries(clsBS5930),
        (std::vector<float>{0, 0.002f, 0.006f, 0.02f, 0.063f, 0.2f, 0.6f, 2, 6, 20, 60, 200}));
}

TEST_F(Band, NoSystemDrawsNothingAndKeepsTheLimits) {
    page.GraphTemplate.nLimits = 3;
    page.GraphTemplate.Limits[0] = 7;
    for (int code : {0, 9, -1}) {
        draw(code);
        UpdatePageResults(page);
        EXPECT_TRUE(drawn.texts.empty());
        EXPECT_TRUE(drawn.lines.empty());
        EXPECT_EQ(page.GraphTemplate.nLimits, 3);
        EXPECT_EQ(page.GraphTemplate.Limits[0], 7);
    }
}

TEST_F(Band, UnifiedOnTheDefaultAxis) {
    draw(clsUnified);
    const int top = y0(), middle = top + 15, bottom = top + 30;
    // Frame, divider from 76.2 mm to the fine end.
    EXPECT_TRUE(drawn.hasSegment(QPointF(X(0.001), top), QPointF(X(1000), top)));
    EXPECT_TRUE(drawn.hasSegment(QPointF(X(1000), bottom), QPointF(X(0.001), bottom)));
    EXPECT_TRUE(drawn.hasSegment(QPointF(X(76.2), middle), QPointF(X(0.001), middle)));
    // Full and lower ticks.
    EXPECT_TRUE(drawn.hasVertical(X(300), top, bottom));
    EXPECT_TRUE(drawn.hasVertical(X(19), middle, bottom));
    EXPECT_TRUE(drawn.hasVertical(X(0.005), middle, bottom));
    // Every label, each centred between its sizes on its row's baseline.
    EXPECT_EQ(ClassificationBandLabels(clsUnified, 0.001f, 1000),
              labels({"BOULDERS", "COBBLES", "coarse", "fine", "GRAVEL", "coarse", "medium", "fine",
                      "SAND", "Silt", "Clay", "SILT or CLAY"}));
    const recording::Text* boulders = drawn.find("BOULDERS");
    ASSERT_TRUE(boulders);
    EXPECT_NEAR(boulders->centre(), (X(300) + X(1000)) / 2, 1);
    EXPECT_EQ(boulders->baseline, bottom - 12);
    EXPECT_EQ(drawn.find("GRAVEL")->baseline, middle - 4);
    EXPECT_EQ(drawn.find("Silt")->baseline, bottom - 4);
    EXPECT_EQ(drawn.count("coarse"), 2);
    // Boundary lines through the plot.
    for (double size : {0.005, 0.075, 0.42, 2.0, 4.8, 19.0, 76.2, 300.0})
        EXPECT_TRUE(drawn.hasVertical(X(size), plot.Top, plot.Bottom)) << size;
}

TEST_F(Band, LabelsAndTicksFollowTheAxisRange) {
    // Unified up to 100 mm: no BOULDERS, beyond the axis; COBBLES (its own
    // rule needs 300) in its part of the band, from its tick at 76.2, which
    // stays, and the divider runs to it.
    QStringList unified = ClassificationBandLabels(clsUnified, 0.001f, 100);
    EXPECT_FALSE(unified.contains("BOULDERS"));
    EXPECT_TRUE(unified.contains("COBBLES"));
    std::vector<double> ticks = ClassificationBandTicks(clsUnified, 0.001f, 100);
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 76.2), ticks.end());
    EXPECT_EQ(std::find(ticks.begin(), ticks.end(), 300.0), ticks.end());
    // USDA on the default axis: the 600 tick, STONES, and BOULDERS (its own
    // rule needs 3000) between that tick and the band's end.
    const QStringList usda = ClassificationBandLabels(clsUSDA, 0.001f, 1000);
    EXPECT_TRUE(usda.contains("BOULDERS"));
    EXPECT_TRUE(usda.contains("STONES"));
    ticks = ClassificationBandTicks(clsUSDA, 0.001f, 1000);
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 600.0), ticks.end());
    // Detailed Wentworth on the default axis: of the boulders "medium" (from
    // the 512 tick), BOULDERS and "small"; none beyond 1000 mm, and no ticks
    // at 2048 or 1024.
    const QStringList detailed = ClassificationBandLabels(clsDetailedWentworth, 0.001f, 1000);
    EXPECT_FALSE(detailed.contains("v.l."));
    EXPECT_EQ(detailed.mid(0, 5), labels({"medium", "BOULDERS", "small", "large", "COBBLES"}));
    ticks = ClassificationBandTicks(clsDetailedWentworth, 0.001f, 1000);
    EXPECT_EQ(std::find(ticks.begin(), ticks.end(), 2048.0), ticks.end());
    EXPECT_EQ(std::find(ticks.begin(), ticks.end(), 1024.0), ticks.end());
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 512.0), ticks.end());
    // Sand's "v.c." follows its own class (1 to 2 mm), like its siblings;
    // GRAVEL stands in its part of the band from its tick at 2 mm.
    EXPECT_TRUE(ClassificationBandLabels(clsDetailedWentworth, 0.01f, 10).contains("v.c."));
    EXPECT_TRUE(ClassificationBandLabels(clsDetailedWentworth, 0.01f, 10).contains("GRAVEL"));
}

TEST_F(Band, ReversedAxisRangeIsTheSameBand) {
    page.GraphTemplate.MinX = 1000;
    page.GraphTemplate.MaxX = 0.001f;
    draw(clsUnified);
    EXPECT_TRUE(drawn.find("BOULDERS"));
    EXPECT_TRUE(drawn.find("SILT or CLAY"));
    EXPECT_TRUE(drawn.hasVertical(X(300), plot.Top, plot.Bottom));
}

// A boundary exactly at either end of the axis is drawn through the plot and
// ticked on the band; one a single-precision step beyond the end is not.
TEST_F(Band, ABoundaryAtEitherEndOfTheAxisIsDrawn) {
    const float lo = 0.075f, hi = 19; // Unified boundaries
    const struct {
        float minX, maxX;
        bool loDrawn, hiDrawn;
    } cases[] = {
        {lo, hi, true, true},
        {std::nextafter(lo, 1.0f), std::nextafter(hi, 0.0f), false, false},
        {hi, lo, true, true}, // the range given the other way round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minX << " to " << c.maxX);
        page.GraphTemplate.MinX = c.minX;
        page.GraphTemplate.MaxX = c.maxX;
        chart.BottomAxis().SetMinMax(std::min(c.minX, c.maxX), std::max(c.minX, c.maxX));
        draw(clsUnified);
        const std::vector<double> ticks =
            ClassificationBandTicks(clsUnified, std::min(c.minX, c.maxX), std::max(c.minX, c.maxX));
        const auto ticked = [&](float size) {
            return std::any_of(ticks.begin(), ticks.end(),
                               [&](double t) { return static_cast<float>(t) == size; });
        };
        EXPECT_EQ(ticked(lo), c.loDrawn);
        EXPECT_EQ(ticked(hi), c.hiDrawn);
        EXPECT_EQ(drawn.hasVertical(X(lo), plot.Top, plot.Bottom), c.loDrawn);
        EXPECT_EQ(drawn.hasVertical(X(hi), plot.Top, plot.Bottom), c.hiDrawn);
        EXPECT_TRUE(drawn.hasVertical(X(0.42), plot.Top, plot.Bottom)); // between them
    }
}

TEST_F(Band, Bs5930ClayReachesTheFineEndOfTheAxis) {
    draw(clsBS5930);
    const recording::Text* clay = drawn.find("CLAY");
    ASSERT_TRUE(clay);
    EXPECT_NEAR(clay->centre(), (X(0) + X(0.002)) / 2, 1);
    EXPECT_TRUE(drawn.hasVertical(X(0), y0(), y0() + 30)); // the tick of boundary 0
}

TEST_F(Band, TitlePlacement) {
    const QString title = ClassificationTitle(clsUnified);
    chart.BottomAxis().Title.Visible = false; // the line to itself
    plot = chart.ChartRect();
    for (int justify : {0, 1, 2, 7}) {
        page.GraphTemplate.TitleJustify = justify;
        draw(clsUnified);
        const recording::Text* t = drawn.find(title);
        ASSERT_TRUE(t);
        const double right = t->left + t->width;
        if (justify == 0)
            EXPECT_NEAR(t->left, plot.Left, 0.5);
        else if (justify == 1)
            EXPECT_NEAR(t->centre(), (plot.Left + plot.Right) / 2, 1);
        else
            EXPECT_NEAR(right, plot.Right, 0.5) << justify;
        // Its text cell ends 2 pixels above the band.
        const QFontMetricsF fm(drawingFontFromLogFont(page.GraphTemplate.ClassFont));
        EXPECT_NEAR(t->baseline + fm.descent(), y0() - 2, 1) << justify;
    }
}

// The title shares its line with the grain-size axis title: centred, or in a
// window too narrow for both, it stands beside that title, never over it;
// where neither side holds it, it goes smaller into the wider side, still
// within the plot's width (left of it stands the percent axis title).
TEST_F(Band, TitleNeverOverTheAxisTitle) {
    const QString title = ClassificationTitle(clsUnified);
    const struct {
        int width;
        int justify;
        bool besideBefore; // to the left of the axis title, else to its right
        bool smaller;
    } cases[] = {{1000, 1, true, false}, {1000, 0, false, false}, {1000, 2, false, false},
                 {420, 0, true, true},   {420, 2, true, true},    {300, 1, true, true},
                 {250, 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.justify));
        chart.SetSize(c.width, 700);
        plot = chart.ChartRect();
        page.GraphTemplate.TitleJustify = c.justify;
        draw(clsUnified);
        QPainter painter(&device);
        TCanvas canvas(painter);
        const TRect axis = chart.BottomTitleRect(canvas);
        ASSERT_GT(axis.Width(), 0);
        // The title, or where even the smallest font is too large for it, its
        // beginning and "…".
        const recording::Text* t = nullptr;
        for (const recording::Text& d : drawn.texts)
            if (d.text == title ||
                (d.text.endsWith(QChar(0x2026)) && title.startsWith(d.text.chopped(1))))
                t = &d;
        ASSERT_TRUE(t);
        const double right = t->left + t->width;
        EXPECT_TRUE(right < axis.Left || axis.Right < t->left)
            << t->left << ".." << right << " and " << axis.Left << ".." << axis.Right;
        EXPECT_GE(t->left, plot.Left);
        EXPECT_LE(right, plot.Right);
        const QFontMetricsF normal(drawingFontFromLogFont(page.GraphTemplate.ClassFont));
        EXPECT_EQ(t->ascent < normal.ascent() - 0.5, c.smaller) << t->text.toStdString();
        if (c.width >= 420) {
            EXPECT_EQ(t->text, title);
        }
        if (c.width == 1000 && c.justify != 1) continue; // clear of it where it stands
        EXPECT_EQ(right < axis.Left, c.besideBefore);
    }
}

TEST_F(Band, CanvasStateLeftBehind) {
    page.GraphTemplate.InteriorLineColor = clGreen;
    page.GraphTemplate.InteriorLineThickness = 2;
    page.GraphTemplate.InteriorLineStyle = psDashCode;
    page.GraphTemplate.Classification = clsUSDA;
    QPainter painter(&device);
    TCanvas canvas(painter);
    DrawClassificationBand(page, canvas);
    EXPECT_EQ(canvas.Pen(), (TPen{clGreen, 2, TPenStyle::Solid}));
    EXPECT_EQ(canvas.TextAlign(), TCanvas::TA_RIGHT | TCanvas::TA_TOP);
}

// A label that fills both rows stands where the band has no row divider: no
// line of the band runs through a label's letters (the Australian "SILT" and
// "CLAY" fill both rows below 0.075 mm).
TEST_F(Band, NoLineThroughALabel) {
    for (int code = clsUnified; code <= clsBS5930; ++code) {
        draw(code);
        const QString title = ClassificationTitle(code);
        for (const recording::Text& t : drawn.texts) {
            if (t.text == title) continue;
            const double top = t.baseline - t.ascent + 1, right = t.left + t.width;
            for (const QLineF& l : drawn.lines) {
                if (l.y1() != l.y2() || !(top < l.y1() && l.y1() < t.baseline)) continue;
                const double from = std::min(l.x1(), l.x2()), to = std::max(l.x1(), l.x2());
                EXPECT_FALSE(from < right && t.left < to)
                    << code << " " << t.text.toStdString() << ": line at " << l.y1() << " from "
                    << from << " to " << to;
            }
        }
    }
    // The Australian divider ends where the silt begins.
    draw(clsAustralian);
    const int middle = y0() + 15;
    EXPECT_TRUE(drawn.hasSegment(QPointF(X(63), middle), QPointF(X(0.075), middle)));
}

// A label is shown while the axis reaches its need, the need itself
// included, compared in single precision as the template holds the range.
// Short of it the class is still named where the band shows its cell, or the
// part of it the range leaves, between the ticks of its boundaries, which
// have needs of their own. AASHTO's CLAY needs the axis down to 0.0010001 mm
// (its tick at 0.005 mm stays); Unified's COBBLES up to 300 mm (its tick at
// 76.2 mm stays); Unified's Silt and its tick at 0.005 mm both need it down
// to 0.0025 mm; the USDA tick at 600 mm, where the boulders begin, up to
// 650 mm.
TEST(BandLabels, EachNeedAtItsValueAndOneStepShort) {
    const float clayNeed = 0.0010001f;
    const struct {
        int code;
        const char* label;
        float lo, hi;
        bool shown;
    } cases[] = {
        {clsAASHTO, "CLAY", clayNeed, 1000, true},
        {clsAASHTO, "CLAY", std::nextafter(clayNeed, 1.0f), 1000, true},
        {clsAASHTO, "CLAY", 0.001f, 1000, true},
        {clsUnified, "COBBLES", 0.001f, 300, true},
        {clsUnified, "COBBLES", 0.001f, std::nextafter(300.0f, 0.0f), true},
        {clsUnified, "Silt", 0.0025f, 1000, true},
        {clsUnified, "Silt", std::nextafter(0.0025f, 1.0f), 1000, false},
        {clsUSDA, "BOULDERS", 0.001f, 650, true},
        {clsUSDA, "BOULDERS", 0.001f, std::nextafter(650.0f, 0.0f), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassificationBandLabels(c.code, c.lo, c.hi).contains(c.label), c.shown)
            << c.code << " " << c.label << " from " << c.lo << " to " << c.hi;
}

// A class the axis range cuts short (the grain-size axis up to 100 mm cuts
// the cobbles, 76.2 to 300 mm) is named in the part of its cell that the band
// shows, where its boundary there has its tick; no name stands outside the
// band's frame, whatever the range.
TEST_F(Band, ClassesCutByTheAxisAreNamedInTheirPartOfTheBand) {
    chart.SetSize(1600, 1000);
    TTemplate& t = page.GraphTemplate;
    const auto standingFor = [&](const QString& whole) -> const recording::Text* {
        for (const recording::Text& d : drawn.texts)
            if (d.text == whole || (d.text.size() > 1 && d.text.endsWith(QChar(0x2026)) &&
                                    whole.startsWith(d.text.chopped(1))))
                return &d;
        return nullptr;
    };
    t.MinX = 0.001f;
    t.MaxX = 100;
    update();
    plot = chart.ChartRect();
    draw(clsUnified);
    const recording::Text* cobbles = standingFor("COBBLES");
    ASSERT_TRUE(cobbles);
    EXPECT_NEAR(cobbles->centre(), (X(76.2) + X(100)) / 2.0, 1);
    EXPECT_GE(cobbles->left, X(100));
    EXPECT_LE(cobbles->left + cobbles->width, X(76.2));
    EXPECT_FALSE(standingFor("BOULDERS")); // wholly beyond the axis

    // Down to 0.004 mm the clay's boundary at 0.005 mm has no tick: no name
    // for a cell the band does not show; silt or clay above it has one.
    t.MinX = 0.004f;
    t.MaxX = 1000;
    update();
    draw(clsUnified);
    EXPECT_FALSE(standingFor("Clay"));
    EXPECT_TRUE(standingFor("SILT or CLAY"));

    for (const auto& [lo, hi] : {std::pair{0.001f, 100.0f},
                                 {0.001f, 50.0f},
                                 {0.004f, 1000.0f},
                                 {0.01f, 10.0f},
                                 {0.0012f, 500.0f}}) {
        t.MinX = lo;
        t.MaxX = hi;
        update();
        for (int code = clsUnified; code <= clsBS5930; ++code) {
            SCOPED_TRACE(testing::Message() << code << " from " << lo << " to " << hi);
            draw(code);
            const QString title = ClassificationTitle(code);
            for (const recording::Text& d : drawn.texts) {
                if (d.text == title) continue;
                EXPECT_GE(d.left, X(hi)) << d.text.toStdString();
                EXPECT_LE(d.left + d.width, X(lo)) << d.text.toStdString();
            }
        }
    }
}
