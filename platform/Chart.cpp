/*
 * Lays out and draws a chart of line series with bottom, left and right axes, and maps values to
 * pixels and back. computeLayout derives a plot rectangle and, for each axis, its kept labels and
 * minor tick positions from the size, margins and axis settings; applyLayout copies the plot edges
 * into each axis's m_start and m_end, which the axis's CalcPos methods read. Outside a paint,
 * refreshGeometry recomputes only when a LayoutKey of the inputs changes; render keeps its own
 * cached layout and restores the outer one afterwards, so a render started from a hook leaves the
 * outer paint's geometry intact. Series pixels and pointer images are cached, and zooming or
 * scrolling changes axis ranges while the home range is kept for UndoZoom.
 */
#include "platform/Chart.h"

#include "platform/LogFont.h"
#include "platform/PngWriter.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QScopeGuard>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The smallest font, in pixels, a vertical axis title is drawn in where its
// own is too large for the plot's height.
constexpr int kSmallestTitlePixels = 6;

// Label counts beyond these are never useful and only cost time.
constexpr int MaxLabels = 1000;
// Logarithmic axes spanning more decades than this get no labels or minor ticks.
constexpr int MaxDecades = 400;

// Ascent plus descent, without leading: the font's character cell.
double cellHeight(const QFont& font) {
    const QFontMetricsF fm(font);
    return fm.ascent() + fm.descent();
}

// 1, 2 or 5 times a power of ten, the smallest at or above x.
double niceStepAtLeast(double x) {
    // Non-positive, NaN and infinite inputs give 1. Example: 37 gives e = 10, f = 3.7, rounded up
    // to 5, so 50; 0.013 gives e = 0.01, f = 1.3, so 0.02.
    if (!(x > 0) || !std::isfinite(x)) return 1;
    const double e = std::pow(10.0, std::floor(std::log10(x)));
    const double f = x / e;
    const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return nice * e;
}

double nextNiceStep(double step) {
    // The step grows about one and a half times and is rounded up in the 1-2-5 sequence: 1 becomes
    // 2, 2 becomes 5, 5 becomes 10.
    return niceStepAtLeast(step * 1.000001 * 1.5);
}

QString defaultLabel(double value) {
    // Zero and non-finite values show as "0"; magnitudes below 0.001 use six significant digits,
    // others three decimals in the locale's decimal point without group separators.
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::abs(value) < 0.001) return locale.toString(value, 'g', 6);
    QString text = locale.toString(value, 'f', 3);
    const QString point = locale.decimalPoint();
    const qsizetype dot = text.lastIndexOf(point);
    // Trailing zeros after the decimal point are dropped, and the point too when nothing follows:
    // 2.500 shows as 2.5, 3.000 as 3.
    if (dot >= 0) {
        qsizetype end = text.size();
        while (end > dot + point.size() && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == dot + point.size()) end = dot;
        text.truncate(end);
    }
    return text;
}

int tickOut(const TChartAxis& axis) {
    // How far ticks reach out from the axis line: the longer of the major and, when minor ticks
    // are counted, the minor length, never negative, and 0 with ticks hidden.
    if (!axis.Ticks.Visible) return 0;
    return std::max({axis.TickLength, axis.MinorTickCount > 0 ? axis.MinorTickLength : 0, 0});
}

bool hasTitle(const TChartAxis& axis) {
    return axis.Title.Visible && !axis.Title.Caption.isEmpty();
}

int ceilPixels(double v) {
    // The small subtraction keeps a sum like 20.0000000001 from floating-point error rounding up
    // to 21 pixels.
    return pixelRound(std::ceil(v - 1e-9));
}

} // namespace

// ---------------------------------------------------------------------------
// Axis

TChartAxis::TChartAxis(TChart& chart, TAxisPlace place) : m_chart(chart), m_place(place) {}

void TChartAxis::SetMinMax(double minimum, double maximum) {
    // Reversed bounds are swapped; the pair also becomes the home range that UndoZoom returns to.
    if (minimum > maximum) std::swap(minimum, maximum);
    m_homeMin = minimum;
    m_homeMax = maximum;
    setRange(minimum, maximum);
    m_chart.Repaint();
}

void TChartAxis::setRange(double minimum, double maximum) {
    m_min = minimum;
    m_max = maximum;
    // Log bounds are cached for fraction; IsValidRange rejects a log axis with a non-positive
    // minimum, so the 0 fallback is never used for drawing.
    m_logMin = minimum > 0 ? std::log10(minimum) : 0;
    m_logMax = maximum > 0 ? std::log10(maximum) : 0;
}

bool TChartAxis::IsValidRange() const {
    if (!std::isfinite(m_min) || !std::isfinite(m_max) || !(m_min < m_max)) return false;
    return !Logarithmic || m_min > 0;
}

// 0 at Minimum and 1 at Maximum, beyond that for values outside. Log example: range 1 to 1000,
// value 10 gives (1 - 0) / (3 - 0) = 1/3.
double TChartAxis::fraction(double value) const {
    if (Logarithmic) {
        if (!(value > 0)) return 0; // zero, negative and NaN sizes lie at the fine end
        return (std::log10(value) - m_logMin) / (m_logMax - m_logMin);
    }
    if (std::isnan(value)) return 0;
    return (value - m_min) / (m_max - m_min);
}

double TChartAxis::posFor(double value, int start, int end) const {
    // An invalid range puts every value at the axis's start fraction 0.
    double t = IsValidRange() ? fraction(value) : 0;
    if (std::isnan(t)) t = 0;
    const double length = end - start;
    // Horizontal axes grow rightwards from start, vertical axes upwards from end; Inverted swaps
    // the direction. Example: a left axis over pixels 10 to 110 with range 0 to 50 puts 20 at t =
    // 0.4, so 110 - 40 = 70.
    if (IsHorizontal()) return Inverted ? end - t * length : start + t * length;
    return Inverted ? start + t * length : end - t * length;
}

