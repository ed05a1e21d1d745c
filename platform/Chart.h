#pragma once

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Rect.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <deque>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TChart;

// A pen of the chart that can also be hidden.
struct TChartPen : TPen {
    bool Visible = true;
    TChartPen() = default;
    TChartPen(TColor color, int width, TPenStyle style, bool visible = true)
        : TPen{color, width, style}, Visible(visible) {}
};

struct TAxisTitle {
    QString Caption;
    TFont Font;
    bool Visible = true;
};

enum class TAxisPlace { Bottom, Left, Right };

// One axis of the chart. The range is always set by the program (there is no
// automatic scaling); pixel positions refer to the chart geometry of the paint
// in progress, or outside a paint to the chart at its present size.
class TChartAxis {
public:
    TChartAxis(const TChartAxis&) = delete;
    TChartAxis& operator=(const TChartAxis&) = delete;

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    // Sets the range in one step (a reversed pair is swapped), so no transient
    // minimum above the maximum exists. The range set here is also the one
    // that TChart::UndoZoom returns to.
    void SetMinMax(double minimum, double maximum);

    // On a logarithmic axis a value <= 0 lies at the minimum's end.
    bool Logarithmic = false;
    // Minimum on the right (horizontal axis) or at the top (vertical axis).
    bool Inverted = false;
    bool Visible = true;
    // Step between labels of a linear axis; 0 chooses one. A step whose
    // labels would overlap is widened. A logarithmic axis labels its decades.
    double Increment = 0;
    TAxisTitle Title;
    TFont LabelsFont;
    bool LabelsVisible = true;
    // Turns a label value into its text; empty: up to three decimals (more for
    // values below 0.001), trailing zeros dropped, the regional decimal
    // separator and no group separators.
    std::function<QString(double)> LabelFormat;
    TChartPen AxisPen{clBlack, 1, TPenStyle::Solid};
    TChartPen Grid{clGray, 0, TPenStyle::Dot};
    TChartPen Ticks{clBlack, 1, TPenStyle::Solid};
    int TickLength = 4;
    int MinorTickLength = 2;
    // Minor ticks between two labels of a linear axis; on a logarithmic axis
    // any count above 0 puts minor ticks at 2 to 9 of every decade.
    int MinorTickCount = 0;

    TAxisPlace Place() const { return m_place; }
    bool IsHorizontal() const { return m_place == TAxisPlace::Bottom; }
    // A range the axis can draw: minimum below maximum, both finite, and both
    // above 0 on a logarithmic axis. Without one the axis draws no labels,
    // ticks or grid and puts every value where its minimum lies.
    bool IsValidRange() const;

    // Pixel position of a value: rounded (guarded) and as a real.
    int CalcPosValue(double value) const;
    double CalcPosReal(double value) const;
    // CalcPosValue of many values at once (the same positions, in less time);
    // with a scale and an offset, the positions on a device that shows a
    // chart pixel as `scale` of its own, moved by `offset` (rounded there).
    void CalcPosValues(const double* values, int count, int* positions, double scale = 1,
                       double offset = 0) const;
    // The value at a pixel position (inverse of CalcPosReal); an axis without
    // a valid range gives its minimum.
    double CalcPosPoint(double position) const;
    // The pixel extent: left and right of the plot for the horizontal axis,
    // top and bottom for the vertical ones.
    int IStartPos() const;
    int IEndPos() const;

    // The label texts the axis would show for a value.
    QString LabelText(double value) const;

private:
    friend class TChart;
    TChartAxis(TChart& chart, TAxisPlace place);
    double fraction(double value) const; // 0 at the minimum, 1 at the maximum
    double posFor(double value, int start, int end) const;
    double valueAt(double position, int start, int end) const;
    void setRange(double minimum, double maximum);

    TChart& m_chart;
    TAxisPlace m_place;
    double m_min = 0;
    double m_max = 100;
    double m_homeMin = 0; // range of SetMinMax, restored by UndoZoom
    double m_homeMax = 100;
    double m_logMin = 0; // log10 of the range, kept with it
    double m_logMax = 2;
    int m_start = 0; // pixel extent of the current geometry
    int m_end = 0;
};

