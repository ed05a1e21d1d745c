#include "records/SieveStore.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/SieveFormStores.h"

#include "platform/Dates.h"
#include "tests/records/SieveSample.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using sieve_sample::fullAnalysis;
using sieve_sample::Project;
using testing_support::answers;

namespace {

double single(double v) {
    return static_cast<float>(v);
}

TEST(SieveStore, SaveAndOpenGiveBackEveryField) {
    Project p;
    const TSieve saved = fullAnalysis();
    auto form = p.window(saved, QStringLiteral("Coarse template"));
    form->Saved = false;
    ASSERT_TRUE(SaveSieve(form.get()));
    EXPECT_TRUE(form->Saved);
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_FALSE(p.main->Data.Connected());
    // The backup is the project's as it was opened: a save does not touch it.
    EXPECT_FALSE(QFile::exists(QDir(p.dir).filePath("P1velastra.tbk")));

    auto loaded = p.emptyWindow("BH1", "S2", "T3");
    OpenSieve(loaded.get());
    EXPECT_TRUE(loaded->Saved);
    EXPECT_TRUE(loaded->Recalculate);
    EXPECT_EQ(loaded->GraphTemplate.Name, "Coarse template");
    const TSieve& s = loaded->Sieve;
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
    // Row 0 of SeriesInfo names the loaded analysis.
    EXPECT_EQ(loaded->SeriesInfo[0].ProjectNumber, "P1");
    EXPECT_EQ(loaded->SeriesInfo[0].Client, "Acme Ltd");
    EXPECT_EQ(loaded->SeriesInfo[0].Depth, "3.75");
}

TEST(SieveStore, SavingTwiceKeepsOneSetOfRowsUnderTheTrimmedKey) {
    Project p;
    TSieve analysis = fullAnalysis(" BH1 ", "S2 ", " T3");
    analysis.HydrometerRows.clear();
    auto form = p.window(analysis);
    ASSERT_TRUE(SaveSieve(form.get()));
    form->Sieve.Description = QStringLiteral("second");
    ASSERT_TRUE(SaveSieve(form.get()));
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

    auto loaded = p.emptyWindow("BH1 ", " S2", "T3");
    OpenSieve(loaded.get());
    EXPECT_EQ(loaded->Sieve.Description, "second");
    EXPECT_TRUE(loaded->Sieve.HydrometerRows.isEmpty());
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
        answers().clear();
        Project p;
        auto form = p.window(fullAnalysis());
        ASSERT_TRUE(SaveSieve(form.get()));
        p.main->Data.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'writing refused'); END")
                                 .arg(c.table));
        const QByteArray before = p.bytes();

        form->Sieve.Description = QStringLiteral("changed");
        EXPECT_FALSE(SaveSieve(form.get()));
        EXPECT_FALSE(form->Saved);
        EXPECT_EQ(p.bytes(), before);
        ASSERT_EQ(answers().messages.size(), 1u);
        const dlg::MessageRequest& box = answers().messages.front();
        EXPECT_EQ(box.text,
                  QStringLiteral("Error in method ") + c.method + "\n\nEQxDBErrorwriting refused");
        EXPECT_EQ(box.caption, "Velastra Error");
        EXPECT_EQ(box.buttons, dlg::Ok);
        EXPECT_EQ(box.icon, dlg::Icon::None);

        auto loaded = p.emptyWindow("BH1", "S2", "T3");
        OpenSieve(loaded.get());
        EXPECT_EQ(loaded->Sieve.Description, fullAnalysis().Description);
        EXPECT_EQ(loaded->Sieve.SieveRows.size(), 3);
    }
}

