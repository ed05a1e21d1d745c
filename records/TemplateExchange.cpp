/*
 * Writes a graph template and its specification envelope to an INI exchange file and reads them
 * back. It also carries a separate set of undo keys for font members and other members the
 * exchange keys do not hold. Reading goes through TemplateReader, which converts each value with a
 * fallback and notes what did not read. The values go into a copy that ClampTemplateValues bounds
 * and, for an import, LimitImportedTemplate limits. The caller's template and envelope are
 * replaced only once the whole file has been read.
 */
#include "records/TemplateExchange.h"

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "records/ExchangeFiles.h"
#include "records/ImportLimits.h"
#include "records/StoredSingle.h"
#include "records/Template.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

const QString kLayout = QStringLiteral("Layout");
const QString kLegend = QStringLiteral("Legend");
const QString kHeader = QStringLiteral("Header");
const QString kClassification = QStringLiteral("Classification");
const QString kInterior = QStringLiteral("Interior");
const QString kAxes = QStringLiteral("Axes");
const QString kSeries = QStringLiteral("Series");
const QString kSpecifications = QStringLiteral("Specifications");
// The eight section names. ReadTemplateFile refuses a file that holds none of them.
const QString kSections[] = {kLayout,   kLegend, kHeader, kClassification,
                             kInterior, kAxes,   kSeries, kSpecifications};
const QString kTitleJustification = QStringLiteral("Title Justification");

// A numbered key: the stem ends in a blank, the number counts from 1.
QString key(const char* stem, int number) {
    // key("Point Color ", 3) gives "Point Color 3".
    return QLatin1String(stem) + QString::number(number);
}

// Colours go out as their 32-bit value and come back with the same bits.
void writeColor(TIniFile& ini, const QString& section, const QString& k, uint32_t color) {
    // A colour above INT32_MAX goes out as a negative integer: 0xFFFFFFFF is written as -1, and
    // color() casts it back to the same bits.
    ini.WriteInteger(section, k, static_cast<int32_t>(color));
}

// Texts that INI readers would trim or unquote get one more pair of quotes.
void writeTemplateText(TIniFile& ini, const QString& section, const QString& k,
                       const QString& text) {
    // The reader's text() undoes this through ReadExchangeText, so a text written here reads back
    // the same.
    WriteExchangeText(ini, section, k, text);
}

// Reads values of the file; a value that is there but does not convert takes
// its default and, when notes are kept, is noted.
class TemplateReader {
public:
    // `limitCodes`: pen styles and point types outside the dialogs' choices
    // take their defaults, noted (an import); otherwise they keep their low
    // byte, as the program's own snapshots never hold one.
    TemplateReader(const TIniFile& ini, QStringList* notes, bool limitCodes = false)
        : ini_(ini), notes_(notes), limitCodes_(limitCodes) {}

