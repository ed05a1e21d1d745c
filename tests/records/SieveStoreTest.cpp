#include "records/SieveStore.h"

#include "platform/Dates.h"
#include "tests/records/SieveSample.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using sieve_sample::fullAnalysis;
using sieve_sample::Project;
using testing_support::recorder;

namespace {

double single(double v) {
    return static_cast<float>(v);
}

TEST(SieveStore, SaveAndOpenGiveBackEveryField) {
    Project p;
    const TSieve saved = fullAnalysis();
    ASSERT_TRUE(SaveSieve(p.store, saved, QStringLiteral("Coarse template")));
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_FALSE(p.workspace.Data.Connected());
    // The backup is the project's as it was opened: a save does not touch it.
    EXPECT_FALSE(QFile::exists(QDir(p.dir).filePath("P1velastra.tbk")));

    QString templateName;
    const TSieve s = p.read("BH1", "S2", "T3", &templateName);
    EXPECT_EQ(templateName, "Coarse template");
    EXPECT_EQ(s.Description, saved.Description);
    EXPECT_EQ(s.Location, saved.Location);
    EXPECT_EQ(s.Source, saved.Source);
    EXPECT_EQ(s.Client, saved.Client);
    EXPECT_EQ(s.Northing, saved.Northing);
    EXPECT_EQ(s.Easting, saved.Easting);
    EXPECT_EQ(s.Depth, 3.75);
    EXPECT_EQ(s.Length, saved.Length);
    EXPECT_EQ(s.CollectedBy, saved.CollectedBy);
    EXPECT_EQ(s.UserDefined1, saved.UserDefined1);
    EXPECT_EQ(s.TestDate, saved.TestDate);
    EXPECT_EQ(s.TestedBy, saved.TestedBy);
    EXPECT_EQ(s.WetSampleWeight, saved.WetSampleWeight);
    EXPECT_EQ(s.DrySampleWeight, saved.DrySampleWeight);
    EXPECT_EQ(s.PanWeight, saved.PanWeight);
    EXPECT_EQ(s.SplitSample, saved.SplitSample);
    EXPECT_EQ(s.SplitSieve, saved.SplitSieve);
    EXPECT_EQ(s.WeightAfterWash, saved.WeightAfterWash);
    EXPECT_EQ(s.WashedPanWeight, saved.WashedPanWeight);
    EXPECT_EQ(s.OvenDriedWeight, saved.OvenDriedWeight);
    EXPECT_EQ(s.AirDriedWeight, saved.AirDriedWeight);
    EXPECT_EQ(s.HydrometerSampleWeight, saved.HydrometerSampleWeight);
    EXPECT_EQ(s.HydrometerPanWeight, saved.HydrometerPanWeight);
    EXPECT_EQ(s.HydrometerWeightRetained, saved.HydrometerWeightRetained);
    EXPECT_EQ(s.SpecificGravity, saved.SpecificGravity);
    EXPECT_EQ(s.HydrometerType, saved.HydrometerType);
    EXPECT_EQ(s.UserDefined, saved.UserDefined);

    // Sieve rows coarse to fine, readings by time, results coarse to fine in
    // single precision.
    ASSERT_EQ(s.SieveRows.size(), 3);
    const struct {
        int32_t checked;
        double size;
        const char* label;
        double retained, cumulative;
    } rows[] = {{150, 4.75, "No. 4", 20.0, 20.0},
                {99, 2.0, "No. 10", 10.5, 30.5},
                {0, 0.075, "No. 200", 5.25, 35.75}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.SieveRows[i].Checked, rows[i].checked) << i;
        EXPECT_EQ(s.SieveRows[i].SieveSize, rows[i].size) << i;
        EXPECT_EQ(s.SieveRows[i].SieveLabel, rows[i].label) << i;
        EXPECT_EQ(s.SieveRows[i].WeightRetained, rows[i].retained) << i;
        EXPECT_EQ(s.SieveRows[i].CumulativeWeight, rows[i].cumulative) << i;
    }
    ASSERT_EQ(s.HydrometerRows.size(), 3);
    const double times[] = {0.5, 2.0, 1440.0}, readings[] = {45.0, 40.5, 12.25};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.HydrometerRows[i].Time, times[i]);
        EXPECT_EQ(s.HydrometerRows[i].Reading, readings[i]);
        EXPECT_EQ(s.HydrometerRows[i].Temperature, 21.5);
        EXPECT_TRUE(s.HydrometerRows[i].SoilDiameter.isEmpty());
    }
    ASSERT_EQ(s.Results[0].size(), 4);
    const double sizes[] = {4.75, 2.0, 0.075, 0.01};
    const double percents[] = {97.3333333, 83.1234567, 12.3456789, 4.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.Results[0][i].Size, single(sizes[i]));
        EXPECT_EQ(s.Results[0][i].PercentPassing, single(percents[i]));
        if (i < 3) {
            EXPECT_NE(s.Results[0][i].PercentPassing, percents[i]); // nine digits lost
        }
    }
}

