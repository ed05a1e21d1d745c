// An imported exchange file gives only what the program's dialogs could have
// made: every value outside is left out or brought into range, and named.
#include "records/ImportLimits.h"
#include "platform/Exceptions.h"
#include "records/SieveExchange.h"
#include "records/Template.h"
#include "records/TemplateExchange.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes the bytes unchanged into a fresh test directory and returns the path. The open is checked
// with EXPECT so that a write failure is reported here rather than as a confusing read result
// later. The QFile closes when it goes out of scope at return.
QString writeFile(const QString& name, const QByteArray& text) {
    const QString path = QDir(testing_support::freshDir("import-limits")).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

// Notes that name a key.
int notesNaming(const QStringList& notes, const QString& key) {
    // Counts notes, not matches, and matches by substring, so a key of "Size 1" would also count a
    // note naming "Size 10".
    int n = 0;
    for (const QString& note : notes)
        n += note.contains(key) ? 1 : 0;
    return n;
}

// These are the three identifying keys every sieve file here starts with. The long-text test shows
// that an overlong value in one of them throws, rather than being noted and dropped like Location.
const QByteArray kGeneral = "[General]\r\nBorehole Number=BH1\r\nSample Number=S1\r\n"
                            "Test Number=T1\r\n";

// One file holds a damaged value in each section: Northing 1E39, a negative wet weight, SplitSieve
// 20000, sieve sizes 0 and 10001, a temperature of 15.9, a negative time, percentages of 150 and
// -0.01, and result sizes 1E39 and -0.5. The values in range beside them show they pass untouched.
TEST(ImportLimits, SieveValuesOutsideTheDialogsAreLeftOutOrBroughtIntoRange) {
    const QString path = writeFile(
        "damaged.sve",
        kGeneral + "Northing=1E39\r\n"
                   "[Test Data]\r\nWetSampleWeight=-5\r\nPanWeight=12.5\r\nSplitSieve=20000\r\n"
                   "HydrometerType=152\r\n"
                   "[Sieve Size Data]\r\nNumber=4\r\n"
                   "Size 1=4.75\r\nLabel 1=No. 4\r\nWeightRetained 1=-1\r\nCumulativeWeight 1=3\r\n"
                   "Size 2=0\r\nLabel 2=zero\r\n"
                   "Size 3=10001\r\nLabel 3=huge\r\n"
                   "Size 4=10000\r\nLabel 4=largest\r\n"
                   "[Hydrometer Data]\r\nNumber=4\r\n"
                   "Time 1=1\r\nReading 1=40\r\nTemperature 1=15.9\r\n"
                   "Time 2=2\r\nReading 2=39\r\nTemperature 2=16\r\n"
                   "Time 3=-1\r\nReading 3=38\r\nTemperature 3=20\r\n"
                   "Time 4=4\r\nReading 4=37\r\nTemperature 4=0\r\n"
                   "[Results]\r\nNumber=6\r\n"
                   "Size 1=4.75\r\nPercentPassing 1=150\r\n"
                   "Size 2=2\r\nPercentPassing 2=100\r\n"
                   "Size 3=1E39\r\nPercentPassing 3=50\r\n"
                   "Size 4=0.5\r\nPercentPassing 4=-0.01\r\n"
                   "Size 5=-0.5\r\nPercentPassing 5=10\r\n"
                   "Size 6=0.001\r\nPercentPassing 6=0\r\n");
    TSieve s;
    QString name;
    const QStringList notes = ReadSieveExchangeFile(s, name, path);
    // 1E39 is not kept; the field is left at 0 and named once.
    EXPECT_EQ(s.Northing, 0);
    EXPECT_EQ(s.WetSampleWeight, 0);
    EXPECT_EQ(s.PanWeight, 12.5);
    // 20000 is past the 10,000 mm bound tested below, so the split sieve takes 2, not the bound.
    EXPECT_EQ(s.SplitSieve, 2.0);
    // Of four rows, row 2 (size 0) and row 3 (size 10001) go, and row 4 at exactly 10000 stays, so
    // the bound itself is inside.
    ASSERT_EQ(s.SieveRows.size(), 2);
    EXPECT_EQ(s.SieveRows[0].SieveLabel, "No. 4");
    // A negative weight retained is raised to 0 but its row stays, and the cumulative weight
    // beside it is left as read.
    EXPECT_EQ(s.SieveRows[0].WeightRetained, 0);
    EXPECT_EQ(s.SieveRows[0].CumulativeWeight, 3);
    EXPECT_EQ(s.SieveRows[1].SieveLabel, "largest");
    // Row 3's negative time drops the whole row, while row 1's out-of-range temperature only
    // empties that field.
    ASSERT_EQ(s.HydrometerRows.size(), 3);
    EXPECT_EQ(s.HydrometerRows[0].Temperature, 0); // 15.9 left empty
    EXPECT_EQ(s.HydrometerRows[1].Temperature, 16);
    // Index 2 is the file's row 4. Its temperature of 0 stays with no note, since 0 reads as empty
    // rather than as a value below 16.
    EXPECT_EQ(s.HydrometerRows[2].Time, 4);
    // Only size 2 at 100 % and size 0.001 at 0 % survive. 0 and 100 are bounds that are kept,
    // while 150, -0.01 and the sizes 1E39 and -0.5 each drop their point.
    ASSERT_EQ(s.Results[0].size(), 2);
    EXPECT_EQ(s.Results[0][0].Size, 2);
    EXPECT_EQ(s.Results[0][1].Size, 0.001);
    for (const char* key :
         {"Northing", "WetSampleWeight", "SplitSieve", "WeightRetained 1", "Size 2",
          "Temperature 1", "Time 3", "PercentPassing 1", "PercentPassing 4", "Size 5"})
        EXPECT_EQ(notesNaming(notes, QLatin1String(key)), 1) << key;
    // The sieve's size 3, and the result's: it does not read, and its default
    // of 0 is no size.
    EXPECT_EQ(notesNaming(notes, "Size 3"), 3);
    // Worked total: ten keys named once each plus three notes naming "Size 3" make 13, so any
    // extra or missing note fails here.
    EXPECT_EQ(notes.size(), 13);
}

// The hydrometer type is one the program has (151H, 152H, or a user-defined
// number from 153 on) and fits the readings; each reading lies in its
// hydrometer's range; a result size is one single precision holds.
TEST(ImportLimits, HydrometerTypeAndReadingsAreOnesTheProgramMakes) {
    // Each case builds a file with an optional HydrometerType line, readings at times 1, 2, and so
    // on, and a Results section. Without a type, the readings choose it: 45 is past 151H's 1 to
    // 1.038, so 152 is taken and noted, while 1.02 keeps the default 151 silently. A named type
    // that the readings do not fit, or that is none of 151, 152 or 153 on, is replaced and noted.
    // A user hydrometer keeps any reading, even -1.
    const struct {
        const char* what;
        const char* type; // the HydrometerType line, if any
        std::vector<const char*> readings;
        // The type the import must end with.
        int32_t typeTaken;
        QList<double> kept; // readings
        QStringList named;  // by the notes, one each
        // An empty Results section unless a case gives its own, so only the last case tests result
        // sizes.
        const char* results = "Number=0\r\n";
    } cases[] = {
        {"no type, 152H readings", nullptr, {"45", "12.25"}, 152, {45, 12.25}, {"HydrometerType"}},
        {"no type, 151H readings", nullptr, {"1.02", "1.01"}, 151, {1.02, 1.01}, {}},
        {"no type, no readings", nullptr, {}, 151, {}, {}},
        {"type 151, 152H readings", "151", {"2.5"}, 152, {2.5}, {"HydrometerType"}},
        {"type 0, 152H readings", "0", {"45"}, 152, {45}, {"HydrometerType=0"}},
        {"type 99, 151H readings", "99", {"1.02"}, 151, {1.02}, {"HydrometerType=99"}},
        {"type 150, no readings", "150", {}, 151, {}, {"HydrometerType=150"}},
        {"a user hydrometer's, any reading", "153", {"80", "-1"}, 153, {80, -1}, {}},
        {"152H: 0 to 60 as typed, closer than single precision tells too",
         "152",
         {"0", "60", "60.000001", "60.00001", "-0.01"},
         152,
         {0, 60},
         {"Reading 3", "Reading 4", "Reading 5"}},
        {"151H: 1 to 1.038, or empty",
         "151",
         {"1.038", "1.0385", "0", "0.999", "1"},
         151,
         {1.038, 0, 1},
         {"Reading 2", "Reading 4"}},
        {"a result size single precision makes 0",
         "151",
         {},
         151,
         {},
         {"Size 1"},
         "Number=2\r\nSize 1=1e-46\r\nPercentPassing 1=5\r\n"
         "Size 2=1e-38\r\nPercentPassing 2=5\r\n"},
    };
    // 152H rejects 60.000001, though as a float it rounds to 60, because the check uses the typed
    // double. 151H keeps 0 as an empty reading but drops 1.0385 and 0.999. Each rejected reading
    // removes its row, so kept shrinks. A result size of 1e-46 is 0 in single precision and is
    // dropped, while 1e-38 is still nonzero and is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = kGeneral + "[Test Data]\r\n";
        // With this line left out, the reader must choose the type from the readings.
        if (c.type) file += "HydrometerType=" + QByteArray(c.type) + "\r\n";
        // Number matches the readings given, so the count itself never adds a note.
        file += "[Sieve Size Data]\r\nNumber=0\r\n[Hydrometer Data]\r\nNumber=" +
                QByteArray::number(int(c.readings.size())) + "\r\n";
        for (size_t i = 0; i < c.readings.size(); ++i) {
            const QByteArray n = QByteArray::number(int(i + 1));
            // Times count up from 1 and are all nonnegative, so only the readings or the type can
            // be noted.
            file += "Time " + n + "=" + n + "\r\nReading " + n + "=" + c.readings[i] + "\r\n";
        }
        file += "[Results]\r\n" + QByteArray(c.results);
        TSieve s;
        QString name;
        const QStringList notes = ReadSieveExchangeFile(s, name, writeFile("hydrometer.sve", file));
        EXPECT_EQ(s.HydrometerType, c.typeTaken);
        QList<double> kept;
        for (const THydrometer& h : s.HydrometerRows)
            kept << h.Reading;
        EXPECT_EQ(kept, c.kept);
        // The note count must equal the named keys, so a case naming none must read silently.
        EXPECT_EQ(notes.size(), c.named.size()) << notes.join('|').toStdString();
        for (const QString& key : c.named)
            EXPECT_EQ(notesNaming(notes, key), 1) << key.toStdString();
    }
}