double TChartAxis::valueAt(double position, int start, int end) const {
    const double length = end - start;
    // The inverse of posFor; an invalid range, a zero length or a NaN position gives Minimum.
    // Positions outside the axis are not clamped, so they give values outside the range, as
    // scrolling needs.
    if (!IsValidRange() || length == 0 || std::isnan(position)) return m_min;
    double t;
    if (IsHorizontal())
        t = Inverted ? (end - position) / length : (position - start) / length;
    else
        t = Inverted ? (position - start) / length : (end - position) / length;
    if (Logarithmic) return std::pow(10.0, m_logMin + t * (m_logMax - m_logMin));
    return m_min + t * (m_max - m_min);
}

double TChartAxis::CalcPosReal(double value) const {
    // The layout is brought up to date first, so m_start and m_end match the current size and
    // settings.
    m_chart.refreshGeometry();
    return posFor(value, m_start, m_end);
}

int TChartAxis::CalcPosValue(double value) const {
    return pixelRound(CalcPosReal(value));
}

void TChartAxis::CalcPosValues(const double* values, int count, int* positions, double scale,
                               double offset) const {
    m_chart.refreshGeometry();
    // posFor's arithmetic with its tests made once for all the values.
    const bool valid = IsValidRange();
    const double length = m_end - m_start;
    const bool fromEnd = IsHorizontal() == Inverted;
    // scale and offset map canvas positions onto a device; rounding only after scaling keeps the
    // finer position, e.g. 70.4 at scale 2 gives 141 rather than 140.
    const bool device = scale != 1 || offset != 0;
    for (int i = 0; i < count; ++i) {
        double t = valid ? fraction(values[i]) : 0;
        if (std::isnan(t)) t = 0;
        const double position = fromEnd ? m_end - t * length : m_start + t * length;
        positions[i] = pixelRound(device ? position * scale + offset : position);
    }
}

double TChartAxis::CalcPosPoint(double position) const {
    m_chart.refreshGeometry();
    return valueAt(position, m_start, m_end);
}

int TChartAxis::IStartPos() const {
    m_chart.refreshGeometry();
    return m_start;
}

int TChartAxis::IEndPos() const {
    m_chart.refreshGeometry();
    return m_end;
}

QString TChartAxis::LabelText(double value) const {
    // A LabelFormat function replaces the default text for every label of this axis.
    return LabelFormat ? LabelFormat(value) : defaultLabel(value);
}

// ---------------------------------------------------------------------------
// Series

TPointerStyle pointerStyleFromTypeCode(int code) {
    // Codes 0 to 7 map in order; any other code gives Nothing, which drawSeries skips.
    switch (code) {
    case 0:
        return TPointerStyle::Square;
    case 1:
        return TPointerStyle::Circle;
    case 2:
        return TPointerStyle::Triangle;
    case 3:
        return TPointerStyle::InvertedTriangle;
    case 4:
        return TPointerStyle::Cross;
    case 5:
        return TPointerStyle::DiagonalCross;
    case 6:
        return TPointerStyle::Star;
    case 7:
        return TPointerStyle::Diamond;
    default:
        return TPointerStyle::Nothing;
    }
}

int TLineSeries::AddXY(double x, double y, const QString& label, TColor color) {
    auto at = m_points.end();
    // With ascending x the point goes after every point of equal x: adding x = 2 to x values 1, 2,
    // 2, 3 gives index 3. Otherwise it is appended.
    if (XValuesAscending)
        at = std::upper_bound(m_points.begin(), m_points.end(), x,
                              [](double v, const Point& p) { return v < p.x; });
    const auto index = at - m_points.begin();
    m_points.insert(at, Point{x, y, label, color});
    // The cached pixel positions are stale once the points change.
    m_pixelsValid = false;
    m_chart.Repaint();
    return static_cast<int>(index);
}

void TLineSeries::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    m_points.erase(m_points.begin() + index);
    m_pixelsValid = false;
    m_chart.Repaint();
}

void TLineSeries::Clear() {
    m_points.clear();
    m_pixelsValid = false;
    m_chart.Repaint();
}

void TLineSeries::Repaint() {
    m_chart.Repaint();
}

// ---------------------------------------------------------------------------
// Chart

TChart::TChart()
    : m_bottom(new TChartAxis(*this, TAxisPlace::Bottom)),
      m_left(new TChartAxis(*this, TAxisPlace::Left)),
      m_right(new TChartAxis(*this, TAxisPlace::Right)) {
    // The right axis and its grid start hidden; the vertical axes step by 10 until Increment is
    // changed.
    m_right->Visible = false;
    m_right->Grid.Visible = false;
    m_left->Increment = 10;
    m_right->Increment = 10;
}

TChart::~TChart() = default;

void TChart::SetSize(const QSize& size) {
    // Negative sizes are clamped to 0, and an unchanged size does not repaint.
    const QSize sane(std::max(size.width(), 0), std::max(size.height(), 0));
    if (sane == m_size) return;
    m_size = sane;
    Repaint();
}

TLineSeries& TChart::AddSeries() {
    m_series.emplace_back(new TLineSeries(*this));
    Repaint();
    return *m_series.back();
}