TEST(SieveStore, SavingTwiceKeepsOneSetOfRowsUnderTheTrimmedKey) {
    Project p;
    TSieve analysis = fullAnalysis(" BH1 ", "S2 ", " T3");
    analysis.HydrometerRows.clear();
    ASSERT_TRUE(SaveSieve(p.store, analysis, QStringLiteral("Tpl")));
    analysis.Description = QStringLiteral("second");
    ASSERT_TRUE(SaveSieve(p.store, analysis, QStringLiteral("Tpl")));
    const struct {
        const char* table;
        int rows;
    } expected[] = {{"Sieves", 1},
                    {"SieveTestData", 1},
                    {"SieveSizeData", 3},
                    {"SieveHydrometerData", 0},
                    {"SieveResults", 4}};
    for (const auto& e : expected)
        EXPECT_EQ(p.rows(e.table, "BH1"), e.rows) << e.table;
    EXPECT_EQ(p.rows("Sieves", " BH1 "), 0);

    const TSieve loaded = p.read("BH1 ", " S2", "T3");
    EXPECT_EQ(loaded.Description, "second");
    EXPECT_TRUE(loaded.HydrometerRows.isEmpty());
}

// Each writer made to fail by a trigger: the message names it, the save gives
// false, and the database file is exactly what it was before the save.
TEST(SieveStore, FailingWriterLeavesTheDatabaseAsItWas) {
    const struct {
        const char* table;
        const char* method;
    } cases[] = {{"SieveSizeData", "SaveSieveSizeData()"},
                 {"SieveHydrometerData", "SaveSieveHydrometer()"},
                 {"SieveResults", "SaveSieveResults()"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        recorder().clear();
        Project p;
        TSieve analysis = fullAnalysis();
        ASSERT_TRUE(SaveSieve(p.store, analysis, QStringLiteral("Tpl")));
        p.workspace.Data.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'writing refused'); END")
                                     .arg(c.table));
        const QByteArray before = p.bytes();

        analysis.Description = QStringLiteral("changed");
        EXPECT_FALSE(SaveSieve(p.store, analysis, QStringLiteral("Tpl")));
        EXPECT_EQ(p.bytes(), before);
        ASSERT_EQ(recorder().messages.size(), 1u);
        const dlg::MessageRequest& box = recorder().messages.front();
        EXPECT_EQ(box.text, QStringLiteral("Error in method ") + c.method + "\n\nWriting refused.");
        EXPECT_EQ(box.caption, "Velastra Error");
        EXPECT_EQ(box.buttons, dlg::Ok);
        EXPECT_EQ(box.icon, dlg::Icon::None);

        const TSieve loaded = p.read("BH1", "S2", "T3");
        EXPECT_EQ(loaded.Description, fullAnalysis().Description);
        EXPECT_EQ(loaded.SieveRows.size(), 3);
    }
}

