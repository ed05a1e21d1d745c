#pragma once

#include <QPointF>
#include <cstdint>

class TSieveForm;

// The specification envelope of a graph window: lower limits in Series6,
// upper limits in Series7 (x the sieve size in mm, y percent passing): series
// 6 and 7 of the chart Graph1. A window without them has no envelope.

void ClearEnvelope(TSieveForm* form);
// A point with an empty label in the given colour.
void AddLowerEnvelopePoint(TSieveForm* form, double x, double y, uint32_t color);
void AddUpperEnvelopePoint(TSieveForm* form, double x, double y, uint32_t color);
int LowerEnvelopeCount(const TSieveForm* form);
int UpperEnvelopeCount(const TSieveForm* form);
QPointF LowerEnvelopePoint(const TSieveForm* form, int index);
QPointF UpperEnvelopePoint(const TSieveForm* form, int index);
void RepaintEnvelope(TSieveForm* form);