void TChart::fillAxisLabels(const TChartAxis& axis, AxisLayout& out, int start, int end) const {
    // Label and title heights are filled even for hidden or invalid axes, since the layout
    // reserves room from them.
    out = AxisLayout();
    out.labelHeight = cellHeight(axis.LabelsFont);
    out.titleHeight = hasTitle(axis) ? cellHeight(axis.Title.Font) : 0;
    if (!axis.Visible || !axis.IsValidRange()) return;

    const QFontMetricsF fm(axis.LabelsFont);
    const double length = std::abs(end - start);
    std::vector<double> values;
    std::vector<double> minors;

    // Log axes are labelled at powers of ten; with fewer than two inside the range, at 1, 2 and 5
    // per decade, then at every digit. Example: range 20 to 80 has no power of ten, and 1-2-5
    // gives 20 and 50.
    if (axis.Logarithmic) {
        const double lmin = std::log10(axis.Minimum());
        const double lmax = std::log10(axis.Maximum());
        const double lo = std::floor(lmin), hi = std::ceil(lmax);
        // A tolerance relative to the span lets a bound such as 1000, whose logarithm may be off
        // by a rounding error, still count as inside.
        const double tol = (lmax - lmin) * 1e-9;
        auto inRange = [&](double v) {
            const double lv = std::log10(v);
            return lv >= lmin - tol && lv <= lmax + tol;
        };
        auto collect = [&](std::initializer_list<int> multipliers) {
            values.clear();
            // Decades stop being collected once MaxLabels values are gathered.
            for (double k = lo; k <= hi && values.size() < size_t(MaxLabels); ++k)
                for (int m : multipliers) {
                    const double v = m * std::pow(10.0, k);
                    if (inRange(v)) values.push_back(v);
                }
        };
        if (hi - lo <= MaxDecades) {
            collect({1});
            if (values.size() < 2) collect({1, 2, 5});
            if (values.size() < 2) collect({1, 2, 3, 4, 5, 6, 7, 8, 9});
            // Minor ticks lie at 2 to 9 times each power of ten inside the range, only for spans
            // of at most 60 decades; MinorTickCount only switches them on here.
            if (axis.MinorTickCount > 0 && hi - lo <= 60)
                for (double k = lo; k <= hi; ++k)
                    for (int m = 2; m <= 9; ++m) {
                        const double v = m * std::pow(10.0, k);
                        if (inRange(v)) minors.push_back(v);
                    }
        }
    } else {
        const double range = axis.Maximum() - axis.Minimum();
        // The room a label needs: its cell height plus 2 on vertical axes, the wider of the two
        // end labels plus 6 on horizontal ones.
        double spacing = out.labelHeight + 2;
        if (axis.IsHorizontal())
            spacing = std::max(fm.horizontalAdvance(axis.LabelText(axis.Minimum())),
                               fm.horizontalAdvance(axis.LabelText(axis.Maximum()))) +
                      6;
        // Without a fixed Increment the first step is the value span of that many pixels, rounded
        // up: range 0 to 100 over 400 pixels with spacing 20 gives 5.
        double step = axis.Increment > 0 ? axis.Increment
                                         : niceStepAtLeast(range * spacing / std::max(length, 1.0));
        // The step grows until there are at most MaxLabels labels at least spacing pixels apart,
        // at most 200 times; a fixed Increment that is too fine is enlarged the same way. In the
        // example, step 5 is 20 pixels, so it is kept.
        for (int guard = 0; guard < 200; ++guard) {
            const bool tooMany = range / step > MaxLabels;
            const bool tooClose = length > 0 && step / range * length < spacing;
            if (!tooMany && !tooClose) break;
            step = nextNiceStep(step);
        }
        // A step that stays too fine or is not finite leaves the axis without labels.
        if (std::isfinite(step) && step > 0 && range / step <= MaxLabels) {
            // The first multiple of the step at or above Minimum; the tolerance keeps a quotient a
            // rounding error above a whole number from skipping that multiple.
            const double first = std::ceil(axis.Minimum() / step - 1e-9) * step;
            for (int i = 0; i <= MaxLabels; ++i) {
                double v = first + i * step;
                // The tolerance lets Maximum itself be labelled despite the rounding accumulated
                // by first + i * step.
                if (v > axis.Maximum() + step * 1e-9) break;
                // A value within rounding error of zero becomes exactly 0, so it is not shown as a
                // tiny negative number.
                if (std::abs(v) < step * 1e-9) v = 0;
                values.push_back(v);
            }
            const int n = axis.MinorTickCount;
            if (n > 0 && n <= 100) {
                const double minorStep = step / (n + 1);
                // i runs from one step before the first label to one after the last, so minor
                // ticks below the first and above the last label appear. Example: Minimum 0.5,
                // step 1, one minor tick: first is 1, and i = -1 gives 0.5, inside the range.
                for (int i = -1; i <= static_cast<int>(values.size()); ++i)
                    for (int j = 1; j <= n; ++j) {
                        const double v = first + i * step + j * minorStep;
                        if (v >= axis.Minimum() && v <= axis.Maximum()) minors.push_back(v);
                    }
            }
        }
    }

    for (double v : values) {
        // With labels hidden, values keep their positions for ticks and grid lines, with empty
        // text and width 0.
        const QString text = axis.LabelsVisible ? axis.LabelText(v) : QString();
        const double width = text.isEmpty() ? 0 : fm.horizontalAdvance(text);
        out.labels.push_back(Label{v, pixelRound(axis.posFor(v, start, end)), text, width});
    }
    for (double v : minors)
        out.minorTicks.push_back(pixelRound(axis.posFor(v, start, end)));

    // Labels that would overlap the one before them are left out.
    std::vector<Label> sorted = out.labels;
    std::sort(sorted.begin(), sorted.end(),
              [](const Label& a, const Label& b) { return a.pos < b.pos; });
    std::vector<Label> kept;
    double lastEnd = -1e300;
    for (const Label& l : sorted) {
        // A horizontal label takes half its width on each side of its position, a vertical one
        // half the cell height, plus a 2-pixel gap. Example: width 40 at 100 ends at 122, so a
        // label of width 40 at 130, starting at 110, is left out.
        const double half = axis.IsHorizontal() ? l.width / 2 : out.labelHeight / 2;
        if (l.pos - half < lastEnd) continue;
        kept.push_back(l);
        lastEnd = l.pos + half + 2;
        // Only kept labels widen the axis, so the layout reserves room just for labels that are
        // drawn.
        out.labelWidth = std::max(out.labelWidth, l.width);
    }
    out.labels = std::move(kept);
}