// Keys go in as parameters: an apostrophe is just a character, and a key made
// to look like SQL touches no other analysis.
TEST(SieveStore, KeysWithApostrophesSaveLoadAndDeleteOnlyTheirRows) {
    Project p;
    ASSERT_TRUE(SaveSieve(p.store, fullAnalysis("BH2"), QStringLiteral("Tpl")));
    for (const QString& borehole : {QStringLiteral("O'Neil"), QStringLiteral("x' OR '1'='1")}) {
        SCOPED_TRACE(borehole.toStdString());
        ASSERT_TRUE(SaveSieve(p.store, fullAnalysis(borehole), QStringLiteral("Tpl")));
        EXPECT_EQ(p.read(borehole, "S2", "T3").SieveRows.size(), 3);
        EXPECT_TRUE(DeleteSieve(p.store, {borehole, "S2", "T3"}));
        for (const char* table :
             {"Sieves", "SieveTestData", "SieveSizeData", "SieveHydrometerData", "SieveResults"})
            EXPECT_EQ(p.rows(table, borehole), 0) << table;
        EXPECT_EQ(p.rows("SieveSizeData", "BH2"), 3);
        EXPECT_EQ(p.rows("Sieves", "BH2"), 1);
    }
    EXPECT_TRUE(recorder().messages.empty());
}

TEST(SieveStore, OldDatabaseGainsTheCheckedColumn) {
    Project p;
    p.workspace.Data.Execute("ALTER TABLE SieveSizeData DROP COLUMN Checked");
    p.workspace.Data.Execute("INSERT INTO SieveSizeData (BoreholeNumber, SampleNumber, TestNumber, "
                             "SieveSize, WeightRetained) VALUES ('BH1', 'S2', 'T3', 2.0, 4.5)");
    const TSieve s = p.read("BH1", "S2", "T3");
    ASSERT_EQ(s.SieveRows.size(), 1);
    EXPECT_EQ(s.SieveRows[0].Checked, 0);
    EXPECT_EQ(s.SieveRows[0].WeightRetained, 4.5);
    EXPECT_TRUE(p.workspace.Data.GetTableNames().contains("SieveSizeData"));
    TDataset q(&p.workspace.Data);
    q.SetSQL("SELECT * FROM SieveSizeData");
    EXPECT_TRUE(q.GetFieldNames().contains("Checked"));
}

TEST(SieveStore, ReadSieveInfoFillsARowFromTheStoredAnalysis) {
    Project p;
    const QString day = dates::dateToText(45123.0);
    const struct {
        const char* borehole;
        double testDate;
        QString text;
    } cases[] = {{"A", 45123.0, day}, {"B", 45123.75, day + " 18:00:00"}, {"C", 0.25, "06:00:00"}};
    for (const auto& c : cases) {
        TSieve s = fullAnalysis(c.borehole);
        s.TestDate = c.testDate;
        ASSERT_TRUE(SaveSieve(p.store, s, QStringLiteral("Tpl")));

        TSieveInfo info;
        info.ProjectNumber = "kept";
        info.Reserved = "kept too";
        info.BoreholeNumber = c.borehole;
        info.SampleNumber = "S2";
        info.TestNumber = "T3";
        ReadSieveInfo(p.store, info);
        EXPECT_EQ(info.TestDate, c.text);
        EXPECT_EQ(info.Description, s.Description);
        EXPECT_EQ(info.Northing, "5234567.125");
        EXPECT_EQ(info.Length, "0.45");
        EXPECT_EQ(info.TestedBy, "A. Tester");
        EXPECT_EQ(info.ProjectNumber, "kept");
        EXPECT_EQ(info.Reserved, "kept too");
    }
}

