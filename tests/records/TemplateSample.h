/*
 * Test helpers for template round trips. ExpectSameTemplate compares two templates one field at a
 * time and then as a whole. SampleTemplate builds a template whose fields all move away from the
 * built-in values, with fonts from SampleFont. BuiltInTemplate gives the reset template a new
 * window starts from. The PrintTo overloads let gtest print fonts and rectangles in failure
 * messages, and EnvelopePoints turns envelope sides into texts that compare as lists.
 */
#pragma once

// Field-by-field comparison of two templates and a template whose every field
// differs from the built-in defaults, for the store and exchange-file tests.

#include "records/Template.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

// gtest finds PrintTo by argument-dependent lookup, so SAME failures on font fields print this
// line instead of raw bytes. The int casts print the flag and charset fields as numbers even if
// their type is a character type.
inline void PrintTo(const TTemplateFont& f, std::ostream* os) {
    *os << "{" << f.lfFaceName.toStdString() << " h" << f.lfHeight << " w" << f.lfWeight << " i"
        << int(f.lfItalic) << " u" << int(f.lfUnderline) << " c" << f.Color << " width" << f.lfWidth
        << " charset" << int(f.lfCharSet) << "}";
}
// Prints in the order Left, Top, Right, Bottom, the order SampleTemplate uses in its brace
// initialisers.
inline void PrintTo(const TTemplateRect& r, std::ostream* os) {
    *os << "{" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
}

// Every field of the template, each its own expectation so that a failure
// names the field.
inline void ExpectSameTemplate(const TTemplate& a, const TTemplate& e) {
// EXPECT_EQ, unlike ASSERT_EQ, keeps going after a mismatch, so one run reports every differing
// field. The streamed #field text names the field in each message.
#define SAME(field) EXPECT_EQ(a.field, e.field) << #field
    SAME(Name);
    SAME(Classification);
    SAME(Limits);
    SAME(nLimits);
    SAME(ClassLocation);
    SAME(ClassFont);
    SAME(ClassLineThickness);
    SAME(ClassLineStyle);
    SAME(ClassLineColor);
    SAME(InteriorLineThickness);
    SAME(InteriorLineStyle);
    SAME(InteriorLineColor);
    SAME(ShowSieve);
    SAME(SieveSizeFont);
    SAME(XTitle);
    SAME(XTitleFont);
    SAME(MinX);
    SAME(MaxX);
    SAME(XStyle);
    SAME(XColor);
    SAME(XWidth);
    SAME(LeftTitle);
    SAME(RightTitle);
    SAME(YTitleFont);
    SAME(MinY);
    SAME(MaxY);
    SAME(YStyle);
    SAME(YColor);
    SAME(YWidth);
    SAME(SieveSizeTitle);
    SAME(NoUSstandard);
    SAME(CurveDegree);
    SAME(PtColor);
    SAME(PtSize);
    SAME(PtType);
    SAME(PtLineColor);
    SAME(PtLineWidth);
    SAME(PtLineStyle);
    SAME(ShowLabel);
    SAME(LabelFont);
    SAME(LabelBackground);
    SAME(LabelFrameWidth);
    SAME(LabelFrameColor);
    SAME(LabelFrameStyle);
    SAME(ShowSpec);
    SAME(SpecId);
    SAME(SpecName);
    SAME(nSpecPts);
    SAME(SpecPtColor);
    SAME(SpecPtSize);
    SAME(SpecPtType);
    SAME(SpecLineColor);
    SAME(SpecLineStyle);
    SAME(SpecLineWidth);
    SAME(SpecShadeStyle);
    SAME(SpecShadeColor);
    SAME(LayoutSelection);
    SAME(GraphHeight);
    SAME(LegendHeight);
    SAME(HeaderHeight);
    SAME(GraphRect);
    SAME(LegendRect);
    SAME(HeaderRect);
    SAME(nColumns);
    SAME(LegendWidth);
    SAME(ColumnPercentage);
    SAME(ColumnContents);
    SAME(ColumnTitles);
    SAME(LegendFont);
    SAME(LegendPenStyle);
    SAME(LegendPenColor);
    SAME(LegendPenWidth);
    SAME(LegendShadeColor);
    SAME(HeaderSelection);
    SAME(HeaderWidth);
    SAME(HeaderFont);
    SAME(HeaderPenStyle);
    SAME(HeaderPenColor);
    SAME(HeaderPenWidth);
    SAME(HeaderContent);
    SAME(HeaderRow);
    SAME(HeaderColumn);
    SAME(HeaderBitmap);
    SAME(TitleJustify);
    SAME(SpecPos);
#undef SAME
    // The whole-template comparison catches a field that has no SAME line; when only this fails, a
    // field has been left out of the list above.
    EXPECT_TRUE(a == e) << "a field outside the list differs";
}

