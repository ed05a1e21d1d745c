/*
 * Builds the cases that compare the data entry dialog with the test sheet model: hand-made
 * fixtures first, then analyses drawn from a seeded std::mt19937. Each Case pairs a TSieve record
 * with flags for the fill (the split sieve row, a comma locale, an extra unnamed hydrometer) and a
 * list of Actions replayed after the fill. allCases appends the generated cases after the fixtures
 * and feeds them all from one Random, so each draw in generated shifts every later case.
 * hydrometers gives the user list whose indices 153 to 155 the records name.
 */
#pragma once

#include "records/SieveRecord.h"
#include "records/UserHydrometers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

// Analyses for the equivalence of the data entry dialog and the test sheet
// model: a table of named fixtures and analyses generated from a fixed seed.
// Each case is a record, what the user does after the fill, and OK.
namespace sheet_cases {

// What the user does after the fill.
struct Action {
    enum Kind {
        Type,       // types Text into numeric field Field, key by key
        Cell,       // types Text into cell (Col, Row) of grid Grid, key by key, and leaves the grid
        LeaveCell,  // moves from hydrometer cell (Col, Row) to the next row
        Mark,       // clicks the plot mark of row Row of grid Grid
        Split,      // clicks "Sample Split for Washing"
        SplitSieve, // picks Text in "Sieve Used for Split"
        HydroType,  // picks Text in the hydrometer type list
        Basis,      // clicks "of Hydrometer Sample" (Row 1) or "of Total Sample" (Row 0)
        Gravity,    // sets the specific gravity to Value
        Insert,     // Insert with hydrometer row Row current
        Delete,     // Delete with hydrometer row Row current
        TestedBy,   // sets "Tested By" to Text
    };
    Kind kind;
    // A name spelled as in fieldNames(); only type() sets it.
    QString field;
    int grid = 0; // 0 sieve grid, 1 washed grid, 2 hydrometer grid
    // Column within the grid; set by cell() and by the LeaveCell actions written out in braces.
    int col = 0;
    int row = 0;
    // Keys typed or the item picked; the fixtures' LeaveCell actions carry text as well.
    QString text;
    // Only act() passes a value, and only Gravity actions give one that is not 0.
    double value = 0;
};

// fixtures() builds it with a braced list in member order (name, sieve, includeSplitSieve,
// commaLocale, actions, unnamedHydrometer), so reordering the members would change what those
// lists set.
struct Case {
    QString name;
    TSieve sieve;
    // One fixture clears it, and generated() keeps it in about nine cases of ten.
    bool includeSplitSieve = true;
    bool commaLocale = false;
    QList<Action> actions;
    // The user hydrometer list holds one more, with no name.
    bool unnamedHydrometer = false;
};

// Names of the numeric fields in the order a capture lists them.
inline const QStringList& fieldNames() {
    // Function-local static, built once on first call and returned by reference; the typed list in
    // generated() uses the same spellings.
    static const QStringList names = {
        "WetSampleWeight", "DrySampleWeight",  "PanWeight",           "CalcWeight",
        "WeightAfterWash", "WashedPanWeight",  "WashedSampleWeight",  "CalcWashedWeight",
        "Accuracy",        "AirDried",         "OvenDried",           "CorFactor",
        "HydrometerWgt",   "HydrometerPanWgt", "HydrometerSampleWgt", "HydrometerWgtRetained",
        "CorWeight"};
    return names;
}

// The user hydrometers every case is given: two of one name, as the list allows.
inline THydrometerClass hydrometers() {
    THydrometerClass list;
    // a keeps the default factors; b and c set FactorA, FactorB and Ro.
    SUserDefHydro a, b, c;
    a.Name = "Soil A";
    a.Indx = 153;
    b.Name = "Lab B";
    b.Indx = 154;
    b.FactorA = 180.5;
    b.FactorB = -3.52;
    b.Ro = 0.998;
    // c repeats a's name under another index, so a lookup by name alone cannot tell them apart; a
    // fixture selects 155 to test this.
    c.Name = "Soil A";
    c.Indx = 155;
    c.FactorA = 201;
    c.FactorB = -4.1;
    c.Ro = 1.002;
    list.Entries = {a, b, c};
    return list;
}

// checked defaults to kSievePlotted; the cumulative-entry fixtures pass a nonzero cumulative with
// a zero retained weight.
inline TSieveSizeData row(double size, const char* label, double retained, double cumulative = 0,
                          int32_t checked = kSievePlotted) {
    TSieveSizeData d;
    d.Checked = checked;
    d.SieveSize = size;
    d.SieveLabel = QString::fromUtf8(label);
    d.WeightRetained = retained;
    d.CumulativeWeight = cumulative;
    return d;
}

inline THydrometer reading(double time, double value, double temperature) {
    THydrometer h;
    h.Time = time;
    h.Reading = value;
    h.Temperature = temperature;
    return h;
}

inline Action type(const char* field, const char* text) {
    return {Action::Type, field, 0, 0, 0, text, 0};
}
// Sets grid, column, row and text; col and row are positions in that grid.
inline Action cell(int grid, int col, int row, const char* text) {
    return {Action::Cell, {}, grid, col, row, text, 0};
}
// Serves every kind needing at most a row, text, value and grid; col stays 0, so actions that need
// a column use cell() or braces.
inline Action act(Action::Kind kind, int row = 0, const char* text = "", double value = 0,
                  int grid = 0) {
    return {kind, {}, grid, 0, row, text, value};
}

// A whole test: dry sieving down to No. 10, split there, the fines washed
// and sieved, a moisture sample and 152H readings.
inline TSieve wholeTest() {
    TSieve s;
    s.BoreholeNumber = "BH1";
    s.SampleNumber = "S1";
    s.TestNumber = "T1";
    s.TestDate = 45123;
    s.TestedBy = "JS";
    s.WetSampleWeight = 612.5;
    s.DrySampleWeight = 598.3;
    s.PanWeight = 98.3;
    s.SplitSample = true;
    // Equals the No. 10 row's size, so the split falls on a listed row.
    s.SplitSieve = 2;
    s.WeightAfterWash = 115.7;
    s.WashedPanWeight = 100;
    s.AirDriedWeight = 105.2;
    s.OvenDriedWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    // Positive here; the moisture fixtures use a negative value for the total-sample basis and a
    // positive one for the hydrometer-sample basis.
    s.HydrometerWeightRetained = 0.5;
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    // Indices edited later: [2] 1 in, [3] 3/8 in, [4] No. 4, [6] No. 20, [7] No. 40.
    s.SieveRows = {
        row(75, "3 in", 0),        row(50, "2 in", 0),        row(25, "1 in", 35.5),
        row(9.5, "3/8 in", 60.25), row(4.75, "No. 4", 44.25), row(2, "No. 10", 40),
        row(0.85, "No. 20", 5.2),  row(0.425, "No. 40", 4.1), row(0.075, "No. 200", 6.3)};
    s.HydrometerRows = {reading(2, 33, 20),    reading(5, 28, 20),  reading(15, 22, 21),
                        reading(30, 18, 21.5), reading(60, 14, 22), reading(250, 10, 22),
                        reading(1440, 7, 21)};
    return s;
}

inline QList<Case> fixtures() {
    QList<Case> out;
    // Returns a reference into out so the caller can set a flag on the case just added; each
    // caller uses it before the next append, which could reallocate the list.
    const auto add = [&](const char* name, const TSieve& s) -> Case& {
        out.append(Case{name, s, true, false, {}, false});
        return out.last();
    };
    {
        TSieve s;
        // A TestDate with a fractional part.
        s.TestDate = 44000.5;
        s.DrySampleWeight = 1598.3;
        s.PanWeight = 98.3;
        s.WetSampleWeight = 1650;
        s.SpecificGravity = 2.65;
        s.HydrometerType = 152;
        s.SieveRows = {row(75, "3 in", 0),         row(37.5, "1.5 in", 120.25),
                       row(19, "3/4 in", 310.4),   row(9.5, "3/8 in", 250),
                       row(4.75, "No. 4", 190.35), row(2, "No. 10", 160.1),
                       row(0.425, "No. 40", 210),  row(0.075, "No. 200", 180.7)};
        // No split, wash or hydrometer readings: dry sieve rows only.
        add("dry sieve", s);
    }
    add("split with washed rows", wholeTest());
    add("split, the split sieve with the washed rows", wholeTest()).includeSplitSieve = false;
    {
        // One TSieve is edited and added step by step; each add copies it, so every case keeps the
        // fields as they stood at its add.
        TSieve s = wholeTest();
        s.HydrometerWeightRetained = -12.5; // of the total sample
        add("moisture sample, total-sample basis", s);
        s.HydrometerWeightRetained = 12.5;
        add("moisture sample, hydrometer-sample basis", s);
        s.AirDriedWeight = 514.2; // the whole sample's moisture
        s.OvenDriedWeight = 500;
        add("moisture defaults, hydrometer-sample basis", s);
        s.HydrometerWeightRetained = -12.5;
        add("moisture defaults, total-sample basis", s);
        s.OvenDriedWeight = 520; // drier than wet
        add("moisture, dry above wet", s);
    }
    {
        TSieve s = wholeTest();
        s.HydrometerType = 151;
        s.HydrometerRows = {reading(2, 1.0215, 20),   reading(5, 1.018, 20.5),
                            reading(15, 1.0142, 21),  reading(30, 1.011, 22),
                            reading(60, 1.008, 23),   reading(250, 1.004, 24),
                            reading(1440, 1.0385, 21)};
        add("151H", s);
        s.SpecificGravity = 2.72;
        add("151H, Gs between the table columns", s);
    }
    {
        TSieve s = wholeTest();
        // After the usual readings: a later time, a time of zero, and a temperature of zero.
        s.HydrometerRows.append(reading(2880, 60.5, 21));
        s.HydrometerRows.append(reading(0, 20, 21));
        s.HydrometerRows.append(reading(4000, 5, 0));
        add("152H with readings out of range", s);
        s.SpecificGravity = 2.81;
        add("152H, Gs 2.81", s);
    }
    {
        TSieve s = wholeTest();
        // Index 154 is b, "Lab B", in hydrometers().
        s.HydrometerType = 154;
        s.HydrometerRows = {reading(0.5, 1.025, 19), reading(1, 1.02, 19.5), reading(4, 1.015, 20),
                            reading(30, 1.008, 0), reading(1440, 1.001, 12)};
        add("user hydrometer", s);
        s.HydrometerType = 155; // the second of two of one name
        add("user hydrometer sharing its name", s);
        s.HydrometerType = 170; // deleted from the list
        add("user hydrometer no longer listed", s);
    }
    {
        TSieve s;
        s.DrySampleWeight = 600;
        s.PanWeight = 100;
        // Cumulative weights on the first two rows only, with retained weights left at 0; No. 10
        // carries a retained weight.
        s.SieveRows = {row(25, "1 in", 0, 50), row(9.5, "3/8 in", 0, 130), row(4.75, "No. 4", 0),
                       row(2, "No. 10", 40)};
        add("cumulative entry, dry", s);
        TSieve w = wholeTest();
        // Rows 6 and 7, finer than the split sieve, switched to cumulative entry.
        w.SieveRows[6] = row(0.85, "No. 20", 0, 4.5);
        w.SieveRows[7] = row(0.425, "No. 40", 0, 9.25);
        add("cumulative entry, washed", w);
    }
    {
        TSieve s = wholeTest();
        s.SieveRows[2].WeightRetained = 900; // past the dry sample weight
        s.HydrometerRows[1].Temperature = 35;
        s.HydrometerRows[2].Temperature = 12;
        s.HydrometerSampleWeight = 400; // percent finer above 100
        add("messages", s);
        TSieve d = wholeTest();
        // Row 3 takes row 2's size, 25.
        d.SieveRows[3].SieveSize = 25.0;
        add("duplicate sizes", d);
        TSieve l = wholeTest();
        // Row 4 takes row 5's label.
        l.SieveRows[4].SieveLabel = "No. 10";
        add("duplicate labels", l);
    }
    add("empty record", TSieve());
    {
        TSieve s;
        // Checked set to 0 and 1 as well as the two named constants, and row e with a retained
        // weight of -2.
        s.SieveRows = {row(9.5, "a", 0, 0, 0), row(4.75, "b", 5, 0, 0),
                       row(2, "c", 0, 0, kSieveNotPlotted), row(0.425, "d", 0, 0, 1),
                       row(0.25, "e", -2, 0, kSievePlotted)};
        // Stored points include 0.4251 beside the 0.425 row; none lie at 9.5 or 2.
        s.Results[0] = {{4.75, 61.234}, {0.4251, 12}, {0.425, 13}, {0.25, 7}};
        add("plot codes and stored points", s);
    }
    {
        TSieve s = wholeTest();
        s.TestDate = -100000; // before the date picker's range
        s.TestedBy = " leading and trailing ";
        add("date before the picker's range", s);
        s.TestDate = 3000000; // after it
        add("date after the picker's range", s);
        s.TestDate = std::numeric_limits<double>::quiet_NaN();
        add("no date", s);
        s.TestDate = 1e300; // no date a calendar holds
        s.TestedBy = QString(40000, 'x');
        add("date out of every range, a name too long for a field", s);
        s.TestDate = 45123;
        s.TestedBy = "two\nlines";
        s.UserDefined = "a|b";
        add("texts with a line break and a bar", s);
    }
    {
        TSieve s = wholeTest();
        s.HydrometerType = 170;
        add("user hydrometer no longer listed, one listed without a name", s).unnamedHydrometer =
            true;
    }
    {
        TSieve s = wholeTest();
        s.WetSampleWeight = std::numeric_limits<double>::infinity();
        s.DrySampleWeight = std::numeric_limits<double>::quiet_NaN();
        s.HydrometerPanWeight = 1e-7;
        s.WeightAfterWash = 1.5e20;
        add("weights no field can show", s);
    }
    {
        TSieve s = wholeTest();
        s.WetSampleWeight = 612.123456789;
        // Differs from 98.3 only past the fifteenth significant digit.
        s.PanWeight = 98.30000000000001;
        s.SieveRows[3].WeightRetained = 60.254999;
        // One third has no finite decimal text.
        s.SieveRows[7].WeightRetained = 1.0 / 3;
        s.HydrometerRows[0].Reading = 33.333333;
        add("weights rounded through their texts", s);
    }
    add("comma decimal separator", wholeTest()).commaLocale = true;
    {
        TSieve s = wholeTest();
        s.HydrometerType = 151;
        s.HydrometerRows = {reading(2, 1.02, 20), reading(5, 1.018, 20)};
        Case& c = add("typed edits", s);
        // Replayed in order: the malformed texts "612x.5" and "1e", sieve, washed and hydrometer
        // cells, the total-sample basis, a switch to 152H, a gravity, an insert then a delete; the
        // last two Marks click washed row 1 twice.
        c.actions = {type("PanWeight", "100"),
                     type("DrySampleWeight", "612x.5"),
                     cell(0, 3, 2, "40.5"),
                     act(Action::Mark, 3),
                     type("WeightAfterWash", "1e"),
                     type("WashedPanWeight", "99.5"),
                     cell(1, 3, 1, "6"),
                     type("AirDried", "110"),
                     type("HydrometerWgtRetained", "2"),
                     act(Action::Basis, 0),
                     act(Action::HydroType, 0, "152H"),
                     {Action::LeaveCell, {}, 2, 1, 0, "75", 0},
                     {Action::LeaveCell, {}, 2, 1, 1, "25", 0},
                     act(Action::Gravity, 0, "", 2.7),
                     cell(2, 2, 1, "22"),
                     act(Action::Insert, 1),
                     cell(2, 0, 2, "15"),
                     act(Action::Delete, 0),
                     act(Action::TestedBy, 0, "AB"),
                     act(Action::Mark, 1, "", 0, 1),
                     act(Action::Mark, 1, "", 0, 1)};
    }
    {
        Case& c = add("split and unsplit", wholeTest());
        // Split is clicked twice between two split-sieve picks, and the hydrometer type is picked
        // by a name two list entries share.
        c.actions = {act(Action::SplitSieve, 0, "No. 40"), act(Action::Split), act(Action::Split),
                     act(Action::SplitSieve, 0, "No. 4"), act(Action::HydroType, 0, "Soil A")};
    }
    {
        // wholeTest's sieve rows with every retained weight zeroed; PanWeight is then typed twice,
        // 200 and then 300.
        TSieve s;
        s.SpecificGravity = 2.65;
        s.HydrometerType = 152;
        s.SieveRows = wholeTest().SieveRows;
        for (TSieveSizeData& r : s.SieveRows)
            r.WeightRetained = 0;
        Case& c = add("a blank test typed in", s);
        c.actions = {type("WetSampleWeight", "1850"),
                     type("DrySampleWeight", "1700"),
                     type("PanWeight", "200"),
                     type("PanWeight", "300"),
                     type("OvenDried", "100"),
                     cell(0, 3, 3, "120"),
                     cell(0, 4, 4, "300"),
                     act(Action::Split),
                     act(Action::SplitSieve, 0, "No. 10")};
    }
    return out;
}

// Random numbers from the standard's own engine, mapped by hand so that every
// library gives the same analyses.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // mt19937 returns uint_fast32_t, which may be wider than 32 bits, but its values fit in 32, so
    // the cast loses nothing.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // Requires hi >= lo. E.g. between(0, 99) with next() = 1234567 gives 1234567 % 100 = 67.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % uint32_t(hi - lo + 1)); }
    // chance(0) is never true and chance(100) always is.
    bool chance(int percent) { return between(0, 99) < percent; }
    // lo to hi in steps of 10^-decimals.
    double amount(double lo, double hi, int decimals) {
        const double scale = std::pow(10.0, decimals);
        // next() / 2^32 lies in [0, 1), so x lies in [lo, hi); rounding may still reach hi. E.g.
        // amount(0, 10, 1) with next() = 429496730 gives x = 1.0000000009, times 10 rounds to 10,
        // returning 1.0.
        const double x = lo + (hi - lo) * (next() / 4294967296.0);
        return std::round(x * scale) / scale;
    }

private:
    std::mt19937 engine_;
};