// Point shapes of a series.
enum class TPointerStyle {
    Square,
    Circle,
    Triangle,
    InvertedTriangle,
    Cross,
    DiagonalCross,
    Star,
    Diamond,
    Nothing
};

// The shape the chart gives a stored point type code: 0 square, 1 circle,
// 2 triangle, 3 inverted triangle, 4 cross, 5 diagonal cross, 6 star,
// 7 diamond; any other code (only damaged data holds one) shows no point.
TPointerStyle pointerStyleFromTypeCode(int code);

struct TSeriesPointer {
    bool Visible = true;
    TPointerStyle Style = TPointerStyle::Square;
    int HorizSize = 3; // half width in pixels: a point spans x - size .. x + size
    int VertSize = 3;
    TChartPen Pen{clBlack, 1, TPenStyle::Solid}; // outline, and the lines of crosses and stars
    TColor BrushColor = clRed;                   // fill, unless the series colours each point
};

// Value labels drawn above the points.
struct TSeriesMarks {
    bool Visible = false;
    TFont Font;
    TColor BackColor = clYellow; // clNone: no box
    TChartPen Frame{clBlack, 1, TPenStyle::Solid};
    int ArrowLength = 8; // gap between the point and its label box
};

// A line series: points in the order of their x values (unless XValuesAscending
// is cleared), a line through them, a shape at each point and value labels.
class TLineSeries {
public:
    TLineSeries(const TLineSeries&) = delete;
    TLineSeries& operator=(const TLineSeries&) = delete;

    // Adds a point and returns its index. With XValuesAscending the point goes
    // after every point whose x is not above its own. A label is shown by the
    // value labels instead of the value; the colour is used when ColorEachPoint
    // is set (clDefault: the pointer's colour).
    int AddXY(double x, double y, const QString& label = QString(), TColor color = clDefault);
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(m_points.size()); }
    double XValue(int index) const { return m_points.at(index).x; }
    double YValue(int index) const { return m_points.at(index).y; }
    QString Label(int index) const { return m_points.at(index).label; }
    TColor ValueColor(int index) const { return m_points.at(index).color; }

    QString Title;
    // A series that is not active draws nothing.
    bool Active = true;
    bool XValuesAscending = true;
    bool ColorEachPoint = false;
    TChartPen LinePen{clRed, 1, TPenStyle::Solid};
    TSeriesPointer Pointer;
    TSeriesMarks Marks;

    // Asks the chart to paint again.
    void Repaint();

private:
    friend class TChart;
    explicit TLineSeries(TChart& chart) : m_chart(chart) {}

    struct Point {
        double x;
        double y;
        QString label;
        TColor color;
    };
    TChart& m_chart;
    std::deque<Point> m_points; // points added coarsest first go in at the front
    // The points in pixels, kept while the points and the axes' mapping stay.
    mutable QPolygon m_pixels;
    mutable std::array<double, 12> m_pixelKey{};
    mutable bool m_pixelsValid = false;
};

// The chart: a plot rectangle inside margins given in percent of the chart's
// width (left, right) and height (top, bottom) less the room of the axes; a
// bottom axis, left and right axes; line series; two drawing hooks; zoom. It
// is no widget: everything is drawn by render(), for the screen (a
// TChartView), printer, pictures and SVG alike, in chart pixels: a caller that
// wants another scale sets the painter's transform, and fonts, pens and images
// scale with it. Fonts come from the chart's own settings, measured at the
// program's screen resolution, so a picture does not depend on a window.
//
// Paint order: background, grids, axes, frame, OnBeforeDrawSeries, the series
// (clipped to the plot rectangle when ClipPoints is set), their value labels,
// OnAfterDraw. One TCanvas serves the whole paint, so drawing state carries
// from one step to the next; the hooks find a clear brush.
//
// A graph window wires it like this:
//   Graph1 = ownChart.get();                            // the window owns it
//   GraphView = new TChartView(Graph1, window);         // shows it
//   Graph1->BottomAxis().Logarithmic = true;
//   Graph1->BottomAxis().SetMinMax(0.001, 1000);
//   TLineSeries& series1 = Graph1->AddSeries();          // Series(0)
//   Graph1->OnAfterDraw = [window](TCanvas& canvas) { ... };
// and draws in its hooks with canvas calls and Graph1->CalcXPosValue(size),
// Graph1->CalcYPosValue(percent), Graph1->ChartRect().
class TChart {
public:
    TChart();
    ~TChart();
    TChart(const TChart&) = delete;
    TChart& operator=(const TChart&) = delete;