    // A text longer than any field of the program holds takes its default.
    QString text(const QString& section, const QString& k, const QString& def) const {
        const QString value = ReadExchangeText(ini_, section, k, def);
        // A text of exactly kMaxExchangeText characters is kept. A longer one is dropped whole
        // rather than cut, and the default is returned.
        if (value.size() <= kMaxExchangeText) return value;
        if (notes_)
            *notes_ << QStringLiteral("%1: \"%2\" holds %3 characters, more than a field holds "
                                      "(%4); it was left out.")
                           .arg(section, k)
                           .arg(value.size())
                           .arg(kMaxExchangeText);
        return def;
    }
    int32_t integer(const QString& section, const QString& k, int32_t def) const {
        const QString value = ini_.ReadString(section, k, QString());
        // An absent or empty value takes the default without a note.
        if (value.isEmpty()) return def;
        // A text that does not convert gives whatever fallback it is handed.
        if (numtext::toIntDef(value, 0) == numtext::toIntDef(value, 1))
            return numtext::toIntDef(value, def);
        unreadable(section, k, value, QString::number(def));
        return def;
    }
    uint32_t color(const QString& section, const QString& k, uint32_t def) const {
        // Read as a signed 32-bit integer and cast back, so -1 becomes 0xFFFFFFFF.
        return static_cast<uint32_t>(integer(section, k, static_cast<int32_t>(def)));
    }
    uint8_t penStyle(const QString& section, const QString& k, int32_t def) const {
        // Pen styles run from 0 to psNoneCode (5); point types run from 0 to ptDiamond (7).
        return code(section, k, def, psNoneCode);
    }
    uint8_t pointType(const QString& section, const QString& k, int32_t def) const {
        return code(section, k, def, ptDiamond);
    }
    bool flag(const QString& section, const QString& k, int32_t def) const {
        // Any non-zero integer, such as 2 or -1, reads as true.
        return integer(section, k, def) != 0;
    }
    // Header rows and columns keep their low 16 bits, signed.
    int32_t low16(const QString& section, const QString& k, int32_t def) const {
        // Keeps the low 16 bits and sign-extends them: 65535 gives -1, and 70000 gives 4464.
        return static_cast<int16_t>(static_cast<uint32_t>(integer(section, k, def)) & 0xFFFF);
    }
    // Single precision: a value beyond its range keeps the default too.
    float real(const QString& section, const QString& k, double def) const {
        const QString value = ini_.ReadString(section, k, QString());
        if (value.isEmpty()) return static_cast<float>(def);
        double v = 0;
        // A double that parses but lies beyond single range turns infinite when cast to float, so
        // it falls to the default with a note. For example, 1e300 takes the default.
        if (numtext::tryParse(value, v) && std::isfinite(static_cast<float>(v)))
            return static_cast<float>(v);
        // The note shows the default in general number format.
        unreadable(section, k, value, numtext::formatGeneral(def));
        return static_cast<float>(def);
    }

private:
    // A one-byte code, from 0 to `highest` in the dialogs.
    uint8_t code(const QString& section, const QString& k, int32_t def, int32_t highest) const {
        const int32_t value = integer(section, k, def);
        // Without limitCodes, any integer keeps only its low byte: 261 becomes 5.
        if (!limitCodes_ || (value >= 0 && value <= highest))
            return static_cast<uint8_t>(value & 0xFF);
        if (notes_)
            *notes_ << QStringLiteral("%1: \"%2=%3\" is no choice of the dialogs (0 to %4); %5 "
                                      "was taken.")
                           .arg(section, k)
                           .arg(value)
                           .arg(highest)
                           .arg(def);
        // With limitCodes, an out-of-range value takes def instead. For example, a legend pen
        // style of 9 becomes 0.
        return static_cast<uint8_t>(def);
    }

    void unreadable(const QString& section, const QString& k, const QString& value,
                    const QString& taken) const {
        if (notes_)
            *notes_ << QStringLiteral("%1: \"%2=%3\" does not read; %4 was taken.")
                           .arg(section, k, value.left(40), taken);
    }

    const TIniFile& ini_;
    // May be null, as ReadFontEntry passes it; then nothing is noted.
    QStringList* notes_;
    bool limitCodes_;
};

void readFont(const TemplateReader& r, const QString& section, const QString& prefix,
              TTemplateFont& font) {
    font.setFaceName(
        r.text(section, prefix + QStringLiteral(" Font Name"), QStringLiteral("Arial")));
    // Stored sizes of either sign read as a character height.
    const int64_t size = r.integer(section, prefix + QStringLiteral(" Font Size"), 12);
    // The height is the negative of the stored size's absolute value, so 12 and -12 both give -12.
    // The work is done in 64 bits so that INT32_MIN, whose absolute value does not fit in 32 bits,
    // comes back as INT32_MIN.
    font.lfHeight = static_cast<int32_t>(std::max<int64_t>(-std::llabs(size), INT32_MIN));
    font.lfWeight = r.integer(section, prefix + QStringLiteral(" Font Style"), 400);
    // Only the low byte of the stored value is kept.
    font.lfItalic = static_cast<uint8_t>(
        r.integer(section, prefix + QStringLiteral(" Font Italic"), 12) & 0xFF);
    font.Color = r.color(section, prefix + QStringLiteral(" Font Color"), 0);
}

