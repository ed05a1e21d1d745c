/*
 * Writes one sieve analysis into an exchange INI file and reads one back. The writer puts each
 * field under its section and key, with sieve rows, hydrometer readings and the slot-0 curve
 * points as numbered keys after a "Number" count. The reader first refuses files that are not
 * exchange files or, for an import, lack the analysis keys. It then reads every value into a copy
 * of the record through Reader, which swaps bad or oversized values for defaults and notes each
 * one. For an import it then applies LimitImportedSieve, names any missing sections when something
 * was noted, and only then replaces the caller's record and template name.
 */
#include "records/SieveExchange.h"

#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "records/ExchangeFiles.h"
#include "records/ImportLimits.h"
#include "records/ProgramState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The writer and the reader use the same section and key names, so a written file reads back into
// the same fields.
const QString kGeneral = QStringLiteral("General");
const QString kTestData = QStringLiteral("Test Data");
const QString kSieveSizeData = QStringLiteral("Sieve Size Data");
const QString kHydrometerData = QStringLiteral("Hydrometer Data");
const QString kResults = QStringLiteral("Results");
const QString kNumber = QStringLiteral("Number");
const QString kDescription = QStringLiteral("Description");
const QString kDescriptionLines = QStringLiteral("Description Lines");
const QString kDepth = QStringLiteral("Depth");

// Gives the key of row n, counted from 1: numbered("Size", 3) gives "Size 3".
QString numbered(const QString& stem, int n) {
    return stem + QLatin1Char(' ') + QString::number(n);
}

// Every text value goes through WriteExchangeText, the writer's counterpart of ReadExchangeText on
// the reading side.
void writeText(TIniFile& ini, const QString& section, const QString& key, const QString& value) {
    WriteExchangeText(ini, section, key, value);
}

// Reads values of the file and notes those that are there but do not convert.
class Reader {
public:
    // Holds references: the INI file and the notes list must outlive the Reader, and each problem
    // is appended to the caller's notes.
    Reader(const TIniFile& ini, QStringList& notes) : ini_(ini), notes_(notes) {}

    // A text longer than any field of the program holds takes its default.
    QString text(const QString& section, const QString& key, const QString& def = {}) const {
        // The limit is kMaxExchangeText characters, counted after ReadExchangeText. A longer text
        // is not cut short: it is dropped for the default and noted.
        const QString value = ReadExchangeText(ini_, section, key, def);
        if (value.size() <= kMaxExchangeText) return value;
        notes_ << QStringLiteral("%1: \"%2\" holds %3 characters, more than a field holds (%4); "
                                 "it was left out.")
                      .arg(section, key)
                      .arg(value.size())
                      .arg(kMaxExchangeText);
        return def;
    }

    // A number in the regional format; a file from a machine with the other
    // decimal separator reads as well, since no group separators are written.
    double number(const QString& section, const QString& key, double def) const {
        const QString value = ini_.ReadString(section, key, QString());
        // A missing key and an empty value both take the default silently; only a value that is
        // present but fails to convert is noted.
        if (value.isEmpty()) return def;
        // Values are kept in single precision: beyond it they would be
        // infinite. Its largest number, written with 15 digits, reads a hair
        // above it and is taken as the largest.
        const auto held = [](double& v) {
            if (!std::isfinite(static_cast<float>(v))) return false;
            v = std::clamp(v, -double(FLT_MAX), double(FLT_MAX));
            return true;
        };
        double v = 0;
        // The first try uses the regional format, which covers files written on a machine with the
        // same settings.
        if (numtext::tryParse(value, v) && held(v)) return v;
        const QChar sep = numtext::decimalSeparator();
        const QChar other = sep == '.' ? QChar(',') : QChar('.');
        // The second try swaps the other separator for the regional one: with ',' as the regional
        // separator, "2.5" becomes "2,5" and reads as 2.5.
        if (numtext::tryParse(QString(value).replace(other, sep), v) && held(v)) return v;
        // The note shows the default that was used, formatted the way a number is displayed.
        unreadable(section, key, value, numtext::formatGeneral(def));
        return def;
    }

