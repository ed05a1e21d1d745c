#include "page/GraphPage.h"

#include <algorithm>

void ResetGraphPage(TGraphPage& page) {
    const TPageSetup setup = DefaultPageSetup();
    page.Margins = setup.Margins;
    page.Orientation = setup.Orientation;
    page.Resolution = setup.Resolution;
    page.SeriesActive.fill(0);
    page.ShownPoints.fill(TShownPoints::All);
    page.Envelope = {};
    for (auto& slot : page.Fractions)
        slot.fill(QString());
    ResetSieve(page.Sieve);
    ResetTemplate(page.GraphTemplate);
}

void SetPageEnvelope(TGraphPage& page, const TEnvelope& envelope) {
    page.Envelope = envelope;
    for (QList<TEnvelopePoint>* limit : {&page.Envelope.Lower, &page.Envelope.Upper})
        std::stable_sort(limit->begin(), limit->end(),
                         [](const TEnvelopePoint& a, const TEnvelopePoint& b) {
                             return a.Size < b.Size;
                         });
}
