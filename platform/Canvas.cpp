/*
 * Wraps a QPainter in a Windows-style canvas: pen, brush, font and text alignment are set
 * separately and applied to the painter only when a drawing call needs them. LineTo collects
 * points into a pending polyline. A pen change, a move or any other drawing call draws it first
 * (Flush), so consecutive segments become one stroke. On plain raster painting, single row or
 * column segments are filled as one-pixel rectangles and straight joints are dropped. On an SVG
 * engine with a clip set, lines, shapes and text are clipped by hand. Each drawing ends in
 * painted(), which settles the vector registers.
 */
#include "platform/Canvas.h"

#include "platform/LogFont.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

namespace {
// Built for AVX alone and called only when the processor reports AVX, so the instruction never
// runs without it.
__attribute__((target("avx"))) void zeroUpperHalves() {
    _mm256_zeroupper();
}
// Tested once, when the program starts.
const bool HasAvx = __builtin_cpu_supports("avx");
} // namespace

void settleVectorState() {
    if (HasAvx) zeroUpperHalves();
}
#else
// Other compilers and processors have nothing to settle.
void settleVectorState() {}
#endif

// Codes 0 to 4 name dashed or solid styles, and any other code gives Clear. penStyleCode maps
// back, so codes 0 to 5 round-trip.
TPenStyle penStyleFromCode(int code) {
    switch (code) {
    case 0:
        return TPenStyle::Solid;
    case 1:
        return TPenStyle::Dash;
    case 2:
        return TPenStyle::Dot;
    case 3:
        return TPenStyle::DashDot;
    case 4:
        return TPenStyle::DashDotDot;
    default:
        return TPenStyle::Clear;
    }
}

int penStyleCode(TPenStyle style) {
    switch (style) {
    case TPenStyle::Solid:
        return 0;
    case TPenStyle::Dash:
        return 1;
    case TPenStyle::Dot:
        return 2;
    case TPenStyle::DashDot:
        return 3;
    case TPenStyle::DashDotDot:
        return 4;
    case TPenStyle::Clear:
        return 5;
    }
    return 5;
}

TFont::TFont() : QFont(drawingFont(QStringLiteral("Arial"), -10, false, false)) {}

// The width is held to 0 to 10000. Width 0 becomes a cosmetic pen that is one device pixel wide
// under any transform. Widths above 1 get round ends and joins and draw solid, so dash styles show
// only on widths 0 and 1.
QPen toQPen(const TPen& pen) {
    if (pen.Style == TPenStyle::Clear) return QPen(Qt::NoPen);
    QPen q(colorToQColor(pen.Color));
    const int width = std::clamp(pen.Width, 0, 10000);
    if (width == 0) {
        q.setWidth(0);
        q.setCosmetic(true);
    } else {
        q.setWidth(width);
    }
    if (width > 1) {
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
        return q; // wide pens draw solid whatever their style
    }
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    // The Windows dash patterns of one-pixel pens, in pixels.
    switch (pen.Style) {
    // Qt counts dash patterns in pen widths, which for these pens equal pixels.
    case TPenStyle::Dash:
        q.setDashPattern({18, 6});
        break;
    case TPenStyle::Dot:
        q.setDashPattern({3, 3});
        break;
    case TPenStyle::DashDot:
        q.setDashPattern({9, 6, 3, 6});
        break;
    case TPenStyle::DashDotDot:
        q.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
    default:
        break;
    }
    return q;
}

namespace {

// NaN becomes 0, and values beyond ±MaxPixelCoordinate are held at the limit, so the int casts get
// a bounded value.
double clampPixel(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, double(-MaxPixelCoordinate), double(MaxPixelCoordinate));
}

} // namespace

// Halves round away from zero: 2.5 gives 3 and −2.5 gives −3.
int pixelRound(double value) {
    const double v = clampPixel(value);
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Truncates toward zero: −2.7 gives −2.
int pixelTrunc(double value) {
    return static_cast<int>(clampPixel(value));
}

// Each font and text pair has its width measured once. When the cache reaches 4096 entries it is
// emptied whole before the new entry goes in.
TTextCache::Entry& TTextCache::Lookup(const QFont& font, const QString& text,
                                      const QFontMetricsF& metrics) {
    Key key{font, text};
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) return *found;
    if (m_entries.size() >= 4096) m_entries.clear(); // labels of many fonts and sizes
    Entry entry;
    entry.Width = metrics.horizontalAdvance(text);
    return *m_entries.insert(std::move(key), std::move(entry));
}

