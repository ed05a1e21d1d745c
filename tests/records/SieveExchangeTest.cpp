/*
 * Checks the round trip between a TSieve record and the INI-style sieve exchange file.
 * WriteSieveExchangeFile lays out sections such as General, Test Data, Sieve Size Data, Hydrometer
 * Data and Results. ReadSieveExchangeFile fills a record and a template name back from those
 * sections. Each test builds a file, either by exporting a record from sieve_sample::fullAnalysis
 * or by writing raw bytes through writeSveFile, then reads it into a keyed or sample record and
 * compares fields. The reader returns notes for values it skipped or replaced, and throws
 * platform::Exception for files it refuses; after a refusal the tests expect the target record and
 * template name to be unchanged.
 */
#include "records/SieveExchange.h"

#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/records/SieveSample.h"

#include <QDir>
#include <QFile>
#include <cfloat>
#include <gtest/gtest.h>

using sieve_sample::fullAnalysis;

namespace {

// The open project, whose number an export writes.
const QString kProject = QStringLiteral("P1");

// A record that has its keys and nothing else yet.
TSieve keyed(const QString& borehole, const QString& sample, const QString& test) {
    // The placeholder keys X, Y and Z let a test tell whether a read replaced the keys or left
    // them alone, as the control-byte test does after a refused file.
    TSieve s;
    s.BoreholeNumber = borehole;
    s.SampleNumber = sample;
    s.TestNumber = test;
    return s;
}

// Cases spell their bytes with explicit CR LF and escape bytes, so each one decides the file's
// line ends and encoding; the returned path is what the reader is given.
QString writeSveFile(const QString& name, const QByteArray& bytes) {
    return testing_support::writeBytes(name, bytes, QStringLiteral("sve"));
}

// The sample gets a 17-digit Northing, a TestDate with a fraction of a day, and texts with leading
// blanks and both kinds of quotes, to show what the format keeps and what it rounds.
TEST(SieveExchange, ExportAndImportGiveBackTheAnalysis) {
    TSieve analysis = fullAnalysis();
    analysis.Northing = 0.12345678901234567; // 17 digits
    analysis.TestDate = 45123.625;           // with a time of day
    analysis.Location = QStringLiteral("  'quoted'  ");
    analysis.Client = QStringLiteral("\"Acme\"");
    const QString path = QDir(testing_support::freshDir("sve")).filePath("bh1.sve");
    // The template name is written with the record and comes back through the reader's out
    // parameter.
    WriteSieveExchangeFile(analysis, QStringLiteral("Coarse template"), path, kProject);

    // Every line is a section, a key=value pair or empty, with CR LF ends.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Project Number carries the kProject argument, ahead of the record's borehole number BH1.
    EXPECT_TRUE(bytes.startsWith("[General]\r\nProject Number=P1\r\nBorehole Number=BH1\r\n"));
    // Splitting on LF leaves each line with its trailing CR, and leaves the text after the final
    // LF as an empty piece, which the check allows.
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_TRUE(line.isEmpty() ||
                    (line.endsWith('\r') && (line.startsWith('[') || line.contains('='))))
            << line.toStdString();

    // The target starts with other keys, a depth and one Results[2] row, so the test shows which
    // fields the read overwrites and which it leaves.
    TSieve s = keyed("X", "Y", "Z");
    s.Depth = 9.5;
    s.Results[2] = {{1.0, 50.0}};
    QString templateName;
    EXPECT_TRUE(ReadSieveExchangeFile(s, templateName, path).isEmpty());
    EXPECT_EQ(templateName, "Coarse template");
    EXPECT_EQ(s.Depth, analysis.Depth);
    // The read touches only the first results curve, so the target's own Results[2] row survives.
    EXPECT_EQ(s.Results[2].size(), 1);
    EXPECT_EQ(s.BoreholeNumber, "BH1");
    EXPECT_EQ(s.SampleNumber, "S2");
    EXPECT_EQ(s.TestNumber, "T3");
    EXPECT_EQ(s.Description, analysis.Description); // all three lines, blanks and quotes kept
    EXPECT_EQ(s.Location, analysis.Location);
    EXPECT_EQ(s.Source, analysis.Source);
    EXPECT_EQ(s.Client, analysis.Client);
    // Northing comes back rounded to fifteen significant digits: 0.12345678901234567 becomes
    // 0.123456789012346, so exact equality with the sample would fail.
    EXPECT_EQ(s.Northing, 0.123456789012346);
    EXPECT_EQ(s.Easting, analysis.Easting);
    EXPECT_EQ(s.Length, analysis.Length);
    EXPECT_EQ(s.CollectedBy, analysis.CollectedBy);
    EXPECT_EQ(s.UserDefined1, analysis.UserDefined1);
    // The time of day is dropped: 45123.625 reads back as the whole day 45123.
    EXPECT_EQ(s.TestDate, 45123.0);
    EXPECT_EQ(s.TestedBy, analysis.TestedBy);
    EXPECT_EQ(s.WetSampleWeight, analysis.WetSampleWeight);
    EXPECT_EQ(s.DrySampleWeight, analysis.DrySampleWeight);
    EXPECT_EQ(s.PanWeight, analysis.PanWeight);
    EXPECT_EQ(s.SplitSample, analysis.SplitSample);
    EXPECT_EQ(s.SplitSieve, analysis.SplitSieve);
    EXPECT_EQ(s.WeightAfterWash, analysis.WeightAfterWash);
    EXPECT_EQ(s.WashedPanWeight, analysis.WashedPanWeight);
    EXPECT_EQ(s.OvenDriedWeight, analysis.OvenDriedWeight);
    EXPECT_EQ(s.AirDriedWeight, analysis.AirDriedWeight);
    EXPECT_EQ(s.HydrometerSampleWeight, analysis.HydrometerSampleWeight);
    EXPECT_EQ(s.HydrometerPanWeight, analysis.HydrometerPanWeight);
    EXPECT_EQ(s.HydrometerWeightRetained, analysis.HydrometerWeightRetained);
    EXPECT_EQ(s.SpecificGravity, analysis.SpecificGravity);
    EXPECT_EQ(s.HydrometerType, analysis.HydrometerType);
    EXPECT_EQ(s.UserDefined, analysis.UserDefined);
    // Lists in file order, as written.
    ASSERT_EQ(s.SieveRows.size(), analysis.SieveRows.size());
    for (int i = 0; i < s.SieveRows.size(); ++i) {
        EXPECT_EQ(s.SieveRows[i].Checked, analysis.SieveRows[i].Checked);
        EXPECT_EQ(s.SieveRows[i].SieveSize, analysis.SieveRows[i].SieveSize);
        EXPECT_EQ(s.SieveRows[i].SieveLabel, analysis.SieveRows[i].SieveLabel);
        EXPECT_EQ(s.SieveRows[i].WeightRetained, analysis.SieveRows[i].WeightRetained);
        EXPECT_EQ(s.SieveRows[i].CumulativeWeight, analysis.SieveRows[i].CumulativeWeight);
    }
    ASSERT_EQ(s.HydrometerRows.size(), analysis.HydrometerRows.size());
    for (int i = 0; i < s.HydrometerRows.size(); ++i) {
        EXPECT_EQ(s.HydrometerRows[i].Time, analysis.HydrometerRows[i].Time);
        EXPECT_EQ(s.HydrometerRows[i].Reading, analysis.HydrometerRows[i].Reading);
        EXPECT_EQ(s.HydrometerRows[i].Temperature, analysis.HydrometerRows[i].Temperature);
        // The read leaves SoilDiameter empty on every hydrometer row, whatever the sample held.
        EXPECT_TRUE(s.HydrometerRows[i].SoilDiameter.isEmpty());
    }
    ASSERT_EQ(s.Results[0].size(), analysis.Results[0].size());
    for (int i = 0; i < s.Results[0].size(); ++i) {
        EXPECT_EQ(s.Results[0][i].Size, analysis.Results[0][i].Size);
        EXPECT_EQ(s.Results[0][i].PercentPassing, analysis.Results[0][i].PercentPassing);
    }
}

// Writing over an older export replaces what it writes and leaves the rest:
// rows beyond the new counts, and description lines beyond the new count.
TEST(SieveExchange, WritingOverALongerExportReadsTheNewCounts) {
    // fullAnalysis holds three sieve rows, as the damaged-file test relies on, so this first
    // export writes fifteen rows and a multi-line description.
    TSieve longer = fullAnalysis();
    for (int i = 0; i < 12; ++i)
        longer.SieveRows << TSieveSizeData{99, 0.1 * (i + 1), "x", 1, 2};
    const QString path = QDir(testing_support::freshDir("sve")).filePath("over.sve");
    WriteSieveExchangeFile(longer, QStringLiteral("Tpl"), path, kProject);
    // Cutting to twelve rows and one description line makes the second export write smaller counts
    // over the same file.
    longer.SieveRows.resize(12);
    longer.Description = QStringLiteral("one line");
    WriteSieveExchangeFile(longer, QStringLiteral("Tpl"), path, kProject);

    // The file is opened as a plain INI file to see which keys the second export left behind.
    const TIniFile ini(path);
    // Size 15 from the first export is still present, fifteen being the three sample rows plus the
    // twelve added.
    EXPECT_TRUE(ini.ValueExists("Sieve Size Data", "Size 15"));
    // A one-line description leaves no Description Lines key, so the reader cannot pick up the
    // first export's line count.
    EXPECT_FALSE(ini.ValueExists("General", "Description Lines"));
    TSieve target = keyed("X", "Y", "Z");
    QString templateName;
    ReadSieveExchangeFile(target, templateName, path);
    // The reader goes by Number=12, so the stale rows 13 to 15 are not read.
    EXPECT_EQ(target.SieveRows.size(), 12);
    EXPECT_EQ(target.Description, "one line");
}

// A file as the Windows program and people write it: CR LF, keys in any case,
// Windows-1252 text, missing keys, counts that promise more than the file has.
TEST(SieveExchange, WindowsStyleFileReadsWithTheDefaults) {
    // Fixes the default locale to US English so the 3/25/2004 date and the comma weight are read
    // under a known locale; the default stays set for the rest of the test run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Section and key names differ in case from the exported form, a value carries blanks, Label 2
    // has no Size 2, and Size 3 lies beyond Number=2.
    const QString path = writeSveFile("hand.sve", "[general]\r\n"
                                                  "borehole number= BH-W \r\n"
                                                  "sample number=7\r\n"
                                                  "DESCRIPTION=Gr\xe4vel\r\n"
                                                  "Template=Lab template\r\n"
                                                  "[TEST DATA]\r\n"
                                                  "testdate=3/25/2004\r\n"
                                                  "splitsample=-1\r\n"
                                                  "WetSampleWeight=12,5\r\n"
                                                  "PanWeight=abc\r\n"
                                                  "[Sieve Size Data]\r\n"
                                                  "number=2\r\n"
                                                  "size 1=4.75\r\n"
                                                  "LABEL 2=No. 10\r\n"
                                                  "Size 3=1\r\n"
                                                  "[Hydrometer Data]\r\n"
                                                  "Number=2000000000\r\n"
                                                  "Time 1=0.5\r\n"
                                                  "Time 2=1\r\n"
                                                  "[Results]\r\n"
                                                  "Number=-4\r\n"
                                                  "Size 1=2\r\n");
    TSieve s = keyed("X", "Y", "Z");
    // The template name starts non-empty, so the test shows the file's Template key replacing it.
    QString templateName = QStringLiteral("Window template");
    s.Depth = 4.5;
    const QStringList skipped = ReadSieveExchangeFile(s, templateName, path);
    EXPECT_EQ(s.BoreholeNumber, "BH-W");
    EXPECT_EQ(s.SampleNumber, "7");
    // With no Test Number key the test number becomes 1, not the target's Z.
    EXPECT_EQ(s.TestNumber, "1");
    EXPECT_EQ(s.Description, QString::fromUtf8("Gr\xc3\xa4vel"));
    EXPECT_EQ(templateName, "Lab template");
    EXPECT_EQ(s.Depth, 4.5); // a file without a depth leaves the record's
    // Length, SplitSieve and HydrometerType are absent from the file and take the values 2.0, 2.0
    // and 151 that the test expects as defaults.
    EXPECT_EQ(s.Length, 2.0);
    EXPECT_EQ(s.Northing, 0.0);
    EXPECT_EQ(s.TestDate, dates::fromDate(QDate(2004, 3, 25)));
    // splitsample=-1 reads as true.
    EXPECT_TRUE(s.SplitSample);
    EXPECT_EQ(s.WetSampleWeight, 12.5); // from a comma-separator machine
    // PanWeight=abc reads as 0 and produces the first note.
    EXPECT_EQ(s.PanWeight, 0.0);
    EXPECT_EQ(s.SplitSieve, 2.0);
    EXPECT_EQ(s.SpecificGravity, 0.0);
    EXPECT_EQ(s.HydrometerType, 151);
    // Row 2 has no size, which no sieve has: it is left out. Row 3 lies
    // beyond the count, as an older export leaves it.
    ASSERT_EQ(s.SieveRows.size(), 1);
    EXPECT_EQ(s.SieveRows[0].SieveSize, 4.75);
    // The file gives no check code for row 1, and the row comes in marked kSievePlotted.
    EXPECT_EQ(s.SieveRows[0].Checked, kSievePlotted);
    EXPECT_EQ(s.HydrometerRows.size(), 2);
    // Number=-4 is refused as a count, so Results[0] stays empty even though Size 1 is present.
    EXPECT_TRUE(s.Results[0].isEmpty());
    // The notes come in the order Test Data, Hydrometer Data, Results, then Sieve Size Data. Row
    // 2's missing size is reported as Size 2=0, so a zero size counts as outside the 0 to 10,000
    // mm range.
    EXPECT_EQ(skipped,
              QStringList({"Test Data: \"PanWeight=abc\" does not read; 0 was taken.",
                           "Hydrometer Data: the file declares 2000000000 rows and holds 2; 2 were "
                           "read.",
                           "Results: \"Number=-4\" is not a count; no rows were read.",
                           "Sieve Size Data: \"Size 2=0\" is outside 0 to 10,000 mm; the sieve row "
                           "was left out."}));

    // Without a template key the template name stays; without a date, today.
    const QString bare = writeSveFile("bare.sve", "[General]\r\nBorehole Number=B\r\n");
    // Reading into the same record again: the bare file lacks every section but General, yet gives
    // no notes.
    EXPECT_TRUE(ReadSieveExchangeFile(s, templateName, bare).isEmpty());
    EXPECT_EQ(templateName, "Lab template");
    EXPECT_EQ(s.TestDate, dates::today());
    EXPECT_EQ(s.BoreholeNumber, "B");
}

// A count far beyond the rows held reads the rows held, at once, and says so.
TEST(SieveExchange, CountsStopAtTheRowsTheFileHolds) {
    // Counts of two billion are paired with a single far-off key, so the read has to finish
    // without stepping through every index in turn.
    TSieve s = keyed("X", "Y", "Z");
    QString templateName;
    const QString path = writeSveFile("huge.sve", "[General]\r\n"
                                                  "Borehole Number=BH9\r\n"
                                                  "Description=first\r\n"
                                                  "Description Lines=2000000000\r\n"
                                                  "Description 1999999999=last\r\n"
                                                  "[Sieve Size Data]\r\n"
                                                  "Number=2000000000\r\n"
                                                  "Size 1999999999=1\r\n");
    const QStringList skipped = ReadSieveExchangeFile(s, templateName, path);
    EXPECT_EQ(s.Description, "first\nlast");
    ASSERT_EQ(s.SieveRows.size(), 1);
    // Size 1999999999 is the only sieve row held, and it is read as the first row.
    EXPECT_EQ(s.SieveRows[0].SieveSize, 1.0);
    // The two counts, and the three sections the file does not have.
    EXPECT_EQ(skipped.size(), 5);
    // The sieve count note names the one row the file holds.
    EXPECT_TRUE(skipped.join('\n').contains("declares 2000000000 rows and holds 1"));
}

// A file cut short loses the sections after the cut too: the warning names
// them beside the rows, while a short file that is otherwise sound (written
// by hand, with only what it needs) stays quiet.
TEST(SieveExchange, ATruncatedFileNamesTheSectionsItLost) {
    TSieve s = keyed("X", "Y", "Z");
    QString templateName;
    const QString cut = writeSveFile("cut.sve", "[General]\r\n"
                                                "Borehole Number=BH3\r\n"
                                                "[Test Data]\r\n"
                                                "DrySampleWeight=1700\r\n"
                                                "[Sieve Size Data]\r\n"
                                                "Number=3\r\n"
                                                "Size 1=4.75\r\n"
                                                "WeightRetained 1=20\r\n"
                                                "Size 2=2\r\n"
                                                "Weig");
    // The cut falls inside a key name in Sieve Size Data, leaving two rows against Number=3 and no
    // later sections. Notes come for the count and for each lost section, but none for keys
    // missing from Test Data.
    EXPECT_EQ(ReadSieveExchangeFile(s, templateName, cut),
              QStringList({"Sieve Size Data: the file declares 3 rows and holds 2; 2 were read.",
                           "Hydrometer Data: the section is missing; no readings were read.",
                           "Results: the section is missing; no curve is drawn until the test "
                           "data are confirmed with OK."}));
    EXPECT_EQ(s.SieveRows.size(), 2);

    // Like the huge-count file, this holds only General and Sieve Size Data, yet gives no note;
    // missing sections are reported only beside a count the file falls short of.
    const QString minimal = writeSveFile("minimal.sve", "[General]\r\n"
                                                        "Borehole Number=BH3\r\n"
                                                        "[Sieve Size Data]\r\n"
                                                        "Number=1\r\n"
                                                        "Size 1=4.75\r\n");
    EXPECT_TRUE(ReadSieveExchangeFile(s, templateName, minimal).isEmpty());
}

TEST(SieveExchange, DamagedFilesAreRefusedAndLeaveTheRecordAlone) {
    TSieve s = fullAnalysis();
    QString templateName = QStringLiteral("Tpl");
    const QString notSieve = "is not a sieve exchange file.";
    const QString noKeys = "does not give the borehole, sample and test number";
    // Each case refers to one of the two expected message parts, both of which outlive the array.
    const struct {
        const char* name;
        QByteArray bytes;
        const QString& message;
    } cases[] = {
        {"binary.sve", QByteArray("SQLite format 3\0\x10\x00\x01\x01", 20), notSieve},
        {"template.stm", "[Layout]\r\nName=T\r\nLayout Selection=1\r\n", notSieve},
        {"empty.sve", "", notSieve},
        {"blank.sve", " \r\n\r\n", notSieve},
        {"utf16.sve", QByteArray("\xFF\xFE[\0G\0]\0", 8), notSieve},
        {"mark16.sve", "\xFF\xFE[General]\r\nBorehole Number=B\r\n[Test Data]\r\nTestedBy=X\r\n",
         notSieve},
        {"control.sve", "[General]\x01\x02\r\nBorehole Number=B\r\n", notSieve},
        {"nogeneral.sve", "[Test Data]\r\nTestedBy=X\r\n", noKeys},
        {"noborehole.sve", "[General]\r\nSample Number=1\r\n", noKeys},
        {"blankborehole.sve", "[General]\r\nBorehole Number=  \r\n", noKeys},
        {"blanktest.sve", "[General]\r\nBorehole Number=B\r\nTest Number=\r\n", noKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeSveFile(c.name, c.bytes);
        try {
            ReadSieveExchangeFile(s, templateName, path);
            ADD_FAILURE() << "read a damaged file";
        } catch (const platform::Exception& e) {
            EXPECT_TRUE(e.Message().startsWith("The file " + path)) << e.what();
            EXPECT_TRUE(e.Message().contains(c.message)) << e.what();
        }
        // After each refusal the record keeps its BH1 borehole and three sieve rows, and the
        // template name stays Tpl, so every refusal comes before any output is changed.
        EXPECT_EQ(s.BoreholeNumber, "BH1");
        EXPECT_EQ(s.SieveRows.size(), 3);
        EXPECT_EQ(templateName, "Tpl");
    }
    // A path with no file behind it throws platform::EInOutError.
    EXPECT_THROW(ReadSieveExchangeFile(s, templateName,
                                       QDir(testing_support::scratchDir()).filePath("none.sve")),
                 platform::EInOutError);

    // The undo snapshot of a window without keys yet gives back what it had.
    const QString snapshot = writeSveFile("unkeyed.tmp", "[General]\r\nBorehole Number=\r\n");
    // Reading as an undo snapshot lifts the key check, so an empty borehole number is read and
    // stored as empty.
    EXPECT_NO_THROW(ReadSieveExchangeFile(s, templateName, snapshot, TSieveFileUse::UndoSnapshot));
    EXPECT_EQ(s.BoreholeNumber, "");
}

// A text value may hold a tab, a form feed and the end-of-file mark, and the
// line ends; any other control byte makes the file no exchange file. Each
// byte beside the ones allowed is tried.
TEST(SieveExchange, ControlBytesAFileMayHoldInAText) {
    // The accepted space and 0x7f cases show that, among the bytes tried, only bytes below space
    // other than tab, form feed and 0x1a are refused.
    const struct {
        char byte;
        bool read;
    } cases[] = {{'\x00', false}, {'\x01', false}, {'\x08', false}, {'\t', true},   {'\x0b', false},
                 {'\x0c', true},  {'\x0e', false}, {'\x19', false}, {'\x1a', true}, {'\x1b', false},
                 {'\x1f', false}, {' ', true},     {'\x7f', true}};
    for (const auto& c : cases) {
        // The byte is traced as an int, so a failing case shows its value.
        SCOPED_TRACE(int(c.byte));
        QByteArray bytes = "[General]\r\nBorehole Number=BH1\r\nLocation=North";
        bytes += c.byte;
        bytes += "pit\r\n";
        TSieve s = keyed("X", "Y", "Z");
        QString templateName;
        const QString path = writeSveFile("byte.sve", bytes);
        if (c.read) {
            EXPECT_NO_THROW(ReadSieveExchangeFile(s, templateName, path));
            EXPECT_EQ(s.BoreholeNumber, "BH1");
            // For the end-of-file mark, the test checks only that the file reads and yields its
            // keys, not the Location text.
            if (c.byte != '\x1a') {
                EXPECT_EQ(s.Location, "North" + QString(QChar(c.byte)) + "pit");
            }
        } else {
            EXPECT_THROW(ReadSieveExchangeFile(s, templateName, path), platform::Exception);
            // A refused file leaves the record's placeholder X key in place.
            EXPECT_EQ(s.BoreholeNumber, "X");
        }
    }
}

// The largest number single precision holds is the largest a weight may be:
// it comes back from an export, written with the digits a number is written
// with; a number beyond it is refused with a note.
TEST(SieveExchange, TheLargestSinglePrecisionNumberComesBack) {
    TSieve a = fullAnalysis();
    a.WetSampleWeight = FLT_MAX;
    a.DrySampleWeight = -FLT_MAX;
    const QString path = QDir(testing_support::freshDir("largest")).filePath("largest.sve");
    // The file is written with an empty project number.
    WriteSieveExchangeFile(a, "Tpl", path, QString());
    TSieve s;
    QString templateName;
    EXPECT_TRUE(
        ReadSieveExchangeFile(s, templateName, path, TSieveFileUse::UndoSnapshot).isEmpty());
    // Not a hair above it, which the data entry would refuse as too large.
    EXPECT_EQ(s.WetSampleWeight, static_cast<double>(FLT_MAX));
    EXPECT_EQ(s.DrySampleWeight, -static_cast<double>(FLT_MAX));

    const QString beyond =
        writeSveFile("beyond.sve", "[General]\r\nBorehole Number=B\r\n"
                                   "[Test Data]\r\nWetSampleWeight=3.4029E38\r\n");
    const QStringList notes = ReadSieveExchangeFile(s, templateName, beyond);
    EXPECT_EQ(s.WetSampleWeight, 0);
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes[0], "Test Data: \"WetSampleWeight=3.4029E38\" does not read; 0 was taken.");
}
} // namespace
