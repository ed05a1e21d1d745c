/*
 * Tests TCanvas, a drawing layer over a QPainter: how pen style codes and TPen values become
 * QPens, how brush settings interact, which pixels shapes, lines and text cover, how text
 * alignment and the current position work, clipping, and guarded pixel rounding. Sheet puts a
 * canvas on a white image, and each of its pixel queries flushes the canvas before reading. The
 * later tests check lines, polylines and scaled drawing pixel for pixel against plain QPainter
 * calls on separate images, so TCanvas must match the painter's output exactly, not just closely.
 */
#include "platform/Canvas.h"
#include "platform/LogFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A white image and a canvas on it.
struct Sheet {
    // Member order matters: the image exists before the painter opens on it, and the canvas, built
    // last, is destroyed first, before the painter ends.
    QImage image;
    QPainter painter;
    TCanvas canvas;
    explicit Sheet(int w = 100, int h = 100)
        : image(makeImage(w, h)), painter(&image), canvas(painter) {}
    // Static so the initializer list can build the image before any member exists.
    static QImage makeImage(int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    }
    QColor at(int x, int y) {
        canvas.Flush();
        return image.pixelColor(x, y);
    }
    // QRect's right and bottom are inclusive, so both loops run to them.
    int count(const QRect& r, const QColor& c) {
        canvas.Flush();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == c;
        return n;
    }
    // Bounding box of everything that is not white.
    QRect ink() {
        canvas.Flush();
        // Starts empty and grows by each non-white pixel; a blank image gives an empty rectangle.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white)) box |= QRect(x, y, 1, 1);
        return box;
    }
};

const QColor Black(0, 0, 0), Red(255, 0, 0), White(255, 255, 255), Yellow(255, 255, 0);

} // namespace

// Codes 0 to 5 map to the styles in this order and back; any other code reads as Clear.
TEST(Canvas, PenStyleCodesAndWindowsPenRules) {
    const TPenStyle styles[] = {TPenStyle::Solid,   TPenStyle::Dash,       TPenStyle::Dot,
                                TPenStyle::DashDot, TPenStyle::DashDotDot, TPenStyle::Clear};
    for (int code = 0; code <= 5; ++code) {
        EXPECT_EQ(penStyleFromCode(code), styles[code]);
        EXPECT_EQ(penStyleCode(styles[code]), code);
    }
    EXPECT_EQ(penStyleFromCode(6), TPenStyle::Clear);
    EXPECT_EQ(penStyleFromCode(-1), TPenStyle::Clear);

    // Width 0 gives a cosmetic hairline of width 0.
    const QPen hairline = toQPen(TPen{clRed, 0, TPenStyle::Solid});
    EXPECT_TRUE(hairline.isCosmetic());
    EXPECT_EQ(hairline.width(), 0);
    EXPECT_EQ(hairline.color(), Red);

    const QPen dash = toQPen(TPen{clBlack, 1, TPenStyle::Dash});
    EXPECT_EQ(dash.style(), Qt::CustomDashLine);
    EXPECT_EQ(dash.dashPattern(), (QList<qreal>{18, 6}));
    EXPECT_EQ(toQPen(TPen{clBlack, 0, TPenStyle::Dot}).dashPattern(), (QList<qreal>{3, 3}));

    // A non-solid style wider than 1 gives a solid pen of the same width, and Clear gives NoPen at
    // any width.
    const QPen wideDash = toQPen(TPen{clBlack, 2, TPenStyle::DashDot});
    EXPECT_EQ(wideDash.style(), Qt::SolidLine); // non-solid wider than 1 draws solid
    EXPECT_EQ(wideDash.width(), 2);
    EXPECT_EQ(toQPen(TPen{clBlack, 3, TPenStyle::Clear}).style(), Qt::NoPen);
}

// Under a scale of 4, the width-0 line at y 5 is one device row (20), while the width-1 line at y
// 15 is scaled to four rows around 60.
TEST(Canvas, PenWidthZeroIsOneDevicePixelUnderAnyScale) {
    Sheet s(100, 100);
    s.painter.scale(4, 4);
    s.canvas.SetPen(clBlack, 0, TPenStyle::Solid);
    s.canvas.MoveTo(0, 5);
    s.canvas.LineTo(20, 5);
    s.canvas.SetPen(clRed, 1, TPenStyle::Solid);
    s.canvas.MoveTo(0, 15);
    s.canvas.LineTo(20, 15);
    EXPECT_EQ(s.count(QRect(40, 10, 1, 30), Black), 1);
    EXPECT_EQ(s.count(QRect(40, 50, 1, 20), Red), 4);
}

