#pragma once

class TCanvas;
class TSieveForm;

// The grain-size curves on the graph window's chart, smoothed by
// CurveSmoothing and kept between paints in the window's SmoothedCurves.

// Draws the smoothed curve of `slot` (0 to 4) at `order` in the canvas's
// current pen and stores the slot's D-values and fraction texts in the window.
// Slot 0 is extended to 0 percent at the fine end of the axis when the
// ExtendLine preference is set. A curve with fewer points than its order is
// not drawn and its slot's values are cleared. Reads Limits and nLimits of the
// template, which the classification band writes earlier in the same paint.
void DrawSmoothedCurve(TSieveForm* form, TCanvas& canvas, int order, int slot);
