#include "page/GraphPage.h"

void ResetGraphPage(TGraphPage& page) {
    const TPageSetup setup = DefaultPageSetup();
    page.Margins = setup.Margins;
    page.Orientation = setup.Orientation;
    page.Resolution = setup.Resolution;
    page.SeriesActive.fill(0);
    for (auto& slot : page.Fractions)
        slot.fill(QString());
    ResetSieve(page.Sieve);
    ResetTemplate(page.GraphTemplate);
}
