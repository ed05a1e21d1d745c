/*
 * Holds the built-in graph template and page set-up, and the bounds a template's numbers are
 * brought within. ResetTemplate starts from a value-initialised TTemplate and sets each default
 * over it. ClampTemplateValues moves integer shares, widths, sizes and counts into fixed ranges
 * and replaces non-finite axis and classification limits. It changes only values that lie outside
 * their range, so it can run on any template after it is read.
 */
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
// CurveDegree values above 10 become 10; values below 0 become 0.
constexpr int32_t kMaxCurveDegree = 10;

// A value outside [low, high] is set to the nearer bound. std::clamp needs low <= high, and each
// call here keeps that.
void clampTo(int32_t& value, int32_t low, int32_t high) {
    value = std::clamp(value, low, high);
}

void clampFont(TTemplateFont& font) {
    clampTo(font.lfHeight, -kMaxFontHeight, kMaxFontHeight);
    clampTo(font.lfWeight, 0, kMaxFontWeight);
}

// Only NaN and infinities are replaced; a finite value, however large, stays.
void finiteOr(float& value, float def) {
    if (!std::isfinite(value)) value = def;
}

// The font all seven template fonts take on reset: Arial, height -10, weight 400, colour 0.
TTemplateFont defaultFont() {
    TTemplateFont f;
    f.setFaceName(QStringLiteral("Arial"));
    f.lfHeight = -10;
    f.lfWeight = 400;
    f.Color = 0;
    return f;
}

} // namespace

void ClampTemplateValues(TTemplate& t) {
    // A GraphHeight of 1500 becomes 1000, and -5 becomes 0.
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
    // All kMaxColumns percentages are clamped, not only the first nColumns.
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
    // The counts stay within their arrays. nSpecPts is only kept from going negative, since the
    // envelope lists hold the points themselves.
    clampTo(t.nColumns, 0, kMaxColumns);
    clampTo(t.nLimits, 0, kMaxLimits);
    clampTo(t.nSpecPts, 0, INT32_MAX);

    // These fallbacks are the same as ResetTemplate's axis defaults: X from 0.001 to 1000, Y from
    // 0 to 100.
    finiteOr(t.MinX, 0.001f);
    finiteOr(t.MaxX, 1000.0f);
    finiteOr(t.MinY, 0.0f);
    finiteOr(t.MaxY, 100.0f);
    for (float& limit : t.Limits)
        finiteOr(limit, 0.0f);
}

void ResetTemplate(TTemplate& t) {
    // Assigning a default-constructed template first sets every number to 0 and every text to
    // empty. Fields not set below, such as Name, Limits, nLimits, ClassLocation, SpecId and
    // HeaderBitmap, therefore end as 0 or empty.
    t = TTemplate();
    t.Classification = clsUnified;
    t.ClassLineThickness = 1;
    t.ClassLineStyle = psSolidCode;
    t.ClassLineColor = 128;
    t.InteriorLineThickness = 1;
    t.InteriorLineStyle = psSolidCode;
    t.InteriorLineColor = 0;
    t.TitleJustify = 0;

    t.ShowSieve = true;
    t.XTitle = QStringLiteral("Grain Size (mm)");
    t.MinX = 0.001f;
    t.MaxX = 1000;
    t.XStyle = psSolidCode;
    t.XColor = 128;
    t.XWidth = 0;
    t.LeftTitle = QStringLiteral("Percent Finer by Weight");
    t.RightTitle = QStringLiteral("Percent Coarser by Weight");
    t.MinY = 0;
    t.MaxY = 100;
    t.YStyle = psSolidCode;
    t.YColor = 128;
    t.YWidth = 0;

    // Curve k takes colours[k] and types[k] by index, and its point line colour repeats its point
    // colour.
    static const uint32_t colors[kCurves] = {0xFF0000, 0x0000FF, 0x008000, 0x800080, 0x000080};
    static const uint8_t types[kCurves] = {ptSquare, ptCircle, ptTriangle, ptDownTriangle,
                                           ptDiamond};
    for (int k = 0; k < kCurves; ++k) {
        t.CurveDegree[k] = 2;
        t.PtColor[k] = colors[k];
        t.PtLineColor[k] = colors[k];
        t.PtType[k] = types[k];
        t.PtSize[k] = 3;
        t.PtLineWidth[k] = 1;
        t.PtLineStyle[k] = psSolidCode;
        t.ShowLabel[k] = false;
        t.LabelBackground[k] = 0x00FFFF;
        t.LabelFrameWidth[k] = 1;
        t.LabelFrameColor[k] = 0;
        t.LabelFrameStyle[k] = psSolidCode;
    }

    t.ShowSpec = false;
    t.SpecPtColor = 0xFF0000;
    t.SpecPtSize = 2;
    t.SpecPtType = ptDiagCross;
    t.SpecLineColor = 0xFF0000;
    t.SpecLineStyle = psSolidCode;
    t.SpecLineWidth = 1;
    t.SpecShadeStyle = 2;
    t.SpecShadeColor = 0xC0C0C0;
    t.SpecPos = 0;

    t.LayoutSelection = 1;
    t.GraphHeight = 65;
    t.LegendHeight = 20;
    t.HeaderHeight = 15;

    t.nColumns = 5;
    t.LegendWidth = 0;
    t.LegendPenStyle = psSolidCode;
    t.LegendPenColor = 0;
    t.LegendPenWidth = 1;
    t.LegendShadeColor = 0xC0C0C0;
    // Five legend columns whose titles start equal to their contents; the widths sum to 5 + 4 × 20
    // = 85 percent.
    static const char* columns[5] = {"Symbol", "Borehole No.", "Sample No.", "Test Date",
                                     "Tested By"};
    static const int32_t widths[5] = {5, 20, 20, 20, 20};
    for (int c = 0; c < 5; ++c) {
        t.ColumnContents[c] = QString::fromLatin1(columns[c]);
        t.ColumnTitles[c] = t.ColumnContents[c];
        t.ColumnPercentage[c] = widths[c];
    }

    t.HeaderSelection = 1;
    t.HeaderWidth = 0;
    t.HeaderPenStyle = psSolidCode;
    t.HeaderPenColor = 0;
    t.HeaderPenWidth = 1;
    // Three header rows of 33 each, and three columns of 35, 30 and 35 that sum to 100.
    t.HeaderRow = {33, 33, 33};
    t.HeaderColumn = {35, 30, 35};
    // The nine cells in HeaderContent order; cells 4, 8 and 9 stay empty.
    t.HeaderContent = {QStringLiteral("Project Name:"),
                       QStringLiteral("Project No.:"),
                       QStringLiteral("Client:"),
                       QString(),
                       QStringLiteral("Text: GRAINSIZE DISTRIBUTION GRAPH"),
                       QStringLiteral("Location:"),
                       QStringLiteral("Borehole No.:"),
                       QString(),
                       QString()};

    const TTemplateFont font = defaultFont();
    for (TTemplateFont* f : {&t.ClassFont, &t.SieveSizeFont, &t.XTitleFont, &t.YTitleFont,
                             &t.LabelFont, &t.LegendFont, &t.HeaderFont})
        *f = font;
}

// Margins of 3 percent on each side, orientation 0 (landscape, as TPageSetup counts it),
// resolution 30.
TPageSetup DefaultPageSetup() {
    return {{3, 3, 3, 3}, 0, 30};
}