// The fonts of a template, by the prefix of their keys.
const std::pair<const char*, TTemplateFont TTemplate::*> kFontsByKey[] = {
    {"Class", &TTemplate::ClassFont},    {"Sieve Size", &TTemplate::SieveSizeFont},
    {"X Title", &TTemplate::XTitleFont}, {"Y Title", &TTemplate::YTitleFont},
    {"Legend", &TTemplate::LegendFont},  {"Header", &TTemplate::HeaderFont},
    {"Label", &TTemplate::LabelFont},
};
// The members of a font that its five exchange keys do not hold as they are.
const std::pair<const char*, int32_t TLogFont::*> kFontIntegerKeys[] = {
    {"Height", &TLogFont::lfHeight},
    {"Width", &TLogFont::lfWidth},
    {"Escapement", &TLogFont::lfEscapement},
    {"Orientation", &TLogFont::lfOrientation},
};
// Byte members are written as integers and cast back to uint8_t on reading, so each value written
// from a byte reads back unchanged.
const std::pair<const char*, uint8_t TLogFont::*> kFontByteKeys[] = {
    {"Underline", &TLogFont::lfUnderline},
    {"StrikeOut", &TLogFont::lfStrikeOut},
    {"CharSet", &TLogFont::lfCharSet},
    {"OutPrecision", &TLogFont::lfOutPrecision},
    {"ClipPrecision", &TLogFont::lfClipPrecision},
    {"Quality", &TLogFont::lfQuality},
    {"PitchAndFamily", &TLogFont::lfPitchAndFamily},
};
// Template members the undo keys carry besides the fonts.
const std::pair<const char*, int32_t TTemplate::*> kTemplateUndoIntegers[] = {
    {"SpecPos", &TTemplate::SpecPos},
    {"SpecLineWidth", &TTemplate::SpecLineWidth},
};
// HeaderBitmap goes through the exchange text quoting, like the template's other texts.
const QString kHeaderBitmapKey = QStringLiteral("HeaderBitmap");

// fontKey("Sieve Size", "Height") gives "Sieve Size Font Height". This stays apart from the five
// keys of WriteFontEntry, such as "Sieve Size Font Name".
QString fontKey(const char* font, const char* member) {
    return QLatin1String(font) + QStringLiteral(" Font ") + QLatin1String(member);
}

} // namespace

void WriteTemplateUndoExtras(TIniFile& ini, const QString& section, const TTemplate& t) {
    // For each of the seven fonts, four integer and seven byte members go out, 77 keys in all. Two
    // template integers and HeaderBitmap follow.
    for (const auto& [font, member] : kFontsByKey) {
        const TTemplateFont& f = t.*member;
        for (const auto& [key, field] : kFontIntegerKeys)
            ini.WriteInteger(section, fontKey(font, key), f.*field);
        for (const auto& [key, field] : kFontByteKeys)
            ini.WriteInteger(section, fontKey(font, key), f.*field);
    }
    for (const auto& [key, field] : kTemplateUndoIntegers)
        ini.WriteInteger(section, QLatin1String(key), t.*field);
    writeTemplateText(ini, section, kHeaderBitmapKey, t.HeaderBitmap);
}

void ReadTemplateUndoExtras(const TIniFile& ini, const QString& section, TTemplate& t) {
    for (const auto& [font, member] : kFontsByKey) {
        TTemplateFont& f = t.*member;
        // Each read falls back to the member's present value, so a section without a key leaves
        // that member as it is.
        for (const auto& [key, field] : kFontIntegerKeys)
            f.*field = ini.ReadInteger(section, fontKey(font, key), f.*field);
        for (const auto& [key, field] : kFontByteKeys)
            f.*field = static_cast<uint8_t>(ini.ReadInteger(section, fontKey(font, key), f.*field));
    }
    for (const auto& [key, field] : kTemplateUndoIntegers)
        t.*field = ini.ReadInteger(section, QLatin1String(key), t.*field);
    t.HeaderBitmap = ReadExchangeText(ini, section, kHeaderBitmapKey, t.HeaderBitmap);
    // Clamped at the end, since these values come straight from the INI reads without
    // TemplateReader's checks; for example, an out-of-range font height is bounded here.
    ClampTemplateValues(t);
}

void WriteFontEntry(TIniFile& ini, const QString& section, const QString& prefix,
                    const TTemplateFont& font) {
    // The face name is cut to TLogFont::MaxFaceNameLength characters before it is written.
    writeTemplateText(ini, section, prefix + QStringLiteral(" Font Name"),
                      font.lfFaceName.left(TLogFont::MaxFaceNameLength));
    // lfHeight goes out with its sign; readFont reads either sign as a character height.
    ini.WriteInteger(section, prefix + QStringLiteral(" Font Size"), font.lfHeight);
    ini.WriteInteger(section, prefix + QStringLiteral(" Font Style"), font.lfWeight);
    ini.WriteInteger(section, prefix + QStringLiteral(" Font Italic"), font.lfItalic);
    writeColor(ini, section, prefix + QStringLiteral(" Font Color"), font.Color);
}