// Every value in this file sits inside a bound or on one: split sieve 0, time 0, temperature 30,
// and a result of 0.075 mm at 100 %.
TEST(ImportLimits, ASoundAnalysisReadsWithoutANote) {
    const QString path =
        writeFile("sound.sve",
                  kGeneral + "[Test Data]\r\nSplitSieve=0\r\nHydrometerWeightRetained=-3\r\n"
                             "[Sieve Size Data]\r\nNumber=1\r\nSize 1=0.075\r\n"
                             "[Hydrometer Data]\r\nNumber=1\r\nTime 1=0\r\nTemperature 1=30\r\n"
                             "[Results]\r\nNumber=1\r\nSize 1=0.075\r\nPercentPassing 1=100\r\n");
    TSieve s;
    QString name;
    EXPECT_TRUE(ReadSieveExchangeFile(s, name, path).isEmpty());
    // -3 stays as read, so this weight is not raised to 0 the way a negative wet weight or weight
    // retained is.
    EXPECT_EQ(s.HydrometerWeightRetained, -3);
}

TEST(ImportLimits, TextsLongerThanAFieldAreRefused) {
    const QByteArray huge(10 * 1024 * 1024, 'x');
    TSieve s;
    s.BoreholeNumber = "Kept";
    QString name;
    // An overlong identifying key stops the whole read with platform::Exception.
    EXPECT_THROW(ReadSieveExchangeFile(
                     s, name,
                     writeFile("huge-key.sve", "[General]\r\nBorehole Number=" + huge +
                                                   "\r\nSample Number=1\r\nTest Number=1\r\n")),
                 platform::Exception);
    // The throw leaves s as it was, so nothing read before the failure is kept.
    EXPECT_EQ(s.BoreholeNumber, "Kept");

    // The same length in Location does not throw: the field is left empty and named by one note.
    const QStringList notes = ReadSieveExchangeFile(
        s, name, writeFile("huge-location.sve", kGeneral + "Location=" + huge + "\r\n"));
    EXPECT_TRUE(s.Location.isEmpty());
    EXPECT_EQ(notesNaming(notes, "Location"), 1);

    // The longest text a field holds is kept.
    const QByteArray longest(32767, 'y');
    ReadSieveExchangeFile(s, name,
                          writeFile("longest.sve", kGeneral + "Location=" + longest + "\r\n"));
    EXPECT_EQ(s.Location.size(), 32767);
}

