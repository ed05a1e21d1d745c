#pragma once

#include "platform/Colors.h"
#include "platform/Rect.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QStaticText>

#include <cstdint>
#include <optional>

// Pen style codes as templates store them: 0 Solid, 1 Dash, 2 Dot, 3 Dash Dot,
// 4 Dash Dot Dot, 5 None.
enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// The pen style of a stored code; 5 and any code outside 0..5 draw nothing.
TPenStyle penStyleFromCode(int code);
// The stored code of a pen style.
int penStyleCode(TPenStyle style);

enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // 0 is one device pixel whatever the scale
    TPenStyle Style = TPenStyle::Solid;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    bool operator==(const TBrush&) const = default;
};

// A drawing font with its own colour. Fonts made by drawingFont() are sized in
// pixels of the canvas, so they scale with the painter's transform.
struct TFont : QFont {
    TColor Color = clBlack;
    TFont();
    TFont(const QFont& font, TColor color = clBlack) : QFont(font), Color(color) {}
    bool operator==(const TFont& other) const {
        return Color == other.Color && QFont::operator==(other);
    }
};

// The Qt pen that draws a Windows pen: width 0 is a cosmetic one-pixel pen; a
// non-solid pen wider than 1 draws solid; dashes follow the Windows patterns;
// Clear gives no pen.
QPen toQPen(const TPen& pen);

// Guarded real-to-pixel conversions: NaN gives 0, infinities and huge values
// are clamped to +-MaxPixelCoordinate, so no undefined conversion happens.
inline constexpr int MaxPixelCoordinate = 1 << 22;
int pixelRound(double value); // nearest, half away from zero
int pixelTrunc(double value); // toward zero

// Qt's raster drawing can leave the upper halves of the AVX registers in use;
// until they are cleared the SSE code of the maths library (log10, pow) runs
// some twenty times slower. The canvas calls this after each painter call;
// code that mixes its own painter calls with heavy arithmetic may call it too.
void settleVectorState();

// Texts laid out once and kept between paints: each text's width in its font
// and, once drawn on a plain raster device, its shaped glyphs. A chart keeps
// one for its paints, where the same labels come back every time.
class TTextCache {
public:
    struct Entry {
        double Width = 0;
        std::optional<QStaticText> Shaped; // none for texts QStaticText would read otherwise
        bool Prepared = false;
    };
    // The entry of a text in a font, its width measured by `metrics` (of
    // that font) when it is new.
    Entry& Lookup(const QFont& font, const QString& text, const QFontMetricsF& metrics);

private:
    struct Key {
        QFont font;
        QString text;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.font, key.text);
    }
    QHash<Key, Entry> m_entries;
};

// A canvas over a QPainter that keeps the Windows drawing state for a whole
// paint: pen, brush, font with its colour, text alignment and current
// position. Nothing is clipped unless SetClipRect asks for it. Coordinates are
// in the painter's logical units (chart pixels); the painter's transform maps
// them to the device (a printer page, a scaled image).
//
// Consecutive LineTo calls are gathered into one polyline and drawn together,
// so dash patterns run on across the joints as on Windows and long curves draw
// fast; every other operation, a pen change and the destructor draw it first.
class TCanvas {
public:
    // Text alignment flags, Windows values. The horizontal part is one of
    // TA_LEFT, TA_RIGHT, TA_CENTER, the vertical one of TA_TOP, TA_BOTTOM,
    // TA_BASELINE; TA_UPDATECP draws at the current position, ignoring the
    // coordinates passed, and moves it past the text (left- and
    // right-aligned text only). All bits set (-1) is centre, baseline, update.
    static constexpr uint32_t TA_NOUPDATECP = 0;
    static constexpr uint32_t TA_UPDATECP = 1;
    static constexpr uint32_t TA_LEFT = 0;
    static constexpr uint32_t TA_RIGHT = 2;
    static constexpr uint32_t TA_CENTER = 6;
    static constexpr uint32_t TA_TOP = 0;
    static constexpr uint32_t TA_BOTTOM = 8;
    static constexpr uint32_t TA_BASELINE = 24;