    // The size the chart is laid out for outside a paint, and of its pictures
    // (a negative extent counts as 0). A view keeps it at the view's size.
    QSize Size() const { return m_size; }
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    void SetSize(const QSize& size);
    void SetSize(int width, int height) { SetSize(QSize(width, height)); }

    TChartAxis& BottomAxis() { return *m_bottom; }
    TChartAxis& LeftAxis() { return *m_left; }
    TChartAxis& RightAxis() { return *m_right; }
    const TChartAxis& BottomAxis() const { return *m_bottom; }
    const TChartAxis& LeftAxis() const { return *m_left; }
    const TChartAxis& RightAxis() const { return *m_right; }

    // Series, drawn in the order they were added; Series(0) is the first.
    TLineSeries& AddSeries();
    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    TLineSeries& Series(int index) { return *m_series.at(index); }
    const TLineSeries& Series(int index) const { return *m_series.at(index); }

    TColor Color = clWhite; // background; clNone leaves it undrawn
    int MarginLeft = 3;     // percent of the width
    int MarginTop = 4;      // percent of the height
    int MarginRight = 3;
    int MarginBottom = 4;
    TChartPen Frame{clBlack, 1, TPenStyle::Solid}; // around the plot rectangle
    bool ClipPoints = true;

    // Hooks of every paint, handed the paint's canvas.
    std::function<void(TCanvas&)> OnBeforeDrawSeries;
    std::function<void(TCanvas&)> OnAfterDraw;
    // Asked before ScrollBy changes an axis; false refuses that axis's scroll.
    std::function<bool(const TChartAxis& axis, double newMinimum, double newMaximum)> OnAllowScroll;
    // Called whenever the chart's picture changes; whoever shows the chart
    // paints it again (soon, not necessarily at once).
    std::function<void()> OnRepaintRequest;

    // Geometry of the paint in progress; outside a paint, of the chart at its
    // present size and settings. ChartRect is the plot rectangle: the axes run
    // from its Left to its Right and from its Bottom to its Top.
    TRect ChartRect() const;
    TRect ChartBounds() const;
    // The plot rectangle with its right and bottom edges inside, for clipping
    // drawing to the plot (the frame and the axis ends included).
    TRect PlotClipRect() const;
    // Where the bottom axis's title is drawn in this geometry, measured on a
    // canvas; an empty rectangle when the axis shows no title.
    TRect BottomTitleRect(TCanvas& canvas) const;
    // The top of the line below the bottom axis's labels, where its title
    // stands (whether it shows one or not).
    int BottomTitleLineTop() const;
    // Pixel positions on the bottom axis and on the left axis.
    int CalcXPosValue(double value) const { return m_bottom->CalcPosValue(value); }
    int CalcYPosValue(double value) const { return m_left->CalcPosValue(value); }

    // The canvas of the paint in progress; nullptr outside a paint.
    TCanvas* Canvas() const { return m_canvas; }
    // Within a paint: draws an axis (grid, line, ticks, labels, title) again.
    void DrawAxis(const TChartAxis& axis);
    // Within a paint: draws an axis's grid, line and ticks again, for instance
    // over shading laid down before the series, leaving its texts as they
    // were drawn (antialiased text drawn twice comes out darker).
    void DrawAxisLines(const TChartAxis& axis);

    // Zoom: every axis takes the values at the edges of a rectangle of chart
    // pixels (a rectangle without width or height is ignored; one larger than
    // the plot zooms out). UndoZoom returns every axis to its set range.
    void ZoomRect(const TRect& r);
    void UndoZoom();
    bool Zoomed() const { return m_zoomed; }
    // Moves the view by pixels (content follows the pointer); each axis asks
    // OnAllowScroll first.
    void ScrollBy(int dx, int dy);

    // Asks whoever shows the chart to paint it again.
    void Repaint() {
        if (OnRepaintRequest) OnRepaintRequest();
    }