// Rectangle(10,10,20,20) covers pixels 10 to 19, and FillRect over 30..40 fills 10 × 10 = 100
// pixels, so column and row 40 stay white.
TEST(Canvas, ShapesLeaveRightAndBottomEdgesOutside) {
    Sheet s;
    s.canvas.SetPen(clBlack, 1, TPenStyle::Solid);
    s.canvas.SetBrushColor(clRed);
    s.canvas.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(s.at(10, 10), Black);
    EXPECT_EQ(s.at(19, 19), Black);
    EXPECT_EQ(s.at(15, 15), Red);
    EXPECT_EQ(s.at(20, 20), White);

    s.canvas.SetBrushColor(clYellow);
    s.canvas.FillRect(TRect(30, 30, 40, 40));
    EXPECT_EQ(s.count(QRect(25, 25, 20, 20), Yellow), 100);
    EXPECT_EQ(s.at(40, 40), White);

    s.canvas.SetBrushStyle(TBrushStyle::Clear);
    s.canvas.FillRect(TRect(50, 50, 60, 60)); // a clear brush fills nothing
    s.canvas.Rectangle(70, 70, 80, 80);       // outline only
    EXPECT_EQ(s.at(55, 55), White);
    EXPECT_EQ(s.at(75, 75), White);
    EXPECT_EQ(s.at(70, 75), Black);
}

// Setting a colour turns a clear brush solid, and clNone turns it back to clear.
TEST(Canvas, BrushColourMakesAClearBrushSolidAndNoneMakesItClear) {
    Sheet s;
    s.canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear});
    s.canvas.SetBrushColor(clSilver);
    EXPECT_EQ(s.canvas.Brush().Style, TBrushStyle::Solid);
    s.canvas.SetBrushColor(clNone);
    EXPECT_EQ(s.canvas.Brush().Style, TBrushStyle::Clear);
}

// Each line keeps the pen colour it was drawn with, and PenPos follows the last LineTo.
TEST(Canvas, LinesKeepThePenTheyWereDrawnWith) {
    Sheet s;
    s.canvas.MoveTo(0, 50);
    s.canvas.LineTo(50, 50);
    s.canvas.SetPenColor(clRed);
    s.canvas.LineTo(99, 50);
    EXPECT_EQ(s.canvas.PenPos(), QPoint(99, 50));
    EXPECT_EQ(s.at(25, 50), Black);
    EXPECT_EQ(s.at(75, 50), Red);
    // A dashed one-pixel line leaves gaps.
    s.canvas.SetPen(clBlack, 1, TPenStyle::Dash);
    s.canvas.MoveTo(0, 80);
    s.canvas.LineTo(99, 80);
    // 96 pixels are four dash periods of 24.
    const int dark = s.count(QRect(0, 80, 96, 1), Black);
    EXPECT_EQ(dark, 72); // four periods of 18 on, 6 off
}

// A solid brush paints the text's cell, so more than half of it is yellow; a clear brush leaves
// only the black glyphs.
TEST(Canvas, TextOverASolidBrushGetsAnOpaqueBox) {
    Sheet s(120, 40);
    s.canvas.SetFont(drawingFont("Arial", -10, false, false), clBlack);
    s.canvas.SetBrushColor(clYellow);
    s.canvas.TextOut(5, 5, "Sand");
    const int w = s.canvas.TextWidth("Sand");
    const int h = s.canvas.TextHeight();
    EXPECT_NEAR(h, 13, 1);
    EXPECT_GT(s.count(QRect(5, 5, w, h), Yellow), w * h / 2);

    Sheet clear(120, 40);
    clear.canvas.SetBrushStyle(TBrushStyle::Clear);
    clear.canvas.TextOut(5, 5, "Sand");
    EXPECT_EQ(clear.count(QRect(0, 0, 120, 40), Yellow), 0);
    EXPECT_GT(clear.count(QRect(0, 0, 120, 40), Black), 0);
}