// Any clip the painter already has is kept, so SetClipRect narrows within it and ClearClipRect
// returns to it. Lines are not antialiased, so they set whole pixels, while text stays
// antialiased.
TCanvas::TCanvas(QPainter& painter, TTextCache* texts) : m_painter(painter), m_texts(texts) {
    if (m_painter.hasClipping()) m_baseClip = m_painter.clipRegion();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// Draws any polyline still pending from LineTo.
TCanvas::~TCanvas() {
    Flush();
}

// An equal pen returns without flushing, so a run of LineTo calls with the same pen stays one
// polyline. A new pen first draws the pending points in the old pen and marks the painter's pen
// stale.
void TCanvas::SetPen(const TPen& pen) {
    if (pen == m_pen) return;
    Flush();
    m_pen = pen;
    m_penApplied = false;
}

// These setters go through SetPen, so only a real change flushes.
void TCanvas::SetPenColor(TColor color) {
    SetPen(TPen{color, m_pen.Width, m_pen.Style});
}

void TCanvas::SetPenWidth(int width) {
    SetPen(TPen{m_pen.Color, width, m_pen.Style});
}

void TCanvas::SetPenStyle(TPenStyle style) {
    SetPen(TPen{m_pen.Color, m_pen.Width, style});
}

// Brush changes do not flush, because pending lines are drawn with no brush.
void TCanvas::SetBrush(const TBrush& brush) {
    m_brush = brush;
    m_brushApplied = false;
}

// clNone turns the fill off, and a colour given to a clear brush makes it solid.
void TCanvas::SetBrushColor(TColor color) {
    m_brush.Color = color;
    if (color == clNone)
        m_brush.Style = TBrushStyle::Clear;
    else if (m_brush.Style == TBrushStyle::Clear)
        m_brush.Style = TBrushStyle::Solid;
    m_brushApplied = false;
}

void TCanvas::SetBrushStyle(TBrushStyle style) {
    m_brush.Style = style;
    m_brushApplied = false;
}

// Metrics are dropped only when the QFont part differs. A change of colour alone keeps them.
void TCanvas::SetFont(const TFont& font) {
    if (font == m_font) return;
    if (!(static_cast<const QFont&>(font) == static_cast<const QFont&>(m_font))) m_metrics.reset();
    m_font = font;
}

void TCanvas::SetFontColor(TColor color) {
    m_font.Color = color;
}

// Ends the pending polyline: the next LineTo starts a new one at this point.
void TCanvas::MoveTo(int x, int y) {
    Flush();
    m_pos = QPoint(x, y);
}

// The first LineTo seeds the polyline with the current position. A point equal to the last one is
// skipped, so LineTo to the current position adds nothing.
void TCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    if (m_pending.isEmpty()) m_pending.append(m_pos);
    if (m_pending.constLast() != to) m_pending.append(to);
    m_pos = to;
}

// A single row or column segment is filled as a rectangle when the pen allows it. Two or more
// points are drawn as one stroke, and a lone point draws nothing.
void TCanvas::Flush() {
    if (m_pending.size() == 2 && fillRowOrColumn(m_pending[0], m_pending[1])) {
        painted();
    } else if (m_pending.size() >= 2) {
        drawPolyline(m_pending);
    }
    m_pending.clear();
}

namespace {

// The polyline without the joints where it runs straight on along a row, a
// column or a diagonal: a curve of thousands of one-pixel steps keeps a
// fraction of its points.
QPolygon withoutStraightJoints(const QPolygon& points) {
    // Only a joint between two non-zero steps in the same direction is dropped. For example,
    // (0,0),(1,0),(2,0),(2,1) keeps (0,0),(2,0),(2,1). The first and last points always stay.
    QPolygon kept;
    kept.reserve(points.size());
    kept.append(points.first());
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPoint in = points[i] - points[i - 1];
        const QPoint out = points[i + 1] - points[i];
        const bool alongRow = in.y() == 0 && out.y() == 0 && (in.x() > 0) == (out.x() > 0);
        const bool alongColumn = in.x() == 0 && out.x() == 0 && (in.y() > 0) == (out.y() > 0);
        const bool alongDiagonal = in == out && std::abs(in.x()) == std::abs(in.y());
        if ((alongRow || alongColumn || alongDiagonal) && in != QPoint() && out != QPoint())
            continue;
        kept.append(points[i]);
    }
    kept.append(points.last());
    return kept;
}

