/*
 * Brings an imported sieve test or template into the ranges the dialogs produce, in place,
 * recording each change as one line of `notes`. Every check goes through note(), which writes the
 * section, "key=value" and what was done. Rows, readings, result points and envelope pairs are
 * filtered into fresh lists that replace the originals, while single values are reset to a default
 * or clamped. The hydrometer type is settled before the readings because the reading range checked
 * depends on it, and Min X is repaired before the X range is checked.
 */
#include "records/ImportLimits.h"

#include "platform/NumberText.h"
#include "records/EntryLimits.h"
#include "records/Template.h"

#include <algorithm>
#include <cmath>

namespace {

QString num(double v) {
    return numtext::formatGeneral(v);
}

void note(QStringList& notes, const QString& section, const QString& key, const QString& value,
          const QString& what) {
    // For example section "Test Data", key "PanWeight", value "-3" and "is below 0; 0 was taken."
    // give: Test Data: "PanWeight=-3" is below 0; 0 was taken.
    notes << QStringLiteral("%1: \"%2=%3\" %4").arg(section, key, value, what);
}

// Sizes are kept in single precision: one that is 0 there is no size.
bool sizeInRange(double size) {
    // The lower bound is tested after narrowing to float, so a size such as 1e-50 is above 0 as a
    // double but 0 as a float and is refused; the upper bound is tested on the double, 10,000
    // itself passing.
    return static_cast<float>(size) > 0 && size <= kMaxImportedSize;
}

// A result is held in single precision: a size too small for it reads back as 0.
bool resultSizeInRange(double size) {
    return sizeInRange(size) && static_cast<float>(size) > 0;
}

// The hydrometers: 151H reads specific gravities near 1, 152H grams per
// litre; user-defined hydrometers are numbered from 153.
constexpr int32_t kHydrometer151 = 151;
constexpr int32_t kHydrometer152 = 152;
constexpr int32_t kFirstUserHydrometer = 153;

// Readings above this are no 151H readings, whatever else they are.
constexpr double kAbove151Readings = 2;

bool readsIn151Range(double reading) {
    return reading == 0 || Reading151HInRange(reading); // 0: an empty cell
}
bool readsIn152Range(double reading) {
    return Reading152HInRange(reading);
}

// A hydrometer type the program has and that fits the readings.
void limitHydrometerType(TSieve& s, QStringList& notes) {
    // One reading above 2 marks the whole set as grams per litre: readings 1.020 and 1.012 fit
    // 151, while adding one reading of 35 makes them fit 152.
    const bool gramsPerLitre =
        std::any_of(s.HydrometerRows.cbegin(), s.HydrometerRows.cend(),
                    [](const THydrometer& h) { return h.Reading > kAbove151Readings; });
    const int32_t fits = gramsPerLitre ? kHydrometer152 : kHydrometer151;
    const QString testData = QStringLiteral("Test Data");
    // Only 151 is switched for such readings; a 152 whose readings are all at or below 2, and
    // every type from 153 on, stays as read.
    if (s.HydrometerType == kHydrometer151 && gramsPerLitre) {
        // A file without the key reads as 151 too.
        note(notes, testData, QStringLiteral("HydrometerType"), QString::number(s.HydrometerType),
             QStringLiteral("(151H) does not fit the readings, which are 152H readings (grams "
                            "per litre); 152 was taken."));
        s.HydrometerType = kHydrometer152;
    } else if (s.HydrometerType != kHydrometer151 && s.HydrometerType != kHydrometer152 &&
               s.HydrometerType < kFirstUserHydrometer) {
        note(notes, testData, QStringLiteral("HydrometerType"), QString::number(s.HydrometerType),
             QStringLiteral("is no hydrometer of the program (151H, 152H, or a user-defined one "
                            "from 153 on); %1, which fits the readings, was taken.")
                 .arg(fits));
        // For example type 0 with readings 1.020 and 1.012 becomes 151; type 100 with a reading of
        // 35 becomes 152.
        s.HydrometerType = fits;
    }
}

bool percentInRange(double percent) {
    return percent >= 0 && percent <= 100;
}

// A code the dialogs offer, from low to high; anything else takes `def`.
void code(QStringList& notes, const QString& section, const QString& key, int32_t& value,
          int32_t low, int32_t high, int32_t def) {
    // A value inside low..high, both ends included, passes without a note.
    if (value >= low && value <= high) return;
    note(notes, section, key, QString::number(value),
         QStringLiteral("is no choice of the dialogs (%1 to %2); %3 was taken.")
             .arg(low)
             .arg(high)
             .arg(def));
    value = def;
}

void percent(QStringList& notes, const QString& section, const QString& key, int32_t& value) {
    if (value >= 0 && value <= 100) return;
    // The nearer end is taken: 120 becomes 100 and -5 becomes 0.
    const int32_t taken = std::clamp(value, 0, 100);
    note(notes, section, key, QString::number(value),
         QStringLiteral("is outside 0 to 100 percent; %1 was taken.").arg(taken));
    value = taken;
}

} // namespace

