#include "records/SieveExchange.h"

#include "graphs/SieveForm.h"
#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "records/ProgramState.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kTestData = QStringLiteral("Test Data");
const QString kSieveSizeData = QStringLiteral("Sieve Size Data");
const QString kHydrometerData = QStringLiteral("Hydrometer Data");
const QString kResults = QStringLiteral("Results");
const QString kNumber = QStringLiteral("Number");
const QString kDescription = QStringLiteral("Description");
const QString kDescriptionLines = QStringLiteral("Description Lines");

QString numbered(const QString& stem, int n) {
    return stem + QLatin1Char(' ') + QString::number(n);
}

// A value that INI readers would trim or unquote gets one more pair of quotes.
QString protect(const QString& text) {
    if (text.isEmpty()) return text;
    const QChar first = text.front();
    const QChar last = text.back();
    const bool padded = first.isSpace() || last.isSpace();
    const bool quoted = text.size() >= 2 && (first == '"' || first == '\'') && last == first;
    return padded || quoted ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

void writeText(TIniFile& ini, const QString& section, const QString& key, const QString& value) {
    ini.WriteString(section, key, protect(value));
}

// A number in the regional format; a file from a machine with the other
// decimal separator reads as well, since no group separators are written.
double readNumber(const TIniFile& ini, const QString& section, const QString& key, double def) {
    if (!ini.ValueExists(section, key)) return def;
    const QString text = ini.ReadString(section, key, QString());
    double v = 0;
    if (numtext::tryParse(text, v)) return v;
    const QChar sep = numtext::decimalSeparator();
    const QChar other = sep == '.' ? QChar(',') : QChar('.');
    if (numtext::tryParse(QString(text).replace(other, sep), v)) return v;
    return def;
}

// The count of numbered rows to read: the "Number" key, no more than the
// highest row number that has a key of its own in the section.
int rowCount(const TIniFile& ini, const QString& section, const QString& countKey,
             const QStringList& stems) {
    const int declared = ini.ReadInteger(section, countKey, 0);
    if (declared <= 0) return 0;
    int highest = 0;
    for (const QString& key : ini.ReadSection(section))
        for (const QString& stem : stems) {
            if (!key.startsWith(stem + QLatin1Char(' '), Qt::CaseInsensitive)) continue;
            bool ok = false;
            const int n = key.mid(stem.size() + 1).trimmed().toInt(&ok);
            if (ok && n >= 1 && n <= declared) highest = std::max(highest, n);
        }
    return highest;
}

void checkReadable(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw platform::EInOutError(QStringLiteral("Cannot open file %1.").arg(path));
    if (f.readAll().contains('\0'))
        throw platform::Exception(
            QStringLiteral("The file %1 is not a sieve exchange file.").arg(path));
}

} // namespace

