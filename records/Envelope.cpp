#include "records/Envelope.h"

#include "graphs/SieveForm.h"

void ClearEnvelope(TSieveForm*) {}
void AddLowerEnvelopePoint(TSieveForm*, double, double, uint32_t) {}
void AddUpperEnvelopePoint(TSieveForm*, double, double, uint32_t) {}
int LowerEnvelopeCount(const TSieveForm*) {
    return 0;
}
int UpperEnvelopeCount(const TSieveForm*) {
    return 0;
}
QPointF LowerEnvelopePoint(const TSieveForm*, int) {
    return {};
}
QPointF UpperEnvelopePoint(const TSieveForm*, int) {
    return {};
}
void RepaintEnvelope(TSieveForm*) {}