// Each case holds one damaged key, the key its single note must name, and a check of the repaired
// value. Some keys are clamped to the nearest bound: Graph Height 101 goes to 100, Column Width
// 150 to 100, and Row Height -1 to 0. Others take a fixed value: Layout Selection 4 becomes 1 and
// Classification 9 becomes clsUnified. Point Type 2=261 is the wrap case: as a byte it would be 5,
// inside 0 to 7, yet it still becomes the circle.
TEST(ImportLimits, TemplateValuesOutsideTheDialogsAreBroughtIntoRange) {
    const struct {
        QByteArray lines; // of the file
        const char* key;  // named by the one note
        std::function<bool(const TTemplate&, const TEnvelope&)> holds;
    } cases[] = {
        {"[Layout]\r\nLayout Selection=4\r\n", "Layout Selection",
         [](const TTemplate& t, const TEnvelope&) { return t.LayoutSelection == 1; }},
        {"[Layout]\r\nGraph Height=101\r\n", "Graph Height",
         [](const TTemplate& t, const TEnvelope&) { return t.GraphHeight == 100; }},
        {"[Header]\r\nHeader Selection=0\r\n", "Header Selection",
         [](const TTemplate& t, const TEnvelope&) { return t.HeaderSelection == 1; }},
        {"[Header]\r\nRow Height 2=-1\r\n", "Row Height 2",
         [](const TTemplate& t, const TEnvelope&) { return t.HeaderRow[1] == 0; }},
        {"[Legend]\r\nNumber of Columns=2\r\nColumn Width 2=150\r\n", "Column Width 2",
         [](const TTemplate& t, const TEnvelope&) { return t.ColumnPercentage[1] == 100; }},
        {"[Classification]\r\nClassification=9\r\n", "Classification=9",
         [](const TTemplate& t, const TEnvelope&) { return t.Classification == clsUnified; }},
        {"[Classification]\r\nTitle Justification=3\r\n", "Title Justification",
         [](const TTemplate& t, const TEnvelope&) { return t.TitleJustify == 0; }},
        {"[Specifications]\r\nShade Style=-1\r\n", "Shade Style",
         [](const TTemplate& t, const TEnvelope&) { return t.SpecShadeStyle == 0; }},
        // Pen styles the dialogs make are 0 to 5, point types 0 to 7: others,
        // also those a byte would wrap into range, take the key's default.
        {"[Legend]\r\nPen Style=6\r\n", "Pen Style",
         [](const TTemplate& t, const TEnvelope&) { return t.LegendPenStyle == psSolidCode; }},
        {"[Axes]\r\nX Style=255\r\n", "X Style",
         [](const TTemplate& t, const TEnvelope&) { return t.XStyle == psSolidCode; }},
        {"[Series]\r\nPoint Line Style 3=261\r\n", "Point Line Style 3",
         [](const TTemplate& t, const TEnvelope&) { return t.PtLineStyle[2] == psSolidCode; }},
        {"[Series]\r\nPoint Type 2=261\r\n", "Point Type 2",
         [](const TTemplate& t, const TEnvelope&) { return t.PtType[1] == ptCircle; }},
        {"[Series]\r\nLabel Frame Style 5=-1\r\n", "Label Frame Style 5",
         [](const TTemplate& t, const TEnvelope&) { return t.LabelFrameStyle[4] == psSolidCode; }},
        {"[Specifications]\r\nPoint Type=8\r\n", "Point Type",
         [](const TTemplate& t, const TEnvelope&) { return t.SpecPtType == ptDiagCross; }},
        {"[Axes]\r\nMin X=0\r\n", "Min X",
         [](const TTemplate& t, const TEnvelope&) { return t.MinX == 0.001f && t.MaxX == 1000; }},
        {"[Axes]\r\nMin X=10\r\nMax X=10\r\n", "Max X",
         [](const TTemplate& t, const TEnvelope&) { return t.MinX == 0.001f && t.MaxX == 1000; }},
        {"[Axes]\r\nMin Y=100\r\nMax Y=0\r\n", "Max Y",
         [](const TTemplate& t, const TEnvelope&) { return t.MinY == 0 && t.MaxY == 100; }},
        {"[Specifications]\r\nNumber of Points=3\r\n"
         "Min X 1=1\r\nMin Y 1=10\r\nMax X 1=1\r\nMax Y 1=20\r\n"
         "Min X 2=2\r\nMin Y 2=10\r\nMax X 2=2\r\nMax Y 2=100.5\r\n"
         "Min X 3=3\r\nMin Y 3=10\r\nMax X 3=3\r\nMax Y 3=20\r\n",
         "envelope point 2",
         [](const TTemplate& t, const TEnvelope& e) {
             // Point 2's upper limit of 100.5 % drops that point from both bounds, so three points
             // become two and nSpecPts follows. The last upper point is then the file's point 3 at
             // size 3.
             return e.Lower.size() == 2 && e.Upper.size() == 2 && t.nSpecPts == 2 &&
                    e.Upper[1].Size == 3;
         }},
        {"[Specifications]\r\nNumber of Points=2\r\n"
         "Min X 1=1\r\nMin Y 1=10\r\nMax X 1=1\r\nMax Y 1=20\r\n"
         "Min X 2=0\r\nMin Y 2=10\r\nMax X 2=2\r\nMax Y 2=20\r\n",
         "envelope point 2",
         [](const TTemplate& t, const TEnvelope& e) {
             // Point 2's lower size of 0 is no size, so the point goes, leaving point 1 at size 1.
             return e.Lower.size() == 1 && t.nSpecPts == 1 && e.Lower[0].Size == 1;
         }},
    };
    // A bad axis end leaves the whole axis at its default span. Min X 0, or Min X equal to Max X,
    // gives 0.001 to 1000, and Min Y 100 above Max Y 0 gives 0 to 100. The note names the key
    // found wrong.
    for (const auto& c : cases) {
        TTemplate t;
        ResetTemplate(t);
        TEnvelope envelope;
        const QStringList notes = ReadTemplateFile(t, envelope, writeFile("damaged.stm", c.lines));
        EXPECT_TRUE(c.holds(t, envelope)) << c.key;
        // Exactly one note: the keys the file leaves out keep their reset values without comment.
        EXPECT_EQ(notes.size(), 1) << c.key << ": " << notes.join('|').toStdString();
        EXPECT_EQ(notesNaming(notes, QLatin1String(c.key)), 1) << c.key;
    }
}