void WriteSieveExchangeFile(TSieveForm* form, const QString& path) {
    const TSieve& s = form->Sieve;
    TIniFile ini(path);

    writeText(ini, kGeneral, QStringLiteral("Project Number"),
              CurrentDb ? CurrentDb->ProjectNumber.trimmed() : QString());
    writeText(ini, kGeneral, QStringLiteral("Borehole Number"), s.BoreholeNumber.trimmed());
    writeText(ini, kGeneral, QStringLiteral("Sample Number"), s.SampleNumber.trimmed());
    writeText(ini, kGeneral, QStringLiteral("Test Number"), s.TestNumber.trimmed());
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = s.Description.split(lineBreak);
    writeText(ini, kGeneral, kDescription, lines.front());
    if (lines.size() > 1) {
        ini.WriteInteger(kGeneral, kDescriptionLines, static_cast<int32_t>(lines.size()));
        for (int n = 2; n <= lines.size(); ++n)
            writeText(ini, kGeneral, numbered(kDescription, n), lines[n - 1]);
    } else {
        ini.DeleteKey(kGeneral, kDescriptionLines);
    }
    writeText(ini, kGeneral, QStringLiteral("Location"), s.Location);
    writeText(ini, kGeneral, QStringLiteral("Source"), s.Source);
    writeText(ini, kGeneral, QStringLiteral("Client"), s.Client);
    ini.WriteFloat(kGeneral, QStringLiteral("Northing"), s.Northing);
    ini.WriteFloat(kGeneral, QStringLiteral("Easting"), s.Easting);
    ini.WriteFloat(kGeneral, QStringLiteral("Length"), s.Length);
    writeText(ini, kGeneral, QStringLiteral("CollectedBy"), s.CollectedBy);
    writeText(ini, kGeneral, QStringLiteral("UserDefined1"), s.UserDefined1);
    writeText(ini, kGeneral, QStringLiteral("Template"), form->GraphTemplate.Name);

    ini.WriteDate(kTestData, QStringLiteral("TestDate"), s.TestDate);
    writeText(ini, kTestData, QStringLiteral("TestedBy"), s.TestedBy);
    ini.WriteFloat(kTestData, QStringLiteral("WetSampleWeight"), s.WetSampleWeight);
    ini.WriteFloat(kTestData, QStringLiteral("DrySampleWeight"), s.DrySampleWeight);
    ini.WriteFloat(kTestData, QStringLiteral("PanWeight"), s.PanWeight);
    ini.WriteBool(kTestData, QStringLiteral("SplitSample"), s.SplitSample);
    ini.WriteFloat(kTestData, QStringLiteral("SplitSieve"), s.SplitSieve);
    ini.WriteFloat(kTestData, QStringLiteral("WeightAfterWash"), s.WeightAfterWash);
    ini.WriteFloat(kTestData, QStringLiteral("WashedPanWeight"), s.WashedPanWeight);
    ini.WriteFloat(kTestData, QStringLiteral("OvenDriedWeight"), s.OvenDriedWeight);
    ini.WriteFloat(kTestData, QStringLiteral("AirDriedWeight"), s.AirDriedWeight);
    ini.WriteFloat(kTestData, QStringLiteral("HydrometerSampleWeight"), s.HydrometerSampleWeight);
    ini.WriteFloat(kTestData, QStringLiteral("HydrometerPanWeight"), s.HydrometerPanWeight);
    ini.WriteFloat(kTestData, QStringLiteral("HydrometerWeightRetained"),
                   s.HydrometerWeightRetained);
    ini.WriteFloat(kTestData, QStringLiteral("SpecificGravity"), s.SpecificGravity);
    ini.WriteInteger(kTestData, QStringLiteral("HydrometerType"), s.HydrometerType);
    writeText(ini, kTestData, QStringLiteral("UserDefined"), s.UserDefined);

    ini.WriteFloat(kSieveSizeData, kNumber, s.SieveRows.size());
    for (int n = 1; n <= s.SieveRows.size(); ++n) {
        const TSieveSizeData& row = s.SieveRows[n - 1];
        ini.WriteFloat(kSieveSizeData, numbered(QStringLiteral("Size"), n), row.SieveSize);
        writeText(ini, kSieveSizeData, numbered(QStringLiteral("Label"), n), row.SieveLabel);
        ini.WriteInteger(kSieveSizeData, numbered(QStringLiteral("Checked"), n), row.Checked);
        ini.WriteFloat(kSieveSizeData, numbered(QStringLiteral("WeightRetained"), n),
                       row.WeightRetained);
        ini.WriteFloat(kSieveSizeData, numbered(QStringLiteral("CumulativeWeight"), n),
                       row.CumulativeWeight);
    }

    ini.WriteFloat(kHydrometerData, kNumber, s.HydrometerRows.size());
    for (int n = 1; n <= s.HydrometerRows.size(); ++n) {
        const THydrometer& row = s.HydrometerRows[n - 1];
        ini.WriteFloat(kHydrometerData, numbered(QStringLiteral("Time"), n), row.Time);
        ini.WriteFloat(kHydrometerData, numbered(QStringLiteral("Reading"), n), row.Reading);
        ini.WriteFloat(kHydrometerData, numbered(QStringLiteral("Temperature"), n),
                       row.Temperature);
    }

    const QList<TSieveResults>& points = s.Results[0];
    ini.WriteFloat(kResults, kNumber, points.size());
    for (int n = 1; n <= points.size(); ++n) {
        ini.WriteFloat(kResults, numbered(QStringLiteral("Size"), n), points[n - 1].Size);
        ini.WriteFloat(kResults, numbered(QStringLiteral("PercentPassing"), n),
                       points[n - 1].PercentPassing);
    }

    ini.UpdateFile();
}