// The runs of the polyline inside the rectangle (Liang-Barsky per segment).
std::vector<QPolygonF> clippedRuns(const QPolygonF& points, const QRectF& area) {
    // For each segment, t0 and t1 bound the part inside the area. A zero step on an axis makes the
    // segment visible only if it lies within that side. A visible part that starts where the last
    // run ended extends that run; otherwise a new run begins.
    std::vector<QPolygonF> runs;
    bool open = false;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points[i], b = points[i + 1];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        double t0 = 0, t1 = 1;
        bool visible = true;
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                            area.bottom() - a.y()};
        for (int k = 0; k < 4 && visible; ++k) {
            if (p[k] == 0) {
                visible = q[k] >= 0;
            } else {
                const double t = q[k] / p[k];
                if (p[k] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                visible = t0 <= t1;
            }
        }
        if (!visible) {
            open = false;
            continue;
        }
        const QPointF from = a + QPointF(dx, dy) * t0, to = a + QPointF(dx, dy) * t1;
        if (!open || runs.back().constLast() != from) runs.push_back(QPolygonF{from});
        runs.back().append(to);
        // A segment cut short at its end closes the run, so the next visible part starts a new
        // one.
        open = t1 == 1;
    }
    return runs;
}

} // namespace

// Hand clipping applies only with a clip set on an SVG engine. The rectangle loses one at the
// right and bottom, so a clip from 0,0 to 100,50 allows 0 to 99 by 0 to 49.
std::optional<QRectF> TCanvas::handClip() {
    if (!m_clip) return std::nullopt;
    const QPaintEngine* engine = m_painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::SVG) return std::nullopt;
    return QRectF(m_clip->Left, m_clip->Top, m_clip->Right - m_clip->Left - 1,
                  m_clip->Bottom - m_clip->Top - 1);
}

double TCanvas::strokeShift() const {
    // Unscaled, a pen of odd width covers the pixels right of and below its
    // line; scaled, the painter centres it on the line instead, half a canvas
    // pixel up and to the left. Even widths are centred either way.
    if (m_pen.Style == TPenStyle::Clear || m_pen.Width <= 0 || m_pen.Width % 2 == 0) return 0;
    // Only a transform that scales, with or without translation, shifts by half a pixel. Identity,
    // translation alone and rotation give 0.
    const QTransform t = m_painter.deviceTransform();
    if (t.type() != QTransform::TxScale) return 0;
    return 0.5;
}

// Lines and outlines cut by hand where the engine does not clip.
void TCanvas::drawOutline(const QPolygon& points) {
    const double shift = strokeShift();
    // A line along a row or a column moves across only: unscaled, it covers
    // the pixels from its lower end up to, not including, its higher end.
    QPointF moved(shift, shift);
    if (points.size() == 2 && points[0].y() == points[1].y()) moved.setX(0);
    if (points.size() == 2 && points[0].x() == points[1].x()) moved.setY(0);
    // Without hand clipping the painter clips. Otherwise each visible run is drawn on its own,
    // shifted.
    const std::optional<QRectF> area = handClip();
    if (!area) {
        if (shift != 0)
            m_painter.drawPolyline(QPolygonF(points).translated(moved));
        else
            m_painter.drawPolyline(points);
        return;
    }
    for (const QPolygonF& run : clippedRuns(QPolygonF(points), *area))
        m_painter.drawPolyline(run.translated(moved));
}

// The brush is set to none and marked stale, so the next fill applies the canvas brush again.
void TCanvas::drawPolyline(const QPolygon& points) {
    applyPen();
    m_painter.setBrush(Qt::NoBrush);
    m_brushApplied = false;
    // The line drawing sets the same pixels for a straight run as for its
    // steps with one-pixel pens on plain raster painting, in less time; a
    // dashed line only where it stays on the device (where it is cut at the
    // device's edge, its dashes start over from the cut).
    bool straightRuns = points.size() > 2 && (m_pen.Width == 0 || m_pen.Width == 1);
    // StampArea confirms plain raster painting and gives the device rectangle in canvas
    // coordinates. A dashed line must lie wholly inside it.
    if (straightRuns) {
        const std::optional<QRect> area = StampArea();
        straightRuns =
            area && (m_pen.Style == TPenStyle::Solid || area->contains(points.boundingRect()));
    }
    // Hand clipping and the half-pixel shift go through drawOutline, which keeps every joint.
    if (handClip() || strokeShift() != 0)
        drawOutline(points);
    else
        m_painter.drawPolyline(straightRuns ? withoutStraightJoints(points) : points);
    painted();
}