// Margins are percentages of the size; the bottom axis's room is taken first, so the vertical axes
// are laid out over the final plot height. Their widest labels then set the left and right edges,
// and the bottom axis's labels come last, because their spacing depends on the plot width.
TChart::Layout TChart::computeLayout(const QSize& size) const {
    Layout layout;
    const int w = std::max(size.width(), 0);
    const int h = std::max(size.height(), 0);
    layout.bounds = TRect(0, 0, w, h);
    auto share = [](int whole, int percent) {
        // 64-bit arithmetic keeps whole times percent from overflowing; percentages are clamped to
        // plus or minus 1000. Example: width 500 with MarginLeft 4 gives 20.
        return static_cast<int>(int64_t(whole) * std::clamp(percent, -1000, 1000) / 100);
    };
    const int left = share(w, MarginLeft);
    const int right = w - share(w, MarginRight);
    const int top = share(h, MarginTop);
    const int bottom = h - share(h, MarginBottom);

    const TChartAxis& bx = *m_bottom;
    int bottomSpace = 0;
    if (bx.Visible) {
        double space = tickOut(bx);
        if (bx.LabelsVisible) space += 1 + cellHeight(bx.LabelsFont);
        if (hasTitle(bx)) space += 1 + cellHeight(bx.Title.Font);
        bottomSpace = ceilPixels(space);
    }
    const int plotTop = top;
    // The plot never turns inside out when the axes need more room than there is: its height or
    // width just becomes 0.
    const int plotBottom = std::max(bottom - bottomSpace, plotTop);

    auto sideSpace = [&](const TChartAxis& axis, AxisLayout& al) {
        fillAxisLabels(axis, al, plotTop, plotBottom);
        if (!axis.Visible) return 0;
        double space = tickOut(axis);
        if (axis.LabelsVisible) space += 2 + al.labelWidth;
        if (hasTitle(axis)) space += 2 + al.titleHeight + 1;
        return ceilPixels(space);
    };
    const int plotLeft = left + sideSpace(*m_left, layout.left);
    const int plotRight = std::max(right - sideSpace(*m_right, layout.right), plotLeft);
    layout.plot = TRect(plotLeft, plotTop, plotRight, plotBottom);
    fillAxisLabels(bx, layout.bottom, plotLeft, plotRight);
    return layout;
}

void TChart::applyLayout(const Layout& layout) const {
    // The bottom axis spans the plot's left to right, the vertical axes its top to bottom.
    m_bottom->m_start = layout.plot.Left;
    m_bottom->m_end = layout.plot.Right;
    for (TChartAxis* axis : {m_left.get(), m_right.get()}) {
        axis->m_start = layout.plot.Top;
        axis->m_end = layout.plot.Bottom;
    }
}

TChart::LayoutKey TChart::layoutKey(const QSize& size) const {
    // Everything computeLayout reads, including the locale's decimal point that default labels
    // use; texts from a LabelFormat function are not captured, so callers recompute whenever one
    // is set.
    LayoutKey key{size, {MarginLeft, MarginTop, MarginRight, MarginBottom}, {}, {}};
    key.decimalPoint = QLocale().decimalPoint();
    const TChartAxis* axes[] = {m_bottom.get(), m_left.get(), m_right.get()};
    for (int i = 0; i < 3; ++i) {
        const TChartAxis& a = *axes[i];
        key.axes[i] = AxisKey{a.Visible,       a.LabelsVisible, a.Logarithmic,     a.Inverted,
                              a.Ticks.Visible, a.Title.Visible, a.m_min,           a.m_max,
                              a.Increment,     a.TickLength,    a.MinorTickLength, a.MinorTickCount,
                              a.Title.Caption, a.Title.Font,    a.LabelsFont};
    }
    return key;
}

bool TChart::formattedLabels() const {
    return m_bottom->LabelFormat || m_left->LabelFormat || m_right->LabelFormat;
}

void TChart::refreshGeometry() const {
    // During a paint the geometry applied by render must stay, so nothing is recomputed here.
    if (m_painting) return;
    // Label texts from a format function cannot be compared: recompute then.
    const bool formatted = formattedLabels();
    LayoutKey key = layoutKey(m_size);
    if (!formatted && m_layoutKey && *m_layoutKey == key) return;
    m_layout = computeLayout(m_size);
    applyLayout(m_layout);
    m_layoutKey = std::move(key);
}

TChart::AxisLayout& TChart::layoutOf(const TChartAxis& axis) const {
    switch (axis.Place()) {
    case TAxisPlace::Bottom:
        return m_layout.bottom;
    case TAxisPlace::Left:
        return m_layout.left;
    case TAxisPlace::Right:
        break;
    }
    // Right is handled after the switch so every path returns a layout.
    return m_layout.right;
}

TRect TChart::ChartRect() const {
    refreshGeometry();
    return m_layout.plot;
}

TRect TChart::PlotClipRect() const {
    const TRect plot = ChartRect();
    // One pixel past the right and bottom edges, where the frame and the axis lines lie, since
    // canvas rectangles exclude their right and bottom edges.
    return TRect(plot.Left, plot.Top, plot.Right + 1, plot.Bottom + 1);
}

int TChart::horizontalTitleTop(const TChartAxis& axis, const AxisLayout& al) const {
    const double labels = axis.LabelsVisible ? 1 + al.labelHeight : 0;
    // Below the plot: the ticks, then 1 plus the label cell if labels show, then 1, the same room
    // computeLayout reserves for the bottom axis.
    return m_layout.plot.Bottom + tickOut(axis) + pixelRound(labels) + 1;
}

TRect TChart::BottomTitleRect(TCanvas& canvas) const {
    const TChartAxis& axis = *m_bottom;
    refreshGeometry();
    // An empty rectangle when no bottom title is drawn; otherwise the title is measured with the
    // canvas in the title font, the canvas's font restored afterwards, and the rectangle centred
    // under the plot.
    if (!axis.Visible || !axis.IsValidRange() || !hasTitle(axis)) return {};
    const TFont saved = canvas.Font();
    canvas.SetFont(axis.Title.Font);
    const int width = canvas.TextWidth(axis.Title.Caption);
    const int height = canvas.TextHeight(axis.Title.Caption);
    canvas.SetFont(saved);
    const TRect& plot = m_layout.plot;
    const int left = (plot.Left + plot.Right) / 2 - width / 2;
    const int top = horizontalTitleTop(axis, layoutOf(axis));
    return TRect(left, top, left + width, top + height);
}

int TChart::BottomTitleLineTop() const {
    refreshGeometry();
    return horizontalTitleTop(*m_bottom, layoutOf(*m_bottom));
}

TRect TChart::ChartBounds() const {
    refreshGeometry();
    return m_layout.bounds;
}

// ---------------------------------------------------------------------------
// Drawing

