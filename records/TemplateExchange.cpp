#include "records/TemplateExchange.h"

#include "graphs/SieveForm.h"
#include "platform/Chart.h"
#include "platform/IniFile.h"
#include "records/Template.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kLayout = QStringLiteral("Layout");
const QString kLegend = QStringLiteral("Legend");
const QString kHeader = QStringLiteral("Header");
const QString kClassification = QStringLiteral("Classification");
const QString kInterior = QStringLiteral("Interior");
const QString kAxes = QStringLiteral("Axes");
const QString kSeries = QStringLiteral("Series");
const QString kSpecifications = QStringLiteral("Specifications");

// A numbered key: the stem ends in a blank, the number counts from 1.
QString key(const char* stem, int number) {
    return QLatin1String(stem) + QString::number(number);
}

// Colours go out as their 32-bit value and come back with the same bits.
void writeColor(TIniFile& ini, const QString& section, const QString& k, uint32_t color) {
    ini.WriteInteger(section, k, static_cast<int32_t>(color));
}
uint32_t readColor(const TIniFile& ini, const QString& section, const QString& k, uint32_t def) {
    return static_cast<uint32_t>(ini.ReadInteger(section, k, static_cast<int32_t>(def)));
}
// Pen styles and point types keep their low byte.
uint8_t readCode(const TIniFile& ini, const QString& section, const QString& k, int32_t def) {
    return static_cast<uint8_t>(ini.ReadInteger(section, k, def) & 0xFF);
}
bool readFlag(const TIniFile& ini, const QString& section, const QString& k, int32_t def) {
    return ini.ReadInteger(section, k, def) != 0;
}
float readReal(const TIniFile& ini, const QString& section, const QString& k, double def) {
    return static_cast<float>(ini.ReadFloat(section, k, def));
}
// Header rows and columns keep their low 16 bits, signed.
int32_t readShort(const TIniFile& ini, const QString& section, const QString& k, int32_t def) {
    return static_cast<int16_t>(static_cast<uint32_t>(ini.ReadInteger(section, k, def)) & 0xFFFF);
}

} // namespace

void WriteFontEntry(TIniFile& ini, const QString& section, const QString& prefix,
                    const TTemplateFont& font) {
    ini.WriteString(section, prefix + QStringLiteral(" Font Name"),
                    font.lfFaceName.left(TLogFont::MaxFaceNameLength));
    ini.WriteInteger(section, prefix + QStringLiteral(" Font Size"), font.lfHeight);
    ini.WriteInteger(section, prefix + QStringLiteral(" Font Style"), font.lfWeight);
    ini.WriteInteger(section, prefix + QStringLiteral(" Font Italic"), font.lfItalic);
    writeColor(ini, section, prefix + QStringLiteral(" Font Color"), font.Color);
}

void ReadFontEntry(const TIniFile& ini, const QString& section, const QString& prefix,
                   TTemplateFont& font) {
    font.setFaceName(
        ini.ReadString(section, prefix + QStringLiteral(" Font Name"), QStringLiteral("Arial")));
    // Stored sizes of either sign read as a character height.
    const int64_t size = ini.ReadInteger(section, prefix + QStringLiteral(" Font Size"), 12);
    font.lfHeight = static_cast<int32_t>(std::max<int64_t>(-std::llabs(size), INT32_MIN));
    font.lfWeight = ini.ReadInteger(section, prefix + QStringLiteral(" Font Style"), 400);
    font.lfItalic = static_cast<uint8_t>(
        ini.ReadInteger(section, prefix + QStringLiteral(" Font Italic"), 12) & 0xFF);
    font.Color = readColor(ini, section, prefix + QStringLiteral(" Font Color"), 0);
}