// A window read K1; another copy of the program stored a newer K1 since; the
// window's analysis, given the numbers K2, is saved: K2 is stored and the
// other copy's K1 stays, with a word to the user. Old numbers that still hold
// what the window knew go with a rename, also after a save that found the new
// numbers taken and was agreed to.
TEST(SieveStore, ARenameLeavesTheOldNumbersAnotherCopyStoredSince) {
    Project p;
    TDatabase copy; // the other copy's connection
    copy.SetDatabaseName(p.database);
    TSieveStore theirs(&copy);
    theirs.Project = &p.workspace.CurrentDb;
    const TSieve mine = fullAnalysis("K1", "1", "1");
    ASSERT_TRUE(SaveSieve(p.store, mine, QStringLiteral("Tpl")));
    const TSieveKey k1 = SieveKeyOf(mine);
    TKnownSieveRows known{k1, StoredSieveRows(p.store, k1)};
    TSieve newer = mine;
    newer.TestedBy = QStringLiteral("theirs");
    ASSERT_TRUE(SaveSieve(theirs, newer, QStringLiteral("Tpl")));

    TSieve renamed = mine;
    renamed.BoreholeNumber = QStringLiteral("K2");
    EXPECT_EQ(SaveSieveChecked(p.store, renamed, QStringLiteral("Tpl"), k1, known),
              TSieveSave::Saved);
    EXPECT_EQ(p.read("K1", "1", "1").TestedBy, "theirs");
    EXPECT_EQ(p.read("K2", "1", "1").TestedBy, mine.TestedBy);
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].text,
              "The sieve analysis with Borehole: K1, Sample: 1, Test: 1 has been saved by another "
              "window or another copy of the program since this window read it: it was kept "
              "under those numbers. This window's analysis was saved under Borehole: K2, "
              "Sample: 1, Test: 1.");

    recorder().clear();
    TSieve taken = mine;
    taken.BoreholeNumber = QStringLiteral("K3");
    ASSERT_TRUE(SaveSieve(theirs, taken, QStringLiteral("Tpl")));
    TSieve again = renamed;
    again.BoreholeNumber = QStringLiteral("K3");
    const TSieveKey k2 = SieveKeyOf(renamed);
    EXPECT_EQ(SaveSieveChecked(p.store, again, QStringLiteral("Tpl"), k2, known),
              TSieveSave::StoredMeanwhile);
    // The user agreed: `known` holds the rows found under K3.
    EXPECT_EQ(SaveSieveChecked(p.store, again, QStringLiteral("Tpl"), k2, known),
              TSieveSave::Saved);
    EXPECT_EQ(p.rows("Sieves", "K2"), 0);
    EXPECT_EQ(p.rows("SieveResults", "K2"), 0);
    EXPECT_EQ(p.read("K3", "1", "1").TestedBy, mine.TestedBy);
    EXPECT_EQ(p.read("K1", "1", "1").TestedBy, "theirs");
    EXPECT_TRUE(recorder().messages.empty());
}

// Another copy of the program deletes the project while this one has its
// database open: the next save says the database is no longer there, not that
// it is read-only.
TEST(SieveStore, ASaveAfterTheDatabaseWasDeletedSaysItIsGone) {
    Project p;
    const TSieve analysis = fullAnalysis();
    ASSERT_TRUE(SaveSieve(p.store, analysis, QStringLiteral("Tpl")));
    p.read("BH1", "S2", "T3"); // a window's reads leave the connection open
    ASSERT_TRUE(p.workspace.Data.Connected());
    ASSERT_TRUE(QFile::remove(p.database));
    EXPECT_FALSE(SaveSieve(p.store, analysis, QStringLiteral("Tpl")));
    ASSERT_EQ(recorder().messages.size(), 1u);
    const QString said = recorder().messages[0].text;
    EXPECT_TRUE(said.contains("The database file is no longer there")) << said.toStdString();
    EXPECT_FALSE(said.contains("read-only")) << said.toStdString();
}