// Eighteen sieves, coarse to fine; generated() takes runs from it by index and stops at its end.
inline const QList<TSieveSizeData>& standardSieves() {
    static const QList<TSieveSizeData> sieves = {
        row(75, "3 in", 0),     row(50, "2 in", 0),      row(37.5, "1.5 in", 0),
        row(25, "1 in", 0),     row(19, "3/4 in", 0),    row(12.5, "1/2 in", 0),
        row(9.5, "3/8 in", 0),  row(4.75, "No. 4", 0),   row(2.36, "No. 8", 0),
        row(2, "No. 10", 0),    row(1.18, "No. 16", 0),  row(0.85, "No. 20", 0),
        row(0.6, "No. 30", 0),  row(0.425, "No. 40", 0), row(0.3, "No. 50", 0),
        row(0.25, "No. 60", 0), row(0.15, "No. 100", 0), row(0.075, "No. 200", 0)};
    return sieves;
}

inline double weight(Random& r, double lo, double hi) {
    // One time in twenty a multiple of one third between 1/3 and 1000, ignoring lo and hi;
    // otherwise amount() with 0 to 3 decimals.
    if (r.chance(5)) return (r.between(1, 3000) + 0.0) / 3; // no short text
    return r.amount(lo, hi, r.between(0, 3));
}

