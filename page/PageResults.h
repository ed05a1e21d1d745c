#pragma once

struct TGraphPage;

// Brings the page's results in line with its analysis, its template and the
// preferences it follows: the boundary sizes of the template's classification
// system (Limits, nLimits; a code outside 1 to 8 leaves them), and for every
// active slot of an analysis page the smoothed curve (CurveSmoothing) with its
// D-values and fraction texts. A slot whose curve cannot be smoothed (fewer
// points than its order) has its values cleared; inactive slots keep theirs.
// Slot 0 is extended to 0 percent at the fine end of the axis when the
// ExtendLine preference is set. Runs whenever the analysis, the template or
// the plotted slots change, so that the legend, the data sheet and the
// drawing read results that no paint has to compute.
void UpdatePageResults(TGraphPage& page);