bool ImportedSizeInRange(double size) {
    return sizeInRange(size);
}

void LimitImportedSieve(TSieve& s, QStringList& notes) {
    const QString testData = QStringLiteral("Test Data");
    // Each entry pairs the key as it appears in the file with a pointer into `s`, so one loop
    // checks every weight and the note names the key the user can find.
    const std::pair<const char*, double*> weights[] = {
        {"WetSampleWeight", &s.WetSampleWeight},
        {"DrySampleWeight", &s.DrySampleWeight},
        {"PanWeight", &s.PanWeight},
        {"WeightAfterWash", &s.WeightAfterWash},
        {"WashedPanWeight", &s.WashedPanWeight},
        {"OvenDriedWeight", &s.OvenDriedWeight},
        {"AirDriedWeight", &s.AirDriedWeight},
        {"HydrometerSampleWeight", &s.HydrometerSampleWeight},
        {"HydrometerPanWeight", &s.HydrometerPanWeight},
        {"SpecificGravity", &s.SpecificGravity}};
    for (const auto& [key, value] : weights)
        if (*value < 0) {
            note(notes, testData, QLatin1String(key), num(*value),
                 QStringLiteral("is below 0; 0 was taken."));
            *value = 0;
        }
    // A specific gravity the data entry cannot hold gives no K factor, and so
    // no diameters; 0 is a file that gives none.
    if (s.SpecificGravity != 0 &&
        !SpecificGravityInRange(SpecificGravityAsHeld(s.SpecificGravity))) {
        const double taken =
            s.SpecificGravity < kMinSpecificGravity ? kMinSpecificGravity : kMaxSpecificGravity;
        note(notes, testData, QStringLiteral("SpecificGravity"), num(s.SpecificGravity),
             QStringLiteral("is outside %1 to %2; %3 was taken.")
                 .arg(num(kMinSpecificGravity), num(kMaxSpecificGravity), num(taken)));
        s.SpecificGravity = taken;
    }
    // 0 is "not chosen yet": the data entry takes the finest sieve then.
    if (s.SplitSieve < 0 || s.SplitSieve > kMaxImportedSize) {
        note(notes, testData, QStringLiteral("SplitSieve"), num(s.SplitSieve),
             QStringLiteral("is outside 0 to 10,000 mm; 2 was taken."));
        s.SplitSieve = 2.0;
    }

    const QString sieveData = QStringLiteral("Sieve Size Data");
    QList<TSieveSizeData> rows;
    // Row numbers in the notes are 1-based positions in the imported list, counted before any row
    // is dropped, so a dropped row does not shift the numbers of later rows.
    for (int i = 0; i < s.SieveRows.size(); ++i) {
        // A copy, so zeroed weights reach the result only through `rows`, which gets just the kept
        // rows.
        TSieveSizeData row = s.SieveRows[i];
        const QString n = QString::number(i + 1);
        if (!sizeInRange(row.SieveSize)) {
            note(notes, sieveData, QStringLiteral("Size ") + n, num(row.SieveSize),
                 QStringLiteral("is outside 0 to 10,000 mm; the sieve row was left out."));
            continue;
        }
        // The key texts end in a blank so that appending n gives keys such as "WeightRetained 3".
        for (auto [key, value] : {std::pair{"WeightRetained ", &row.WeightRetained},
                                  std::pair{"CumulativeWeight ", &row.CumulativeWeight}})
            if (*value < 0) {
                note(notes, sieveData, QLatin1String(key) + n, num(*value),
                     QStringLiteral("is below 0; 0 was taken."));
                *value = 0;
            }
        rows << row;
    }
    s.SieveRows = rows;

    // Must run before the loop below: the reading range checked for each row depends on the
    // settled type.
    limitHydrometerType(s, notes);
    const QString hydrometerData = QStringLiteral("Hydrometer Data");
    QList<THydrometer> readings;
    for (int i = 0; i < s.HydrometerRows.size(); ++i) {
        THydrometer row = s.HydrometerRows[i];
        const QString n = QString::number(i + 1);
        // A negative time drops the whole reading, before its value or temperature is looked at.
        if (row.Time < 0) {
            note(notes, hydrometerData, QStringLiteral("Time ") + n, num(row.Time),
                 QStringLiteral("is below 0; the reading was left out."));
            continue;
        }
        // Only the built-in types are range-checked; readings of a user-defined hydrometer (153
        // on) are kept whatever their value.
        if (s.HydrometerType == kHydrometer151 && !readsIn151Range(row.Reading)) {
            note(notes, hydrometerData, QStringLiteral("Reading ") + n, num(row.Reading),
                 QStringLiteral("is outside 1.000 to 1.038 for the 151H hydrometer; the reading "
                                "was left out."));
            continue;
        }
        if (s.HydrometerType == kHydrometer152 && !readsIn152Range(row.Reading)) {
            note(notes, hydrometerData, QStringLiteral("Reading ") + n, num(row.Reading),
                 QStringLiteral("is outside 0 to 60 for the 152H hydrometer; the reading was "
                                "left out."));
            continue;
        }
        // 0 is an empty cell: the reading takes the temperature before it.
        if (row.Temperature != 0 && !TemperatureInRange(row.Temperature)) {
            note(notes, hydrometerData, QStringLiteral("Temperature ") + n, num(row.Temperature),
                 QStringLiteral("is outside 16 to 30 degrees; it was left empty."));
            row.Temperature = 0;
        }
        readings << row;
    }
    s.HydrometerRows = readings;

    const QString resultsSection = QStringLiteral("Results");
    QList<TSieveResults> points;
    // Only the first result set, Results[0], is checked; any other stays as read.
    const QList<TSieveResults>& results = s.Results[0];
    for (int i = 0; i < results.size(); ++i) {
        const TSieveResults& p = results[i];
        const QString n = QString::number(i + 1);
        // The size is tested first, so a point wrong in both size and percentage gets one note,
        // about its size.
        if (!resultSizeInRange(p.Size))
            note(notes, resultsSection, QStringLiteral("Size ") + n, num(p.Size),
                 QStringLiteral("is outside 0 to 10,000 mm (or too small for single precision); "
                                "the point was left out."));
        else if (!percentInRange(p.PercentPassing))
            note(notes, resultsSection, QStringLiteral("PercentPassing ") + n,
                 num(p.PercentPassing),
                 QStringLiteral("is outside 0 to 100 percent; the point was left out."));
        else
            points << p;
    }
    s.Results[0] = points;
}