// TA_CENTER with TA_BASELINE puts x at the middle of the ink and y just below it; TA_RIGHT with
// TA_TOP puts the ink's right edge within 5 px of x and its top at most 7 px below y.
TEST(Canvas, TextAlignmentPlacesTheAnchor) {
    const QFont font = drawingFont("Arial", -20, false, false);
    {
        Sheet s(200, 100);
        s.canvas.SetFont(font, clBlack);
        s.canvas.SetBrushStyle(TBrushStyle::Clear);
        s.canvas.SetTextAlign(TCanvas::TA_CENTER | TCanvas::TA_BASELINE);
        s.canvas.TextOut(100, 60, "HH");
        const QRect ink = s.ink();
        EXPECT_NEAR(ink.center().x(), 100, 2);
        EXPECT_NEAR(ink.bottom(), 59, 1); // capitals sit on the baseline
    }
    {
        Sheet s(200, 100);
        s.canvas.SetFont(font, clBlack);
        s.canvas.SetBrushStyle(TBrushStyle::Clear);
        s.canvas.SetTextAlign(TCanvas::TA_RIGHT | TCanvas::TA_TOP);
        s.canvas.TextOut(150, 20, "HH");
        const QRect ink = s.ink();
        EXPECT_LE(ink.right(), 150);
        EXPECT_GE(ink.right(), 145);
        EXPECT_GE(ink.top(), 20);
        EXPECT_LE(ink.top(), 27);
    }
}

// TA_UPDATECP draws at the pen position instead of the given point and moves the pen on by the
// text's width, but only for left-aligned text.
TEST(Canvas, UpdateCurrentPositionDrawsThereAndMovesPastLeftAlignedText) {
    Sheet s(200, 50);
    s.canvas.SetTextAlign(TCanvas::TA_UPDATECP);
    s.canvas.MoveTo(10, 10);
    s.canvas.TextOut(500, 500, "Silt"); // coordinates ignored
    const int w = s.canvas.TextWidth("Silt");
    EXPECT_EQ(s.canvas.PenPos(), QPoint(10 + w, 10));
    EXPECT_FALSE(s.ink().isEmpty());
    EXPECT_TRUE(QRect(10, 10, w, 15).contains(s.ink()));

    s.canvas.SetTextAlign(uint32_t(-1)); // every bit: centre, baseline, update
    s.canvas.MoveTo(100, 40);
    s.canvas.TextOut(0, 0, "Clay");
    EXPECT_EQ(s.canvas.PenPos(), QPoint(100, 40)); // centred text leaves it
}

// The clip covers x 0 to 49, so the first line is drawn at 40 and stops before 60; after
// ClearClipRect the whole line is drawn.
TEST(Canvas, NothingIsClippedUnlessAsked) {
    Sheet s;
    s.canvas.SetClipRect(TRect(0, 0, 50, 100));
    s.canvas.MoveTo(0, 10);
    s.canvas.LineTo(99, 10);
    EXPECT_EQ(s.at(40, 10), Black);
    EXPECT_EQ(s.at(60, 10), White);
    s.canvas.ClearClipRect();
    s.canvas.MoveTo(0, 20);
    s.canvas.LineTo(99, 20);
    EXPECT_EQ(s.at(60, 20), Black);
}

// NaN becomes 0, infinities and huge values clamp to ±MaxPixelCoordinate, rounding takes halves
// away from zero, and truncation goes toward zero.
TEST(Canvas, PixelConversionsAreGuarded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pixelRound(nan), 0);
    EXPECT_EQ(pixelRound(inf), MaxPixelCoordinate);
    EXPECT_EQ(pixelRound(-inf), -MaxPixelCoordinate);
    EXPECT_EQ(pixelRound(1e300), MaxPixelCoordinate);
    EXPECT_EQ(pixelRound(2.5), 3);
    EXPECT_EQ(pixelRound(-2.5), -3);
    EXPECT_EQ(pixelTrunc(2.7), 2);
    EXPECT_EQ(pixelTrunc(-2.7), -2);
    EXPECT_EQ(pixelTrunc(nan), 0);
}

