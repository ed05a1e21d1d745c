#include "records/Template.h"

#include <algorithm>
#include <cmath>

namespace {

// Shares of the page height and of the legend width, in percent of their sum.
constexpr int32_t kMaxShare = 1000;
// Pen widths and point sizes in pixels: far beyond what the dialogs offer, yet
// small enough that no coordinate sum overflows.
constexpr int32_t kMaxPenWidth = 100;
constexpr int32_t kMaxPointSize = 100;
// Font heights of either sign, in points or pixels; weights as Windows has them.
constexpr int32_t kMaxFontHeight = 1000;
constexpr int32_t kMaxFontWeight = 1000;
constexpr int32_t kMaxCurveDegree = 10;

void clampTo(int32_t& value, int32_t low, int32_t high) {
    value = std::clamp(value, low, high);
}

void clampFont(TTemplateFont& font) {
    clampTo(font.lfHeight, -kMaxFontHeight, kMaxFontHeight);
    clampTo(font.lfWeight, 0, kMaxFontWeight);
}

void finiteOr(float& value, float def) {
    if (!std::isfinite(value)) value = def;
}

} // namespace

void ClampTemplateValues(TTemplate& t) {
    for (int32_t* share : {&t.GraphHeight, &t.LegendHeight, &t.HeaderHeight})
        clampTo(*share, 0, kMaxShare);
    for (int32_t* width : {&t.ClassLineThickness, &t.InteriorLineThickness, &t.XWidth, &t.YWidth,
                           &t.SpecLineWidth, &t.LegendPenWidth, &t.HeaderPenWidth})
        clampTo(*width, 0, kMaxPenWidth);
    for (int c = 0; c < kCurves; ++c) {
        clampTo(t.PtSize[c], 0, kMaxPointSize);
        clampTo(t.PtLineWidth[c], 0, kMaxPenWidth);
        clampTo(t.LabelFrameWidth[c], 0, kMaxPenWidth);
        clampTo(t.CurveDegree[c], 0, kMaxCurveDegree);
    }
    for (int32_t& share : t.ColumnPercentage)
        clampTo(share, 0, kMaxShare);
    // Relative header rows and columns: what the exchange file can hold.
    for (int j = 0; j < 3; ++j) {
        clampTo(t.HeaderRow[j], INT16_MIN, INT16_MAX);
        clampTo(t.HeaderColumn[j], INT16_MIN, INT16_MAX);
    }
    clampTo(t.SpecPtSize, 0, kMaxPointSize);
    for (TTemplateFont* font : {&t.ClassFont, &t.SieveSizeFont, &t.XTitleFont, &t.YTitleFont,
                                &t.LabelFont, &t.LegendFont, &t.HeaderFont})
        clampFont(*font);
    clampTo(t.nColumns, 0, kMaxColumns);
    clampTo(t.nLimits, 0, kMaxLimits);
    clampTo(t.nSpecPts, 0, INT32_MAX);

    finiteOr(t.MinX, 0.001f);
    finiteOr(t.MaxX, 1000.0f);
    finiteOr(t.MinY, 0.0f);
    finiteOr(t.MaxY, 100.0f);
    for (float& limit : t.Limits)
        finiteOr(limit, 0.0f);
}