// The rows of a key as an open reads them, summed up as a window keeps them.
TKnownSieveRows readAsAWindow(Project& p, const QString& borehole) {
    TSieve s;
    s.BoreholeNumber = borehole;
    s.SampleNumber = "S2";
    s.TestNumber = "T3";
    TSieveRowDigest digest;
    p.store.RowDigest = &digest;
    QString name;
    OpenSieve(p.store, s, name);
    p.store.RowDigest = nullptr;
    return {SieveKeyOf(s), digest.Result()};
}

// A window saves over the rows it read, or last stored, without a question;
// rows another window or copy stored since are never overwritten unasked, and
// the window then knows them, so that the save after the question goes
// through.
TEST(SieveStore, ACheckedSaveReplacesOnlyTheRowsTheWindowKnows) {
    Project p;
    TSieve mine = fullAnalysis();
    ASSERT_TRUE(SaveSieve(p.store, mine, "Tpl"));
    TKnownSieveRows known = readAsAWindow(p, "BH1");
    EXPECT_EQ(known.Rows, StoredSieveRows(p.store, {"BH1", "S2", "T3"}));
    EXPECT_FALSE(known.Rows.isEmpty());

    // Saved twice in a row: each save knows what the one before stored.
    for (const char* text : {"first", "second"}) {
        mine.Description = text;
        EXPECT_EQ(SaveSieveChecked(p.store, mine, "Tpl", std::nullopt, known), TSieveSave::Saved);
        EXPECT_EQ(known.Rows, StoredSieveRows(p.store, {"BH1", "S2", "T3"}));
    }

    // Another copy changes one value of one table: nothing is written.
    const struct {
        const char* table;
        const char* change;
    } others[] = {
        {"Sieves", "UPDATE Sieves SET Client = 'Other'"},
        {"SieveTestData", "UPDATE SieveTestData SET PanWeight = 112.5"},
        {"SieveSizeData", "UPDATE SieveSizeData SET SieveLabel = '#4' WHERE SieveSize = 4.75"},
        {"SieveHydrometerData", "UPDATE SieveHydrometerData SET Reading = 40.75 WHERE Time = 2"},
        {"SieveResults", "UPDATE SieveResults SET PercentPassing = 4.25 WHERE Size < 0.05"},
        {"a row more", "INSERT INTO SieveResults (BoreholeNumber, SampleNumber, TestNumber, Size, "
                       "PercentPassing) VALUES ('BH1', 'S2', 'T3', 0.005, 1)"},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.table);
        testing_support::OtherConnection other(p.database);
        ASSERT_TRUE(other.exec(o.change));
        const QByteArray theirs = StoredSieveRows(p.store, {"BH1", "S2", "T3"});
        ASSERT_NE(theirs, known.Rows);
        mine.Description = QStringLiteral("mine over ") + o.table;
        EXPECT_EQ(SaveSieveChecked(p.store, mine, "Tpl", std::nullopt, known),
                  TSieveSave::StoredMeanwhile);
        EXPECT_EQ(StoredSieveRows(p.store, {"BH1", "S2", "T3"}), theirs);
        EXPECT_NE(p.read("BH1", "S2", "T3").Description, mine.Description);
        EXPECT_EQ(known.Rows, theirs);
        // Asked and answered: the save goes through.
        EXPECT_EQ(SaveSieveChecked(p.store, mine, "Tpl", std::nullopt, known), TSieveSave::Saved);
        EXPECT_EQ(p.read("BH1", "S2", "T3").Description, mine.Description);
    }
    EXPECT_TRUE(recorder().messages.empty());
}