    // Starts with a black solid pen of width 1, a white solid brush, black
    // Arial at the templates' default size, alignment left-top, position (0, 0).
    // Lines are not antialiased (as on Windows); text is.
    explicit TCanvas(QPainter& painter, TTextCache* texts = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Pen.
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& pen);
    void SetPen(TColor color, int width, TPenStyle style) { SetPen(TPen{color, width, style}); }
    void SetPenColor(TColor color);
    void SetPenWidth(int width);
    void SetPenStyle(TPenStyle style);

    // Brush. Setting a colour makes a clear brush solid (and clNone makes it
    // clear), as assigning a brush colour does on Windows.
    const TBrush& Brush() const { return m_brush; }
    void SetBrush(const TBrush& brush);
    void SetBrushColor(TColor color);
    void SetBrushStyle(TBrushStyle style);

    // Font.
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    void SetFont(const QFont& font, TColor color) { SetFont(TFont(font, color)); }
    void SetFontColor(TColor color);

    // Text alignment (TA_ flags).
    uint32_t TextAlign() const { return m_align; }
    void SetTextAlign(uint32_t flags) { m_align = flags; }

    // Current position and lines in the pen.
    QPoint PenPos() const { return m_pos; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Open line through the points in the pen; the current position stays.
    void Polyline(const QPolygon& points);
    // The same through points between the canvas's pixels (a line drawn at
    // the resolution of a scaled device).
    void Polyline(const QPolygonF& points);

    // Text in the font and its colour, placed by the alignment. Over a solid
    // brush the text's cell is filled with the brush colour first (Windows
    // opaque background); over a clear brush only the glyphs are drawn.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text);
    // Height of the font's character cell (ascent plus descent).
    int TextHeight(const QString& text = QString());

    // Windows shapes: the outline in the pen and the inside in the brush, the
    // right and bottom edges just outside, as Windows draws them.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Closed polygon, outlined in the pen and filled (odd-even) in the brush.
    void Polygon(const QPolygon& points);
    // The brush alone over the rectangle, right and bottom edges excluded;
    // a clear brush fills nothing.
    void FillRect(const TRect& r);

    // Pictures: at their natural size with the top-left corner at (x, y), or
    // stretched into a rectangle.
    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const TRect& r, const QImage& image);

    // The device's area in canvas coordinates when shapes drawn at whole
    // pixel positions come out the same wherever they are drawn (a raster
    // device, no scaling, plain painting): a shape drawn once into an image
    // and stamped with Draw anywhere inside the area then gives the pixels
    // drawing it there would. Empty otherwise (printers, SVG, scaled pictures).
    std::optional<QRect> StampArea();

    // How the painter maps the canvas onto the device's pixels (a scale on a
    // screen of 150 or 200 percent, or on a printer page).
    QTransform DeviceTransform() const { return m_painter.deviceTransform(); }

    // Clipping of everything drawn afterwards to a rectangle, until cleared.
    void SetClipRect(const TRect& r);
    void ClearClipRect();
    std::optional<TRect> ClipRect() const { return m_clip; }

    // Draws what is pending (gathered lines).
    void Flush();
    // The painter, for drawing the canvas does not offer; pending lines are
    // drawn first. Its pen and brush are set again by the next canvas call.
    QPainter& Painter();

private:
    void applyPen();
    void applyBrush();
    void noteExternalChange();
    void painted();
    const QFontMetricsF& metrics();
    double textWidth(const QString& text);
    bool plainRaster();
    bool fillRowOrColumn(QPoint a, QPoint b);
    void drawPolyline(const QPolygon& points);
    // The clip rectangle where shapes are cut to it here rather than by the
    // paint engine: the SVG generator writes no clip paths, so a zoomed
    // graph's curves and band would run over an exported metafile's margins.
    std::optional<QRectF> handClip();
    void drawOutline(const QPolygon& points);
    // What lines and outlines in the pen are moved by on a scaled device, so
    // that they cover the canvas pixels they cover unscaled.
    double strokeShift() const;

    QPainter& m_painter;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    uint32_t m_align = 0;
    QPoint m_pos;
    std::optional<TRect> m_clip;
    std::optional<QRegion> m_baseClip; // the painter's own clip, kept under ours

    QPolygon m_pending; // gathered LineTo points, drawn in m_pen
    bool m_penApplied = false;
    bool m_brushApplied = false;
    std::optional<QFontMetricsF> m_metrics;
    TTextCache* m_texts = nullptr;
    std::optional<bool> m_plainRaster; // until the painter is handed out
};