// Only solid, opaque pens of width 0 or 1 on plain raster qualify. For example, (5,10) to (5,3)
// fills x 5, y 3 to 9: seven pixels, as the line would set.
bool TCanvas::fillRowOrColumn(QPoint a, QPoint b) {
    // Grid, decade and boundary lines: the line rasteriser sets the pixels
    // from the lower end up to, not including, the higher end, in either
    // direction; a one-pixel rectangle sets the same ones many times faster.
    if (a.x() != b.x() && a.y() != b.y()) return false;
    if (m_pen.Style != TPenStyle::Solid || m_pen.Width < 0 || m_pen.Width > 1) return false;
    const QColor color = colorToQColor(m_pen.Color);
    if (color.alpha() != 255 || !plainRaster()) return false;
    const QRect r = a.x() == b.x()
                        ? QRect(a.x(), std::min(a.y(), b.y()), 1, std::abs(b.y() - a.y()))
                        : QRect(std::min(a.x(), b.x()), a.y(), std::abs(b.x() - a.x()), 1);
    m_painter.fillRect(r, color);
    return true;
}

// Callers that draw directly get the pending line drawn first. Pen, brush and raster state are all
// marked stale, since the caller may change them.
QPainter& TCanvas::Painter() {
    Flush();
    noteExternalChange();
    return m_painter;
}

// Every drawing call ends here, so the vector registers are settled after each of Qt's drawing
// routines.
void TCanvas::painted() {
    settleVectorState();
}

void TCanvas::noteExternalChange() {
    m_penApplied = false;
    m_brushApplied = false;
    m_plainRaster.reset();
}

// The answer is cached until noteExternalChange, so a change made through Painter() is tested
// again.
bool TCanvas::plainRaster() {
    if (!m_plainRaster) m_plainRaster = StampArea().has_value();
    return *m_plainRaster;
}

double TCanvas::textWidth(const QString& text) {
    if (m_texts) return m_texts->Lookup(m_font, text, metrics()).Width;
    return metrics().horizontalAdvance(text);
}

// The painter's pen is set only after the canvas pen has changed. Text drawing overwrites it and
// clears the flag.
void TCanvas::applyPen() {
    if (m_penApplied) return;
    m_painter.setPen(toQPen(m_pen));
    m_penApplied = true;
}

// Only Solid fills; any other brush style leaves shapes unfilled.
void TCanvas::applyBrush() {
    if (m_brushApplied) return;
    if (m_brush.Style == TBrushStyle::Solid)
        m_painter.setBrush(colorToQColor(m_brush.Color));
    else
        m_painter.setBrush(Qt::NoBrush);
    m_brushApplied = true;
}

const QFontMetricsF& TCanvas::metrics() {
    // Metrics of the font itself, not of the device: layouts then come out
    // the same on screen, in pictures and on paper.
    if (!m_metrics) m_metrics.emplace(static_cast<const QFont&>(m_font));
    return *m_metrics;
}

// After the flush, fewer than two points draw nothing.
void TCanvas::Polyline(const QPolygon& points) {
    Flush();
    if (points.size() < 2) return;
    drawPolyline(points);
}

// Points in floating point always get the shift on both axes and take neither the rectangle fill
// nor the dropping of joints.
void TCanvas::Polyline(const QPolygonF& points) {
    Flush();
    if (points.size() < 2) return;
    applyPen();
    m_painter.setBrush(Qt::NoBrush);
    m_brushApplied = false;
    const double shift = strokeShift();
    if (const std::optional<QRectF> area = handClip()) {
        for (const QPolygonF& run : clippedRuns(points, *area))
            m_painter.drawPolyline(run.translated(shift, shift));
    } else {
        m_painter.drawPolyline(shift != 0 ? points.translated(shift, shift) : points);
    }
    painted();
}

