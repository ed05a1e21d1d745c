// Undo gives back every field of the page that an edit can change: a page
// with every field set is edited into another with every field different,
// and its undo must give the first back, line for line of a dump that walks
// every member of the page's records. A member added to a record and not to
// the dump fails the guard below; one added to the dump and not to the
// snapshot fails the undo.
#include "page/GraphDocument.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

using testing_support::freshDir;

namespace {

// ---------------------------------------------------------------- members

// The number of members of an aggregate: how many initializers it takes.
struct AnyValue {
    template <class T> operator T() const;
};
// True when T can be brace-initialised from sizeof...(I) values. void(I) throws away each index,
// so the pack expands to that many AnyValue{} and nothing else. The check sits in a requires
// expression, so it is never evaluated, and AnyValue's conversion operator needs no body.
template <class T, std::size_t... I> constexpr bool takes(std::index_sequence<I...>) {
    return requires {
        T{(void(I), AnyValue{})...};
    };
}
// Counts up from N until the braces stop compiling. For a record of two members, one initialiser
// and two initialisers compile but three do not, so the result is 2. A base class takes one
// initialiser of its own, which is why the TTemplateFont dump names "TLogFont" as a member.
template <class T, std::size_t N = 0> constexpr std::size_t memberCount() {
    if constexpr (!takes<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return memberCount<T, N + 1>();
}

// ---------------------------------------------------------------- the dump

// The page as lines "path = value", and for each record the members the dump
// named, so that the guard can hold them against the record.
struct Dump {
    // Keyed by path, so a path written twice keeps only its last value. The map's order makes the
    // test's walks over two dumps go in the same order.
    std::map<QString, std::string> lines;
    // A set per record, so a member met again in each list entry or array element is counted once.
    // The guard then compares these sizes with memberCount.
    std::map<std::string, std::set<std::string>> named;
};

void line(Dump& d, const QString& path, const QString& value) {
    d.lines[path] = value.toStdString();
}

void put(Dump& d, const QString& path, const QString& v) {
    // The quotes mark where a text starts and ends, so the leading and trailing spaces of
    // fillPage's texts show up in a failure message.
    line(d, path, QLatin1Char('"') + v + QLatin1Char('"'));
}
void put(Dump& d, const QString& path, double v) {
    // 17 significant digits give back any double exactly, so two doubles that differ never print
    // the same line.
    line(d, path, QString::number(v, 'g', 17));
}
void put(Dump& d, const QString& path, float v) {
    // 9 significant digits do the same for a float.
    line(d, path, QString::number(double(v), 'g', 9));
}
void put(Dump& d, const QString& path, bool v) {
    line(d, path, v ? QStringLiteral("true") : QStringLiteral("false"));
}
void put(Dump& d, const QString& path, int32_t v) {
    line(d, path, QString::number(v));
}
void put(Dump& d, const QString& path, uint32_t v) {
    line(d, path, QString::number(v));
}
void put(Dump& d, const QString& path, uint8_t v) {
    // Bytes go through QString::number, so they print as numbers, not as characters.
    line(d, path, QString::number(v));
}
// Enumerations print as their int32_t value.
void put(Dump& d, const QString& path, TShownPoints v) {
    put(d, path, static_cast<int32_t>(v));
}
void put(Dump& d, const QString& path, TGraphPageKind v) {
    put(d, path, static_cast<int32_t>(v));
}
void put(Dump& d, const QString& path, const void* v) {
    // Only whether a pointer is null goes into the dump, never the address. Dumps of the same page
    // therefore compare equal, and a pointer member cannot be checked for which object it points
    // at.
    line(d, path, v ? QStringLiteral("set") : QStringLiteral("null"));
}
template <class T> void put(Dump& d, const QString& path, const std::shared_ptr<T>& v) {
    put(d, path, static_cast<const void*>(v.get()));
}
void put(Dump& d, const QString& path, const TRect& r) {
    // Not an aggregate: its four values are all it holds.
    static_assert(sizeof(TRect) == 4 * sizeof(int), "a member of TRect the dump misses");
    // Example: seed 1's GraphRect {2, 2, 300, 400} prints as "2,2,300,400".
    line(d, path, QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom));
}
// Declared ahead of the templates below, so that the array and list overloads and the records that
// nest one another can call put for any record, whatever the order of the definitions.
void put(Dump& d, const QString& path, const TLogFont& f);
void put(Dump& d, const QString& path, const TTemplateFont& f);
void put(Dump& d, const QString& path, const TTemplate& t);
void put(Dump& d, const QString& path, const TMargins& m);
void put(Dump& d, const QString& path, const TEnvelopePoint& p);
void put(Dump& d, const QString& path, const TEnvelope& e);
void put(Dump& d, const QString& path, const TSieveResults& r);
void put(Dump& d, const QString& path, const TSieveSizeData& r);
void put(Dump& d, const QString& path, const THydrometer& r);
void put(Dump& d, const QString& path, const TSieveInfo& r);
void put(Dump& d, const QString& path, const TSieve& s);
template <class T> void put(Dump& d, const QString& path, const QList<T>& list);

template <class T, std::size_t N>
void put(Dump& d, const QString& path, const std::array<T, N>& a) {
    // Each element gets its index in the path, e.g. "Page.ShownPoints[0]". The same holds for
    // nested arrays, such as "Page.Fractions[0][3]".
    for (std::size_t i = 0; i < N; ++i)
        put(d, path + QStringLiteral("[%1]").arg(i), a[i]);
}
template <class T> void put(Dump& d, const QString& path, const QList<T>& list) {
    // The size gets a line of its own, so a list whose length changes fails even on the entries
    // both dumps share. An entry past the end of the shorter list shows as "(no line)" in the
    // other dump.
    line(d, path + QStringLiteral(".size"), QString::number(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        put(d, path + QStringLiteral("[%1]").arg(i), list[i]);
}

// One member of a record: its line(s), and its name noted for the guard.
#define MEMBER(Record, m)                                                                          \
    do {                                                                                           \
        d.named[#Record].insert(#m);                                                               \
        put(d, path + QStringLiteral("." #m), r.m);                                                \
    } while (false)

// Each MEMBER expands against the names d, path and r in scope and stringises the member name. The
// dump's path and the name the guard counts therefore always agree.
void put(Dump& d, const QString& path, const TLogFont& r) {
    MEMBER(TLogFont, lfHeight);
    MEMBER(TLogFont, lfWidth);
    MEMBER(TLogFont, lfEscapement);
    MEMBER(TLogFont, lfOrientation);
    MEMBER(TLogFont, lfWeight);
    MEMBER(TLogFont, lfItalic);
    MEMBER(TLogFont, lfUnderline);
    MEMBER(TLogFont, lfStrikeOut);
    MEMBER(TLogFont, lfCharSet);
    MEMBER(TLogFont, lfOutPrecision);
    MEMBER(TLogFont, lfClipPrecision);
    MEMBER(TLogFont, lfQuality);
    MEMBER(TLogFont, lfPitchAndFamily);
    MEMBER(TLogFont, lfFaceName);
}

void put(Dump& d, const QString& path, const TTemplateFont& r) {
    // The base record counts as one member of TTemplateFont for memberCount. It is named
    // "TLogFont" here, and its members are dumped at the font's own path, so the lines read
    // "...ClassFont.lfHeight" and "...ClassFont.Color".
    d.named["TTemplateFont"].insert("TLogFont");
    put(d, path, static_cast<const TLogFont&>(r));
    MEMBER(TTemplateFont, Color);
}

// Array members such as CurveDegree and ColumnTitles go through the std::array overload and give
// one line per slot.
void put(Dump& d, const QString& path, const TTemplate& r) {
    MEMBER(TTemplate, Name);
    MEMBER(TTemplate, Classification);
    MEMBER(TTemplate, Limits);
    MEMBER(TTemplate, nLimits);
    MEMBER(TTemplate, ClassLocation);
    MEMBER(TTemplate, ClassFont);
    MEMBER(TTemplate, ClassLineThickness);
    MEMBER(TTemplate, ClassLineStyle);
    MEMBER(TTemplate, ClassLineColor);
    MEMBER(TTemplate, InteriorLineThickness);
    MEMBER(TTemplate, InteriorLineStyle);
    MEMBER(TTemplate, InteriorLineColor);
    MEMBER(TTemplate, ShowSieve);
    MEMBER(TTemplate, SieveSizeFont);
    MEMBER(TTemplate, XTitle);
    MEMBER(TTemplate, XTitleFont);
    MEMBER(TTemplate, MinX);
    MEMBER(TTemplate, MaxX);
    MEMBER(TTemplate, XStyle);
    MEMBER(TTemplate, XColor);
    MEMBER(TTemplate, XWidth);
    MEMBER(TTemplate, LeftTitle);
    MEMBER(TTemplate, RightTitle);
    MEMBER(TTemplate, YTitleFont);
    MEMBER(TTemplate, MinY);
    MEMBER(TTemplate, MaxY);
    MEMBER(TTemplate, YStyle);
    MEMBER(TTemplate, YColor);
    MEMBER(TTemplate, YWidth);
    MEMBER(TTemplate, SieveSizeTitle);
    MEMBER(TTemplate, NoUSstandard);
    MEMBER(TTemplate, CurveDegree);
    MEMBER(TTemplate, PtColor);
    MEMBER(TTemplate, PtSize);
    MEMBER(TTemplate, PtType);
    MEMBER(TTemplate, PtLineColor);
    MEMBER(TTemplate, PtLineWidth);
    MEMBER(TTemplate, PtLineStyle);
    MEMBER(TTemplate, ShowLabel);
    MEMBER(TTemplate, LabelFont);
    MEMBER(TTemplate, LabelBackground);
    MEMBER(TTemplate, LabelFrameWidth);
    MEMBER(TTemplate, LabelFrameColor);
    MEMBER(TTemplate, LabelFrameStyle);
    MEMBER(TTemplate, ShowSpec);
    MEMBER(TTemplate, SpecId);
    MEMBER(TTemplate, SpecName);
    MEMBER(TTemplate, nSpecPts);
    MEMBER(TTemplate, SpecPtColor);
    MEMBER(TTemplate, SpecPtSize);
    MEMBER(TTemplate, SpecPtType);
    MEMBER(TTemplate, SpecLineColor);
    MEMBER(TTemplate, SpecLineStyle);
    MEMBER(TTemplate, SpecLineWidth);
    MEMBER(TTemplate, SpecShadeStyle);
    MEMBER(TTemplate, SpecShadeColor);
    MEMBER(TTemplate, LayoutSelection);
    MEMBER(TTemplate, GraphHeight);
    MEMBER(TTemplate, LegendHeight);
    MEMBER(TTemplate, HeaderHeight);
    MEMBER(TTemplate, GraphRect);
    MEMBER(TTemplate, LegendRect);
    MEMBER(TTemplate, HeaderRect);
    MEMBER(TTemplate, nColumns);
    MEMBER(TTemplate, LegendWidth);
    MEMBER(TTemplate, ColumnPercentage);
    MEMBER(TTemplate, ColumnContents);
    MEMBER(TTemplate, ColumnTitles);
    MEMBER(TTemplate, LegendFont);
    MEMBER(TTemplate, LegendPenStyle);
    MEMBER(TTemplate, LegendPenColor);
    MEMBER(TTemplate, LegendPenWidth);
    MEMBER(TTemplate, LegendShadeColor);
    MEMBER(TTemplate, HeaderSelection);
    MEMBER(TTemplate, HeaderWidth);
    MEMBER(TTemplate, HeaderFont);
    MEMBER(TTemplate, HeaderPenStyle);
    MEMBER(TTemplate, HeaderPenColor);
    MEMBER(TTemplate, HeaderPenWidth);
    MEMBER(TTemplate, HeaderContent);
    MEMBER(TTemplate, HeaderRow);
    MEMBER(TTemplate, HeaderColumn);
    MEMBER(TTemplate, HeaderBitmap);
    MEMBER(TTemplate, TitleJustify);
    MEMBER(TTemplate, SpecPos);
}

void put(Dump& d, const QString& path, const TMargins& r) {
    MEMBER(TMargins, Left);
    MEMBER(TMargins, Top);
    MEMBER(TMargins, Right);
    MEMBER(TMargins, Bottom);
}

void put(Dump& d, const QString& path, const TEnvelopePoint& r) {
    MEMBER(TEnvelopePoint, Size);
    MEMBER(TEnvelopePoint, Percent);
}

void put(Dump& d, const QString& path, const TEnvelope& r) {
    MEMBER(TEnvelope, Lower);
    MEMBER(TEnvelope, Upper);
}

void put(Dump& d, const QString& path, const TSieveResults& r) {
    MEMBER(TSieveResults, Size);
    MEMBER(TSieveResults, PercentPassing);
}

void put(Dump& d, const QString& path, const TSieveSizeData& r) {
    MEMBER(TSieveSizeData, Checked);
    MEMBER(TSieveSizeData, SieveSize);
    MEMBER(TSieveSizeData, SieveLabel);
    MEMBER(TSieveSizeData, WeightRetained);
    MEMBER(TSieveSizeData, CumulativeWeight);
}

void put(Dump& d, const QString& path, const THydrometer& r) {
    MEMBER(THydrometer, Time);
    MEMBER(THydrometer, Reading);
    MEMBER(THydrometer, Temperature);
    MEMBER(THydrometer, SoilDiameter);
}

void put(Dump& d, const QString& path, const TSieveInfo& r) {
    MEMBER(TSieveInfo, ProjectNumber);
    MEMBER(TSieveInfo, BoreholeNumber);
    MEMBER(TSieveInfo, SampleNumber);
    MEMBER(TSieveInfo, TestNumber);
    MEMBER(TSieveInfo, Description);
    MEMBER(TSieveInfo, Reserved);
    MEMBER(TSieveInfo, Location);
    MEMBER(TSieveInfo, Source);
    MEMBER(TSieveInfo, Client);
    MEMBER(TSieveInfo, Northing);
    MEMBER(TSieveInfo, Easting);
    MEMBER(TSieveInfo, Depth);
    MEMBER(TSieveInfo, Length);
    MEMBER(TSieveInfo, CollectedBy);
    MEMBER(TSieveInfo, UserDefined1);
    MEMBER(TSieveInfo, TestDate);
    MEMBER(TSieveInfo, TestedBy);
}

// Results, SieveRows and HydrometerRows go through the list and array overloads, so the entries'
// records (TSieveResults, TSieveSizeData, THydrometer) are named only when the page holds at least
// one entry.
void put(Dump& d, const QString& path, const TSieve& r) {
    MEMBER(TSieve, BoreholeNumber);
    MEMBER(TSieve, SampleNumber);
    MEMBER(TSieve, TestNumber);
    MEMBER(TSieve, Description);
    MEMBER(TSieve, Location);
    MEMBER(TSieve, Source);
    MEMBER(TSieve, Client);
    MEMBER(TSieve, Northing);
    MEMBER(TSieve, Easting);
    MEMBER(TSieve, Depth);
    MEMBER(TSieve, Length);
    MEMBER(TSieve, CollectedBy);
    MEMBER(TSieve, UserDefined1);
    MEMBER(TSieve, TestDate);
    MEMBER(TSieve, TestedBy);
    MEMBER(TSieve, WetSampleWeight);
    MEMBER(TSieve, DrySampleWeight);
    MEMBER(TSieve, PanWeight);
    MEMBER(TSieve, SplitSample);
    MEMBER(TSieve, SplitSieve);
    MEMBER(TSieve, WeightAfterWash);
    MEMBER(TSieve, WashedPanWeight);
    MEMBER(TSieve, OvenDriedWeight);
    MEMBER(TSieve, AirDriedWeight);
    MEMBER(TSieve, HydrometerSampleWeight);
    MEMBER(TSieve, HydrometerPanWeight);
    MEMBER(TSieve, HydrometerWeightRetained);
    MEMBER(TSieve, SpecificGravity);
    MEMBER(TSieve, HydrometerType);
    MEMBER(TSieve, UserDefined);
    MEMBER(TSieve, Results);
    MEMBER(TSieve, SieveRows);
    MEMBER(TSieve, HydrometerRows);
}

// The root path "Page" starts every line, e.g. "Page.Sieve.Northing". The prefixes in
// kKeptByEveryUndo and kDerived are written against these paths.
Dump dumpPage(const TGraphPage& r) {
    Dump d;
    const QString path = QStringLiteral("Page");
    MEMBER(TGraphPage, Kind);
    MEMBER(TGraphPage, GraphTemplate);
    MEMBER(TGraphPage, Sieve);
    MEMBER(TGraphPage, SeriesActive);
    MEMBER(TGraphPage, SeriesInfo);
    MEMBER(TGraphPage, ShownPoints);
    MEMBER(TGraphPage, Envelope);
    MEMBER(TGraphPage, Fractions);
    MEMBER(TGraphPage, D10);
    MEMBER(TGraphPage, D30);
    MEMBER(TGraphPage, D60);
    MEMBER(TGraphPage, DXX);
    MEMBER(TGraphPage, D84);
    MEMBER(TGraphPage, D50);
    MEMBER(TGraphPage, D16);
    MEMBER(TGraphPage, D1578);
    MEMBER(TGraphPage, SmoothedCurves);
    MEMBER(TGraphPage, Margins);
    MEMBER(TGraphPage, Orientation);
    MEMBER(TGraphPage, Resolution);
    MEMBER(TGraphPage, FontScale);
    MEMBER(TGraphPage, Workspace);
    MEMBER(TGraphPage, Chart);
    return d;
}

#undef MEMBER

// ---------------------------------------------------------------- the pages

// A font with every member set; seed 1 and seed 2 differ in each. The height
// is positive (a cell height, as older stores hold) for seed 1.
TTemplateFont seededFont(int s, int k) {
    TTemplateFont f;
    // Seed 1's height is positive and seed 2's is negative. With k = 1 that is 15 against -10.
    f.lfHeight = s == 1 ? 14 + k : -(9 + k);
    f.lfWidth = 5 + s + k;
    f.lfEscapement = 10 * s + k;
    f.lfOrientation = 20 * s + k;
    f.lfWeight = 300 * s + k;
    f.lfItalic = static_cast<uint8_t>(s);
    f.lfUnderline = static_cast<uint8_t>(s + 1);
    f.lfStrikeOut = static_cast<uint8_t>(s + 2);
    f.lfCharSet = static_cast<uint8_t>(160 + s);
    f.lfOutPrecision = static_cast<uint8_t>(3 + s);
    f.lfClipPrecision = static_cast<uint8_t>(1 + s);
    f.lfQuality = static_cast<uint8_t>(4 + s);
    f.lfPitchAndFamily = static_cast<uint8_t>(32 + s);
    // k keeps the fonts of one template apart, so a font copied into the wrong slot by an undo
    // still shows as a wrong line.
    f.setFaceName(QStringLiteral("Face %1-%2").arg(s).arg(k));
    // Example: seed 1, k 1 gives 0x80102030 + 17, and seed 2, k 1 gives 0x80102030 + 33.
    f.Color = 0x80102030u + static_cast<uint32_t>(s * 16 + k);
    return f;
}

// Every member of the page set away from the defaults, seed 1 and seed 2
// apart in each; texts that the exchange files quote or escape; numbers that
// single precision and 15 digits hold exactly. What the page is (its kind,
// its workspace and chart) stays.
void fillPage(TGraphPage& p, int s) {
    // For seed 1, text("X") gives ` X "1" = ;1 `. Every such text has outer spaces, a quoted seed,
    // an equals sign and a semicolon, and it differs between seeds.
    const auto text = [s](const char* what) {
        return QStringLiteral(" %1 \"%2\" = ;%2 ").arg(QLatin1String(what)).arg(s);
    };
    TTemplate& t = p.GraphTemplate;
    t.Name = QStringLiteral("Template %1").arg(s);
    t.Classification = 2 + s;
    // Limits and nLimits are in kDerived and are never compared. They are still set away from the
    // defaults.
    for (int k = 0; k < kMaxLimits; ++k)
        t.Limits[k] = 0.5f * float(k + s);
    t.nLimits = 10 + s;
    t.ClassLocation = s;
    t.ClassFont = seededFont(s, 1);
    t.ClassLineThickness = 2 + s;
    t.ClassLineStyle = static_cast<uint8_t>(1 + s);
    t.ClassLineColor = 0x800000F0u + s;
    t.InteriorLineThickness = 3 + s;
    t.InteriorLineStyle = static_cast<uint8_t>(2 + s);
    t.InteriorLineColor = 0x00123400u + s;
    // Each flag flips between seeds, so a bool the undo loses never matches by chance.
    t.ShowSieve = s != 1;
    t.SieveSizeFont = seededFont(s, 2);
    t.XTitle = text("X");
    t.XTitleFont = seededFont(s, 3);
    // 0.0015 for seed 1 and 0.003 for seed 2.
    t.MinX = 0.0015f * float(s);
    t.MaxX = 300.3f + float(s);
    t.XStyle = static_cast<uint8_t>(s);
    t.XColor = 0x00ABCD00u + s;
    t.XWidth = 1 + s;
    t.LeftTitle = text("Left");
    t.RightTitle = text("Right");
    t.YTitleFont = seededFont(s, 4);
    t.MinY = 0.1f * float(s);
    t.MaxY = 90.5f + float(s);
    t.YStyle = static_cast<uint8_t>(2 + s);
    t.YColor = 0x00FEDC00u + s;
    t.YWidth = 2 + s;
    t.SieveSizeTitle = text("Sieves");
    t.NoUSstandard = s == 1;
    for (int k = 0; k < kCurves; ++k) {
        t.CurveDegree[k] = 3 + s + (k % 2);
        t.PtColor[k] = 0x00010000u * static_cast<uint32_t>(k + 1) + s;
        t.PtSize[k] = 5 + s + k;
        t.PtType[k] = static_cast<uint8_t>((k + s + 3) % 8);
        t.PtLineColor[k] = 0x00000100u * static_cast<uint32_t>(k + 1) + s;
        t.PtLineWidth[k] = 2 + s + k;
        t.PtLineStyle[k] = static_cast<uint8_t>((k + s) % 5 + 1);
        t.ShowLabel[k] = s == 1;
        t.LabelBackground[k] = 0x00EE0000u + static_cast<uint32_t>(k * 4 + s);
        t.LabelFrameWidth[k] = 2 + s + k;
        t.LabelFrameColor[k] = 0x00440000u + static_cast<uint32_t>(k * 4 + s);
        t.LabelFrameStyle[k] = static_cast<uint8_t>((k + s) % 5 + 1);
    }
    t.LabelFont = seededFont(s, 5);
    t.ShowSpec = s == 1;
    t.SpecId = text("Id");
    t.SpecName = text("Spec");
    t.nSpecPts = 1 + s; // the envelope's count, below
    t.SpecPtColor = 0x00111100u + s;
    t.SpecPtSize = 3 + s;
    t.SpecPtType = static_cast<uint8_t>(s);
    t.SpecLineColor = 0x00222200u + s;
    t.SpecLineStyle = static_cast<uint8_t>(2 + s);
    t.SpecLineWidth = 2 + s;
    t.SpecShadeStyle = s;
    t.SpecShadeColor = 0x00333300u + s;
    t.LayoutSelection = 2 + s;
    t.GraphHeight = 50 + s;
    t.LegendHeight = 25 + s;
    t.HeaderHeight = 20 + s;
    // Only the left edge differs between seeds. The three rectangles are in kDerived anyway.
    t.GraphRect = {1 + s, 2, 300, 400};
    t.LegendRect = {5 + s, 6, 300, 500};
    t.HeaderRect = {9 + s, 10, 300, 600};
    t.nColumns = kMaxColumns + 1 - s; // every column in use for seed 1
    t.LegendWidth = 1 + s;
    for (int c = 0; c < kMaxColumns; ++c) {
        t.ColumnPercentage[c] = 3 + c + s;
        t.ColumnContents[c] = QStringLiteral("Contents %1-%2").arg(s).arg(c);
        t.ColumnTitles[c] = QStringLiteral("Title %1-%2").arg(s).arg(c);
    }
    t.LegendFont = seededFont(s, 6);
    t.LegendPenStyle = static_cast<uint8_t>(1 + s);
    t.LegendPenColor = 0x00444400u + s;
    t.LegendPenWidth = 2 + s;
    t.LegendShadeColor = 0x00555500u + s;
    t.HeaderSelection = 1 + s;
    t.HeaderWidth = 1 + s;
    t.HeaderFont = seededFont(s, 7);
    t.HeaderPenStyle = static_cast<uint8_t>(2 + s);
    t.HeaderPenColor = 0x00666600u + s;
    t.HeaderPenWidth = 2 + s;
    for (int k = 0; k < kHeaderCells; ++k)
        t.HeaderContent[k] = QStringLiteral("Cell %1-%2").arg(s).arg(k);
    // Seed 1 gives {21, 31, 49} and seed 2 gives {22, 32, 48}. Each entry differs.
    t.HeaderRow = {20 + s, 30 + s, 50 - s};
    t.HeaderColumn = {25 + s, 50 - s, 25 - s};
    t.HeaderBitmap = QStringLiteral("logo%1.bmp").arg(s);
    t.TitleJustify = s;
    t.SpecPos = s;

    TEnvelope envelope;
    // nSpecPts points per side: 2 for seed 1 and 3 for seed 2. The envelope lists also differ in
    // length between the pages.
    for (int k = 0; k < t.nSpecPts; ++k) {
        envelope.Lower << TEnvelopePoint{0.25 * (k + s), 5.0 * (k + s)};
        envelope.Upper << TEnvelopePoint{0.5 * (k + s), 10.0 * (k + s)};
    }
    SetPageEnvelope(p, envelope);

    TSieve& a = p.Sieve;
    a.BoreholeNumber = QStringLiteral("BH%1").arg(s);
    a.SampleNumber = QStringLiteral("S%1").arg(s);
    a.TestNumber = QStringLiteral("T%1").arg(s);
    // Line breaks of both kinds, quotes and a trailing space, all in one text.
    a.Description = QStringLiteral("Brown sand %1\n  with gravel\r\n\"wet\" ").arg(s);
    a.Location = text("Location");
    a.Source = text("Source");
    a.Client = text("Client");
    a.Northing = 5234567.125 + s;
    a.Easting = 412345.5 + s;
    a.Depth = 3.75 + s;
    a.Length = 0.25 + s;
    a.CollectedBy = text("Collected");
    a.UserDefined1 = text("User 1");
    a.TestDate = 45120.0 + s;
    a.TestedBy = text("Tested");
    a.WetSampleWeight = 812.5 + s;
    a.DrySampleWeight = 745.25 + s;
    a.PanWeight = 112.0 + s;
    a.SplitSample = s == 1;
    a.SplitSieve = 4.75 + s;
    a.WeightAfterWash = 690.5 + s;
    a.WashedPanWeight = 101.25 + s;
    a.OvenDriedWeight = 50.5 + s;
    a.AirDriedWeight = 51.75 + s;
    a.HydrometerSampleWeight = 160.5 + s;
    a.HydrometerPanWeight = 60.25 + s;
    a.HydrometerWeightRetained = -12.5 - s;
    a.SpecificGravity = 2.5 + 0.125 * s;
    a.HydrometerType = 150 + 2 * s;
    a.UserDefined = text("User");
    for (int k = 0; k < kResultSlots; ++k) {
        // Each slot holds two results, and seed 1 adds a third, so slot 0's list is three long
        // before the edit and two long after it. Slots 1 to 4 are kept by every undo.
        a.Results[k] = {{2.0 * (k + s), 83.125 + s}, {0.125 * (k + s), 12.5 - s}};
        if (s == 1) a.Results[k] << TSieveResults{0.0625 * (k + 1), -1.5};
    }
    a.SieveRows.clear();
    // Three sieve rows for seed 1 and two for seed 2, so the undo must give back a row the edit
    // removed.
    for (int k = 0; k < 4 - s; ++k)
        a.SieveRows << TSieveSizeData{
            s == 1 ? kSieveNotPlotted : kSievePlotted, 4.75 - 0.5 * (k + s),
            QStringLiteral("No. %1-%2").arg(s).arg(k), 10.5 + k + s, 30.5 + k + s};
    a.HydrometerRows.clear();
    for (int k = 0; k < 4 - s; ++k)
        a.HydrometerRows << THydrometer{0.5 * (k + s), 40.5 + k + s, 20.5 + s,
                                        QStringLiteral("0.0%1").arg(s)};

    for (int k = 0; k < kResultSlots; ++k) {
        p.SeriesActive[k] = s;
        p.ShownPoints[k] = s == 1 ? TShownPoints::FromZero : TShownPoints::All;
        TSieveInfo& i = p.SeriesInfo[k];
        // Every TSieveInfo member is listed, so each one in every slot is set.
        for (QString* f :
             {&i.ProjectNumber, &i.BoreholeNumber, &i.SampleNumber, &i.TestNumber, &i.Description,
              &i.Reserved, &i.Location, &i.Source, &i.Client, &i.Northing, &i.Easting, &i.Depth,
              &i.Length, &i.CollectedBy, &i.UserDefined1, &i.TestDate, &i.TestedBy})
            *f = QStringLiteral("Info %1-%2").arg(s).arg(k);
        // fill sets every fraction of the slot to the same text.
        p.Fractions[k].fill(QStringLiteral("%1 %").arg(s));
        for (auto* d : {&p.D10, &p.D30, &p.D60, &p.DXX, &p.D84, &p.D50, &p.D16, &p.D1578})
            (*d)[k] = 0.5 * (k + s);
    }
    p.Margins = {4 + s, 5 + s, 6 + s, 7 + s};
    // 1 for seed 1 and 0 for seed 2.
    p.Orientation = 2 - s;
    // 300 for seed 1 and 600 for seed 2.
    p.Resolution = 300 * s;
    // 1.25 and 1.5, both exact in single precision.
    p.FontScale = 1.0f + 0.25f * float(s);
}

// What every undo keeps of the edited page, and why; every other member
// must come back (or be derived, below).
struct Kept {
    // Matched with startsWith, so "Page.SeriesInfo[1]" covers every member of that entry.
    QString prefix;
    const char* why;
};
// Slots 1 to 4 of each series array are kept, so only slot 0, the page's own series, is checked.
const Kept kKeptByEveryUndo[] = {
    {"Page.Kind", "what the page is"},
    {"Page.GraphTemplate.Name", "what the page is: a Save As since stays"},
    {"Page.Sieve.BoreholeNumber", "what the page is"},
    {"Page.Sieve.SampleNumber", "what the page is"},
    {"Page.Sieve.TestNumber", "what the page is"},
    {"Page.Sieve.Results[1]", "plotted beside the page's own, never stored"},
    {"Page.Sieve.Results[2]", "plotted beside"},
    {"Page.Sieve.Results[3]", "plotted beside"},
    {"Page.Sieve.Results[4]", "plotted beside"},
    {"Page.SeriesActive[1]", "plotted beside"},
    {"Page.SeriesActive[2]", "plotted beside"},
    {"Page.SeriesActive[3]", "plotted beside"},
    {"Page.SeriesActive[4]", "plotted beside"},
    {"Page.ShownPoints[1]", "plotted beside"},
    {"Page.ShownPoints[2]", "plotted beside"},
    {"Page.ShownPoints[3]", "plotted beside"},
    {"Page.ShownPoints[4]", "plotted beside"},
    {"Page.SeriesInfo[1]", "plotted beside"},
    {"Page.SeriesInfo[2]", "plotted beside"},
    {"Page.SeriesInfo[3]", "plotted beside"},
    {"Page.SeriesInfo[4]", "plotted beside"},
    {"Page.SeriesInfo.size", "always five slots"},
    {"Page.SeriesInfo[0].ProjectNumber", "the open project's"},
    {"Page.SeriesInfo[0].BoreholeNumber", "the page's own row names what the page is"},
    {"Page.SeriesInfo[0].SampleNumber", "the page's own row names what the page is"},
    {"Page.SeriesInfo[0].TestNumber", "the page's own row names what the page is"},
    {"Page.SeriesInfo[0].Reserved", "nothing writes or reads it"},
    {"Page.FontScale", "how an output scales the page's fonts, no edit of the page"},
    {"Page.Workspace", "the program the page belongs to"},
    {"Page.Chart", "the page's view"},
};
// What the refresh after every edit and undo computes from the page: the
// template's classification limits, its layout's rectangles, the smoothed
// curves and their results, and the diameters the data sheet shows (a
// member of any record when the entry begins with a dot).
const QString kDerived[] = {
    "Page.GraphTemplate.Limits",
    "Page.GraphTemplate.nLimits",
    "Page.GraphTemplate.GraphRect",
    "Page.GraphTemplate.LegendRect",
    "Page.GraphTemplate.HeaderRect",
    "Page.Fractions",
    "Page.D10",
    "Page.D30",
    "Page.D60",
    "Page.DXX",
    "Page.D84",
    "Page.D50",
    "Page.D16",
    "Page.D1578",
    "Page.SmoothedCurves",
    ".SoilDiameter",
};

// A plain prefix must start the path. A prefix starting with a dot may appear anywhere in it, so
// ".SoilDiameter" matches "Page.Sieve.HydrometerRows[2].SoilDiameter".
bool underAny(const QString& path, std::initializer_list<QString> prefixes) {
    for (const QString& prefix : prefixes)
        if (path.startsWith(prefix) || (prefix.startsWith('.') && path.contains(prefix)))
            return true;
    return false;
}

// An analysis page's undo keeps its template and page set-up (they change
// without undo, with a change of template); a template page's undo keeps the
// analysis members, which no template edit touches.
bool keptByUndoOf(TGraphPageKind kind, const QString& path) {
    // The shared list is matched only by plain prefixes. Dotted entries belong to kDerived.
    for (const Kept& k : kKeptByEveryUndo)
        if (path.startsWith(k.prefix)) return true;
    // Example: on an analysis page, "Page.Margins.Left" is kept. On a template page the same path
    // must come back.
    if (kind == TGraphPageKind::Analysis)
        return underAny(path, {"Page.GraphTemplate.", "Page.Envelope.", "Page.Margins.",
                               "Page.Orientation", "Page.Resolution"});
    // On a template page, "Page.Sieve.Northing" and "Page.SeriesInfo[0].Client" are kept. A path
    // under Page.Sieve that names none of the kept members still counts as kept here.
    return underAny(
        path, {"Page.Sieve.", "Page.SeriesActive[0]", "Page.ShownPoints[0]", "Page.SeriesInfo[0]"});
}

// Each kDerived entry goes through underAny on its own, so dotted entries match anywhere in the
// path.
bool derived(const QString& path) {
    for (const QString& prefix : kDerived)
        if (underAny(path, {prefix})) return true;
    return false;
}

// A path missing from the dump yields "(no line)". Comparisons against it then fail instead of
// stopping the test.
std::string lineOf(const Dump& d, const QString& path) {
    const auto line = d.lines.find(path);
    return line == d.lines.end() ? std::string("(no line)") : line->second;
}

} // namespace

// Compares, for each record, how many members the dump names with how many memberCount counts.
TEST(GraphDocumentUndo, TheDumpNamesEveryMemberOfThePagesRecords) {
    const struct {
        const char* record;
        std::size_t members;
    } records[] = {
        {"TGraphPage", memberCount<TGraphPage>()},
        {"TTemplate", memberCount<TTemplate>()},
        {"TTemplateFont", memberCount<TTemplateFont>()},
        {"TLogFont", memberCount<TLogFont>()},
        {"TMargins", memberCount<TMargins>()},
        {"TEnvelope", memberCount<TEnvelope>()},
        {"TEnvelopePoint", memberCount<TEnvelopePoint>()},
        {"TSieve", memberCount<TSieve>()},
        {"TSieveInfo", memberCount<TSieveInfo>()},
        {"TSieveResults", memberCount<TSieveResults>()},
        {"TSieveSizeData", memberCount<TSieveSizeData>()},
        {"THydrometer", memberCount<THydrometer>()},
    };
    // A page with an entry in each of its lists, so that the dump walks the
    // records of their entries too.
    TGraphPage full;
    // Seed 1 gives every list at least one entry, so the dump reaches the records that only list
    // entries hold.
    fillPage(full, 1);
    const Dump f = dumpPage(full);
    for (const auto& r : records) {
        SCOPED_TRACE(r.record);
        const auto named = f.named.find(r.record);
        ASSERT_NE(named, f.named.end()) << "the dump never names this record";
        // Only the counts are compared, so this catches a member added to a record but not to the
        // dump.
        EXPECT_EQ(named->second.size(), r.members)
            << "a member of the record is missing from dumpPage (and from fillPage)";
    }
    // A record the dump names that is missing from the table also fails.
    EXPECT_EQ(f.named.size(), std::size(records)) << "a record the guard does not hold";
}

TEST(GraphDocumentUndo, AnUndoGivesBackEveryFieldOfThePage) {
    // Both kinds run, because keptByUndoOf keeps different members for each.
    for (const TGraphPageKind kind : {TGraphPageKind::Template, TGraphPageKind::Analysis}) {
        SCOPED_TRACE(kind == TGraphPageKind::Template ? "template page" : "analysis page");
        TWorkspace workspace;
        workspace.DefaultDir = freshDir(QStringLiteral("undo-fields"));
        // The project number gives the page a value for SeriesInfo[0].ProjectNumber, which is
        // among the kept paths.
        workspace.CurrentDb.ProjectNumber = QStringLiteral("P-7");
        TGraphDocument doc;
        doc.Reset();
        TGraphPage& page = doc.Page;
        page.Kind = kind;
        page.Workspace = &workspace;
        // The reset dump is the baseline for spotting a member fillPage leaves at its default.
        const Dump reset = dumpPage(page);

        // The page as a window holds it: its own row and points as an open
        // plots them.
        fillPage(page, 1);
        // The before dump is taken after these two calls, so whatever they set belongs to the
        // state the undo must give back.
        UpdateSieveInfo(page);
        doc.PlotOwnPoints();
        const Dump before = dumpPage(page);

        // Every field edited, the page's own row with it (as the editors do).
        doc.Edit(TGraphEdit::Undoable, [&] {
            // Seed 2 differs from seed 1 in each member, so a field the undo leaves at its edited
            // value always shows as a changed line.
            fillPage(page, 2);
            UpdateSieveInfo(page);
        });
        const Dump edited = dumpPage(page);
        // after must match before on every compared line, and edited on every kept line.
        doc.Undo();
        const Dump after = dumpPage(page);

        // One line per field that is wrong, the field named.
        std::string wrong;
        // Notes are gathered, not asserted one by one, so a single failure lists every wrong field
        // by path.
        const auto note = [&](const QString& path, const std::string& what) {
            wrong += path.toStdString() + ": " + what + "\n";
        };
        // Only fields that must come back are checked here. Derived and kept paths are skipped.
        for (const auto& [path, value] : before.lines) {
            if (derived(path) || keptByUndoOf(kind, path)) continue;
            // Each field the undo must give back was set, then edited.
            if (value == lineOf(reset, path)) note(path, "fillPage leaves it at its default");
            // A field the edit did not change proves nothing about the undo.
            if (value == lineOf(edited, path)) note(path, "fillPage gives both pages " + value);
            if (lineOf(after, path) != value)
                note(path, "lost by the undo: " + value + " became " + lineOf(after, path));
        }
        // The second walk runs over after, so it also sees lines that before never had.
        for (const auto& [path, value] : after.lines) {
            if (derived(path)) continue;
            // A kept field must keep the edited value, so an undo that reaches into what it should
            // keep fails here.
            if (keptByUndoOf(kind, path) && value != lineOf(edited, path))
                note(path, "kept by the undo, yet " + lineOf(edited, path) + " became " + value);
            // Example: on a template page the envelope has two points per side before the edit and
            // three after it. If the undo left the edited envelope, "Page.Envelope.Lower[2].Size"
            // would exist in after but not in before.
            if (!keptByUndoOf(kind, path) && !before.lines.count(path))
                note(path, "a line of the edit the undo left");
        }
        // Comparing against an empty string prints every note when the test fails.
        EXPECT_EQ(wrong, "");
    }
}