// A font with every stored field set; the fields no store keeps stay 0.
inline TTemplateFont SampleFont(const char* face, int seed) {
    // Only the face, height, weight, italic, underline and colour are set. lfWidth and lfCharSet
    // keep their constructed values.
    TTemplateFont f;
    f.setFaceName(QString::fromLatin1(face));
    // The seed moves each field. Seed 1 gives height -10, weight 700, italic 1, underline 0,
    // colour 0x10203*2 = 0x20406. Seed 2 gives -11, 400, 0, 1, 0x30609.
    f.lfHeight = -(9 + seed);
    f.lfWeight = seed % 2 ? 700 : 400;
    f.lfItalic = seed % 2;
    f.lfUnderline = (seed + 1) % 2;
    // Multiplying by seed + 1 keeps the colour non-zero even for seed 0.
    f.Color = 0x10203 * static_cast<uint32_t>(seed + 1);
    return f;
}

// Every field away from the defaults and from its neighbours; single-precision
// values that do not convert exactly to decimal; colours with the high bit set.
inline TTemplate SampleTemplate(const QString& name) {
    TTemplate t;
    t.Name = name;
    t.Classification = 7;
    t.nLimits = 3;
    // The three limits match nLimits, so each stored limit row has a set value.
    t.Limits[0] = 0.002f;
    t.Limits[1] = 0.075f;
    t.Limits[2] = 4.75f;
    t.ClassLocation = 0;
    t.ClassFont = SampleFont("Times New Roman", 1);
    t.ClassLineThickness = 2;
    t.ClassLineStyle = 3;
    t.ClassLineColor = 0x80000005u;
    t.InteriorLineThickness = 3;
    t.InteriorLineStyle = 4;
    t.InteriorLineColor = 0x00123456;
    t.ShowSieve = true;
    t.SieveSizeFont = SampleFont("Courier New", 2);
    t.XTitle = QStringLiteral("Size, mm");
    t.XTitleFont = SampleFont("Liberation Sans", 3);
    t.MinX = 0.0015f;
    t.MaxX = 300.3f;
    t.XStyle = 1;
    t.XColor = 0x00ABCDEF;
    t.XWidth = 2;
    t.LeftTitle = QStringLiteral("Passing %");
    t.RightTitle = QStringLiteral("Retained %");
    t.YTitleFont = SampleFont("Verdana", 4);
    t.MinY = 0.1f;
    t.MaxY = 99.9f;
    t.YStyle = 2;
    t.YColor = 0x00FEDCBA;
    t.YWidth = 3;
    t.SieveSizeTitle = QStringLiteral("BS sieves");
    t.NoUSstandard = true;
    // Every per-curve array gets values that differ from curve to curve. For k = 0 this is degree
    // 1, point colour 0x000700, size 2, type 7, line colour 0x030000, frame width 5, frame style
    // 4.
    for (int k = 0; k < kCurves; ++k) {
        t.CurveDegree[k] = k + 1;
        t.PtColor[k] = 0x000100u * static_cast<uint32_t>(k + 7);
        t.PtSize[k] = k + 2;
        t.PtType[k] = static_cast<uint8_t>(7 - k);
        t.PtLineColor[k] = 0x010000u * static_cast<uint32_t>(k + 3);
        t.PtLineWidth[k] = k + 1;
        t.PtLineStyle[k] = static_cast<uint8_t>(k);
        // Labels alternate, shown on even curves and hidden on odd ones, so both values of the
        // flag round-trip.
        t.ShowLabel[k] = k % 2 == 0;
        t.LabelBackground[k] = 0x0000FFu - static_cast<uint32_t>(k);
        t.LabelFrameWidth[k] = 5 - k;
        t.LabelFrameColor[k] = static_cast<uint32_t>(k * 1000);
        t.LabelFrameStyle[k] = static_cast<uint8_t>(4 - k);
    }
    t.LabelFont = SampleFont("Tahoma", 5);
    t.ShowSpec = false;
    t.SpecId = QStringLiteral("C33-FA");
    t.SpecName = QStringLiteral("ASTM C33 Fine Aggregate");
    t.nSpecPts = 7;
    t.SpecPtColor = 0x00111111;
    t.SpecPtSize = 4;
    t.SpecPtType = 6;
    t.SpecLineColor = 0x00222222;
    t.SpecLineStyle = 1;
    t.SpecLineWidth = 2;
    t.SpecShadeStyle = 1;
    t.SpecShadeColor = 0x00333333;
    t.LayoutSelection = 2;
    t.GraphHeight = 60;
    t.LegendHeight = 25;
    t.HeaderHeight = 15;
    t.GraphRect = {1, 2, 3, 4};
    t.LegendRect = {5, 6, 7, 8};
    t.HeaderRect = {9, 10, 11, 12};
    t.nColumns = 6; // beyond the five columns of a reset window
    t.LegendWidth = 1;
    // Fills exactly the six columns nColumns counts: percentages 10 to 60, with numbered contents
    // and titles.
    for (int c = 0; c < 6; ++c) {
        t.ColumnPercentage[c] = 10 * (c + 1);
        t.ColumnContents[c] = QStringLiteral("Contents %1").arg(c + 1);
        t.ColumnTitles[c] = QStringLiteral("Title %1").arg(c + 1);
    }
    t.LegendFont = SampleFont("Georgia", 6);
    t.LegendPenStyle = 2;
    t.LegendPenColor = 0x00444444;
    t.LegendPenWidth = 2;
    t.LegendShadeColor = 0x00555555;
    t.HeaderSelection = 3;
    t.HeaderWidth = 1;
    t.HeaderFont = SampleFont("Palatino Linotype", 7);
    t.HeaderPenStyle = 1;
    t.HeaderPenColor = 0x00666666;
    t.HeaderPenWidth = 3;
    // Every header cell gets its own numbered text, so a cell read into the wrong slot shows up.
    for (int k = 0; k < kHeaderCells; ++k)
        t.HeaderContent[k] = QStringLiteral("Cell %1").arg(k + 1);
    // Both triples add up to 100 (20+30+50 and 25+50+25).
    t.HeaderRow = {20, 30, 50};
    t.HeaderColumn = {25, 50, 25};
    t.HeaderBitmap = QStringLiteral("logo.bmp");
    t.TitleJustify = 2;
    t.SpecPos = 1;
    return t;
}

// The points of one side of an envelope as "x:y" texts.
inline QStringList EnvelopePoints(const QList<TEnvelopePoint>& points) {
    // Uses QString::arg's default number formatting, so a point of size 4.75 and percent 95
    // becomes "4.75:95".
    QStringList out;
    for (const TEnvelopePoint& p : points)
        out << QStringLiteral("%1:%2").arg(p.Size).arg(p.Percent);
    return out;
}

// The built-in template of a new window.
inline TTemplate BuiltInTemplate() {
    // Starts from a default-constructed template and lets ResetTemplate set the values a new
    // window uses. Tests read into this so that fields a read leaves alone keep the built-in
    // values.
    TTemplate t;
    ResetTemplate(t);
    return t;
}