    int32_t integer(const QString& section, const QString& key, int32_t def) const {
        const QString value = ini_.ReadString(section, key, QString());
        if (value.isEmpty()) return def;
        // A text that does not convert gives whatever fallback it is handed.
        if (numtext::toIntDef(value, 0) == numtext::toIntDef(value, 1))
            return numtext::toIntDef(value, def);
        unreadable(section, key, value, QString::number(def));
        return def;
    }

    double date(const QString& section, const QString& key, double def) const {
        const QString value = ini_.ReadString(section, key, QString());
        if (value.isEmpty()) return def;
        // NaN serves as the "did not convert" marker, because no real date reads as NaN.
        const double v = ini_.ReadDate(section, key, qQNaN());
        if (!std::isnan(v)) return v;
        // The note always says "today", which matches the one caller, whose default is
        // dates::today().
        unreadable(section, key, value, QStringLiteral("today"));
        return def;
    }

private:
    // Only the first 40 characters of the value go into the note, so a long, broken value does not
    // swamp the message.
    void unreadable(const QString& section, const QString& key, const QString& value,
                    const QString& taken) const {
        notes_ << QStringLiteral("%1: \"%2=%3\" does not read; %4 was taken.")
                      .arg(section, key, value.left(40), taken);
    }

    const TIniFile& ini_;
    QStringList& notes_;
};

} // namespace

void WriteSieveExchangeFile(const TSieve& s, const QString& templateName, const QString& path,
                            const QString& projectNumber) {
    // Opening an existing file keeps its keys. Nothing reaches the disk until UpdateFile, so an
    // exception from WriteSieveExchange leaves the file as it was.
    TIniFile ini(path);
    WriteSieveExchange(ini, s, templateName, projectNumber);
    ini.UpdateFile();
}