void WriteTemplateFile(TSieveForm* form, const QString& path) {
    const TTemplate& t = form->GraphTemplate;
    TIniFile ini(path);

    ini.WriteString(kLayout, QStringLiteral("Name"), t.Name);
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
    for (int i = 1; i <= t.ColumnCount(); ++i) {
        ini.WriteString(kLegend, key("Column Contents ", i), t.ColumnContents[i - 1]);
        ini.WriteString(kLegend, key("Column Titles ", i), t.ColumnTitles[i - 1]);
        ini.WriteInteger(kLegend, key("Column Width ", i), t.ColumnPercentage[i - 1]);
    }

    ini.WriteInteger(kHeader, QStringLiteral("Header Selection"), t.HeaderSelection);
    ini.WriteInteger(kHeader, QStringLiteral("Header Width"), t.HeaderWidth);
    WriteFontEntry(ini, kHeader, QStringLiteral("Header"), t.HeaderFont);
    ini.WriteInteger(kHeader, QStringLiteral("Pen Width"), t.HeaderPenWidth);
    ini.WriteInteger(kHeader, QStringLiteral("Pen Style"), t.HeaderPenStyle);
    writeColor(ini, kHeader, QStringLiteral("Pen Color"), t.HeaderPenColor);
    for (int j = 1; j <= 3; ++j) {
        ini.WriteInteger(kHeader, key("Row Height ", j), t.HeaderRow[j - 1]);
        ini.WriteInteger(kHeader, key("Column Width ", j), t.HeaderColumn[j - 1]);
    }
    for (int k = 1; k <= kHeaderCells; ++k)
        ini.WriteString(kHeader, key("Header Contents ", k), t.HeaderContent[k - 1]);

    ini.WriteInteger(kClassification, QStringLiteral("Classification"), t.Classification);
    ini.WriteInteger(kClassification, QStringLiteral("Location"), t.ClassLocation);
    ini.WriteInteger(kClassification, QStringLiteral("Line Thickness"), t.ClassLineThickness);
    ini.WriteInteger(kClassification, QStringLiteral("Line Style"), t.ClassLineStyle);
    writeColor(ini, kClassification, QStringLiteral("Line Color"), t.ClassLineColor);
    WriteFontEntry(ini, kClassification, QStringLiteral("Class"), t.ClassFont);

    ini.WriteInteger(kInterior, QStringLiteral("Line Thickness"), t.InteriorLineThickness);
    ini.WriteInteger(kInterior, QStringLiteral("Line Style"), t.InteriorLineStyle);
    writeColor(ini, kInterior, QStringLiteral("Line Color"), t.InteriorLineColor);

    ini.WriteInteger(kAxes, QStringLiteral("Show Sieve"), t.ShowSieve ? 1 : 0);
    WriteFontEntry(ini, kAxes, QStringLiteral("Sieve Size"), t.SieveSizeFont);
    ini.WriteString(kAxes, QStringLiteral("X Title"), t.XTitle);
    WriteFontEntry(ini, kAxes, QStringLiteral("X Title"), t.XTitleFont);
    ini.WriteFloat(kAxes, QStringLiteral("Min X"), t.MinX);
    ini.WriteFloat(kAxes, QStringLiteral("Max X"), t.MaxX);
    ini.WriteInteger(kAxes, QStringLiteral("X Style"), t.XStyle);
    writeColor(ini, kAxes, QStringLiteral("X Color"), t.XColor);
    ini.WriteInteger(kAxes, QStringLiteral("X Width"), t.XWidth);
    ini.WriteString(kAxes, QStringLiteral("Left Title"), t.LeftTitle);
    ini.WriteString(kAxes, QStringLiteral("Right Title"), t.RightTitle);
    WriteFontEntry(ini, kAxes, QStringLiteral("Y Title"), t.YTitleFont);
    ini.WriteFloat(kAxes, QStringLiteral("Min Y"), t.MinY);
    ini.WriteFloat(kAxes, QStringLiteral("Max Y"), t.MaxY);
    ini.WriteInteger(kAxes, QStringLiteral("Y Style"), t.YStyle);
    writeColor(ini, kAxes, QStringLiteral("Y Color"), t.YColor);
    ini.WriteInteger(kAxes, QStringLiteral("Y Width"), t.YWidth);
    ini.WriteInteger(kAxes, QStringLiteral("No US Standard"), t.NoUSstandard ? 1 : 0);
    ini.WriteString(kAxes, QStringLiteral("Sieve Size Title"), t.SieveSizeTitle);

    WriteFontEntry(ini, kSeries, QStringLiteral("Label"), t.LabelFont);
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
    ini.WriteString(kSpecifications, QStringLiteral("Id"), t.SpecId);
    ini.WriteString(kSpecifications, QStringLiteral("Name"), t.SpecName);
    writeColor(ini, kSpecifications, QStringLiteral("Point Color"), t.SpecPtColor);
    ini.WriteInteger(kSpecifications, QStringLiteral("Point Size"), t.SpecPtSize);
    ini.WriteInteger(kSpecifications, QStringLiteral("Point Type"), t.SpecPtType);
    writeColor(ini, kSpecifications, QStringLiteral("Line Color"), t.SpecLineColor);
    ini.WriteInteger(kSpecifications, QStringLiteral("Line Style"), t.SpecLineStyle);
    ini.WriteInteger(kSpecifications, QStringLiteral("Shade Style"), t.SpecShadeStyle);
    writeColor(ini, kSpecifications, QStringLiteral("Shade Color"), t.SpecShadeColor);
    const TLineSeries& lower = form->Series6();
    const TLineSeries& upper = form->Series7();
    ini.WriteInteger(kSpecifications, QStringLiteral("Number of Points"), lower.Count());
    for (int m = 1; m <= lower.Count(); ++m) {
        // An upper series shorter than the lower one gives zeros.
        const bool hasUpper = m <= upper.Count();
        ini.WriteFloat(kSpecifications, key("Min X ", m), lower.XValue(m - 1));
        ini.WriteFloat(kSpecifications, key("Min Y ", m), lower.YValue(m - 1));
        ini.WriteFloat(kSpecifications, key("Max X ", m), hasUpper ? upper.XValue(m - 1) : 0);
        ini.WriteFloat(kSpecifications, key("Max Y ", m), hasUpper ? upper.YValue(m - 1) : 0);
    }
    ini.UpdateFile();
}