// n only names the case and its borehole; every value comes from r.
inline Case generated(Random& r, int n) {
    Case c;
    c.name = QStringLiteral("generated %1").arg(n);
    TSieve& s = c.sieve;
    s.BoreholeNumber = QStringLiteral("BH%1").arg(n);
    // Nine dates in ten between 40000 and 46000, a fifth of them with three decimals; the rest
    // whole numbers from -5 to 5.
    s.TestDate = r.chance(90) ? r.amount(40000, 46000, r.chance(20) ? 3 : 0) : r.between(-5, 5);
    s.TestedBy = r.chance(70) ? QStringLiteral("Tech %1").arg(r.between(1, 9)) : QString();
    s.UserDefined = r.chance(30) ? QStringLiteral("note %1").arg(n) : QString();

    // Sample weights: mostly as weighed, now and then inconsistent or missing.
    s.PanWeight = r.chance(85) ? weight(r, 50, 300) : 0;
    // Kept apart so it sizes the sieve shares even when DrySampleWeight is drawn unrelated to it.
    const double dry = weight(r, 200, 3000);
    s.DrySampleWeight = r.chance(90) ? s.PanWeight + dry : weight(r, 0, 500);
    s.WetSampleWeight = r.chance(85) ? s.DrySampleWeight + weight(r, 0, 300) : 0;

    // Sieve rows: a run of standard sieves, now and then out of order or doubled.
    const int first = r.between(0, 10);
    const int count = r.between(0, 12);
    // The sample spread over count rows with 40% headroom, so drawn weights can sum past it; max
    // keeps a count of 0 from dividing by zero. E.g. dry 1200, count 6: 1200 / 6 * 1.4 = 280.
    const double share = dry / std::max(1, count) * 1.4;
    // Cumulative entry covers at most the first three rows; the first row outside it clears the
    // flag for all rows after.
    bool cumulative = r.chance(15);
    double runningCumulative = 0;
    for (int i = 0; i < count && first + i < standardSieves().size(); ++i) {
        TSieveSizeData d = standardSieves()[first + i];
        const int code = r.between(0, 99);
        // 70% kSievePlotted, 10% kSieveNotPlotted, 15% 0, 5% 7.
        d.Checked = code < 70 ? kSievePlotted : code < 80 ? kSieveNotPlotted : code < 95 ? 0 : 7;
        if (cumulative && i < 3) {
            runningCumulative += weight(r, 0, share);
            d.CumulativeWeight = runningCumulative;
        } else {
            cumulative = false;
            const int w = r.between(0, 99);
            // 80% a weight up to share, 12% zero, 8% a negative weight.
            d.WeightRetained = w < 80 ? weight(r, 0, share) : w < 92 ? 0 : -weight(r, 0, 5);
            if (r.chance(5)) d.CumulativeWeight = weight(r, 0, dry);
        }
        // Rarely a size off the standard list or a label that may repeat the No. 10 row's.
        if (r.chance(2)) d.SieveSize = r.amount(0.05, 80, 3);
        if (r.chance(2)) d.SieveLabel = QStringLiteral("No. 10");
        s.SieveRows.append(d);
    }
    if (s.SieveRows.size() > 2 && r.chance(3)) s.SieveRows.swapItemsAt(0, 1);

    // Split: at one of the rows, at none, or at a size not listed.
    s.SplitSample = !s.SieveRows.isEmpty() && r.chance(45);
    if (s.SplitSample) {
        const int k = r.between(0, 9);
        // Eight in ten split at a listed row's size, one at 0, one at 3.3, which standardSieves()
        // lacks.
        s.SplitSieve = k < 8    ? s.SieveRows[r.between(0, s.SieveRows.size() - 1)].SieveSize
                       : k == 8 ? 0
                                : 3.3;
        s.WashedPanWeight = r.chance(90) ? weight(r, 50, 150) : 0;
        s.WeightAfterWash = r.chance(90) ? s.WashedPanWeight + weight(r, 10, 200) : 0;
    }

    // Moisture: the whole sample's, a sample of its own, or none.
    const int m = r.between(0, 9);
    // Four in ten take the whole sample net of its pan, four a sample of its own (a tenth of them
    // air-dried below oven-dried), two leave both at 0.
    if (m < 4) {
        s.AirDriedWeight = s.WetSampleWeight - s.PanWeight;
        s.OvenDriedWeight = s.DrySampleWeight - s.PanWeight;
    } else if (m < 8) {
        s.OvenDriedWeight = weight(r, 50, 150);
        s.AirDriedWeight = s.OvenDriedWeight + (r.chance(90) ? weight(r, 0, 15) : -5);
    }

    // Hydrometer sample and readings.
    if (r.chance(85)) {
        s.HydrometerPanWeight = weight(r, 50, 150);
        s.HydrometerSampleWeight = s.HydrometerPanWeight + weight(r, 30, 100);
    }
    const int basis = r.between(0, 9);
    // Five in ten a small positive value, four a negative one, one zero.
    s.HydrometerWeightRetained = basis < 5 ? weight(r, 0, 5) : basis < 9 ? -weight(r, 0, 60) : 0;
    const int g = r.between(0, 9);
    // Mostly 2.5 to 2.8, sometimes 2.45 or 2.85, or anything from 0 to 3.
    s.SpecificGravity = g < 8    ? r.amount(2.5, 2.8, 2)
                        : g == 8 ? (r.chance(50) ? 2.45 : 2.85)
                                 : r.amount(0, 3, 2);
    const int t = r.between(0, 9);
    // 152, 151, one of the three user hydrometers 153 to 155, or 170, which hydrometers() does not
    // list.
    s.HydrometerType = t < 4 ? 152 : t < 7 ? 151 : t < 9 ? 153 + r.between(0, 2) : 170;
    static const double times[] = {0.5, 1, 2, 4, 5, 8, 15, 30, 60, 120, 250, 480, 1440};
    const int readings = r.between(0, 9);
    for (int i = 0; i < readings; ++i) {
        THydrometer h;
        // The index steps with i plus 0 to 3, clamped to the last entry, so times may repeat or
        // fall below an earlier one; one reading in twenty has time 0.
        h.Time = r.chance(95) ? times[std::min(i + r.between(0, 3), 12)] : 0;
        // Drawn on the chosen type's scale, 0 to 55 for 152 and near 1.0 otherwise, with a rare 61
        // or 1.05 past those ranges.
        if (s.HydrometerType == 152)
            h.Reading = r.chance(95) ? r.amount(0, 55, r.between(0, 1)) : 61;
        else
            h.Reading = r.chance(95) ? r.amount(0.998, 1.035, 4) : 1.05;
        const int temp = r.between(0, 19);
        // Mostly 17 to 26 with one decimal, sometimes 0, sometimes a whole number from 5 to 40.
        h.Temperature = temp < 16 ? r.amount(17, 26, 1) : temp < 18 ? 0 : r.amount(5, 40, 0);
        s.HydrometerRows.append(h);
    }

    // Stored points at some of the rows' sizes.
    if (r.chance(50))
        for (const TSieveSizeData& d : s.SieveRows)
            if (r.chance(60)) s.Results[0].append({d.SieveSize, r.amount(0, 100, 2)});

    c.includeSplitSieve = r.chance(90);

    // Now and then the user goes on after the fill.
    if (r.chance(25)) {
        static const char* typed[] = {"PanWeight",      "DrySampleWeight", "WetSampleWeight",
                                      "AirDried",       "OvenDried",       "HydrometerWgtRetained",
                                      "WashedPanWeight"};
        const int actions = r.between(1, 3);
        for (int i = 0; i < actions; ++i) {
            // With no sieve rows, k of 1 or 2 falls through to the last branch and picks a
            // hydrometer type.
            const int k = r.between(0, 5);
            if (k == 0) {
                // qPrintable points into a temporary that lives to the end of the full expression;
                // type() copies it into a QString before then.
                c.actions.append(
                    type(typed[r.between(0, 6)], qPrintable(QString::number(r.amount(0, 700, 1)))));
            } else if (k == 1 && !s.SieveRows.isEmpty()) {
                // The same temporary rule as above: cell() copies the text before the statement
                // ends.
                Action a = cell(0, 3, r.between(0, s.SieveRows.size() - 1),
                                qPrintable(QString::number(r.amount(0, 200, 2))));
                c.actions.append(a);
            } else if (k == 2 && !s.SieveRows.isEmpty()) {
                c.actions.append(act(Action::Mark, r.between(0, s.SieveRows.size() - 1)));
            } else if (k == 3) {
                c.actions.append(act(Action::Split));
            } else if (k == 4) {
                c.actions.append(act(Action::Basis, r.between(0, 1)));
            } else {
                c.actions.append(act(Action::HydroType, 0, r.chance(50) ? "151H" : "152H"));
            }
        }
    }
    return c;
}

// The fixtures, then `count` generated analyses.
inline QList<Case> allCases(int count = 520) {
    QList<Case> out = fixtures();
    // A fixed seed, so every run builds the same generated cases.
    Random r(20240615u);
    for (int n = 0; n < count; ++n)
        out.append(generated(r, n));
    return out;
}

} // namespace sheet_cases