void TChart::drawGrid(TCanvas& canvas, const TChartAxis& axis, const AxisLayout& al) {
    // Grid lines run across the plot at the kept label positions only, in the axis's Grid pen;
    // Flush draws them before the caller goes on.
    if (!axis.Visible || !axis.Grid.Visible || al.labels.empty()) return;
    const TRect& plot = m_layout.plot;
    canvas.SetPen(axis.Grid);
    for (const Label& l : al.labels) {
        if (axis.IsHorizontal()) {
            canvas.MoveTo(l.pos, plot.Top);
            canvas.LineTo(l.pos, plot.Bottom);
        } else {
            canvas.MoveTo(plot.Left, l.pos);
            canvas.LineTo(plot.Right, l.pos);
        }
    }
    canvas.Flush();
}

void TChart::drawAxisBody(TCanvas& canvas, const TChartAxis& axis, const AxisLayout& al,
                          bool texts) {
    if (!axis.Visible || !axis.IsValidRange()) return;
    const TRect& plot = m_layout.plot;
    const TAxisPlace place = axis.Place();
    // The edge of the plot the axis lies on, and the outward direction.
    const int edge = place == TAxisPlace::Bottom ? plot.Bottom
                     : place == TAxisPlace::Left ? plot.Left
                                                 : plot.Right;
    // Ticks and labels go leftwards from a left axis, downwards from the bottom one and rightwards
    // from a right one.
    const int out = place == TAxisPlace::Left ? -1 : 1;

    if (axis.AxisPen.Visible) {
        canvas.SetPen(axis.AxisPen);
        if (axis.IsHorizontal()) {
            canvas.MoveTo(plot.Left, edge);
            canvas.LineTo(plot.Right, edge);
        } else {
            canvas.MoveTo(edge, plot.Top);
            canvas.LineTo(edge, plot.Bottom);
        }
    }

    if (axis.Ticks.Visible) {
        canvas.SetPen(axis.Ticks);
        auto tick = [&](int pos, int length) {
            if (length <= 0) return;
            if (axis.IsHorizontal()) {
                canvas.MoveTo(pos, edge);
                canvas.LineTo(pos, edge + length);
            } else {
                canvas.MoveTo(edge, pos);
                canvas.LineTo(edge + out * length, pos);
            }
        };
        for (const Label& l : al.labels)
            tick(l.pos, axis.TickLength);
        for (int pos : al.minorTicks)
            tick(pos, axis.MinorTickLength);
    }

    // Without texts only the axis line and ticks are drawn, as DrawAxisLines asks.
    if (!texts) return;
    // A clear brush draws label glyphs without filling their cells.
    canvas.SetBrushStyle(TBrushStyle::Clear);
    const int gap = tickOut(axis);
    if (axis.LabelsVisible && !al.labels.empty()) {
        canvas.SetFont(axis.LabelsFont);
        // Vertical labels are top-aligned half a cell above their tick, so they are centred on it.
        const int half = pixelRound(al.labelHeight / 2);
        for (const Label& l : al.labels) {
            if (axis.IsHorizontal()) {
                canvas.SetTextAlign(TCanvas::TA_CENTER | TCanvas::TA_TOP);
                canvas.TextOut(l.pos, edge + gap + 1, l.text);
            } else if (place == TAxisPlace::Left) {
                canvas.SetTextAlign(TCanvas::TA_RIGHT | TCanvas::TA_TOP);
                canvas.TextOut(edge - gap - 2, l.pos - half, l.text);
            } else {
                canvas.SetTextAlign(TCanvas::TA_LEFT | TCanvas::TA_TOP);
                canvas.TextOut(edge + gap + 2, l.pos - half, l.text);
            }
        }
    }

    if (hasTitle(axis)) {
        const QString& caption = axis.Title.Caption;
        if (axis.IsHorizontal()) {
            canvas.SetFont(axis.Title.Font);
            canvas.SetTextAlign(TCanvas::TA_CENTER | TCanvas::TA_TOP);
            canvas.TextOut((plot.Left + plot.Right) / 2, horizontalTitleTop(axis, al), caption);
        } else {
            // Vertical titles read upwards on the left and downwards on the right.
            const double labels = axis.LabelsVisible ? 2 + al.labelWidth : 0;
            // The title's centre line lies beyond the ticks, the labels with their 2-pixel gap, 2
            // more pixels and half the title's height, matching the room sideSpace reserved.
            const double centre = edge + out * (gap + labels + 2 + al.titleHeight / 2);
            // Beside a plot lower than the title is long (a small window) it
            // is drawn smaller, or where even the smallest font is too large,
            // shortened in that font, rather than run past the plot into the
            // sieve scale and band, or past the window's edge.
            const double room = plot.Bottom - plot.Top;
            TFont font = axis.Title.Font;
            QString shown = caption;
            if (QFontMetricsF(font).horizontalAdvance(caption) > room) {
                // Smaller pixel sizes are tried from one below the title font's own size down to
                // kSmallestTitlePixels; if none fits, the caption is elided in the smallest font.
                const int from =
                    font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
                bool fitted = false;
                for (int pixels = from - 1; pixels >= kSmallestTitlePixels && !fitted; --pixels) {
                    font.setPixelSize(pixels);
                    fitted = QFontMetricsF(font).horizontalAdvance(caption) <= room;
                }
                if (!fitted) shown = QFontMetricsF(font).elidedText(caption, Qt::ElideRight, room);
            }
            // A caption elided to nothing draws no title; this is the last step of the axis.
            if (shown.isEmpty()) return;
            const QFontMetricsF fm(font);
            // Rotated text needs the painter itself; Painter draws pending lines first, and save
            // and restore keep its transform for the canvas.
            QPainter& p = canvas.Painter();
            p.save();
            p.translate(centre, (plot.Top + plot.Bottom) / 2.0);
            p.rotate(place == TAxisPlace::Left ? -90 : 90);
            p.setFont(font);
            p.setPen(colorToQColor(axis.Title.Font.Color));
            // Half the text's width back along the axis centres it on the plot, and the vertical
            // offset puts the middle of the character cell on the centre line.
            p.drawText(QPointF(-fm.horizontalAdvance(shown) / 2,
                               fm.ascent() - (fm.ascent() + fm.descent()) / 2),
                       shown);
            p.restore();
        }
    }
}