TEST(ImportLimits, ASoundTemplateReadsWithoutANote) {
    TTemplate t;
    ResetTemplate(t);
    TEnvelope envelope;
    // Sizes 0.25 and 10000 mm and limits of 0 to 100 % all lie within the bounds, with 10000 on
    // the upper edge.
    envelope.Lower = {{0.25, 0}, {10000, 90}};
    envelope.Upper = {{0.25, 10}, {10000, 100}};
    const QString path = QDir(testing_support::freshDir("import-limits")).filePath("sound.stm");
    WriteTemplateFile(t, envelope, path);
    TTemplate r;
    TEnvelope e;
    EXPECT_TRUE(ReadTemplateFile(r, e, path).isEmpty());
    // The envelope comes back equal, so writing and reading neither drop nor move a point that
    // sits at a bound.
    EXPECT_EQ(e, envelope);
}

// Each limit of an imported analysis at its bound, kept without a note, and
// one step beyond it, left out or brought into range with one note.
TEST(ImportLimits, EachSieveLimitAtItsBoundAndOneBeyond) {
    // Each case moves one value of the baseline set below to its bound or one step past it. The
    // notes field is how many notes that change must produce.
    const struct {
        const char* name;
        std::function<void(TSieve&)> set;
        std::function<bool(const TSieve&)> kept;
        int notes;
    } cases[] = {
        {"sieve of 10,000 mm", [](TSieve& s) { s.SieveRows[0].SieveSize = 10000; },
         [](const TSieve& s) { return s.SieveRows.size() == 1; }, 0},
        {"sieve of 10,000.01 mm", [](TSieve& s) { s.SieveRows[0].SieveSize = 10000.01; },
         [](const TSieve& s) { return s.SieveRows.isEmpty(); }, 1},
        {"sieve of 0.0001 mm", [](TSieve& s) { s.SieveRows[0].SieveSize = 0.0001; },
         [](const TSieve& s) { return s.SieveRows.size() == 1; }, 0},
        {"sieve of 0 mm", [](TSieve& s) { s.SieveRows[0].SieveSize = 0; },
         [](const TSieve& s) { return s.SieveRows.isEmpty(); }, 1},
        {"weight retained 0", [](TSieve& s) { s.SieveRows[0].WeightRetained = 0; },
         [](const TSieve& s) { return s.SieveRows[0].WeightRetained == 0; }, 0},
        {"weight retained -0.01", [](TSieve& s) { s.SieveRows[0].WeightRetained = -0.01; },
         [](const TSieve& s) { return s.SieveRows[0].WeightRetained == 0; }, 1},
        {"pan weight 0", [](TSieve& s) { s.PanWeight = 0; },
         [](const TSieve& s) { return s.PanWeight == 0; }, 0},
        {"pan weight -0.01", [](TSieve& s) { s.PanWeight = -0.01; },
         [](const TSieve& s) { return s.PanWeight == 0; }, 1},
        {"split sieve 10,000 mm", [](TSieve& s) { s.SplitSieve = 10000; },
         [](const TSieve& s) { return s.SplitSieve == 10000; }, 0},
        {"split sieve 10,000.01 mm", [](TSieve& s) { s.SplitSieve = 10000.01; },
         [](const TSieve& s) { return s.SplitSieve == 2; }, 1},
        {"time 0", [](TSieve& s) { s.HydrometerRows[0].Time = 0; },
         [](const TSieve& s) { return s.HydrometerRows.size() == 1; }, 0},
        {"time -0.01", [](TSieve& s) { s.HydrometerRows[0].Time = -0.01; },
         [](const TSieve& s) { return s.HydrometerRows.isEmpty(); }, 1},
        {"temperature 16", [](TSieve& s) { s.HydrometerRows[0].Temperature = 16; },
         [](const TSieve& s) { return s.HydrometerRows[0].Temperature == 16; }, 0},
        {"temperature 15.99", [](TSieve& s) { s.HydrometerRows[0].Temperature = 15.99; },
         [](const TSieve& s) { return s.HydrometerRows[0].Temperature == 0; }, 1},
        {"temperature 30", [](TSieve& s) { s.HydrometerRows[0].Temperature = 30; },
         [](const TSieve& s) { return s.HydrometerRows[0].Temperature == 30; }, 0},
        {"temperature 30.01", [](TSieve& s) { s.HydrometerRows[0].Temperature = 30.01; },
         [](const TSieve& s) { return s.HydrometerRows[0].Temperature == 0; }, 1},
        {"passing 100 %", [](TSieve& s) { s.Results[0][0].PercentPassing = 100; },
         [](const TSieve& s) { return s.Results[0].size() == 1; }, 0},
        {"passing 100.01 %", [](TSieve& s) { s.Results[0][0].PercentPassing = 100.01; },
         [](const TSieve& s) { return s.Results[0].isEmpty(); }, 1},
        {"passing 0 %", [](TSieve& s) { s.Results[0][0].PercentPassing = 0; },
         [](const TSieve& s) { return s.Results[0].size() == 1; }, 0},
        {"passing -0.01 %", [](TSieve& s) { s.Results[0][0].PercentPassing = -0.01; },
         [](const TSieve& s) { return s.Results[0].isEmpty(); }, 1},
        {"point of 10,000 mm", [](TSieve& s) { s.Results[0][0].Size = 10000; },
         [](const TSieve& s) { return s.Results[0].size() == 1; }, 0},
        {"point of 10,000.01 mm", [](TSieve& s) { s.Results[0][0].Size = 10000.01; },
         [](const TSieve& s) { return s.Results[0].isEmpty(); }, 1},
        // The specific gravity as the data entry holds it, to two decimals.
        {"specific gravity 2.4451", [](TSieve& s) { s.SpecificGravity = 2.4451; },
         [](const TSieve& s) { return s.SpecificGravity == 2.4451; }, 0},
        {"specific gravity 2.4449", [](TSieve& s) { s.SpecificGravity = 2.4449; },
         [](const TSieve& s) { return s.SpecificGravity == 2.45; }, 1},
        {"specific gravity 2.8549", [](TSieve& s) { s.SpecificGravity = 2.8549; },
         [](const TSieve& s) { return s.SpecificGravity == 2.8549; }, 0},
        {"specific gravity 2.8551", [](TSieve& s) { s.SpecificGravity = 2.8551; },
         [](const TSieve& s) { return s.SpecificGravity == 2.85; }, 1},
        {"specific gravity not given", [](TSieve& s) { s.SpecificGravity = 0; },
         [](const TSieve& s) { return s.SpecificGravity == 0; }, 0},
    };
    // Outcomes differ by field. A sieve size of 0 or past 10000, a negative time, or a percent
    // passing outside 0 to 100 drops its row or point. A negative weight is raised to 0. A
    // temperature outside 16 to 30 is emptied to 0. A split sieve past 10000 becomes 2. Specific
    // gravity is judged at two decimals and clamped: 2.4451 rounds to 2.45 and stays as given,
    // while 2.4449 rounds to 2.44 and becomes 2.45. A value of 0 means not given.
    for (const auto& c : cases) {
        // A baseline every limit accepts, so only the case's one change can produce a note: type
        // 151, split sieve 2, a 2 mm sieve, a reading at time 2 and 20 degrees, and 50 % passing
        // at 2 mm.
        TSieve s;
        s.HydrometerType = 151;
        s.SplitSieve = 2;
        s.SieveRows = {TSieveSizeData{}};
        s.SieveRows[0].SieveSize = 2;
        s.HydrometerRows = {THydrometer{}};
        s.HydrometerRows[0].Time = 2;
        s.HydrometerRows[0].Temperature = 20;
        s.Results[0] = {{2, 50}};
        c.set(s);
        QStringList notes;
        // Called on the struct directly, so the values checked are the exact doubles set, with no
        // text parsing between.
        LimitImportedSieve(s, notes);
        EXPECT_TRUE(c.kept(s)) << c.name;
        EXPECT_EQ(notes.size(), c.notes) << c.name << ": " << notes.join('|').toStdString();
    }
}

