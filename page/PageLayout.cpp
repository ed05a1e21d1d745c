#include "page/PageLayout.h"

#include "page/GraphPage.h"
#include "platform/Canvas.h"
#include "platform/Chart.h"
#include "platform/LogFont.h"
#include "platform/NumberText.h"
#include "records/Workspace.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using numtext::truncate32;

// The band font's stored height as pixels.
int bandFontPixels(const TTemplate& t) {
    return std::abs(t.ClassFont.lfHeight);
}

// The heights' sum with the band's room, in single precision as stored.
float pageShares(const TTemplate& t) {
    return static_cast<float>(1.5 * bandFontPixels(t) + t.GraphHeight + t.LegendHeight +
                              t.HeaderHeight);
}

} // namespace

TChartMargins ChartMarginsFor(const TTemplate& t, int chartHeight, int scaleRoom) {
    const int m = bandFontPixels(t);
    const float s = pageShares(t);
    float e = 1, f = 1;
    if (s > 0) {
        e = 100.0f * t.LegendHeight / s;
        f = 100.0f * t.HeaderHeight / s;
    }
    const double h = chartHeight;
    const bool band = t.Classification != 0;
    // The room above the plot for the sieve-size scale: 7 percent, or what
    // the scale needs where the chart is too low for that. Below a header
    // or legend the scale has the band font's gaps beside it too, less the
    // percent that the truncations of the sum below may take.
    const int layout = t.LayoutSelection == 1 || t.LayoutSelection == 2 ? t.LayoutSelection : 3;
    const double gaps = layout == 1 ? 0 : layout == 2 ? m : 0.5 * m;
    int scale = 7;
    if (chartHeight > 0 && scaleRoom > gaps)
        scale = std::max(scale, static_cast<int>(std::ceil((scaleRoom - gaps) * 100 / h)) +
                                    (layout == 1 ? 0 : 1));
    TChartMargins out;
    switch (t.LayoutSelection) {
    case 1: {
        const double b = band ? 6.0 : 2.5;
        out.Bottom = truncate32(truncate32(truncate32(b * m * 100 / h) + e) + f);
        out.Top = scale;
        break;
    }
    case 2: {
        const double b = band ? 4.5 : 1.0;
        out.Bottom = truncate32(b * m * 100 / h);
        out.Top = truncate32(truncate32(truncate32(m * 200 / h + scale) + e) + f);
        break;
    }
    default: {
        const double b = band ? 5.0 : 1.5;
        out.Bottom = truncate32(truncate32(b * m * 100 / h) + e);
        out.Top = truncate32(truncate32(m * 100 / h + scale) + f);
        break;
    }
    }
    return out;
}

TLayoutRects LayoutRectsFor(const TTemplate& t, const TRect& bounds, const TRect& plot) {
    const double halfGap = 0.5 * bandFontPixels(t);
    const float s = pageShares(t);
    const int h = bounds.Bottom - bounds.Top;
    // Without positive shares there is nothing to divide: no legend or header height.
    const float lh = s > 0 ? static_cast<float>(h * t.LegendHeight) / s : 0.0f;
    const float hh = s > 0 ? static_cast<float>(h * t.HeaderHeight) / s : 0.0f;

    TLayoutRects r;
    r.Graph = plot;
    const auto spread = [&](int widthCode, TRect& rect) {
        if (widthCode == 0) {
            rect.Left = plot.Left;
            rect.Right = plot.Right;
        } else {
            rect.Left = bounds.Left + 5;
            rect.Right = bounds.Right - 5;
        }
    };
    spread(t.LegendWidth, r.Legend);
    spread(t.HeaderWidth, r.Header);

    TRect& header = r.Header;
    TRect& legend = r.Legend;
    switch (t.LayoutSelection) {
    case 1:
        header.Bottom = truncate32(bounds.Bottom - halfGap);
        header.Top = truncate32(static_cast<float>(header.Bottom) - hh);
        legend.Bottom = truncate32(header.Top - halfGap);
        legend.Top = truncate32(static_cast<float>(legend.Bottom) - lh);
        break;
    case 2:
        header.Top = truncate32(bounds.Top + halfGap);
        header.Bottom = truncate32(static_cast<float>(header.Top) + hh);
        legend.Top = truncate32(header.Bottom + halfGap);
        legend.Bottom = truncate32(static_cast<float>(legend.Top) + lh);
        break;
    default:
        header.Top = truncate32(bounds.Top + halfGap);
        header.Bottom = truncate32(static_cast<float>(header.Top) + hh);
        legend.Bottom = truncate32(bounds.Bottom - halfGap);
        legend.Top = truncate32(static_cast<float>(legend.Bottom) - lh);
        break;
    }
    return r;
}

int SieveScaleRoom(const TGraphPage& page) {
    const TTemplate& t = page.GraphTemplate;
    if (!t.ShowSieve) return 0;
    // The captions stand with their baselines T above the plot, the dividers
    // reach 1.5 T up.
    const int tall = 2 * std::abs(t.SieveSizeFont.lfHeight);
    const QFontMetricsF font(drawingFontFromLogFont(t.SieveSizeFont, page.FontScale));
    return static_cast<int>(std::ceil(std::max(1.5 * tall, tall + font.ascent()))) + 1;
}

