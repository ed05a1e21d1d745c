/*
 * Maps the envelope functions onto two series of the window's chart, looking the series up again
 * on each call. When Graph1 is not a TChart or has too few series, clearing, adding and repainting
 * do nothing, counts are 0 and points come back as (0, 0).
 */
#include "records/Envelope.h"

#include "graphs/SieveForm.h"
#include "platform/Chart.h"

namespace {

// Zero-based positions: index 5 is the chart's sixth series, named Series6.
constexpr int kLowerSeries = 5; // Series6
constexpr int kUpperSeries = 6; // Series7

// The series of the window's chart, or none while the window has no chart
// with its envelope series.
TLineSeries* series(const TSieveForm* form, int index) {
    // qobject_cast gives null when Graph1 is null or is not a TChart.
    auto* chart = qobject_cast<TChart*>(form->Graph1);
    // A chart with six series or fewer has no index 6, so it has no upper envelope.
    if (!chart || chart->SeriesCount() <= index) return nullptr;
    return &chart->Series(index);
}

void add(TSieveForm* form, int index, double x, double y, uint32_t color) {
    if (TLineSeries* s = series(form, index)) s->AddXY(x, y, QString(), color);
}

int count(const TSieveForm* form, int index) {
    const TLineSeries* s = series(form, index);
    return s ? s->Count() : 0;
}

QPointF point(const TSieveForm* form, int series_, int index) {
    const TLineSeries* s = series(form, series_);
    // A missing series or an index out of range gives a default QPointF, which reads the same as a
    // real point at the origin.
    if (!s || index < 0 || index >= s->Count()) return {};
    return {s->XValue(index), s->YValue(index)};
}

} // namespace

void ClearEnvelope(TSieveForm* form) {
    for (int index : {kLowerSeries, kUpperSeries})
        if (TLineSeries* s = series(form, index)) s->Clear();
}

void AddLowerEnvelopePoint(TSieveForm* form, double x, double y, uint32_t color) {
    add(form, kLowerSeries, x, y, color);
}

void AddUpperEnvelopePoint(TSieveForm* form, double x, double y, uint32_t color) {
    add(form, kUpperSeries, x, y, color);
}

int LowerEnvelopeCount(const TSieveForm* form) {
    return count(form, kLowerSeries);
}

int UpperEnvelopeCount(const TSieveForm* form) {
    return count(form, kUpperSeries);
}

QPointF LowerEnvelopePoint(const TSieveForm* form, int index) {
    return point(form, kLowerSeries, index);
}

QPointF UpperEnvelopePoint(const TSieveForm* form, int index) {
    return point(form, kUpperSeries, index);
}

void RepaintEnvelope(TSieveForm* form) {
    for (int index : {kLowerSeries, kUpperSeries})
        if (TLineSeries* s = series(form, index)) s->Repaint();
}