// What a window knows of another key (a new analysis, new numbers) is no
// knowledge of the rows under its own; a key emptied since holds nothing to
// overwrite; keys compare as the database compares them.
TEST(SieveStore, ACheckedSaveKnowsRowsOnlyUnderTheirOwnKey) {
    Project p;
    ASSERT_TRUE(SaveSieve(p.store, fullAnalysis("BH1"), "Tpl"));
    ASSERT_TRUE(SaveSieve(p.store, fullAnalysis("BH2"), "Tpl"));
    TKnownSieveRows nothing;
    TSieve fresh = fullAnalysis("BH2");
    fresh.Description = "new";
    EXPECT_EQ(SaveSieveChecked(p.store, fresh, "Tpl", std::nullopt, nothing),
              TSieveSave::StoredMeanwhile);
    EXPECT_EQ(nothing.Key.BoreholeNumber, "BH2");
    TKnownSieveRows ofBh1 = readAsAWindow(p, "BH1");
    EXPECT_EQ(SaveSieveChecked(p.store, fresh, "Tpl", std::nullopt, ofBh1),
              TSieveSave::StoredMeanwhile);
    EXPECT_NE(p.read("BH2", "S2", "T3").Description, "new");

    // Known under the same key in other letter case and blanks.
    TKnownSieveRows known = readAsAWindow(p, "BH2");
    known.Key = {" bh2", "s2 ", "t3"};
    EXPECT_EQ(SaveSieveChecked(p.store, fresh, "Tpl", std::nullopt, known), TSieveSave::Saved);
    EXPECT_EQ(p.read("BH2", "S2", "T3").Description, "new");

    // Deleted by another copy since: saved without a question.
    known = readAsAWindow(p, "BH1");
    ASSERT_TRUE(DeleteSieve(p.store, {"BH1", "S2", "T3"}));
    TSieve again = fullAnalysis("BH1");
    again.Description = "again";
    EXPECT_EQ(SaveSieveChecked(p.store, again, "Tpl", std::nullopt, known), TSieveSave::Saved);
    EXPECT_EQ(p.read("BH1", "S2", "T3").Description, "again");
    EXPECT_TRUE(recorder().messages.empty());
}

// An analysis renamed to numbers that differ only in letter case (any of the
// 26 letters), before its first save or after a window read it, is stored
// under the new ones: the database takes them as the same key, so the rows of
// the old ones are the rows just written. Numbers that differ in any other
// character are another key, whose old rows go: '@' and '[' lie beside 'A'
// and 'Z' as '`' and '{' beside 'a' and 'z'; accented letters keep their case
// in the database.
TEST(SieveStore, ARenameOfLetterCaseAloneKeepsTheRowsJustWritten) {
    const struct {
        const char* from;
        const char* to;
        bool sameKey;
    } cases[] = {
        {"BZ1", "bz1", true},
        {"ABCDEFGHIJKLM", "abcdefghijklm", true},
        {"NOPQRSTUVWXYZ", "nopqrstuvwxyz", true},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"A@", "A`", false},
        {"Z[", "Z{", false},
        {"\xc3\x89tang", "\xc3\xa9tang", false},
    };
    for (const auto& c : cases)
        for (const bool storedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.to) + (storedBefore ? ", stored before" : ", new"));
            Project p;
            const QString from = QString::fromUtf8(c.from), to = QString::fromUtf8(c.to);
            TKnownSieveRows known;
            if (storedBefore) {
                ASSERT_TRUE(SaveSieve(p.store, fullAnalysis(from), "Tpl"));
                known = readAsAWindow(p, from);
            }
            TSieve renamed = fullAnalysis(to);
            renamed.Description = "renamed";
            EXPECT_EQ(SaveSieveChecked(p.store, renamed, "Tpl", TSieveKey{from, "S2", "T3"}, known),
                      TSieveSave::Saved);
            EXPECT_EQ(p.rows("SieveSizeData", to), 3);
            EXPECT_EQ(p.read(to, "S2", "T3").Description, "renamed");
            // Only the new key's rows stand.
            TDataset q(&p.workspace.Data);
            q.SetSQL("SELECT BoreholeNumber FROM Sieves");
            q.Open();
            EXPECT_EQ(q.RecordCount(), 1);
            EXPECT_EQ(q.FieldByName("BoreholeNumber").AsString(), to);
            q.Close();
            EXPECT_EQ(p.rows("SieveResults", from), c.sameKey ? 4 : 0);
        }
    EXPECT_TRUE(recorder().messages.empty());
}
} // namespace