void TChart::drawPointer(TCanvas& canvas, const TSeriesPointer& pointer, TColor fill, int x,
                         int y) {
    // HorizSize and VertSize are half-extents around (x, y). Rectangle and Ellipse exclude their
    // right and bottom edges, so the +1 makes a square cover 2h + 1 by 2v + 1 pixels centred on
    // the point.
    const int h = pointer.HorizSize;
    const int v = pointer.VertSize;
    canvas.SetBrushColor(fill);
    switch (pointer.Style) {
    case TPointerStyle::Square:
        canvas.Rectangle(x - h, y - v, x + h + 1, y + v + 1);
        break;
    case TPointerStyle::Circle:
        canvas.Ellipse(x - h, y - v, x + h + 1, y + v + 1);
        break;
    case TPointerStyle::Triangle:
        canvas.Polygon(QPolygon({QPoint(x - h, y + v), QPoint(x + h, y + v), QPoint(x, y - v)}));
        break;
    case TPointerStyle::InvertedTriangle:
        canvas.Polygon(QPolygon({QPoint(x - h, y - v), QPoint(x + h, y - v), QPoint(x, y + v)}));
        break;
    case TPointerStyle::Diamond:
        canvas.Polygon(
            QPolygon({QPoint(x, y - v), QPoint(x + h, y), QPoint(x, y + v), QPoint(x - h, y)}));
        break;
    case TPointerStyle::Cross:
    case TPointerStyle::DiagonalCross:
    case TPointerStyle::Star:
        if (pointer.Style != TPointerStyle::DiagonalCross) {
            canvas.MoveTo(x - h, y);
            // Line ends are pushed one pixel further so the strokes reach x + h and y + v; the
            // second diagonal ends at y - v - 1 for the same reason. Star draws both crosses.
            canvas.LineTo(x + h + 1, y);
            canvas.MoveTo(x, y - v);
            canvas.LineTo(x, y + v + 1);
        }
        if (pointer.Style != TPointerStyle::Cross) {
            canvas.MoveTo(x - h, y - v);
            canvas.LineTo(x + h + 1, y + v + 1);
            canvas.MoveTo(x - h, y + v);
            canvas.LineTo(x + h + 1, y - v - 1);
        }
        break;
    case TPointerStyle::Nothing:
        break;
    }
}

const TChart::PointerStamp* TChart::pointerStamp(const TSeriesPointer& pointer, const TPen& pen,
                                                 TColor fill) {
    // Up to 32 images are kept, keyed by style, sizes, pen and fill colour, and the cache is
    // emptied when full.
    for (const PointerStamp& s : m_stamps)
        if (s.style == pointer.Style && s.horizSize == pointer.HorizSize &&
            s.vertSize == pointer.VertSize && s.pen == pen && s.fill == fill)
            return &s;
    // Room for the shape, the pen's width and the ends of crosses; shapes
    // larger than points are drawn as they are.
    const int width = std::clamp(pen.Width, 1, 10000);
    // Shapes reaching more than 64 pixels from the centre return nullptr and are drawn directly.
    // Example: HorizSize 3 and pen width 1 give reachX 6, an image 13 pixels wide centred at (6,
    // 6).
    const int reachX = std::abs(pointer.HorizSize) + width + 2;
    const int reachY = std::abs(pointer.VertSize) + width + 2;
    if (reachX > 64 || reachY > 64) return nullptr;
    if (m_stamps.size() >= 32) m_stamps.clear();
    QImage image(2 * reachX + 1, 2 * reachY + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.SetPen(pen);
        drawPointer(canvas, pointer, fill, reachX, reachY);
    }
    // Only the pixels the shape sets are stamped. A shape reaching the edge
    // of its room may have lost pixels: such points are drawn as they are.
    QRect set;
    // The bounding box of every pixel the shape touched.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) set |= QRect(x, y, 1, 1);
    }
    PointerStamp stamp{pointer.Style, pointer.HorizSize, pointer.VertSize, pen, fill, {}, 0, 0};
    // A box touching the image's border may have lost pixels, so such a shape is marked direct; a
    // shape that set no pixel keeps a null image, which drawSeries skips.
    if (!set.isEmpty() && set.left() > 0 && set.top() > 0 && set.right() < image.width() - 1 &&
        set.bottom() < image.height() - 1) {
        stamp.image = image.copy(set);
        // After cropping, reachX and reachY are the offsets from the image's top-left corner to
        // the point.
        stamp.reachX = reachX - set.left();
        stamp.reachY = reachY - set.top();
    } else if (!set.isEmpty()) {
        stamp.direct = true;
    }
    m_stamps.push_back(stamp);
    return &m_stamps.back();
}

const QPolygon& TChart::seriesPixels(const TLineSeries& series) const {
    // Mapping every point through the axes costs a logarithm each: it is done
    // again only when the points or the mapping change.
    refreshGeometry();
    // The key holds the ranges, log and inverted flags and pixel spans of the bottom and left
    // axes, the only two the points are mapped through.
    std::array<double, 12> key{};
    int k = 0;
    for (const TChartAxis* axis : {m_bottom.get(), m_left.get()}) {
        for (double v : {axis->m_min, axis->m_max, double(axis->Logarithmic),
                         double(axis->Inverted), double(axis->m_start), double(axis->m_end)})
            key[size_t(k++)] = v;
    }
    if (series.m_pixelsValid && series.m_pixelKey == key) return series.m_pixels;
    const int n = series.Count();
    series.m_pixels.resize(n);
    for (int i = 0; i < n; ++i) {
        const auto& p = series.m_points[size_t(i)];
        // Each CalcPosValue calls refreshGeometry, which returns at once while painting or while
        // the layout key is unchanged.
        series.m_pixels[i] = QPoint(m_bottom->CalcPosValue(p.x), m_left->CalcPosValue(p.y));
    }
    series.m_pixelKey = key;
    series.m_pixelsValid = true;
    return series.m_pixels;
}