void ReadFontEntry(const TIniFile& ini, const QString& section, const QString& prefix,
                   TTemplateFont& font) {
    // No notes are kept, and pen and point codes keep their low byte.
    readFont(TemplateReader(ini, nullptr), section, prefix, font);
}

void WriteTemplateFile(const TTemplate& t, const TEnvelope& envelope, const QString& path) {
    TIniFile ini(path);
    WriteTemplateExchange(ini, t, envelope);
    // Nothing reaches the file until every key has been written into the INI object.
    ini.UpdateFile();
}

void WriteTemplateExchange(TIniFile& ini, const TTemplate& t, const TEnvelope& envelope) {

    writeTemplateText(ini, kLayout, QStringLiteral("Name"), t.Name);
    ini.WriteInteger(kLayout, QStringLiteral("Layout Selection"), t.LayoutSelection);
    ini.WriteInteger(kLayout, QStringLiteral("Graph Height"), t.GraphHeight);
    ini.WriteInteger(kLayout, QStringLiteral("Legend Height"), t.LegendHeight);
    ini.WriteInteger(kLayout, QStringLiteral("Header Height"), t.HeaderHeight);

    ini.WriteInteger(kLegend, QStringLiteral("Number of Columns"), t.nColumns);
    ini.WriteInteger(kLegend, QStringLiteral("Legend Width"), t.LegendWidth);
    WriteFontEntry(ini, kLegend, QStringLiteral("Legend"), t.LegendFont);
    ini.WriteInteger(kLegend, QStringLiteral("Pen Width"), t.LegendPenWidth);
    ini.WriteInteger(kLegend, QStringLiteral("Pen Style"), t.LegendPenStyle);
    writeColor(ini, kLegend, QStringLiteral("Pen Color"), t.LegendPenColor);
    writeColor(ini, kLegend, QStringLiteral("Shade Color"), t.LegendShadeColor);
    // ColumnCount() holds nColumns within 0 to kMaxColumns, so only columns the arrays have are
    // written, numbered from 1.
    for (int i = 1; i <= t.ColumnCount(); ++i) {
        writeTemplateText(ini, kLegend, key("Column Contents ", i), t.ColumnContents[i - 1]);
        writeTemplateText(ini, kLegend, key("Column Titles ", i), t.ColumnTitles[i - 1]);
        ini.WriteInteger(kLegend, key("Column Width ", i), t.ColumnPercentage[i - 1]);
    }

    ini.WriteInteger(kHeader, QStringLiteral("Header Selection"), t.HeaderSelection);
    ini.WriteInteger(kHeader, QStringLiteral("Header Width"), t.HeaderWidth);
    WriteFontEntry(ini, kHeader, QStringLiteral("Header"), t.HeaderFont);
    ini.WriteInteger(kHeader, QStringLiteral("Pen Width"), t.HeaderPenWidth);
    ini.WriteInteger(kHeader, QStringLiteral("Pen Style"), t.HeaderPenStyle);
    writeColor(ini, kHeader, QStringLiteral("Pen Color"), t.HeaderPenColor);
    // Three rows and three columns, numbered from 1.
    for (int j = 1; j <= 3; ++j) {
        ini.WriteInteger(kHeader, key("Row Height ", j), t.HeaderRow[j - 1]);
        ini.WriteInteger(kHeader, key("Column Width ", j), t.HeaderColumn[j - 1]);
    }
    // All nine header cells go out, empty ones included.
    for (int k = 1; k <= kHeaderCells; ++k)
        writeTemplateText(ini, kHeader, key("Header Contents ", k), t.HeaderContent[k - 1]);

    ini.WriteInteger(kClassification, QStringLiteral("Classification"), t.Classification);
    ini.WriteInteger(kClassification, QStringLiteral("Location"), t.ClassLocation);
    ini.WriteInteger(kClassification, QStringLiteral("Line Thickness"), t.ClassLineThickness);
    ini.WriteInteger(kClassification, QStringLiteral("Line Style"), t.ClassLineStyle);
    writeColor(ini, kClassification, QStringLiteral("Line Color"), t.ClassLineColor);
    WriteFontEntry(ini, kClassification, QStringLiteral("Class"), t.ClassFont);
    ini.WriteInteger(kClassification, kTitleJustification, t.TitleJustify);

    ini.WriteInteger(kInterior, QStringLiteral("Line Thickness"), t.InteriorLineThickness);
    ini.WriteInteger(kInterior, QStringLiteral("Line Style"), t.InteriorLineStyle);
    writeColor(ini, kInterior, QStringLiteral("Line Color"), t.InteriorLineColor);

    ini.WriteInteger(kAxes, QStringLiteral("Show Sieve"), t.ShowSieve ? 1 : 0);
    WriteFontEntry(ini, kAxes, QStringLiteral("Sieve Size"), t.SieveSizeFont);
    writeTemplateText(ini, kAxes, QStringLiteral("X Title"), t.XTitle);
    WriteFontEntry(ini, kAxes, QStringLiteral("X Title"), t.XTitleFont);
    // Axis limits are written as the shortest decimal of their single, so 0.001f goes out as
    // 0.001.
    ini.WriteFloat(kAxes, QStringLiteral("Min X"), SingleAsStored(t.MinX));
    ini.WriteFloat(kAxes, QStringLiteral("Max X"), SingleAsStored(t.MaxX));
    ini.WriteInteger(kAxes, QStringLiteral("X Style"), t.XStyle);
    writeColor(ini, kAxes, QStringLiteral("X Color"), t.XColor);
    ini.WriteInteger(kAxes, QStringLiteral("X Width"), t.XWidth);
    writeTemplateText(ini, kAxes, QStringLiteral("Left Title"), t.LeftTitle);
    writeTemplateText(ini, kAxes, QStringLiteral("Right Title"), t.RightTitle);
    WriteFontEntry(ini, kAxes, QStringLiteral("Y Title"), t.YTitleFont);
    ini.WriteFloat(kAxes, QStringLiteral("Min Y"), SingleAsStored(t.MinY));
    ini.WriteFloat(kAxes, QStringLiteral("Max Y"), SingleAsStored(t.MaxY));
    ini.WriteInteger(kAxes, QStringLiteral("Y Style"), t.YStyle);
    writeColor(ini, kAxes, QStringLiteral("Y Color"), t.YColor);
    ini.WriteInteger(kAxes, QStringLiteral("Y Width"), t.YWidth);
    ini.WriteInteger(kAxes, QStringLiteral("No US Standard"), t.NoUSstandard ? 1 : 0);
    writeTemplateText(ini, kAxes, QStringLiteral("Sieve Size Title"), t.SieveSizeTitle);

    WriteFontEntry(ini, kSeries, QStringLiteral("Label"), t.LabelFont);
    // Each of the five curves writes twelve numbered keys, whatever its settings.
    for (int i = 1; i <= kCurves; ++i) {
        const int c = i - 1;
        ini.WriteInteger(kSeries, key("Curve Degree ", i), t.CurveDegree[c]);
        writeColor(ini, kSeries, key("Point Color ", i), t.PtColor[c]);
        ini.WriteInteger(kSeries, key("Point Size ", i), t.PtSize[c]);
        ini.WriteInteger(kSeries, key("Point Type ", i), t.PtType[c]);
        writeColor(ini, kSeries, key("Point Line Color ", i), t.PtLineColor[c]);
        ini.WriteInteger(kSeries, key("Point Line Width ", i), t.PtLineWidth[c]);
        ini.WriteInteger(kSeries, key("Point Line Style ", i), t.PtLineStyle[c]);
        ini.WriteInteger(kSeries, key("Show Label ", i), t.ShowLabel[c] ? 1 : 0);
        writeColor(ini, kSeries, key("Label Background ", i), t.LabelBackground[c]);
        ini.WriteInteger(kSeries, key("Label Frame Width ", i), t.LabelFrameWidth[c]);
        writeColor(ini, kSeries, key("Label Frame Color ", i), t.LabelFrameColor[c]);
        ini.WriteInteger(kSeries, key("Label Frame Style ", i), t.LabelFrameStyle[c]);
    }

    ini.WriteInteger(kSpecifications, QStringLiteral("Show Spec"), t.ShowSpec ? 1 : 0);
    writeTemplateText(ini, kSpecifications, QStringLiteral("Id"), t.SpecId);
    writeTemplateText(ini, kSpecifications, QStringLiteral("Name"), t.SpecName);
    writeColor(ini, kSpecifications, QStringLiteral("Point Color"), t.SpecPtColor);
    ini.WriteInteger(kSpecifications, QStringLiteral("Point Size"), t.SpecPtSize);
    ini.WriteInteger(kSpecifications, QStringLiteral("Point Type"), t.SpecPtType);
    writeColor(ini, kSpecifications, QStringLiteral("Line Color"), t.SpecLineColor);
    ini.WriteInteger(kSpecifications, QStringLiteral("Line Style"), t.SpecLineStyle);
    ini.WriteInteger(kSpecifications, QStringLiteral("Shade Style"), t.SpecShadeStyle);
    writeColor(ini, kSpecifications, QStringLiteral("Shade Color"), t.SpecShadeColor);
    const QList<TEnvelopePoint>& lower = envelope.Lower;
    const QList<TEnvelopePoint>& upper = envelope.Upper;
    // The lower list sets the point count; upper points beyond it are not written.
    const int count = static_cast<int>(lower.size());
    ini.WriteInteger(kSpecifications, QStringLiteral("Number of Points"), count);
    // Envelope points are single-precision figures (the specification's
    // sizes and limits): each is written as the shortest text of its single,
    // whether it came from the database or from an earlier file.
    const auto single = [](double v) { return SingleAsStored(static_cast<float>(v)); };
    for (int m = 1; m <= count; ++m) {
        // An upper limit list shorter than the lower one gives zeros.
        const bool hasUpper = m <= upper.size();
        ini.WriteFloat(kSpecifications, key("Min X ", m), single(lower[m - 1].Size));
        ini.WriteFloat(kSpecifications, key("Min Y ", m), single(lower[m - 1].Percent));
        // A lower point (0.075, 10) with no upper point writes 0 for both Max X and Max Y of that
        // number.
        ini.WriteFloat(kSpecifications, key("Max X ", m), hasUpper ? single(upper[m - 1].Size) : 0);
        ini.WriteFloat(kSpecifications, key("Max Y ", m),
                       hasUpper ? single(upper[m - 1].Percent) : 0);
    }
}