// The same pattern for a template. Graph height and legend height are clamped to their nearest
// bound. Classification outside clsNone to clsBS5930 becomes clsUnified, even -1. Justification 3
// becomes 0, and layout 4 and header 5 become 1. Min X of 0 becomes 0.001, while a smaller
// positive 0.0001 is kept.
TEST(ImportLimits, EachTemplateLimitAtItsBoundAndOneBeyond) {
    const struct {
        const char* name;
        std::function<void(TTemplate&, TEnvelope&)> set;
        std::function<bool(const TTemplate&, const TEnvelope&)> kept;
        int notes;
    } cases[] = {
        {"graph height 100", [](TTemplate& t, TEnvelope&) { t.GraphHeight = 100; },
         [](const TTemplate& t, const TEnvelope&) { return t.GraphHeight == 100; }, 0},
        {"graph height 101", [](TTemplate& t, TEnvelope&) { t.GraphHeight = 101; },
         [](const TTemplate& t, const TEnvelope&) { return t.GraphHeight == 100; }, 1},
        {"legend height 0", [](TTemplate& t, TEnvelope&) { t.LegendHeight = 0; },
         [](const TTemplate& t, const TEnvelope&) { return t.LegendHeight == 0; }, 0},
        {"legend height -1", [](TTemplate& t, TEnvelope&) { t.LegendHeight = -1; },
         [](const TTemplate& t, const TEnvelope&) { return t.LegendHeight == 0; }, 1},
        {"classification 8", [](TTemplate& t, TEnvelope&) { t.Classification = clsBS5930; },
         [](const TTemplate& t, const TEnvelope&) { return t.Classification == clsBS5930; }, 0},
        {"classification 9", [](TTemplate& t, TEnvelope&) { t.Classification = 9; },
         [](const TTemplate& t, const TEnvelope&) { return t.Classification == clsUnified; }, 1},
        {"classification 0", [](TTemplate& t, TEnvelope&) { t.Classification = clsNone; },
         [](const TTemplate& t, const TEnvelope&) { return t.Classification == clsNone; }, 0},
        {"classification -1", [](TTemplate& t, TEnvelope&) { t.Classification = -1; },
         [](const TTemplate& t, const TEnvelope&) { return t.Classification == clsUnified; }, 1},
        {"title justification 2", [](TTemplate& t, TEnvelope&) { t.TitleJustify = 2; },
         [](const TTemplate& t, const TEnvelope&) { return t.TitleJustify == 2; }, 0},
        {"title justification 3", [](TTemplate& t, TEnvelope&) { t.TitleJustify = 3; },
         [](const TTemplate& t, const TEnvelope&) { return t.TitleJustify == 0; }, 1},
        {"layout 3", [](TTemplate& t, TEnvelope&) { t.LayoutSelection = 3; },
         [](const TTemplate& t, const TEnvelope&) { return t.LayoutSelection == 3; }, 0},
        {"layout 4", [](TTemplate& t, TEnvelope&) { t.LayoutSelection = 4; },
         [](const TTemplate& t, const TEnvelope&) { return t.LayoutSelection == 1; }, 1},
        {"header 4", [](TTemplate& t, TEnvelope&) { t.HeaderSelection = 4; },
         [](const TTemplate& t, const TEnvelope&) { return t.HeaderSelection == 4; }, 0},
        {"header 5", [](TTemplate& t, TEnvelope&) { t.HeaderSelection = 5; },
         [](const TTemplate& t, const TEnvelope&) { return t.HeaderSelection == 1; }, 1},
        {"Min X 0.0001", [](TTemplate& t, TEnvelope&) { t.MinX = 0.0001f; },
         [](const TTemplate& t, const TEnvelope&) { return t.MinX == 0.0001f; }, 0},
        {"Min X 0", [](TTemplate& t, TEnvelope&) { t.MinX = 0; },
         [](const TTemplate& t, const TEnvelope&) { return t.MinX == 0.001f; }, 1},
        {"envelope at 100 %",
         [](TTemplate&, TEnvelope& e) {
             // After limiting, nSpecPts is set from the envelope: 1 for this one point, and 0 once
             // 100.01 % removes it.
             e.Lower = {{2, 90}};
             e.Upper = {{2, 100}};
         },
         [](const TTemplate& t, const TEnvelope& e) {
             return e.Upper.size() == 1 && t.nSpecPts == 1;
         },
         0},
        {"envelope at 100.01 %",
         [](TTemplate&, TEnvelope& e) {
             e.Lower = {{2, 90}};
             e.Upper = {{2, 100.01}};
         },
         [](const TTemplate& t, const TEnvelope& e) {
             return e.Upper.isEmpty() && t.nSpecPts == 0;
         },
         1},
        {"envelope at 10,000 mm",
         [](TTemplate&, TEnvelope& e) {
             e.Lower = {{10000, 0}};
             e.Upper = {{10000, 10}};
         },
         [](const TTemplate&, const TEnvelope& e) { return e.Lower.size() == 1; }, 0},
        {"envelope at 10,000.01 mm",
         [](TTemplate&, TEnvelope& e) {
             // The lower point's size of 10000.01 drops it; the check looks only at Lower.
             e.Lower = {{10000.01, 0}};
             e.Upper = {{2, 10}};
         },
         [](const TTemplate&, const TEnvelope& e) { return e.Lower.isEmpty(); }, 1},
    };
    for (const auto& c : cases) {
        TTemplate t;
        ResetTemplate(t);
        TEnvelope envelope;
        c.set(t, envelope);
        QStringList notes;
        LimitImportedTemplate(t, envelope, notes);
        EXPECT_TRUE(c.kept(t, envelope)) << c.name;
        EXPECT_EQ(notes.size(), c.notes) << c.name << ": " << notes.join('|').toStdString();
    }
}

