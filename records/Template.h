#pragma once

#include "platform/LogFont.h"
#include "platform/Rect.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// A template font: a logical font and its colour.
struct TTemplateFont : TLogFont {
    uint32_t Color = 0;

    bool operator==(const TTemplateFont&) const = default;
};

// A rectangle as four values: left, top, right, bottom.
using TTemplateRect = TRect;

// Pen style codes.
enum TPenStyleCode : uint8_t {
    psSolidCode = 0,
    psDashCode = 1,
    psDotCode = 2,
    psDashDotCode = 3,
    psDashDotDotCode = 4,
    psNoneCode = 5,
};

// Point type codes (5 is "None" in the editors, a diagonal cross on the chart).
enum TPointTypeCode : uint8_t {
    ptSquare = 0,
    ptCircle = 1,
    ptTriangle = 2,
    ptDownTriangle = 3,
    ptCross = 4,
    ptDiagCross = 5,
    ptStar = 6,
    ptDiamond = 7,
};

// Classification system codes; 0 or any other value draws no band.
enum TClassificationCode : int32_t {
    clsNone = 0,
    clsUnified = 1,
    clsUSDA = 2,
    clsInternational = 3,
    clsAASHTO = 4,
    clsModifiedWentworth = 5,
    clsAustralian = 6,
    clsDetailedWentworth = 7,
    clsBS5930 = 8,
};

inline constexpr int kMaxLimits = 24;
inline constexpr int kMaxColumns = 20;
inline constexpr int kCurves = 5;
inline constexpr int kHeaderCells = 9;

// A graph template: how a grain-size graph page looks. A value type; the
// constructor leaves every number 0 and every text empty (ResetTemplate gives
// the built-in defaults).
struct TTemplate {
    QString Name;
    int32_t Classification = 0;
    std::array<float, kMaxLimits> Limits{};
    int32_t nLimits = 0;
    int32_t ClassLocation = 0;
    TTemplateFont ClassFont;
    int32_t ClassLineThickness = 0;
    uint8_t ClassLineStyle = 0;
    uint32_t ClassLineColor = 0;
    int32_t InteriorLineThickness = 0;
    uint8_t InteriorLineStyle = 0;
    uint32_t InteriorLineColor = 0;
    bool ShowSieve = false;
    TTemplateFont SieveSizeFont;
    QString XTitle;
    TTemplateFont XTitleFont;
    float MinX = 0;
    float MaxX = 0;
    uint8_t XStyle = 0;
    uint32_t XColor = 0;
    int32_t XWidth = 0;
    QString LeftTitle;
    QString RightTitle;
    TTemplateFont YTitleFont;
    float MinY = 0;
    float MaxY = 0;
    uint8_t YStyle = 0;
    uint32_t YColor = 0;
    int32_t YWidth = 0;
    QString SieveSizeTitle;
    bool NoUSstandard = false;
    std::array<int32_t, kCurves> CurveDegree{};
    std::array<uint32_t, kCurves> PtColor{};
    std::array<int32_t, kCurves> PtSize{};
    std::array<uint8_t, kCurves> PtType{};
    std::array<uint32_t, kCurves> PtLineColor{};
    std::array<int32_t, kCurves> PtLineWidth{};
    std::array<uint8_t, kCurves> PtLineStyle{};
    std::array<bool, kCurves> ShowLabel{};
    TTemplateFont LabelFont;
    std::array<uint32_t, kCurves> LabelBackground{};
    std::array<int32_t, kCurves> LabelFrameWidth{};
    std::array<uint32_t, kCurves> LabelFrameColor{};
    std::array<uint8_t, kCurves> LabelFrameStyle{};
    bool ShowSpec = false;
    QString SpecId;
    QString SpecName;
    int32_t nSpecPts = 0;
    uint32_t SpecPtColor = 0;
    int32_t SpecPtSize = 0;
    uint8_t SpecPtType = 0;
    uint32_t SpecLineColor = 0;
    uint8_t SpecLineStyle = 0;
    int32_t SpecLineWidth = 0;
    int32_t SpecShadeStyle = 0; // 0 none, 1 inside the envelope, 2 outside it
    uint32_t SpecShadeColor = 0;
    int32_t LayoutSelection = 0;
    int32_t GraphHeight = 0;
    int32_t LegendHeight = 0;
    int32_t HeaderHeight = 0;
    TTemplateRect GraphRect;
    TTemplateRect LegendRect;
    TTemplateRect HeaderRect;
    int32_t nColumns = 0;
    int32_t LegendWidth = 0;
    std::array<int32_t, kMaxColumns> ColumnPercentage{};
    std::array<QString, kMaxColumns> ColumnContents;
    std::array<QString, kMaxColumns> ColumnTitles;
    TTemplateFont LegendFont;
    uint8_t LegendPenStyle = 0;
    uint32_t LegendPenColor = 0;
    int32_t LegendPenWidth = 0;
    uint32_t LegendShadeColor = 0;
    int32_t HeaderSelection = 0;
    int32_t HeaderWidth = 0;
    TTemplateFont HeaderFont;
    uint8_t HeaderPenStyle = 0;
    uint32_t HeaderPenColor = 0;
    int32_t HeaderPenWidth = 0;
    std::array<QString, kHeaderCells> HeaderContent;
    std::array<int32_t, 3> HeaderRow{};
    std::array<int32_t, 3> HeaderColumn{};
    QString HeaderBitmap;
    int32_t TitleJustify = 0;
    int32_t SpecPos = 0;

    // The counts as indexes may use them: within their arrays.
    int LimitCount() const { return nLimits < 0 ? 0 : nLimits > kMaxLimits ? kMaxLimits : nLimits; }
    int ColumnCount() const {
        return nColumns < 0 ? 0 : nColumns > kMaxColumns ? kMaxColumns : nColumns;
    }

    bool operator==(const TTemplate&) const = default;
};

// Print margins in percent of the page: left and right of its width, top and
// bottom of its height.
struct TMargins {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// The print set-up stored with a template.
struct TPageSetup {
    TMargins Margins;
    int32_t Orientation = 0; // 0 landscape, 1 portrait
    int32_t Resolution = 0;
};

// A point of a specification's envelope: size in mm, percent passing.
struct TEnvelopePoint {
    double Size = 0;
    double Percent = 0;
    bool operator==(const TEnvelopePoint&) const = default;
};

// The envelope of the specification a template shows: its lower and upper
// limits, point for point.
struct TEnvelope {
    QList<TEnvelopePoint> Lower;
    QList<TEnvelopePoint> Upper;
    bool operator==(const TEnvelope&) const = default;
};

// Brings the numbers of a template read from a file or a database within what
// the drawing handles: heights, widths, point and font sizes within sane
// bounds (beyond them the page arithmetic overflows), and axis limits and
// classification limits that are not finite back to their defaults.
void ClampTemplateValues(TTemplate& t);

// The built-in template, which a new graph window shows until one is read
// (it has no name), and the page set-up a new window prints on.
void ResetTemplate(TTemplate& t);
TPageSetup DefaultPageSetup();