void TChart::drawSeries(TCanvas& canvas, const TLineSeries& series) {
    // Inactive or empty series draw nothing, and the line needs at least two points.
    if (!series.Active || series.m_points.empty()) return;
    settleVectorState();
    const int n = series.Count();
    const QPolygon& points = seriesPixels(series);
    if (series.LinePen.Visible && n >= 2) {
        canvas.SetPen(series.LinePen);
        canvas.Polyline(points);
    }
    const TSeriesPointer& pointer = series.Pointer;
    if (!pointer.Visible || pointer.Style == TPointerStyle::Nothing) return;
    TPen pen = pointer.Pen;
    // A hidden pointer pen becomes a clear one, so the shapes are only filled.
    if (!pointer.Pen.Visible) pen.Style = TPenStyle::Clear;
    canvas.SetPen(pen);
    // Where the device allows, each shape is drawn once and stamped at the
    // points, which is many times faster and the same pixel for pixel.
    const std::optional<QRect> stampArea = canvas.StampArea();
    const PointerStamp* stamp = nullptr;
    for (int i = 0; i < n; ++i) {
        const TColor own = series.m_points[size_t(i)].color;
        // With ColorEachPoint, a point's own colour fills its shape unless it is clDefault.
        const TColor fill = series.ColorEachPoint && own != clDefault ? own : pointer.BrushColor;
        const int x = points[i].x(), y = points[i].y();
        if (stampArea) {
            // A stamp is looked up again only when the fill differs from the previous point's;
            // without a stamp, or with a direct one, the shape is drawn directly.
            if (!stamp || stamp->fill != fill) stamp = pointerStamp(pointer, pen, fill);
            if (stamp && !stamp->direct) {
                if (stamp->image.isNull()) continue; // a shape that sets no pixel
                const QRect area(x - stamp->reachX, y - stamp->reachY, stamp->image.width(),
                                 stamp->image.height());
                // A stamp is used only where the whole image lies inside the area StampArea
                // vouches for; elsewhere the shape is drawn directly.
                if (stampArea->contains(area)) {
                    canvas.Draw(area.left(), area.top(), stamp->image);
                    continue;
                }
            }
        }
        drawPointer(canvas, pointer, fill, x, y);
    }
    canvas.Flush();
}

void TChart::drawMarks(TCanvas& canvas, const TLineSeries& series) {
    const TSeriesMarks& marks = series.Marks;
    if (!series.Active || !marks.Visible || series.m_points.empty()) return;
    // Each mark's box sits above its point, over the pointer's VertSize and the arrow, padded by 4
    // pixels in width and 2 in height around the label, or the default text of y when the label is
    // empty. Example: y 200, VertSize 4, ArrowLength 8 puts the box's bottom at 188.
    canvas.SetFont(marks.Font);
    const int lift = (series.Pointer.Visible ? series.Pointer.VertSize : 0);
    for (const auto& p : series.m_points) {
        const QString text = p.label.isEmpty() ? defaultLabel(p.y) : p.label;
        const int x = m_bottom->CalcPosValue(p.x);
        const int y = m_left->CalcPosValue(p.y);
        const int w = canvas.TextWidth(text) + 4;
        const int h = canvas.TextHeight(text) + 2;
        const int boxBottom = y - lift - marks.ArrowLength;
        const TRect box(x - w / 2, boxBottom - h, x - w / 2 + w, boxBottom);
        TPen frame = marks.Frame;
        if (!marks.Frame.Visible) frame.Style = TPenStyle::Clear;
        canvas.SetPen(frame);
        if (marks.ArrowLength > 0) {
            canvas.MoveTo(x, y - lift);
            canvas.LineTo(x, boxBottom);
        }
        if (marks.BackColor == clNone)
            canvas.SetBrushStyle(TBrushStyle::Clear);
        else
            canvas.SetBrushColor(marks.BackColor);
        canvas.Rectangle(box);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.SetTextAlign(TCanvas::TA_LEFT | TCanvas::TA_TOP);
        canvas.TextOut(box.Left + 2, box.Top + 1, text);
    }
}

void TChart::DrawAxis(const TChartAxis& axis) {
    // Only inside a render, where m_canvas is set, so hooks can draw an axis with the paint's
    // layout.
    if (!m_canvas) return;
    const AxisLayout& al = layoutOf(axis);
    drawGrid(*m_canvas, axis, al);
    drawAxisBody(*m_canvas, axis, al);
}

void TChart::DrawAxisLines(const TChartAxis& axis) {
    if (!m_canvas) return;
    const AxisLayout& al = layoutOf(axis);
    drawGrid(*m_canvas, axis, al);
    drawAxisBody(*m_canvas, axis, al, false);
}

void TChart::render(QPainter& painter, const QSize& size) {
    if (size.width() <= 0 || size.height() <= 0) return;
    painter.save();
    TCanvas canvas(painter, &m_texts);

    // A render inside a render (a picture made from a hook) keeps the outer
    // paint's geometry intact.
    const Layout outerLayout = m_layout;
    const bool outerPainting = m_painting;
    TCanvas* const outerCanvas = m_canvas;
    // The layout measures every label: it is kept for the next paint while
    // nothing it depends on changes.
    LayoutKey key = layoutKey(size);
    // With a LabelFormat function set the layout is always recomputed, since its texts are not in
    // the key.
    if (!formattedLabels() && m_paintLayoutKey && *m_paintLayoutKey == key) {
        m_layout = m_paintLayout;
    } else {
        m_layout = computeLayout(size);
        m_paintLayout = m_layout;
        m_paintLayoutKey = std::move(key);
    }
    applyLayout(m_layout);
    m_painting = true;
    m_canvas = &canvas;
    // The guard restores the outer canvas, painting flag and layout, reapplies that layout to the
    // axes and restores the painter, even when a hook throws.
    const auto restore = qScopeGuard([&] {
        canvas.Flush();
        m_canvas = outerCanvas;
        m_painting = outerPainting;
        m_layout = outerLayout;
        applyLayout(m_layout);
        painter.restore();
    });

    const TRect& plot = m_layout.plot;
    // The background is filled unless Color is clNone.
    if (Color != clNone) painter.fillRect(m_layout.bounds.toQRect(), colorToQColor(Color));
    settleVectorState();

    // All grids are drawn before any axis line, tick or label, so no axis's grid runs over another
    // axis's ticks and labels.
    const TChartAxis* axes[] = {m_left.get(), m_right.get(), m_bottom.get()};
    for (const TChartAxis* axis : axes)
        drawGrid(canvas, *axis, layoutOf(*axis));
    for (const TChartAxis* axis : axes)
        drawAxisBody(canvas, *axis, layoutOf(*axis));
    const TRect clip(plot.Left, plot.Top, plot.Right + 1, plot.Bottom + 1);
    if (Frame.Visible) {
        canvas.SetPen(Frame);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.Rectangle(clip);
    }

    // Each hook gets a clear brush; after the first, a clip left by the hook is cleared before the
    // series are drawn.
    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear});
    settleVectorState();
    if (OnBeforeDrawSeries) OnBeforeDrawSeries(canvas);
    canvas.ClearClipRect();

    // Series are clipped to the plot only when ClipPoints is set; marks are drawn after the clip
    // is cleared, so they may reach past the plot.
    if (ClipPoints) canvas.SetClipRect(clip);
    for (const auto& series : m_series)
        drawSeries(canvas, *series);
    canvas.ClearClipRect();
    for (const auto& series : m_series)
        drawMarks(canvas, *series);

    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear});
    settleVectorState();
    if (OnAfterDraw) OnAfterDraw(canvas);
}