void LimitImportedTemplate(TTemplate& t, TEnvelope& envelope, QStringList& notes) {
    const QString layout = QStringLiteral("Layout");
    // For example a Layout Selection of 5 becomes 1, with a note.
    code(notes, layout, QStringLiteral("Layout Selection"), t.LayoutSelection, 1, 3, 1);
    percent(notes, layout, QStringLiteral("Graph Height"), t.GraphHeight);
    percent(notes, layout, QStringLiteral("Legend Height"), t.LegendHeight);
    percent(notes, layout, QStringLiteral("Header Height"), t.HeaderHeight);

    const QString legend = QStringLiteral("Legend");
    for (int i = 0; i < t.ColumnCount(); ++i)
        percent(notes, legend, QStringLiteral("Column Width %1").arg(i + 1), t.ColumnPercentage[i]);

    const QString header = QStringLiteral("Header");
    code(notes, header, QStringLiteral("Header Selection"), t.HeaderSelection, 1, 4, 1);
    for (int j = 0; j < 3; ++j) {
        percent(notes, header, QStringLiteral("Row Height %1").arg(j + 1), t.HeaderRow[j]);
        percent(notes, header, QStringLiteral("Column Width %1").arg(j + 1), t.HeaderColumn[j]);
    }

    const QString classification = QStringLiteral("Classification");
    // The range runs over the enumerator values from clsNone to clsBS5930; anything else becomes
    // clsUnified.
    code(notes, classification, QStringLiteral("Classification"), t.Classification, clsNone,
         clsBS5930, clsUnified);
    code(notes, classification, QStringLiteral("Title Justification"), t.TitleJustify, 0, 2, 0);
    code(notes, QStringLiteral("Specifications"), QStringLiteral("Shade Style"), t.SpecShadeStyle,
         0, 2, 0);

    const QString axes = QStringLiteral("Axes");
    // Min X is repaired first so the range test below sees the repaired value: Min X 0 with Max X
    // 100 becomes 0.001 to 100 with a single note.
    if (!GrainAxisMinimumFits(t.MinX)) {
        note(notes, axes, QStringLiteral("Min X"), numtext::formatSingle(t.MinX),
             QStringLiteral("is not above 0 on the logarithmic axis; 0.001 was taken."));
        t.MinX = 0.001f;
    }
    // When the range fails, both ends are replaced, not only Max X, even though the note names Max
    // X.
    if (!AxisRangeFits(t.MinX, t.MaxX)) {
        note(notes, axes, QStringLiteral("Max X"), numtext::formatSingle(t.MaxX),
             QStringLiteral("is not above Min X; the axis took 0.001 to 1000."));
        t.MinX = 0.001f;
        t.MaxX = 1000.0f;
    }
    if (!AxisRangeFits(t.MinY, t.MaxY)) {
        note(notes, axes, QStringLiteral("Max Y"), numtext::formatSingle(t.MaxY),
             QStringLiteral("is not above Min Y; the axis took 0 to 100."));
        t.MinY = 0.0f;
        t.MaxY = 100.0f;
    }

    // The lower and upper limits go in pairs: a pair with a point outside is
    // left out whole.
    const QString specifications = QStringLiteral("Specifications");
    TEnvelope kept;
    // Pairs are counted up to the shorter list; points beyond it in the longer list are dropped
    // without a note.
    const auto count = std::min(envelope.Lower.size(), envelope.Upper.size());
    for (qsizetype m = 0; m < count; ++m) {
        const TEnvelopePoint& lo = envelope.Lower[m];
        const TEnvelopePoint& up = envelope.Upper[m];
        const QString n = QString::number(m + 1);
        // Any one of the four values out of range drops the pair, with one note showing all four.
        if (!sizeInRange(lo.Size) || !sizeInRange(up.Size) || !percentInRange(lo.Percent) ||
            !percentInRange(up.Percent)) {
            notes << QStringLiteral("%1: envelope point %2 (%3 mm at %4 %, %5 mm at %6 %) is "
                                    "outside 0 to 10,000 mm or 0 to 100 percent; it was left out.")
                         .arg(specifications, n, num(lo.Size), num(lo.Percent), num(up.Size),
                              num(up.Percent));
            continue;
        }
        kept.Lower << lo;
        kept.Upper << up;
    }
    envelope = kept;
    // The point count is reset to the pairs kept, so it matches the envelope even when the file's
    // count differed and nothing was dropped.
    t.nSpecPts = static_cast<int32_t>(kept.Lower.size());
}