void WriteSieveExchange(TIniFile& ini, const TSieve& s, const QString& templateName,
                        const QString& projectNumber) {

    // The three key numbers and the project number are trimmed here, as the reader trims the key
    // numbers, so stored keys never carry blanks at either end.
    writeText(ini, kGeneral, QStringLiteral("Project Number"), projectNumber.trimmed());
    writeText(ini, kGeneral, QStringLiteral("Borehole Number"), s.BoreholeNumber.trimmed());
    writeText(ini, kGeneral, QStringLiteral("Sample Number"), s.SampleNumber.trimmed());
    writeText(ini, kGeneral, QStringLiteral("Test Number"), s.TestNumber.trimmed());
    // Lines end at LF; a CR (of a CR LF, or alone) stays in its line, written
    // escaped, so that each break comes back as it was.
    const QStringList lines = s.Description.split(QLatin1Char('\n'));
    writeText(ini, kGeneral, kDescription, lines.front());
    if (lines.size() > 1) {
        ini.WriteInteger(kGeneral, kDescriptionLines, static_cast<int32_t>(lines.size()));
        for (int n = 2; n <= lines.size(); ++n)
            writeText(ini, kGeneral, numbered(kDescription, n), lines[n - 1]);
    } else {
        // Deleting the count left by an earlier write makes the reader ignore any stale
        // "Description n" keys, since it looks for them only when the count is present.
        ini.DeleteKey(kGeneral, kDescriptionLines);
    }
    writeText(ini, kGeneral, QStringLiteral("Location"), s.Location);
    writeText(ini, kGeneral, QStringLiteral("Source"), s.Source);
    writeText(ini, kGeneral, QStringLiteral("Client"), s.Client);
    ini.WriteFloat(kGeneral, QStringLiteral("Northing"), s.Northing);
    ini.WriteFloat(kGeneral, QStringLiteral("Easting"), s.Easting);
    ini.WriteFloat(kGeneral, kDepth, s.Depth);
    ini.WriteFloat(kGeneral, QStringLiteral("Length"), s.Length);
    writeText(ini, kGeneral, QStringLiteral("CollectedBy"), s.CollectedBy);
    writeText(ini, kGeneral, QStringLiteral("UserDefined1"), s.UserDefined1);
    writeText(ini, kGeneral, QStringLiteral("Template"), templateName);

    ini.WriteDate(kTestData, QStringLiteral("TestDate"), s.TestDate);
    writeText(ini, kTestData, QStringLiteral("TestedBy"), s.TestedBy);
    ini.WriteFloat(kTestData, QStringLiteral("WetSampleWeight"), s.WetSampleWeight);
    ini.WriteFloat(kTestData, QStringLiteral("DrySampleWeight"), s.DrySampleWeight);
    ini.WriteFloat(kTestData, QStringLiteral("PanWeight"), s.PanWeight);
    // The reader takes SplitSample back through integer(), where any value other than 0 counts as
    // true.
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

    // Each section starts with its row count under "Number", followed by the row keys numbered
    // from 1.
    ini.WriteFloat(kSieveSizeData, kNumber, s.SieveRows.size());
    for (int n = 1; n <= s.SieveRows.size(); ++n) {
        const TSieveSizeData& row = s.SieveRows[n - 1];
        ini.WriteFloat(kSieveSizeData, numbered(QStringLiteral("Size"), n), row.SieveSize);
        writeText(ini, kSieveSizeData, numbered(QStringLiteral("Label"), n), row.SieveLabel);
        // Checked holds a plot code (kSievePlotted, kSieveNotPlotted or another value); the reader
        // defaults a missing one to kSievePlotted.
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

    // Only slot 0, this analysis's own curve, is written. Slots 1 to 4 are neither written nor
    // replaced on reading.
    const QList<TSieveResults>& points = s.Results[0];
    ini.WriteFloat(kResults, kNumber, points.size());
    for (int n = 1; n <= points.size(); ++n) {
        ini.WriteFloat(kResults, numbered(QStringLiteral("Size"), n), points[n - 1].Size);
        ini.WriteFloat(kResults, numbered(QStringLiteral("PercentPassing"), n),
                       points[n - 1].PercentPassing);
    }
}

QStringList ReadSieveExchangeFile(TSieve& sieve, QString& templateName, const QString& path,
                                  TSieveFileUse use) {
    const QString notSieveFile =
        QStringLiteral("The file %1 is not a sieve exchange file.").arg(path);
    // This check comes first, so a file that is not text is refused before it is parsed as INI.
    CheckExchangeText(path, notSieveFile);
    const TIniFile ini(path);
    bool anySection = false;
    // One of the five sections is enough for the file to count as an exchange file.
    for (const QString& section : {kGeneral, kTestData, kSieveSizeData, kHydrometerData, kResults})
        anySection = anySection || ini.SectionExists(section);
    if (!anySection) throw platform::Exception(notSieveFile);
    // An analysis is stored under its three keys: a file that does not give
    // them would be stored under its own path, or under an empty key.
    const QString borehole = ReadExchangeText(ini, kGeneral, QStringLiteral("Borehole Number"));
    const QString sample =
        ReadExchangeText(ini, kGeneral, QStringLiteral("Sample Number"), QStringLiteral("1"));
    const QString test =
        ReadExchangeText(ini, kGeneral, QStringLiteral("Test Number"), QStringLiteral("1"));
    // The lengths are checked untrimmed and before anything else is read, because these three
    // fields cannot simply fall back to a default the way other texts do.
    if (std::max({borehole.size(), sample.size(), test.size()}) > kMaxExchangeText)
        throw platform::Exception(
            QStringLiteral("The file %1 gives a borehole, sample or test number longer than "
                           "the %2 characters a field holds. It is not imported.")
                .arg(path)
                .arg(kMaxExchangeText));
    const bool keyed =
        !borehole.trimmed().isEmpty() && !sample.trimmed().isEmpty() && !test.trimmed().isEmpty();
    // An undo snapshot may be unkeyed, since it gives back what its window held, even blank keys.
    if (!keyed && use == TSieveFileUse::Import)
        throw platform::Exception(
            QStringLiteral("The file %1 does not give the borehole, sample and test number of "
                           "its analysis in its [General] section. It is not imported.")
                .arg(path));

    QStringList notes;
    const Reader r(ini, notes);
    // Read into a copy, so that the record changes only once the file is read.
    TSieve s = sieve;
    s.BoreholeNumber = borehole.trimmed();
    s.SampleNumber = sample.trimmed();
    s.TestNumber = test.trimmed();
    QStringList description{r.text(kGeneral, kDescription)};
    // "Description Lines" counts the first line too, which is "Description".
    if (ini.ValueExists(kGeneral, kDescriptionLines)) {
        QStringList uncounted;
        // Row 1 is the plain "Description" key, already read above, so only rows from 2 on are
        // added. NumberedRows reports into the throwaway list uncounted, and the single note below
        // covers the count instead.
        for (const int n :
             NumberedRows(ini, kGeneral, kDescriptionLines, {kDescription}, uncounted))
            if (n >= 2) description << r.text(kGeneral, numbered(kDescription, n));
        const int declared = ini.ReadInteger(kGeneral, kDescriptionLines, 0);
        // If "Description Lines=3" is declared but only "Description 2" exists, two lines are
        // read, and the note says "3" and 2 lines, 2 read. A declared count below 1 is also noted.
        if (declared < 1 || declared > description.size())
            notes << QStringLiteral("%1: \"%2=%3\" and %4 lines of description; %4 were read.")
                         .arg(kGeneral, kDescriptionLines,
                              ini.ReadString(kGeneral, kDescriptionLines, {}))
                         .arg(description.size());
    }
    // The lines are joined with LF, matching the writer's split, so each break comes back as it
    // was.
    s.Description = description.join(QLatin1Char('\n'));
    s.Location = r.text(kGeneral, QStringLiteral("Location"));
    s.Source = r.text(kGeneral, QStringLiteral("Source"));
    s.Client = r.text(kGeneral, QStringLiteral("Client"));
    s.Northing = r.number(kGeneral, QStringLiteral("Northing"), 0);
    s.Easting = r.number(kGeneral, QStringLiteral("Easting"), 0);
    // Files written before the depth was carried leave the record's own.
    s.Depth = r.number(kGeneral, kDepth, s.Depth);
    // Length and SplitSieve default to 2.0, and HydrometerType to 151, the 151H hydrometer.
    s.Length = r.number(kGeneral, QStringLiteral("Length"), 2.0);
    s.CollectedBy = r.text(kGeneral, QStringLiteral("CollectedBy"));
    s.UserDefined1 = r.text(kGeneral, QStringLiteral("UserDefined1"));
    // A file without a Template key keeps the template name the caller passed in.
    const QString fileTemplate = r.text(kGeneral, QStringLiteral("Template"), templateName);

    s.TestDate = r.date(kTestData, QStringLiteral("TestDate"), dates::today());
    s.TestedBy = r.text(kTestData, QStringLiteral("TestedBy"));
    s.WetSampleWeight = r.number(kTestData, QStringLiteral("WetSampleWeight"), 0);
    s.DrySampleWeight = r.number(kTestData, QStringLiteral("DrySampleWeight"), 0);
    s.PanWeight = r.number(kTestData, QStringLiteral("PanWeight"), 0);
    s.SplitSample = r.integer(kTestData, QStringLiteral("SplitSample"), 0) != 0;
    s.SplitSieve = r.number(kTestData, QStringLiteral("SplitSieve"), 2.0);
    s.WeightAfterWash = r.number(kTestData, QStringLiteral("WeightAfterWash"), 0);
    s.WashedPanWeight = r.number(kTestData, QStringLiteral("WashedPanWeight"), 0);
    s.OvenDriedWeight = r.number(kTestData, QStringLiteral("OvenDriedWeight"), 0);
    s.AirDriedWeight = r.number(kTestData, QStringLiteral("AirDriedWeight"), 0);
    s.HydrometerSampleWeight = r.number(kTestData, QStringLiteral("HydrometerSampleWeight"), 0);
    s.HydrometerPanWeight = r.number(kTestData, QStringLiteral("HydrometerPanWeight"), 0);
    s.HydrometerWeightRetained = r.number(kTestData, QStringLiteral("HydrometerWeightRetained"), 0);
    s.SpecificGravity = r.number(kTestData, QStringLiteral("SpecificGravity"), 0);
    s.HydrometerType = r.integer(kTestData, QStringLiteral("HydrometerType"), 151);
    s.UserDefined = r.text(kTestData, QStringLiteral("UserDefined"));

    // Each list is cleared before reading, so the file's rows replace the record's rows rather
    // than adding to them. NumberedRows notes declared rows the file does not hold.
    s.SieveRows.clear();
    for (const int n :
         NumberedRows(ini, kSieveSizeData, kNumber,
                      {QStringLiteral("Size"), QStringLiteral("Label"), QStringLiteral("Checked"),
                       QStringLiteral("WeightRetained"), QStringLiteral("CumulativeWeight")},
                      notes)) {
        TSieveSizeData row;
        row.SieveSize = r.number(kSieveSizeData, numbered(QStringLiteral("Size"), n), 0);
        row.SieveLabel = r.text(kSieveSizeData, numbered(QStringLiteral("Label"), n));
        // A sieve row without a plot code is plotted.
        row.Checked =
            r.integer(kSieveSizeData, numbered(QStringLiteral("Checked"), n), kSievePlotted);
        row.WeightRetained =
            r.number(kSieveSizeData, numbered(QStringLiteral("WeightRetained"), n), 0);
        row.CumulativeWeight =
            r.number(kSieveSizeData, numbered(QStringLiteral("CumulativeWeight"), n), 0);
        s.SieveRows.append(row);
    }

    s.HydrometerRows.clear();
    for (const int n : NumberedRows(
             ini, kHydrometerData, kNumber,
             {QStringLiteral("Time"), QStringLiteral("Reading"), QStringLiteral("Temperature")},
             notes)) {
        THydrometer row;
        row.Time = r.number(kHydrometerData, numbered(QStringLiteral("Time"), n), 0);
        row.Reading = r.number(kHydrometerData, numbered(QStringLiteral("Reading"), n), 0);
        row.Temperature = r.number(kHydrometerData, numbered(QStringLiteral("Temperature"), n), 0);
        s.HydrometerRows.append(row);
    }

    QList<TSieveResults>& results = s.Results[0];
    // Only this analysis's slot is cleared and refilled.
    results.clear();
    for (const int n :
         NumberedRows(ini, kResults, kNumber,
                      {QStringLiteral("Size"), QStringLiteral("PercentPassing")}, notes)) {
        TSieveResults p;
        p.Size = r.number(kResults, numbered(QStringLiteral("Size"), n), 0);
        p.PercentPassing = r.number(kResults, numbered(QStringLiteral("PercentPassing"), n), 0);
        results.append(p);
    }

    // Import limits apply only to imports. An undo snapshot is taken back as written.
    if (use == TSieveFileUse::Import) LimitImportedSieve(s, notes);

    // A damaged file has often lost whole sections as well (a cut-off file
    // its last ones): name them too. A file that is otherwise sound may leave
    // sections out, as a hand-written one does.
    if (!notes.isEmpty()) {
        const std::pair<QString, QString> lost[] = {
            {kTestData, QStringLiteral("its values took their defaults.")},
            {kSieveSizeData, QStringLiteral("no sieve rows were read.")},
            {kHydrometerData, QStringLiteral("no readings were read.")},
            {kResults, QStringLiteral("no curve is drawn until the test data are confirmed "
                                      "with OK.")}};
        for (const auto& [section, consequence] : lost)
            if (!ini.SectionExists(section))
                notes << section + QStringLiteral(": the section is missing; ") + consequence;
    }

    // This is the only point where the caller's values change. Any exception thrown earlier leaves
    // both the record and the template name untouched.
    sieve = s;
    templateName = fileTemplate;
    return notes;
}
