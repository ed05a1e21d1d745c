/*
 * Works as a QPaintEngine behind a QPaintDevice: QPainter reports its state changes to the Engine,
 * which keeps only the transform, whether it rotates, and the clip reduced to one rectangle. Text
 * items are stored with the clipped part of their extent and their cell mapped onto the device,
 * and lines and polygon outlines are stored as segments; pixmaps, rectangles and paths are
 * dropped. A Device owns one Engine for its whole life, so the records pile up across paints until
 * a test calls engine().clear(), and tests then query them with find, count, hasVertical and
 * hasSegment.
 */
#pragma once

// A paint device that keeps what is drawn on it as texts and line segments
// instead of pixels, so drawing tests can name what was drawn and where.

#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace recording {

// One drawTextItem call: left and baseline are the point as the painter passes it, before the
// transform that box applies.
struct Text {
    QString text;
    double left = 0;     // start of the text
    double baseline = 0; // y of the baseline
    double width = 0;
    double centre() const { return left + width / 2; }
    // What the clip leaves of it, across and of its height above the
    // baseline: empty when it is cut away whole.
    double shownLeft = 0, shownRight = 0;
    // When clipped, each far edge is held at or beyond its near edge, so a text cut away whole
    // gets zero size, not a negative one: text 10..50 under a clip ending at 5 gives shownLeft 10,
    // shownRight max(10, 5) = 10.
    double shownTop = 0, shownBottom = 0;
    double ascent = 0;
    bool turned = false; // drawn under a rotation (a vertical axis title)
    QRectF box;          // the text's cell on the device, whatever the rotation
};

class Engine : public QPaintEngine {
public:
    std::vector<Text> texts;
    std::vector<QLineF> lines; // every segment of lines and polylines

    // Declaring every feature lets QPainter hand text to drawTextItem instead of emulating it with
    // other primitives.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the transform and the clip are tracked; pen, brush and font changes are ignored.
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) {
            m_transform = state.transform();
            m_turned = m_transform.isRotating();
        }
        if (dirty & DirtyClipEnabled) m_clipped = state.isClipEnabled();
        // Regions and paths are kept only as their bounding rectangle.
        if (dirty & DirtyClipRegion) clipTo(state.clipOperation(), state.clipRegion().boundingRect());
        if (dirty & DirtyClipPath) clipTo(state.clipOperation(), state.clipPath().boundingRect());
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Text t;
        t.text = item.text();
        t.left = p.x();
        t.baseline = p.y();
        t.width = item.width();
        t.shownLeft = t.left;
        t.shownRight = t.left + t.width;
        t.shownTop = p.y() - item.ascent();
        t.shownBottom = p.y();
        if (m_clipped) {
            t.shownLeft = std::max(t.shownLeft, m_clip.left());
            t.shownRight = std::max(t.shownLeft, std::min(t.shownRight, m_clip.right()));
            t.shownTop = std::max(t.shownTop, m_clip.top());
            t.shownBottom = std::max(t.shownTop, std::min(t.shownBottom, m_clip.bottom()));
        }
        t.ascent = item.ascent();
        t.turned = m_turned;
        // The cell runs from ascent above the baseline to descent below it; mapRect gives its
        // bounding rectangle, so a rotated title still gets an upright box.
        t.box = m_transform
                    .mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(),
                                    item.ascent() + item.descent()));
        texts.push_back(t);
    }
    void drawLines(const QLineF* l, int count) override {
        for (int i = 0; i < count; ++i)
            lines.push_back(l[i]);
    }
    // Consecutive points give segments; every mode except PolylineMode also closes the shape, so
    // three points give three segments as a polygon and two as a polyline.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        for (int i = 1; i < count; ++i)
            lines.emplace_back(points[i - 1], points[i]);
        if (mode != PolylineMode && count > 2) lines.emplace_back(points[count - 1], points[0]);
    }
    void drawRects(const QRectF*, int) override {}
    void drawPath(const QPainterPath&) override {} // point shapes and the like: not kept
    Type type() const override { return QPaintEngine::User; }

    // Returns the first text with exactly this content, or null.
    const Text* find(const QString& text) const {
        for (const Text& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    int count(const QString& text) const {
        int n = 0;
        for (const Text& t : texts)
            n += t.text == text;
        return n;
    }
    // A vertical segment at x covering y0..y1 (either order), within half a pixel.
    bool hasVertical(double x, double y0, double y1) const {
        // Ends are compared by their smaller and larger y, so the segment's direction does not
        // matter, but it must span y0..y1 itself, not merely contain it.
        for (const QLineF& l : lines)
            if (std::abs(l.x1() - x) < 0.5 && std::abs(l.x2() - x) < 0.5 &&
                std::abs(std::min(l.y1(), l.y2()) - std::min(y0, y1)) < 0.5 &&
                std::abs(std::max(l.y1(), l.y2()) - std::max(y0, y1)) < 0.5)
                return true;
        return false;
    }
    // Exact point equality, in either direction.
    bool hasSegment(QPointF a, QPointF b) const {
        for (const QLineF& l : lines)
            if ((l.p1() == a && l.p2() == b) || (l.p1() == b && l.p2() == a)) return true;
        return false;
    }
    void clear() {
        texts.clear();
        lines.clear();
    }

private:
    // NoClip turns clipping off; IntersectClip narrows an existing clip, and any other operation,
    // or an intersection with no clip yet, replaces it.
    void clipTo(Qt::ClipOperation operation, const QRectF& r) {
        if (operation == Qt::NoClip) {
            m_clipped = false;
        } else {
            m_clip = operation == Qt::IntersectClip && m_clipped ? m_clip.intersected(r) : r;
            m_clipped = true;
        }
    }

    bool m_clipped = false;
    QRectF m_clip;
    bool m_turned = false;
    QTransform m_transform;
};

class Device : public QPaintDevice {
public:
    Device(int width, int height) : m_width(width), m_height(height) {}
    ~Device() override = default;
    // The same mutable engine is returned for every painter, so what one painter draws stays
    // visible to the test afterwards.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    Engine& engine() { return m_engine; }

protected:
    // A fixed 96 dpi screen: millimetres are pixels × 254 / 960 in integer arithmetic, so 1100 px
    // gives 291 mm.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return m_width * 254 / 960;
        case PdmHeightMM:
            return m_height * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1 this is just the fixed scale factor that QPaintDevice uses for
            // scaled ratios.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_width;
    int m_height;
    mutable Engine m_engine;
};

} // namespace recording