    // Draws the whole chart laid out for `size`, in the painter's units.
    void render(QPainter& painter, const QSize& size);
    // The chart at its own size, stretched onto a rectangle of the painter
    // (printing: the page less its margins).
    void renderStretched(QPainter& painter, const QRectF& target);
    // A picture of the chart laid out at `size` (default: its own size),
    // `scale` device pixels per chart pixel.
    QImage renderToImage(double scale = 1.0);
    QImage renderToImage(const QSize& size, double scale = 1.0);
    // Writes a picture of the chart at its own size to a file: format "PNG"
    // (written for speed) or "BMP". False when the file cannot be written.
    bool saveImage(const QString& fileName, const char* format);
    // An SVG picture of the chart at its own size. False when the output
    // cannot be written.
    bool renderToSvg(QIODevice* device);
    bool renderToSvg(const QString& fileName);

private:
    friend class TChartAxis;
    struct Label {
        double value;
        int pos;
        QString text;
        double width;
    };
    struct AxisLayout {
        std::vector<Label> labels;
        std::vector<int> minorTicks;
        double labelHeight = 0;
        double labelWidth = 0; // widest label
        double titleHeight = 0;
    };
    struct Layout {
        TRect bounds;
        TRect plot;
        AxisLayout bottom, left, right;
    };

    // Everything the layout depends on, to know when a computed one still holds.
    struct AxisKey {
        bool visible, labelsVisible, logarithmic, inverted, ticksVisible, titleVisible;
        double minimum, maximum, increment;
        int tickLength, minorTickLength, minorTickCount;
        QString caption;
        QFont titleFont, labelsFont;
        bool operator==(const AxisKey&) const = default;
    };
    struct LayoutKey {
        QSize size;
        int margins[4];
        AxisKey axes[3];
        QString decimalPoint; // of the label texts
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey(const QSize& size) const;
    bool formattedLabels() const;

    Layout computeLayout(const QSize& size) const;
    void applyLayout(const Layout& layout) const;
    int horizontalTitleTop(const TChartAxis& axis, const AxisLayout& al) const;
    void refreshGeometry() const;
    void fillAxisLabels(const TChartAxis& axis, AxisLayout& out, int start, int end) const;
    AxisLayout& layoutOf(const TChartAxis& axis) const;

    void drawGrid(TCanvas& canvas, const TChartAxis& axis, const AxisLayout& al);
    void drawAxisBody(TCanvas& canvas, const TChartAxis& axis, const AxisLayout& al,
                      bool texts = true);
    void drawSeries(TCanvas& canvas, const TLineSeries& series);
    const QPolygon& seriesPixels(const TLineSeries& series) const;
    void drawPointer(TCanvas& canvas, const TSeriesPointer& pointer, TColor fill, int x, int y);
    // A point shape drawn once, to be stamped at each point.
    struct PointerStamp {
        TPointerStyle style;
        int horizSize, vertSize;
        TPen pen;
        TColor fill;
        QImage image; // the pixels the shape sets, its centre at (reachX, reachY)
        int reachX, reachY;
        bool direct = false; // the shape is drawn at each point instead
    };
    const PointerStamp* pointerStamp(const TSeriesPointer& pointer, const TPen& pen, TColor fill);
    void drawMarks(TCanvas& canvas, const TLineSeries& series);

    std::unique_ptr<TChartAxis> m_bottom;
    std::unique_ptr<TChartAxis> m_left;
    std::unique_ptr<TChartAxis> m_right;
    std::vector<std::unique_ptr<TLineSeries>> m_series;
    QSize m_size{640, 480}; // what a new window of its own would measure
    bool m_zoomed = false;

    // Geometry of the paint in progress (or last computed outside a paint).
    mutable Layout m_layout;
    mutable std::optional<LayoutKey> m_layoutKey; // of m_layout outside a paint
    Layout m_paintLayout;                         // of the last paint, for the next
    std::optional<LayoutKey> m_paintLayoutKey;
    bool m_painting = false;
    TCanvas* m_canvas = nullptr;
    std::vector<PointerStamp> m_stamps;
    TTextCache m_texts; // labels and the hooks' texts, between paints
};
