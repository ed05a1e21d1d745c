#include "page/PageChartSetup.h"

#include "page/GraphPage.h"
#include "page/PageLayout.h"
#include "platform/Chart.h"
#include "platform/LogFont.h"

#include <algorithm>
#include <vector>

namespace {

// Axis fonts take the stored height as it is: the page's font scale does
// not apply to them.
TFont axisFont(const TTemplateFont& f) {
    return TFont(drawingFontFromLogFont(f, 1.0), f.Color);
}

TChartPen chartPen(TColor color, int width, int styleCode, bool visible = true) {
    return TChartPen(color, width, penStyleFromCode(styleCode), visible);
}

struct ChartPoint {
    double x, y;
};

// Gives the series these points unless it holds them already.
void fillSeries(TLineSeries& series, const std::vector<ChartPoint>& points, TColor color) {
    bool same = series.Count() == static_cast<int>(points.size());
    if (same && series.XValuesAscending) {
        // The series keeps its points by rising size, one size in the order given.
        std::vector<ChartPoint> sorted = points;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
        for (int i = 0; same && i < series.Count(); ++i)
            same = series.XValue(i) == sorted[i].x && series.YValue(i) == sorted[i].y;
    } else {
        for (int i = 0; same && i < series.Count(); ++i)
            same = series.XValue(i) == points[i].x && series.YValue(i) == points[i].y;
    }
    if (same) return;
    series.Clear();
    for (const ChartPoint& p : points)
        series.AddXY(p.x, p.y, QString(), color);
    series.Repaint();
}

} // namespace

void FillChartSeries(TGraphPage& page) {
    if (!page.Chart) return;
    TChart& chart = *page.Chart;
    const TTemplate& t = page.GraphTemplate;
    for (int k = 0; k < kResultSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        std::vector<ChartPoint> points;
        if (page.SeriesActive[i] != 0)
            for (const TSieveResults& p : page.Sieve.Results[i])
                if (page.ShownPoints[i] == TShownPoints::All || p.PercentPassing >= 0)
                    points.push_back({p.Size, p.PercentPassing});
        fillSeries(chart.Series(k), points, t.PtColor[i]);
    }
    for (const auto& [n, limit] : {std::pair{5, &page.Envelope.Lower}, std::pair{6, &page.Envelope.Upper}}) {
        std::vector<ChartPoint> points;
        for (const TEnvelopePoint& p : *limit)
            points.push_back({p.Size, p.Percent});
        fillSeries(chart.Series(n), points, t.PtColor[0]);
    }
}

void ApplyTemplateToChart(TGraphPage& page) {
    if (!page.Chart) return;
    const TTemplate& t = page.GraphTemplate;
    TChart& chart = *page.Chart;

    SetChartMargins(page);
    chart.ClipPoints = true;

    // Size axis: coarse sizes on the left when MinX is the smaller end.
    TChartAxis& bottom = chart.BottomAxis();
    const double minX = t.MinX, maxX = t.MaxX;
    bottom.SetMinMax(std::min(minX, maxX), std::max(minX, maxX));
    bottom.Inverted = minX < maxX;
    bottom.Title.Caption = t.XTitle;
    bottom.Title.Font = axisFont(t.XTitleFont);
    bottom.LabelsFont = bottom.Title.Font;
    // Only the style: the decade lines of the paint draw this axis's grid.
    bottom.Grid.Style = penStyleFromCode(t.XStyle);

    // Percent axes: the right one reads the other way (percent coarser).
    TChartAxis& left = chart.LeftAxis();
    TChartAxis& right = chart.RightAxis();
    const double minY = t.MinY, maxY = t.MaxY;
    left.SetMinMax(std::min(minY, maxY), std::max(minY, maxY));
    right.SetMinMax(std::min(minY, maxY), std::max(minY, maxY));
    left.Inverted = !(minY < maxY);
    right.Inverted = minY < maxY;
    left.Title.Caption = t.LeftTitle;
    right.Title.Caption = t.RightTitle;
    const TFont yFont = axisFont(t.YTitleFont);
    for (TChartAxis* axis : {&left, &right}) {
        axis->Title.Font = yFont;
        axis->LabelsFont = yFont;
    }
    left.Grid.Color = t.YColor;
    left.Grid.Width = t.YWidth;
    left.Grid.Style = penStyleFromCode(t.YStyle);

    const TFont labelFont = axisFont(t.LabelFont);
    for (int k = 0; k < kResultSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        TLineSeries& s = chart.Series(k);
        s.ColorEachPoint = false;
        // The series' own line stays hidden: the paint draws the smoothed
        // curve in this pen.
        s.LinePen = chartPen(t.PtLineColor[i], t.PtLineWidth[i], t.PtLineStyle[i], false);
        s.Pointer.Style = pointerStyleFromTypeCode(t.PtType[i]);
        s.Pointer.Pen.Color = t.PtLineColor[i];
        s.Pointer.BrushColor = t.PtColor[i];
        s.Pointer.HorizSize = t.PtSize[i];
        s.Pointer.VertSize = t.PtSize[i];
        s.Marks.Visible = t.ShowLabel[i];
        s.Marks.BackColor = t.LabelBackground[i];
        s.Marks.Frame = chartPen(t.LabelFrameColor[i], t.LabelFrameWidth[i], t.LabelFrameStyle[i]);
        s.Marks.Font = labelFont;
    }

    // Series6 and Series7: the lower and upper limits of the envelope.
    for (TLineSeries* s : {&chart.Series(5), &chart.Series(6)}) {
        s->Active = t.ShowSpec;
        s->ColorEachPoint = false;
        s->LinePen = chartPen(t.SpecLineColor, t.SpecLineWidth, t.SpecLineStyle);
        s->Pointer.Style = pointerStyleFromTypeCode(t.SpecPtType);
        s->Pointer.Pen.Color = t.SpecPtColor;
        s->Pointer.BrushColor = t.SpecPtColor;
        s->Pointer.HorizSize = t.SpecPtSize;
        s->Pointer.VertSize = t.SpecPtSize;
    }
}