void ReadSieveExchangeFile(TSieveForm* form, const QString& path) {
    checkReadable(path);
    const TIniFile ini(path);
    bool anySection = false;
    for (const QString& section : {kGeneral, kTestData, kSieveSizeData, kHydrometerData, kResults})
        anySection = anySection || ini.SectionExists(section);
    if (!anySection)
        throw platform::Exception(
            QStringLiteral("The file %1 is not a sieve exchange file.").arg(path));

    // Read into a copy, so that the window changes only once the file is read.
    TSieve s = form->Sieve;
    auto text = [&](const QString& section, const QString& key, const QString& def = QString()) {
        return ini.ReadString(section, key, def);
    };

    s.BoreholeNumber = text(kGeneral, QStringLiteral("Borehole Number"), path).trimmed();
    s.SampleNumber = text(kGeneral, QStringLiteral("Sample Number"), QStringLiteral("1")).trimmed();
    s.TestNumber = text(kGeneral, QStringLiteral("Test Number"), QStringLiteral("1")).trimmed();
    QStringList description{text(kGeneral, kDescription)};
    const int lines = rowCount(ini, kGeneral, kDescriptionLines, {kDescription});
    for (int n = 2; n <= lines; ++n)
        description << text(kGeneral, numbered(kDescription, n));
    s.Description = description.join(QLatin1Char('\n'));
    s.Location = text(kGeneral, QStringLiteral("Location"));
    s.Source = text(kGeneral, QStringLiteral("Source"));
    s.Client = text(kGeneral, QStringLiteral("Client"));
    s.Northing = readNumber(ini, kGeneral, QStringLiteral("Northing"), 0);
    s.Easting = readNumber(ini, kGeneral, QStringLiteral("Easting"), 0);
    s.Length = readNumber(ini, kGeneral, QStringLiteral("Length"), 2.0);
    s.CollectedBy = text(kGeneral, QStringLiteral("CollectedBy"));
    s.UserDefined1 = text(kGeneral, QStringLiteral("UserDefined1"));
    const QString templateName =
        text(kGeneral, QStringLiteral("Template"), form->GraphTemplate.Name);

    s.TestDate = ini.ReadDate(kTestData, QStringLiteral("TestDate"), dates::today());
    s.TestedBy = text(kTestData, QStringLiteral("TestedBy"));
    s.WetSampleWeight = readNumber(ini, kTestData, QStringLiteral("WetSampleWeight"), 0);
    s.DrySampleWeight = readNumber(ini, kTestData, QStringLiteral("DrySampleWeight"), 0);
    s.PanWeight = readNumber(ini, kTestData, QStringLiteral("PanWeight"), 0);
    s.SplitSample = ini.ReadBool(kTestData, QStringLiteral("SplitSample"), false);
    s.SplitSieve = readNumber(ini, kTestData, QStringLiteral("SplitSieve"), 2.0);
    s.WeightAfterWash = readNumber(ini, kTestData, QStringLiteral("WeightAfterWash"), 0);
    s.WashedPanWeight = readNumber(ini, kTestData, QStringLiteral("WashedPanWeight"), 0);
    s.OvenDriedWeight = readNumber(ini, kTestData, QStringLiteral("OvenDriedWeight"), 0);
    s.AirDriedWeight = readNumber(ini, kTestData, QStringLiteral("AirDriedWeight"), 0);
    s.HydrometerSampleWeight =
        readNumber(ini, kTestData, QStringLiteral("HydrometerSampleWeight"), 0);
    s.HydrometerPanWeight = readNumber(ini, kTestData, QStringLiteral("HydrometerPanWeight"), 0);
    s.HydrometerWeightRetained =
        readNumber(ini, kTestData, QStringLiteral("HydrometerWeightRetained"), 0);
    s.SpecificGravity = readNumber(ini, kTestData, QStringLiteral("SpecificGravity"), 0);
    s.HydrometerType = ini.ReadInteger(kTestData, QStringLiteral("HydrometerType"), 151);
    s.UserDefined = text(kTestData, QStringLiteral("UserDefined"));

    const int sieves =
        rowCount(ini, kSieveSizeData, kNumber,
                 {QStringLiteral("Size"), QStringLiteral("Label"), QStringLiteral("Checked"),
                  QStringLiteral("WeightRetained"), QStringLiteral("CumulativeWeight")});
    s.SieveRows.clear();
    s.SieveRows.reserve(sieves);
    for (int n = 1; n <= sieves; ++n) {
        TSieveSizeData row;
        row.SieveSize = readNumber(ini, kSieveSizeData, numbered(QStringLiteral("Size"), n), 0);
        row.SieveLabel = text(kSieveSizeData, numbered(QStringLiteral("Label"), n));
        row.Checked =
            ini.ReadInteger(kSieveSizeData, numbered(QStringLiteral("Checked"), n), kSievePlotted);
        row.WeightRetained =
            readNumber(ini, kSieveSizeData, numbered(QStringLiteral("WeightRetained"), n), 0);
        row.CumulativeWeight =
            readNumber(ini, kSieveSizeData, numbered(QStringLiteral("CumulativeWeight"), n), 0);
        s.SieveRows.append(row);
    }

    const int readings = rowCount(
        ini, kHydrometerData, kNumber,
        {QStringLiteral("Time"), QStringLiteral("Reading"), QStringLiteral("Temperature")});
    s.HydrometerRows.clear();
    s.HydrometerRows.reserve(readings);
    for (int n = 1; n <= readings; ++n) {
        THydrometer row;
        row.Time = readNumber(ini, kHydrometerData, numbered(QStringLiteral("Time"), n), 0);
        row.Reading = readNumber(ini, kHydrometerData, numbered(QStringLiteral("Reading"), n), 0);
        row.Temperature =
            readNumber(ini, kHydrometerData, numbered(QStringLiteral("Temperature"), n), 0);
        s.HydrometerRows.append(row);
    }

    const int points = rowCount(ini, kResults, kNumber,
                                {QStringLiteral("Size"), QStringLiteral("PercentPassing")});
    QList<TSieveResults>& results = s.Results[0];
    results.clear();
    results.reserve(points);
    for (int n = 1; n <= points; ++n) {
        TSieveResults p;
        p.Size = readNumber(ini, kResults, numbered(QStringLiteral("Size"), n), 0);
        p.PercentPassing =
            readNumber(ini, kResults, numbered(QStringLiteral("PercentPassing"), n), 0);
        results.append(p);
    }

    form->Sieve = s;
    form->GraphTemplate.Name = templateName;
    UpdateSieveInfo(form);
}