void ReadTemplateFile(TSieveForm* form, const QString& path) {
    TTemplate& t = form->GraphTemplate;
    const TIniFile ini(path);

    t.Name = ini.ReadString(kLayout, QStringLiteral("Name"), path);
    t.LayoutSelection = ini.ReadInteger(kLayout, QStringLiteral("Layout Selection"), 1);
    t.GraphHeight = ini.ReadInteger(kLayout, QStringLiteral("Graph Height"), 65);
    t.LegendHeight = ini.ReadInteger(kLayout, QStringLiteral("Legend Height"), 20);
    t.HeaderHeight = ini.ReadInteger(kLayout, QStringLiteral("Header Height"), 15);

    t.nColumns = std::clamp(ini.ReadInteger(kLegend, QStringLiteral("Number of Columns"), 4), 0,
                            kMaxColumns);
    t.LegendWidth = ini.ReadInteger(kLegend, QStringLiteral("Legend Width"), 0);
    ReadFontEntry(ini, kLegend, QStringLiteral("Legend"), t.LegendFont);
    t.LegendPenWidth = ini.ReadInteger(kLegend, QStringLiteral("Pen Width"), 1);
    t.LegendPenStyle = readCode(ini, kLegend, QStringLiteral("Pen Style"), 0);
    t.LegendPenColor = readColor(ini, kLegend, QStringLiteral("Pen Color"), 0);
    t.LegendShadeColor = readColor(ini, kLegend, QStringLiteral("Shade Color"), 12632256);
    for (int i = 1; i <= t.nColumns; ++i) {
        const QString contents = ini.ReadString(kLegend, key("Column Contents ", i), QString());
        t.ColumnContents[i - 1] = contents;
        t.ColumnTitles[i - 1] = ini.ReadString(kLegend, key("Column Titles ", i), contents);
        t.ColumnPercentage[i - 1] = ini.ReadInteger(kLegend, key("Column Width ", i), 25);
    }

    t.HeaderSelection = ini.ReadInteger(kHeader, QStringLiteral("Header Selection"), 1);
    t.HeaderWidth = ini.ReadInteger(kHeader, QStringLiteral("Header Width"), 0);
    ReadFontEntry(ini, kHeader, QStringLiteral("Header"), t.HeaderFont);
    t.HeaderPenWidth = ini.ReadInteger(kHeader, QStringLiteral("Pen Width"), 1);
    t.HeaderPenStyle = readCode(ini, kHeader, QStringLiteral("Pen Style"), 0);
    t.HeaderPenColor = readColor(ini, kHeader, QStringLiteral("Pen Color"), 0);
    for (int j = 1; j <= 3; ++j) {
        t.HeaderRow[j - 1] = readShort(ini, kHeader, key("Row Height ", j), 33);
        t.HeaderColumn[j - 1] = readShort(ini, kHeader, key("Column Width ", j), 33);
    }
    for (int k = 1; k <= kHeaderCells; ++k)
        t.HeaderContent[k - 1] = ini.ReadString(kHeader, key("Header Contents ", k), QString());

    t.Classification = ini.ReadInteger(kClassification, QStringLiteral("Classification"), 1);
    t.ClassLocation = ini.ReadInteger(kClassification, QStringLiteral("Location"), 0);
    t.ClassLineThickness = ini.ReadInteger(kClassification, QStringLiteral("Line Thickness"), 1);
    t.ClassLineStyle = readCode(ini, kClassification, QStringLiteral("Line Style"), 0);
    t.ClassLineColor = readColor(ini, kClassification, QStringLiteral("Line Color"), 128);
    ReadFontEntry(ini, kClassification, QStringLiteral("Class"), t.ClassFont);

    t.InteriorLineThickness = ini.ReadInteger(kInterior, QStringLiteral("Line Thickness"), 1);
    t.InteriorLineStyle = readCode(ini, kInterior, QStringLiteral("Line Style"), 0);
    t.InteriorLineColor = readColor(ini, kInterior, QStringLiteral("Line Color"), 128);

    t.ShowSieve = readFlag(ini, kAxes, QStringLiteral("Show Sieve"), 1);
    ReadFontEntry(ini, kAxes, QStringLiteral("Sieve Size"), t.SieveSizeFont);
    t.XTitle = ini.ReadString(kAxes, QStringLiteral("X Title"), QStringLiteral("Grain Size (mm)"));
    ReadFontEntry(ini, kAxes, QStringLiteral("X Title"), t.XTitleFont);
    t.MinX = readReal(ini, kAxes, QStringLiteral("Min X"), 0.001);
    t.MaxX = readReal(ini, kAxes, QStringLiteral("Max X"), 1000);
    t.XStyle = readCode(ini, kAxes, QStringLiteral("X Style"), 0);
    t.XColor = readColor(ini, kAxes, QStringLiteral("X Color"), 128);
    t.XWidth = ini.ReadInteger(kAxes, QStringLiteral("X Width"), 0);
    t.LeftTitle = ini.ReadString(kAxes, QStringLiteral("Left Title"),
                                 QStringLiteral("Percent Finer by Weight"));
    t.RightTitle = ini.ReadString(kAxes, QStringLiteral("Right Title"),
                                  QStringLiteral("Percent Coarser by Weight"));
    ReadFontEntry(ini, kAxes, QStringLiteral("Y Title"), t.YTitleFont);
    t.MinY = readReal(ini, kAxes, QStringLiteral("Min Y"), 0);
    t.MaxY = readReal(ini, kAxes, QStringLiteral("Max Y"), 100);
    t.YStyle = readCode(ini, kAxes, QStringLiteral("Y Style"), 0);
    t.YColor = readColor(ini, kAxes, QStringLiteral("Y Color"), 128);
    t.YWidth = ini.ReadInteger(kAxes, QStringLiteral("Y Width"), 0);
    t.NoUSstandard = readFlag(ini, kAxes, QStringLiteral("No US Standard"), 0);
    t.SieveSizeTitle = ini.ReadString(kAxes, QStringLiteral("Sieve Size Title"), QString());

    ReadFontEntry(ini, kSeries, QStringLiteral("Label"), t.LabelFont);
    for (int i = 1; i <= kCurves; ++i) {
        const int c = i - 1;
        t.CurveDegree[c] = ini.ReadInteger(kSeries, key("Curve Degree ", i), 2);
        t.PtColor[c] = readColor(ini, kSeries, key("Point Color ", i), 16711680);
        t.PtSize[c] = ini.ReadInteger(kSeries, key("Point Size ", i), 3);
        t.PtType[c] = readCode(ini, kSeries, key("Point Type ", i), 1);
        t.PtLineColor[c] = readColor(ini, kSeries, key("Point Line Color ", i), 0);
        t.PtLineWidth[c] = ini.ReadInteger(kSeries, key("Point Line Width ", i), 1);
        t.PtLineStyle[c] = readCode(ini, kSeries, key("Point Line Style ", i), 0);
        t.ShowLabel[c] = readFlag(ini, kSeries, key("Show Label ", i), 0);
        t.LabelBackground[c] = readColor(ini, kSeries, key("Label Background ", i), 65535);
        t.LabelFrameWidth[c] = ini.ReadInteger(kSeries, key("Label Frame Width ", i), 1);
        t.LabelFrameColor[c] = readColor(ini, kSeries, key("Label Frame Color ", i), 0);
        t.LabelFrameStyle[c] = readCode(ini, kSeries, key("Label Frame Style ", i), 0);
    }

    t.ShowSpec = readFlag(ini, kSpecifications, QStringLiteral("Show Spec"), 0);
    t.SpecId = ini.ReadString(kSpecifications, QStringLiteral("Id"), QString());
    t.SpecName = ini.ReadString(kSpecifications, QStringLiteral("Name"), QString());
    t.SpecPtColor = readColor(ini, kSpecifications, QStringLiteral("Point Color"), 16711680);
    t.SpecPtSize = ini.ReadInteger(kSpecifications, QStringLiteral("Point Size"), 2);
    t.SpecPtType = readCode(ini, kSpecifications, QStringLiteral("Point Type"), 5);
    t.SpecLineColor = readColor(ini, kSpecifications, QStringLiteral("Line Color"), 16711680);
    t.SpecLineStyle = readCode(ini, kSpecifications, QStringLiteral("Line Style"), 0);
    t.SpecShadeStyle = ini.ReadInteger(kSpecifications, QStringLiteral("Shade Style"), 0);
    t.SpecShadeColor = readColor(ini, kSpecifications, QStringLiteral("Shade Color"), 12632256);
    t.nSpecPts = ini.ReadInteger(kSpecifications, QStringLiteral("Number of Points"), 0);
    TLineSeries& lower = form->Series6();
    TLineSeries& upper = form->Series7();
    lower.Clear();
    upper.Clear();
    // A file cannot describe more points than it has lines: a larger count is
    // a damaged file, not a reason to loop for billions of points.
    const int points = std::min<int64_t>(
        t.nSpecPts, static_cast<int64_t>(ini.ReadSection(kSpecifications).size()));
    const uint32_t color = t.PtColor[0];
    for (int m = 1; m <= points; ++m) {
        lower.AddXY(readReal(ini, kSpecifications, key("Min X ", m), 0),
                    readReal(ini, kSpecifications, key("Min Y ", m), 0), QString(), color);
        upper.AddXY(readReal(ini, kSpecifications, key("Max X ", m), 0),
                    readReal(ini, kSpecifications, key("Max Y ", m), 0), QString(), color);
    }
    lower.Repaint();
    upper.Repaint();
}