QStringList ReadTemplateFile(TTemplate& tpl, TEnvelope& envelope, const QString& path,
                             TTemplateFileUse use) {
    // Both checks below report a wrong file with this same message.
    const QString notTemplateFile =
        QStringLiteral("The file %1 is not a template exchange file.").arg(path);
    // The text check runs first. A file that passes it but holds none of the eight sections then
    // throws the same message.
    CheckExchangeText(path, notTemplateFile);
    const TIniFile ini(path);
    if (std::none_of(std::begin(kSections), std::end(kSections),
                     [&](const QString& section) { return ini.SectionExists(section); }))
        throw platform::Exception(notTemplateFile);

    QStringList notes;
    // Pen and point codes are limited only for an import; a snapshot keeps their low byte.
    const TemplateReader r(ini, &notes, use == TTemplateFileUse::Import);
    // Read into a copy, so that nothing changes unless the file is read.
    TTemplate t = tpl;

    // A file without a Name takes its path as the name.
    t.Name = r.text(kLayout, QStringLiteral("Name"), path);
    t.LayoutSelection = r.integer(kLayout, QStringLiteral("Layout Selection"), 1);
    t.GraphHeight = r.integer(kLayout, QStringLiteral("Graph Height"), 65);
    t.LegendHeight = r.integer(kLayout, QStringLiteral("Legend Height"), 20);
    t.HeaderHeight = r.integer(kLayout, QStringLiteral("Header Height"), 15);

    // Clamped here because the column loop below indexes the arrays by it; a missing count gives
    // 4.
    t.nColumns =
        std::clamp(r.integer(kLegend, QStringLiteral("Number of Columns"), 4), 0, kMaxColumns);
    t.LegendWidth = r.integer(kLegend, QStringLiteral("Legend Width"), 0);
    readFont(r, kLegend, QStringLiteral("Legend"), t.LegendFont);
    t.LegendPenWidth = r.integer(kLegend, QStringLiteral("Pen Width"), 1);
    t.LegendPenStyle = r.penStyle(kLegend, QStringLiteral("Pen Style"), 0);
    t.LegendPenColor = r.color(kLegend, QStringLiteral("Pen Color"), 0);
    t.LegendShadeColor = r.color(kLegend, QStringLiteral("Shade Color"), 12632256);
    // Columns beyond nColumns keep what the copy of tpl held.
    for (int i = 1; i <= t.nColumns; ++i) {
        const QString contents = r.text(kLegend, key("Column Contents ", i), QString());
        t.ColumnContents[i - 1] = contents;
        // A missing title takes the column's contents.
        t.ColumnTitles[i - 1] = r.text(kLegend, key("Column Titles ", i), contents);
        t.ColumnPercentage[i - 1] = r.integer(kLegend, key("Column Width ", i), 25);
    }

    t.HeaderSelection = r.integer(kHeader, QStringLiteral("Header Selection"), 1);
    t.HeaderWidth = r.integer(kHeader, QStringLiteral("Header Width"), 0);
    readFont(r, kHeader, QStringLiteral("Header"), t.HeaderFont);
    t.HeaderPenWidth = r.integer(kHeader, QStringLiteral("Pen Width"), 1);
    t.HeaderPenStyle = r.penStyle(kHeader, QStringLiteral("Pen Style"), 0);
    t.HeaderPenColor = r.color(kHeader, QStringLiteral("Pen Color"), 0);
    for (int j = 1; j <= 3; ++j) {
        // Rows and columns keep their low 16 bits signed, each with a default of 33.
        t.HeaderRow[j - 1] = r.low16(kHeader, key("Row Height ", j), 33);
        t.HeaderColumn[j - 1] = r.low16(kHeader, key("Column Width ", j), 33);
    }
    for (int k = 1; k <= kHeaderCells; ++k)
        t.HeaderContent[k - 1] = r.text(kHeader, key("Header Contents ", k), QString());

    t.Classification = r.integer(kClassification, QStringLiteral("Classification"), 1);
    t.ClassLocation = r.integer(kClassification, QStringLiteral("Location"), 0);
    t.ClassLineThickness = r.integer(kClassification, QStringLiteral("Line Thickness"), 1);
    t.ClassLineStyle = r.penStyle(kClassification, QStringLiteral("Line Style"), 0);
    t.ClassLineColor = r.color(kClassification, QStringLiteral("Line Color"), 128);
    readFont(r, kClassification, QStringLiteral("Class"), t.ClassFont);
    // Files written before the justification was carried leave the template's own.
    t.TitleJustify = r.integer(kClassification, kTitleJustification, t.TitleJustify);

    t.InteriorLineThickness = r.integer(kInterior, QStringLiteral("Line Thickness"), 1);
    t.InteriorLineStyle = r.penStyle(kInterior, QStringLiteral("Line Style"), 0);
    t.InteriorLineColor = r.color(kInterior, QStringLiteral("Line Color"), 128);

    // A missing value reads as 1 and shows the sieve sizes.
    t.ShowSieve = r.flag(kAxes, QStringLiteral("Show Sieve"), 1);
    readFont(r, kAxes, QStringLiteral("Sieve Size"), t.SieveSizeFont);
    t.XTitle = r.text(kAxes, QStringLiteral("X Title"), QStringLiteral("Grain Size (mm)"));
    readFont(r, kAxes, QStringLiteral("X Title"), t.XTitleFont);
    // A missing or unreadable limit takes 0.001; one beyond single range does too.
    t.MinX = r.real(kAxes, QStringLiteral("Min X"), 0.001);
    t.MaxX = r.real(kAxes, QStringLiteral("Max X"), 1000);
    t.XStyle = r.penStyle(kAxes, QStringLiteral("X Style"), 0);
    t.XColor = r.color(kAxes, QStringLiteral("X Color"), 128);
    t.XWidth = r.integer(kAxes, QStringLiteral("X Width"), 0);
    t.LeftTitle =
        r.text(kAxes, QStringLiteral("Left Title"), QStringLiteral("Percent Finer by Weight"));
    t.RightTitle =
        r.text(kAxes, QStringLiteral("Right Title"), QStringLiteral("Percent Coarser by Weight"));
    readFont(r, kAxes, QStringLiteral("Y Title"), t.YTitleFont);
    t.MinY = r.real(kAxes, QStringLiteral("Min Y"), 0);
    t.MaxY = r.real(kAxes, QStringLiteral("Max Y"), 100);
    t.YStyle = r.penStyle(kAxes, QStringLiteral("Y Style"), 0);
    t.YColor = r.color(kAxes, QStringLiteral("Y Color"), 128);
    t.YWidth = r.integer(kAxes, QStringLiteral("Y Width"), 0);
    t.NoUSstandard = r.flag(kAxes, QStringLiteral("No US Standard"), 0);
    t.SieveSizeTitle = r.text(kAxes, QStringLiteral("Sieve Size Title"), QString());

    readFont(r, kSeries, QStringLiteral("Label"), t.LabelFont);
    // Each curve's twelve keys are read with the same defaults for all five curves.
    for (int i = 1; i <= kCurves; ++i) {
        const int c = i - 1;
        t.CurveDegree[c] = r.integer(kSeries, key("Curve Degree ", i), 2);
        t.PtColor[c] = r.color(kSeries, key("Point Color ", i), 16711680);
        t.PtSize[c] = r.integer(kSeries, key("Point Size ", i), 3);
        // A missing point type gives 1; an import also turns a type above 7 into 1.
        t.PtType[c] = r.pointType(kSeries, key("Point Type ", i), 1);
        t.PtLineColor[c] = r.color(kSeries, key("Point Line Color ", i), 0);
        t.PtLineWidth[c] = r.integer(kSeries, key("Point Line Width ", i), 1);
        t.PtLineStyle[c] = r.penStyle(kSeries, key("Point Line Style ", i), 0);
        t.ShowLabel[c] = r.flag(kSeries, key("Show Label ", i), 0);
        t.LabelBackground[c] = r.color(kSeries, key("Label Background ", i), 65535);
        t.LabelFrameWidth[c] = r.integer(kSeries, key("Label Frame Width ", i), 1);
        t.LabelFrameColor[c] = r.color(kSeries, key("Label Frame Color ", i), 0);
        t.LabelFrameStyle[c] = r.penStyle(kSeries, key("Label Frame Style ", i), 0);
    }

    t.ShowSpec = r.flag(kSpecifications, QStringLiteral("Show Spec"), 0);
    t.SpecId = r.text(kSpecifications, QStringLiteral("Id"), QString());
    t.SpecName = r.text(kSpecifications, QStringLiteral("Name"), QString());
    t.SpecPtColor = r.color(kSpecifications, QStringLiteral("Point Color"), 16711680);
    t.SpecPtSize = r.integer(kSpecifications, QStringLiteral("Point Size"), 2);
    // A missing specification point type gives 5.
    t.SpecPtType = r.pointType(kSpecifications, QStringLiteral("Point Type"), 5);
    t.SpecLineColor = r.color(kSpecifications, QStringLiteral("Line Color"), 16711680);
    t.SpecLineStyle = r.penStyle(kSpecifications, QStringLiteral("Line Style"), 0);
    t.SpecShadeStyle = r.integer(kSpecifications, QStringLiteral("Shade Style"), 0);
    t.SpecShadeColor = r.color(kSpecifications, QStringLiteral("Shade Color"), 12632256);
    struct Point {
        float lowerX, lowerY, upperX, upperY;
    };
    std::vector<Point> points;
    // The point numbers come from NumberedRows, given the count key, the four stems and the notes.
    // Each point's four values are read through real() with 0 as the default.
    for (const int m : NumberedRows(ini, kSpecifications, QStringLiteral("Number of Points"),
                                    {QStringLiteral("Min X"), QStringLiteral("Min Y"),
                                     QStringLiteral("Max X"), QStringLiteral("Max Y")},
                                    notes))
        points.push_back({r.real(kSpecifications, key("Min X ", m), 0),
                          r.real(kSpecifications, key("Min Y ", m), 0),
                          r.real(kSpecifications, key("Max X ", m), 0),
                          r.real(kSpecifications, key("Max Y ", m), 0)});
    // The count is the number of points actually read, not the count the file states.
    t.nSpecPts = static_cast<int32_t>(points.size());
    // Clamped before LimitImportedTemplate sees the template, so it gets bounded values.
    ClampTemplateValues(t);
    TEnvelope read;
    for (const Point& p : points) {
        // Each point adds one entry to each list, so Lower and Upper stay of equal length.
        read.Lower.append({p.lowerX, p.lowerY});
        read.Upper.append({p.upperX, p.upperY});
    }
    // Only an import passes the template, the envelope and the notes through
    // LimitImportedTemplate.
    if (use == TTemplateFileUse::Import) LimitImportedTemplate(t, read, notes);

    // The caller's template and envelope change only here. An exception thrown earlier leaves both
    // as they were.
    tpl = t;
    envelope = read;
    // The notes are empty when every value read and no limit was applied.
    return notes;
}