// The chart is laid out at its own size and scaled into the target; the horizontal and vertical
// scales may differ.
void TChart::renderStretched(QPainter& painter, const QRectF& target) {
    const QSize own = m_size;
    if (own.isEmpty() || target.isEmpty()) return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / own.width(), target.height() / own.height());
    render(painter, own);
    painter.restore();
}

QImage TChart::renderToImage(double scale) {
    return renderToImage(m_size, scale);
}

QImage TChart::renderToImage(const QSize& size, double scale) {
    if (size.width() <= 0 || size.height() <= 0) return QImage();
    // A non-positive or non-finite scale becomes 1, and scales above 16 are capped. Example: 301
    // by 200 at 1.5 gives a 452 by 300 image.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    scale = std::min(scale, 16.0);
    QImage image(QSize(pixelRound(std::ceil(size.width() * scale)),
                       pixelRound(std::ceil(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // An image that could not be allocated is returned null as it is.
    if (image.isNull()) return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    render(painter, size);
    painter.end();
    return image;
}

bool TChart::saveImage(const QString& fileName, const char* format) {
    const QImage picture = renderToImage();
    // PNG, in any letter case, goes through png::write; other formats through QImage::save.
    if (qstricmp(format, "PNG") == 0) return png::write(picture, fileName);
    return picture.save(fileName, format);
}

bool TChart::renderToSvg(QIODevice* device) {
    // The view box is in chart pixels at LogicalDpi; the result is whether the painter ended
    // without error.
    if (!device || m_size.isEmpty()) return false;
    QSvgGenerator generator;
    generator.setOutputDevice(device);
    generator.setSize(m_size);
    generator.setViewBox(QRect(QPoint(0, 0), m_size));
    generator.setResolution(LogicalDpi);
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    render(painter, m_size);
    return painter.end();
}

bool TChart::renderToSvg(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool ok = renderToSvg(&file);
    file.close();
    // The error check after close also catches write failures when the file is flushed.
    return ok && file.error() == QFileDevice::NoError;
}

// ---------------------------------------------------------------------------
// Zoom and scroll

void TChart::ZoomRect(const TRect& r) {
    // A rectangle of zero width or height is ignored. Its pixel edges are turned into values on
    // each axis and ordered, so inverted axes or a rectangle dragged backwards still give
    // increasing ranges. Axes with invalid ranges are left as they are, and the home range is kept
    // for UndoZoom.
    if (r.Width() == 0 || r.Height() == 0) return;
    refreshGeometry();
    struct Change {
        TChartAxis* axis;
        double a, b;
    };
    std::vector<Change> changes;
    changes.push_back({m_bottom.get(),
                       m_bottom->valueAt(r.Left, m_bottom->m_start, m_bottom->m_end),
                       m_bottom->valueAt(r.Right, m_bottom->m_start, m_bottom->m_end)});
    for (TChartAxis* axis : {m_left.get(), m_right.get()})
        changes.push_back({axis, axis->valueAt(r.Top, axis->m_start, axis->m_end),
                           axis->valueAt(r.Bottom, axis->m_start, axis->m_end)});
    for (const Change& c : changes) {
        if (!c.axis->IsValidRange()) continue;
        c.axis->setRange(std::min(c.a, c.b), std::max(c.a, c.b));
    }
    m_zoomed = true;
    Repaint();
}

void TChart::UndoZoom() {
    for (TChartAxis* axis : {m_bottom.get(), m_left.get(), m_right.get()}) {
        // Every axis returns to the range SetMinMax last gave it.
        axis->setRange(axis->m_homeMin, axis->m_homeMax);
    }
    m_zoomed = false;
    Repaint();
}

void TChart::ScrollBy(int dx, int dy) {
    refreshGeometry();
    struct Change {
        TChartAxis* axis;
        double min, max;
    };
    std::vector<Change> changes;
    for (TChartAxis* axis : {m_bottom.get(), m_left.get(), m_right.get()}) {
        const int d = axis->IsHorizontal() ? dx : dy;
        if (d == 0 || !axis->IsValidRange()) continue;
        // Shifting the contents by d pixels makes the new range the values at start - d and end -
        // d. Example: a bottom axis of 0 to 100 over pixels 0 to 400 with dx 40 becomes -10 to 90,
        // so the contents move right.
        const double a = axis->valueAt(axis->m_start - d, axis->m_start, axis->m_end);
        const double b = axis->valueAt(axis->m_end - d, axis->m_start, axis->m_end);
        changes.push_back({axis, std::min(a, b), std::max(a, b)});
    }
    for (const Change& c : changes) {
        // OnAllowScroll may refuse each axis's new range separately; the chart counts as zoomed
        // once any axis moves.
        if (OnAllowScroll && !OnAllowScroll(*c.axis, c.min, c.max)) continue;
        c.axis->setRange(c.min, c.max);
        m_zoomed = true;
    }
    Repaint();
}