// Files of this process can grow no further than a size, as on a full disk
// (writes past it come up short); put back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The disk fills up during a save (no file can grow any more, not even the
// database's last page): one message says the save failed, none that a
// restore failed, and the stored analysis is the one of before.
TEST(SieveStore, ADiskThatFillsUpGivesOneMessageAndLosesNothing) {
    Project p;
    auto form = p.window(fullAnalysis());
    ASSERT_TRUE(SaveSieve(form.get()));
    ASSERT_TRUE(SaveSieve(form.get())); // as after earlier saves
    const qint64 size = p.bytes().size();
    for (int i = 0; i < 2000; ++i)
        form->Sieve.SieveRows << TSieveSizeData{99, 1.0 + i, QStringLiteral("Extra"), 1, 1};
    form->Sieve.Description = QStringLiteral("Not stored");
    {
        FileSizeLimit full(size - 10);
        form->SavePopupMenuItemClick(); // the window's Save
    }
    EXPECT_FALSE(form->Saved);
    // A write past the limit fails as "disk I/O error", one that comes up
    // short as "database or disk is full": either way, the one message.
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Error in method SaveSieve"));
    EXPECT_EQ(testing_support::integrityOf(p.database), "ok");
    auto loaded = p.emptyWindow("BH1", "S2", "T3");
    OpenSieve(loaded.get());
    EXPECT_EQ(loaded->Sieve.Description, fullAnalysis().Description);
    EXPECT_EQ(loaded->Sieve.SieveRows.size(), 3);
}

// Keys go in as parameters: an apostrophe is just a character, and a key made
// to look like SQL touches no other analysis.
TEST(SieveStore, KeysWithApostrophesSaveLoadAndDeleteOnlyTheirRows) {
    Project p;
    auto other = p.window(fullAnalysis("BH2"));
    ASSERT_TRUE(SaveSieve(other.get()));
    for (const QString& borehole : {QStringLiteral("O'Neil"), QStringLiteral("x' OR '1'='1")}) {
        SCOPED_TRACE(borehole.toStdString());
        auto form = p.window(fullAnalysis(borehole));
        ASSERT_TRUE(SaveSieve(form.get()));
        auto loaded = p.emptyWindow(borehole, "S2", "T3");
        OpenSieve(loaded.get());
        EXPECT_EQ(loaded->Sieve.SieveRows.size(), 3);
        EXPECT_TRUE(DeleteSieve(form.get()));
        for (const char* table :
             {"Sieves", "SieveTestData", "SieveSizeData", "SieveHydrometerData", "SieveResults"})
            EXPECT_EQ(p.rows(table, borehole), 0) << table;
        EXPECT_EQ(p.rows("SieveSizeData", "BH2"), 3);
        EXPECT_EQ(p.rows("Sieves", "BH2"), 1);
    }
    EXPECT_TRUE(answers().messages.empty());
}

TEST(SieveStore, OldDatabaseGainsTheCheckedColumn) {
    Project p;
    p.main->Data.Execute("ALTER TABLE SieveSizeData DROP COLUMN Checked");
    p.main->Data.Execute("INSERT INTO SieveSizeData (BoreholeNumber, SampleNumber, TestNumber, "
                         "SieveSize, WeightRetained) VALUES ('BH1', 'S2', 'T3', 2.0, 4.5)");
    auto form = p.emptyWindow("BH1", "S2", "T3");
    OpenSieve(form.get());
    ASSERT_EQ(form->Sieve.SieveRows.size(), 1);
    EXPECT_EQ(form->Sieve.SieveRows[0].Checked, 0);
    EXPECT_EQ(form->Sieve.SieveRows[0].WeightRetained, 4.5);
    EXPECT_TRUE(p.main->Data.GetTableNames().contains("SieveSizeData"));
    TQxDaoDataset q(&p.main->Data);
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
    auto form = p.window(fullAnalysis("X"));
    for (const auto& c : cases) {
        TSieve s = fullAnalysis(c.borehole);
        s.TestDate = c.testDate;
        auto w = p.window(s);
        ASSERT_TRUE(SaveSieve(w.get()));

        TSieveForm::SieveInfo info;
        info.ProjectNumber = "kept";
        info.Reserved = "kept too";
        info.BoreholeNumber = c.borehole;
        info.SampleNumber = "S2";
        info.TestNumber = "T3";
        ReadSieveInfo(form.get(), info);
        EXPECT_EQ(info.TestDate, c.text);
        EXPECT_EQ(info.Description, s.Description);
        EXPECT_EQ(info.Northing, "5234567.125");
        EXPECT_EQ(info.Length, "0.45");
        EXPECT_EQ(info.TestedBy, "A. Tester");
        EXPECT_EQ(info.ProjectNumber, "kept");
        EXPECT_EQ(info.Reserved, "kept too");
    }
}

} // namespace