// With TA_UPDATECP the current position replaces x and y. Alignment equal to TA_CENTER centres the
// text, the TA_RIGHT bit right-aligns it, and otherwise x is the left edge. For example, width 40
// centred on x 100 starts at 80. TA_BASELINE puts y on the baseline, the TA_BOTTOM bit puts it
// under the descent, and otherwise y is the top.
void TCanvas::TextOut(int x, int y, const QString& text) {
    Flush();
    const bool updateCp = (m_align & TA_UPDATECP) != 0;
    if (updateCp) {
        x = m_pos.x();
        y = m_pos.y();
    }
    // Empty text draws nothing and leaves the current position.
    if (text.isEmpty()) return;
    const QFontMetricsF& fm = metrics();
    TTextCache::Entry* cached = m_texts ? &m_texts->Lookup(m_font, text, fm) : nullptr;
    const double width = cached ? cached->Width : fm.horizontalAdvance(text);
    const double ascent = fm.ascent();
    const double descent = fm.descent();

    double left = x;
    const uint32_t horizontal = m_align & TA_CENTER;
    if (horizontal == TA_CENTER)
        left = x - width / 2;
    else if (horizontal & TA_RIGHT)
        left = x - width;

    double baseline = y + ascent;
    const uint32_t vertical = m_align & TA_BASELINE;
    if (vertical == TA_BASELINE)
        baseline = y;
    else if (vertical & TA_BOTTOM)
        baseline = y - descent;

    const QRectF cell(left, baseline - ascent, width, ascent + descent);
    // A cell that reaches at most one pixel past the clip is still drawn.
    if (const std::optional<QRectF> area = handClip();
        area && !area->adjusted(-1, -1, 1, 1).contains(cell)) {
        // A text cut by the clip cannot be cut in a metafile: it is left out.
        painted();
        return;
    }
    // A solid brush first fills the whole text cell behind the text.
    if (m_brush.Style == TBrushStyle::Solid)
        m_painter.fillRect(QRectF(left, baseline - ascent, width, ascent + descent),
                           colorToQColor(m_brush.Color));
    m_painter.setFont(m_font);
    // Text is drawn in the font colour, which replaces the painter's pen. Clearing the flag makes
    // the next line apply the canvas pen again.
    m_painter.setPen(colorToQColor(m_font.Color));
    m_penApplied = false;
    // Shaped once and drawn from the glyphs where that gives the same pixels:
    // plain raster painting, and texts QStaticText reads as drawText does
    // (no line breaks, tabs or right-to-left runs, never markup).
    bool drawn = false;
    if (cached && plainRaster()) {
        // Prepared records that the test was made, so a text that does not qualify is not tested
        // on later calls.
        if (!cached->Prepared) {
            cached->Prepared = true;
            // Fonts sized in pixels lay out alike on every device (the
            // placing below takes the ascent the font has anywhere).
            const bool plain =
                m_font.pixelSize() > 0 && !text.isRightToLeft() &&
                std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32; });
            if (plain) {
                cached->Shaped.emplace(text);
                cached->Shaped->setTextFormat(Qt::PlainText);
            }
        }
        if (cached->Shaped) {
            // Static text is placed by its top-left corner and drawText by its baseline, so both
            // end up on the same baseline.
            m_painter.drawStaticText(QPointF(left, baseline - ascent), *cached->Shaped);
            drawn = true;
        }
    }
    if (!drawn) m_painter.drawText(QPointF(left, baseline), text);
    painted();

    if (updateCp) {
        // A width of 37.5, for example, moves the position 38 pixels; centred text leaves it where
        // it was.
        const int advance = pixelRound(width);
        if (horizontal == TA_LEFT)
            m_pos.rx() += advance;
        else if (horizontal == TA_RIGHT)
            m_pos.rx() -= advance;
    }
}

int TCanvas::TextWidth(const QString& text) {
    return pixelRound(textWidth(text));
}

// The text is ignored: every call returns the font's rounded ascent plus descent.
int TCanvas::TextHeight(const QString&) {
    return pixelRound(metrics().ascent() + metrics().descent());
}

// Right and bottom are exclusive: (0,0,10,5) covers pixels 0 to 9 by 0 to 4, since Qt strokes a
// QRect one pixel wider and taller. When hand clipping cuts the rectangle, only the part inside is
// filled, and the outline is drawn as a clipped closed polyline.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Flush();
    applyPen();
    applyBrush();
    const QRect r(left, top, right - left - 1, bottom - top - 1);
    if (const std::optional<QRectF> area = handClip(); area && !area->contains(r)) {
        if (m_brush.Style == TBrushStyle::Solid)
            m_painter.fillRect(area->intersected(r), colorToQColor(m_brush.Color));
        if (m_pen.Style != TPenStyle::Clear) drawOutline(QPolygon(r, true));
        painted();
        return;
    }
    if (const double shift = strokeShift(); shift != 0)
        m_painter.drawRect(QRectF(r).translated(shift, shift));
    else
        m_painter.drawRect(r);
    painted();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    Flush();
    // Bounds work as in Rectangle, with right and bottom exclusive.
    const QRect r(left, top, right - left - 1, bottom - top - 1);
    // Markers by hand clipping: those whose centre is outside are left out.
    if (const std::optional<QRectF> area = handClip(); area && !area->contains(r.center())) return;
    applyPen();
    applyBrush();
    if (const double shift = strokeShift(); shift != 0)
        m_painter.drawEllipse(QRectF(r).translated(shift, shift));
    else
        m_painter.drawEllipse(r);
    painted();
}