// The counts a template brings are clamped to the tables they index: 24
// classification limits and 20 legend columns.
TEST(ImportLimits, TemplateCountsAtTheirBoundAndOneBeyond) {
    // At the maximum both counts stay. One past it, they drop to the maximum. 0 stays, and -1
    // rises to 0.
    const struct {
        int32_t limits, columns, keptLimits, keptColumns;
    } cases[] = {{kMaxLimits, kMaxColumns, kMaxLimits, kMaxColumns},
                 {kMaxLimits + 1, kMaxColumns + 1, kMaxLimits, kMaxColumns},
                 {0, 0, 0, 0},
                 {-1, -1, 0, 0}};
    for (const auto& c : cases) {
        TTemplate t;
        ResetTemplate(t);
        t.nLimits = c.limits;
        t.nColumns = c.columns;
        // ClampTemplateValues takes no note list, so this part checks only the clamped counts.
        ClampTemplateValues(t);
        EXPECT_EQ(t.nLimits, c.keptLimits) << c.limits;
        EXPECT_EQ(t.nColumns, c.keptColumns) << c.columns;
    }
    // Of an exchange file: its number of legend columns.
    for (const auto& [written, read] : {std::pair{20, 20}, std::pair{21, 20}}) {
        TTemplate t;
        ResetTemplate(t);
        TEnvelope envelope;
        ReadTemplateFile(t, envelope,
                         writeFile("columns.stm", "[Legend]\r\nNumber of Columns=" +
                                                      QByteArray::number(written) + "\r\n"));
        EXPECT_EQ(t.nColumns, read) << written;
    }
}

} // namespace