// Lines along a row or a column come out as the painter's line drawing makes
// them, however the canvas draws them: every direction and length, across the
// picture's edges, clipped, and on a moved painter. Each line on a picture of
// its own, so that none hides another's pixels.
TEST(Canvas, RowAndColumnLinesArePixelForPixelThePaintersLines) {
    // 4 lengths × 4 starts × 4 directions give 64 lines; the starts include a corner and points
    // off the 80 × 60 picture.
    std::vector<QLine> lines;
    for (int length : {1, 2, 7, 150})
        for (QPoint from : {QPoint(30, 40), QPoint(0, 0), QPoint(-3, 59), QPoint(79, -5)}) {
            for (QPoint d :
                 {QPoint(length, 0), QPoint(-length, 0), QPoint(0, length), QPoint(0, -length)})
                lines.emplace_back(from, from + d);
        }
    // Seven cases combine width, style, clipping and a translated painter.
    const struct {
        TPen pen;
        bool clip;
        QPoint moved;
    } cases[] = {
        {{clRed, 0, TPenStyle::Solid}, false, {}}, {{clRed, 1, TPenStyle::Solid}, false, {}},
        {{clBlue, 1, TPenStyle::Solid}, true, {}}, {{clBlue, 0, TPenStyle::Solid}, true, {3, -2}},
        {{clBlue, 1, TPenStyle::Dash}, false, {}}, {{clMaroon, 2, TPenStyle::Solid}, true, {}},
        {{clMaroon, 0, TPenStyle::Dot}, true, {}},
    };
    // Left, top, right and bottom, as the FillRect test shows: x 5 to 69, y 8 to 49.
    const TRect clip(5, 8, 70, 50);
    for (const auto& c : cases) {
        for (const QLine& l : lines) {
            SCOPED_TRACE(testing::Message()
                         << "width " << c.pen.Width << " style " << penStyleCode(c.pen.Style)
                         << " clip " << c.clip << " line " << l.x1() << "," << l.y1() << " to "
                         << l.x2() << "," << l.y2());
            QImage canvasLine(80, 60, QImage::Format_ARGB32_Premultiplied);
            canvasLine.fill(Qt::white);
            QImage painterLine = canvasLine;
            {
                QPainter painter(&canvasLine);
                painter.translate(c.moved);
                TCanvas canvas(painter);
                if (c.clip) canvas.SetClipRect(clip);
                canvas.SetPen(c.pen);
                canvas.MoveTo(l.x1(), l.y1());
                canvas.LineTo(l.x2(), l.y2());
            }
            {
                QPainter painter(&painterLine);
                painter.translate(c.moved);
                if (c.clip) painter.setClipRect(clip.toQRect());
                painter.setPen(toQPen(c.pen));
                // The reference is a two-point polyline with the same pen made by toQPen.
                painter.drawPolyline(QPolygon({l.p1(), l.p2()}));
            }
            ASSERT_EQ(canvasLine, painterLine);
        }
    }
}

