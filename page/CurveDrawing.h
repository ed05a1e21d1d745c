#pragma once

class TCanvas;
struct TGraphPage;

// The grain-size curves on the page's chart: the smoothed curves that
// UpdatePageResults keeps in the page's SmoothedCurves, turned into pixels
// (kept with the curve until the axes change) and drawn.

// Draws the smoothed curve of `slot` (0 to 4) in the canvas's current pen. A
// slot without a curve (fewer points than its order, or not yet updated)
// draws nothing.
void DrawSmoothedCurve(const TGraphPage& page, TCanvas& canvas, int slot);