// Filled with the odd-even rule, so overlapping parts of a self-crossing polygon are left empty. A
// polygon cut by hand clipping is filled as its intersection with the clip and outlined as a
// closed polyline.
void TCanvas::Polygon(const QPolygon& points) {
    Flush();
    if (points.isEmpty()) return;
    applyPen();
    applyBrush();
    if (const std::optional<QRectF> area = handClip();
        area && !area->contains(QRectF(points.boundingRect()))) {
        QPainterPath shape;
        shape.setFillRule(Qt::OddEvenFill);
        shape.addPolygon(QPolygonF(points));
        shape.closeSubpath();
        QPainterPath box;
        box.addRect(*area);
        if (m_brush.Style == TBrushStyle::Solid)
            m_painter.fillPath(shape.intersected(box), colorToQColor(m_brush.Color));
        if (m_pen.Style != TPenStyle::Clear) {
            QPolygon closed = points;
            closed.append(points.first());
            drawOutline(closed);
        }
        painted();
        return;
    }
    if (const double shift = strokeShift(); shift != 0)
        m_painter.drawPolygon(QPolygonF(points).translated(shift, shift), Qt::OddEvenFill);
    else
        m_painter.drawPolygon(points, Qt::OddEvenFill);
    painted();
}

void TCanvas::FillRect(const TRect& r) {
    Flush();
    // Fills only with a solid brush and ignores the pen. Under hand clipping the area is cut to
    // the clip rectangle.
    if (m_brush.Style != TBrushStyle::Solid || r.IsEmpty()) return;
    QRect area = r.toQRect();
    if (handClip()) area = area.intersected(m_clip->toQRect());
    m_painter.fillRect(area, colorToQColor(m_brush.Color));
    painted();
}

// Drawn at its own size with its top-left corner at x, y; a null image draws nothing.
void TCanvas::Draw(int x, int y, const QImage& image) {
    Flush();
    if (image.isNull()) return;
    m_painter.drawImage(QPoint(x, y), image);
    painted();
}

void TCanvas::StretchDraw(const TRect& r, const QImage& image) {
    Flush();
    if (image.isNull() || r.IsEmpty()) return;
    // Smooth scaling is on for this one draw only, and the painter's previous setting is put back.
    const bool smooth = m_painter.testRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.drawImage(r.toQRect(), image);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painted();
}

// A rectangle is given only for raster painting with source-over, full opacity, no antialiasing
// and a translation by whole pixels. Otherwise the result is nullopt, and the pixel shortcuts stay
// off. For example, an 800 by 600 device translated by (20, 10) gives 800 by 600 at (−20, −10).
std::optional<QRect> TCanvas::StampArea() {
    const QPaintEngine* engine = m_painter.paintEngine();
    const QPaintDevice* device = m_painter.device();
    if (!engine || !device || engine->type() != QPaintEngine::Raster) return std::nullopt;
    if (m_painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        m_painter.opacity() != 1.0 || m_painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    const QTransform t = m_painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()))
        return std::nullopt;
    const QSize size(device->width(), device->height());
    return QRect(QPoint(0, 0), size).translated(-pixelRound(t.dx()), -pixelRound(t.dy()));
}

// Intersects with the painter's original clip when it had one, and otherwise replaces the clip.
// m_clip is kept for hand clipping.
void TCanvas::SetClipRect(const TRect& r) {
    Flush();
    m_clip = r;
    if (m_baseClip) {
        m_painter.setClipRegion(*m_baseClip);
        m_painter.setClipRect(r.toQRect(), Qt::IntersectClip);
    } else {
        m_painter.setClipRect(r.toQRect());
    }
}

// Returns to the original clip, or turns clipping off when there was none.
void TCanvas::ClearClipRect() {
    Flush();
    m_clip.reset();
    if (m_baseClip)
        m_painter.setClipRegion(*m_baseClip);
    else
        m_painter.setClipping(false);
}