// Long polylines of short steps in every direction (a smoothed curve at the
// screen's resolution) come out as the painter draws them, in the canvas's
// thin pens of every style: within the picture and across its edges,
// clipped or not.
TEST(Canvas, PolylinesOfManyStepsArePixelForPixelThePaintersPolylines) {
    // Random walk on a 160 × 120 picture, clamped to stay margin pixels inside it; a margin of -5
    // lets points run up to 5 px beyond the edges.
    const auto walk = [](int margin) {
        QPolygon points;
        QPoint at(40, 40);
        points << at;
        quint32 seed = 7;
        const QPoint steps[] = {{1, 0},  {1, 1},  {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
                                {0, -1}, {1, -1}, {2, 1}, {3, 0},  {0, 2},  {0, 0}};
        for (int i = 0; i < 3000; ++i) {
            // A linear congruential step from a fixed seed makes the walk the same on every run;
            // higher bits choose the step and middle bits its repeat count of 1 to 5.
            seed = seed * 1103515245u + 12345u;
            const QPoint step = steps[(seed >> 16) % 12];
            const int repeat = 1 + int((seed >> 8) % 5); // runs of the same step
            for (int r = 0; r < repeat; ++r) {
                at = QPoint(std::clamp(at.x() + step.x(), margin, 160 - 1 - margin),
                            std::clamp(at.y() + step.y(), margin, 120 - 1 - margin));
                points << at;
            }
        }
        return points;
    };
    for (const QPolygon& line : {walk(2), walk(-5)}) {
        for (bool clip : {false, true}) {
            for (int width : {0, 1}) {
                for (TPenStyle style :
                     {TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot, TPenStyle::DashDotDot}) {
                    SCOPED_TRACE(testing::Message()
                                 << "reach " << line.boundingRect().right() << " clip " << clip
                                 << " width " << width << " style " << penStyleCode(style));
                    const TPen pen{clNavy, width, style};
                    const TRect clipRect(12, 9, 140, 100);
                    QImage gathered(160, 120, QImage::Format_ARGB32_Premultiplied);
                    gathered.fill(Qt::white);
                    // gathered draws with one LineTo per point, whole with one Polyline call, and
                    // painted with the painter alone.
                    QImage whole = gathered, painted = gathered;
                    {
                        QPainter painter(&gathered);
                        TCanvas canvas(painter);
                        if (clip) canvas.SetClipRect(clipRect);
                        canvas.SetPen(pen);
                        canvas.MoveTo(line[0].x(), line[0].y());
                        for (const QPoint& p : line)
                            canvas.LineTo(p.x(), p.y());
                    }
                    {
                        QPainter painter(&whole);
                        TCanvas canvas(painter);
                        if (clip) canvas.SetClipRect(clipRect);
                        canvas.SetPen(pen);
                        canvas.Polyline(line);
                    }
                    {
                        QPainter painter(&painted);
                        if (clip) painter.setClipRect(clipRect.toQRect());
                        painter.setPen(toQPen(pen));
                        // The {0, 0} step and clamping at the margins repeat points; the reference
                        // drops consecutive duplicates, and both canvas pictures must still equal
                        // it.
                        QPolygon distinct;
                        for (const QPoint& p : line)
                            if (distinct.isEmpty() || distinct.last() != p) distinct << p;
                        painter.drawPolyline(distinct);
                    }
                    EXPECT_EQ(gathered, painted);
                    EXPECT_EQ(whole, painted);
                }
            }
        }
    }
}

// On a screen of 150 or 200 percent the painter scales the canvas: lines and
// outlines cover the device pixels of the canvas pixels they cover at 100
// percent, not half a pixel above and to the left of them, where a text
// standing on a row line of the legend or header would run into the line.
TEST(Canvas, LinesCoverTheirOwnPixelsAtEveryScale) {
    // Draws an outlined rectangle over x 8..29 and y 8..19, a row line at y 26 and a column line
    // at x 34, all in canvas pixels, on a 40 × 40 picture enlarged by scale.
    const auto draw = [](double scale, int width) {
        QImage image(int(40 * scale), int(40 * scale), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        TCanvas canvas(painter);
        canvas.SetPen(clBlack, width, TPenStyle::Solid);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.Rectangle(8, 8, 30, 20);
        canvas.MoveTo(4, 26);
        canvas.LineTo(36, 26);
        canvas.MoveTo(34, 4);
        canvas.LineTo(34, 36);
        canvas.Flush();
        painter.end();
        return image;
    };
    // The rows a line at y 26 covers in column x, and the columns the one at
    // x 34 covers in row y, on the device.
    const auto inkRows = [](const QImage& image, int x) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) rows.push_back(y);
        return rows;
    };
    const auto inkColumns = [](const QImage& image, int y) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) columns.push_back(x);
        return columns;
    };
    // Each row or column v at 100 percent stands for device pixels v × scale up to v × scale +
    // scale − 1: at scale 2, row 26 becomes 52 and 53.
    const auto scaledUp = [](const std::vector<int>& at100, double scale) {
        std::vector<int> out;
        for (int v : at100)
            for (int d = 0; d < int(scale); ++d)
                out.push_back(int(v * scale) + d);
        return out;
    };
    for (int width : {1, 2, 3}) {
        const QImage at100 = draw(1, width);
        // Column 20 also crosses the rectangle's top and bottom edges, so they are checked along
        // with the line at y 26; row 30 meets only the line at x 34.
        const std::vector<int> rows = inkRows(at100, 20), columns = inkColumns(at100, 30);
        ASSERT_FALSE(rows.empty());
        for (double scale : {2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " at " << scale);
            const QImage scaled = draw(scale, width);
            EXPECT_EQ(inkRows(scaled, int(20 * scale)), scaledUp(rows, scale));
            EXPECT_EQ(inkColumns(scaled, int(30 * scale)), scaledUp(columns, scale));
            // With width 1, the whole scaled picture must be a nearest-neighbour enlargement of
            // the 100 percent one.
            if (width == 1) {
                EXPECT_EQ(scaled, at100.scaled(scaled.size(), Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation));
            }
        }
        // At 150 percent a canvas pixel is a pixel and a half: the line stays
        // within the device pixels of its own.
        const QImage at150 = draw(1.5, width);
        // Ink found at 1.5 must lie between floor(first × 1.5) and ceil((last + 1) × 1.5),
        // exclusive: a one-pixel row at 26 may cover only device rows 39 and 40.
        for (const auto& [found, own] :
             {std::pair{inkRows(at150, 30), rows}, {inkColumns(at150, 45), columns}}) {
            ASSERT_FALSE(found.empty()) << width;
            EXPECT_GE(found.front(), std::floor(own.front() * 1.5)) << width;
            EXPECT_LT(found.back(), std::ceil((own.back() + 1) * 1.5)) << width;
        }
    }
}