void SetChartMargins(TGraphPage& page) {
    if (!page.Chart) return;
    TChart* chart = page.Chart;
    const int height = chart->Height();
    if (height <= 0) return;
    const TChartMargins m = ChartMarginsFor(page.GraphTemplate, height, SieveScaleRoom(page));
    chart->MarginTop = m.Top;
    chart->MarginBottom = m.Bottom;
}

void ComputeLayoutRects(TGraphPage& page) {
    if (!page.Chart) return;
    TTemplate& t = page.GraphTemplate;
    const TLayoutRects r = LayoutRectsFor(t, page.Chart->ChartBounds(), page.Chart->ChartRect());
    t.GraphRect = r.Graph;
    t.LegendRect = r.Legend;
    t.HeaderRect = r.Header;
}

namespace {

// A size within the axis range, both ends included, compared as the template
// holds its range: in single precision.
bool inRange(double size, float lo, float hi) {
    const float s = static_cast<float>(size);
    return lo <= s && s <= hi;
}

} // namespace

void DrawSieveScale(const TGraphPage& page, TCanvas& canvas) {
    if (!page.Chart) return;
    const TTemplate& t = page.GraphTemplate;
    TChart& chart = *page.Chart;
    const float lo = std::min(t.MinX, t.MaxX);
    const float hi = std::max(t.MinX, t.MaxX);

    canvas.SetFont(drawingFontFromLogFont(t.SieveSizeFont, page.FontScale), t.SieveSizeFont.Color);
    const int tall = 2 * std::abs(t.SieveSizeFont.lfHeight);
    const TRect plot = chart.ChartRect();
    const int y0 = plot.Top;
    canvas.SetTextAlign(TCanvas::TA_CENTER | TCanvas::TA_BASELINE);

    if (t.NoUSstandard) {
        canvas.TextOut(truncate32((plot.Left + plot.Right) * 0.5), y0 - tall, t.SieveSizeTitle);
    } else {
        static const struct {
            double size;
            const char* caption;
        } captions[] = {{76.2, "U.S. Standard Sieve Opening in Inches"},
                        {0.7, "U.S. Standard Sieve Numbers"},
                        {0.009, "Hydrometer"}};
        // The dividers part the scale into the captions' ranges, which end at
        // the plot's sides. A caption wider than its range's share of the plot
        // (a small window, a size near an end of the axis) would run into the
        // next caption, under a divider or over the percent axis beside the
        // plot: it moves into its range where that is wide enough, and is left
        // out where it is not.
        std::vector<int> edges = {plot.Left, plot.Right};
        for (double divider : {8.0, 0.075}) {
            if (!inRange(divider, lo, hi)) continue;
            const int x = chart.CalcXPosValue(divider);
            canvas.MoveTo(x, y0 - tall);
            canvas.LineTo(x, truncate32(y0 - 1.5 * tall));
            edges.push_back(x);
        }
        std::sort(edges.begin(), edges.end());
        const int gap = 2;
        for (const auto& c : captions) {
            if (!inRange(c.size, lo, hi)) continue;
            const QString caption = QString::fromLatin1(c.caption);
            int x = chart.CalcXPosValue(c.size);
            auto after = std::upper_bound(edges.begin(), edges.end(), x);
            if (after == edges.end() && x == edges.back()) --after; // on the plot's side
            if (after != edges.begin() && after != edges.end()) {
                const int from = *(after - 1) + gap, to = *after - gap;
                const int width = canvas.TextWidth(caption);
                const int half = (width + 1) / 2;
                if (width > to - from) continue;
                if (x - half < from) x = from + half;
                if (x + half > to) x = to - half;
            }
            canvas.TextOut(x, y0 - tall, caption);
        }
    }

    // A label is left out where it would run into the last one drawn. Labels
    // are centred on their ticks, and the axis may run either way.
    bool drawnAny = false;
    int drawnLeft = 0, drawnRight = 0;
    const QList<TSieveSizes> none;
    for (const TSieveSizes& sieve : page.Workspace ? page.Workspace->SieveSizeList : none) {
        if (!inRange(sieve.Size, lo, hi)) continue;
        const int x = chart.CalcXPosValue(sieve.Size);
        const int width = canvas.TextWidth(sieve.Label);
        const int left = x - (width + 1) / 2, right = x + (width + 1) / 2;
        if (!drawnAny || right + 1 < drawnLeft || drawnRight + 1 < left) {
            canvas.TextOut(x, truncate32(y0 - 0.3 * tall), sieve.Label);
            drawnAny = true;
            drawnLeft = left;
            drawnRight = right;
        }
        canvas.MoveTo(x, y0);
        canvas.LineTo(x, truncate32(y0 - 0.25 * tall));
    }
}
