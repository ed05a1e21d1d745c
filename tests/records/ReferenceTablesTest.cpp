// Reference tables of the program database: standard sieves, reading times and
// user-defined hydrometers, loaded and saved through the workspace.
#include "records/ReferenceTables.h"
#include "platform/Exceptions.h"
#include "records/ProgramState.h"
#include "records/StoreErrors.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"
#include "tests/records/TemplateSample.h"

#include <QDir>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Each test gets its own workspace and a fresh copy of the shipped program database, so the
// changes one test makes never reach another.
class ReferenceTables : public ::testing::Test {
protected:
    // The workspace of a program whose database is a copy of the shipped one.
    std::unique_ptr<TWorkspace> form = std::make_unique<TWorkspace>();
    void SetUp() override {
        form->VelastraDB.SetDatabaseName(copyShippedDatabase(QStringLiteral("velastra.mdb"),
                                                             freshDir(QStringLiteral("program"))));
    }
    // Returns the first column of every row the query yields, in the order the database returns
    // them. This is how the tests read back what a save wrote.
    QVariantList column(const QString& sql) {
        QVariantList out;
        TDataset q(&form->VelastraDB);
        q.SetSQL(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldValues(q.GetFieldNames()[0]);
        return out;
    }
};

TEST_F(ReferenceTables, LoadsTheShippedLists) {
    // The lists are cleared first, so the counts checked below come only from the load.
    form->SieveSizeList.clear();
    form->HydrometerTimeList.clear();
    LoadSieveDefaults(form.get());
    ASSERT_EQ(form->SieveSizeList.size(), 14);
    EXPECT_EQ(form->SieveSizeList[0].Label, "3 in");
    EXPECT_EQ(form->SieveSizeList[0].Size, 75.0);
    EXPECT_EQ(form->SieveSizeList[13].Label, "No. 200");
    ASSERT_EQ(form->HydrometerTimeList.size(), 7);
    EXPECT_EQ(form->HydrometerTimeList[0].Time, 2.0);
    EXPECT_EQ(form->HydrometerTimeList[6].Time, 1440.0);
    // Loading leaves both source tables closed.
    EXPECT_FALSE(form->SizeTable.Active());
    EXPECT_FALSE(form->HydrometerTimeTable.Active());
}

TEST_F(ReferenceTables, SievesLoadCoarseToFineWhateverTheOrderStored) {
    // A sieve appended after the finest one, as an editor once stored it.
    form->VelastraDB.Execute(
        "INSERT INTO Sizes (Label, Size, SizeIndex) VALUES ('No. 8', 2.36, -2.36)");
    LoadSieveDefaults(form.get());
    // The 14 shipped sieves plus the one inserted make 15, each strictly coarser than the next.
    ASSERT_EQ(form->SieveSizeList.size(), 15);
    for (int i = 1; i < form->SieveSizeList.size(); ++i)
        EXPECT_GT(form->SieveSizeList[i - 1].Size, form->SieveSizeList[i].Size) << i;
    EXPECT_EQ(form->SieveSizeList.last().Label, "No. 200");
}

// An empty Sizes table keeps the list already in memory rather than clearing it.
TEST_F(ReferenceTables, EmptySizesKeepTheList) {
    form->VelastraDB.Execute("DELETE FROM Sizes");
    form->SieveSizeList = {{4.75, "No. 4"}};
    LoadSieveDefaults(form.get());
    ASSERT_EQ(form->SieveSizeList.size(), 1);
    EXPECT_EQ(form->SieveSizeList[0].Label, "No. 4");
}

TEST_F(ReferenceTables, SaveWritesListOrderAndReadsBack) {
    LoadSieveDefaults(form.get());
    form->SieveSizeList = {{4.75, "No. 4"}, {2.0, "No. 10"}};
    form->HydrometerTimeList = {{15.0}, {1.0}, {60.0}};
    // A save writes the rows in list order, with SizeIndex set to the negated size and the
    // hydrometer Index numbered 1, 2, 3 by position.
    SaveSieveDefaults(form.get());
    EXPECT_EQ(column("SELECT Label FROM Sizes"), QVariantList({"No. 4", "No. 10"}));
    EXPECT_EQ(column("SELECT SizeIndex FROM Sizes"), QVariantList({-4.75, -2.0}));
    EXPECT_EQ(column("SELECT \"Index\" FROM HydrometerTimes"), QVariantList({1, 2, 3}));

    // Rows stored out of index order still load by their index.
    form->VelastraDB.Execute("UPDATE HydrometerTimes SET \"Index\" = 4 WHERE \"Index\" = 1");
    form->SieveSizeList.clear();
    form->HydrometerTimeList.clear();
    // The times are loaded by Index. After the update the indices are 1.0→2, 60.0→3 and 15.0→4, so
    // the list reads 1, 60, 15 instead of the 15, 1, 60 that was saved.
    LoadSieveDefaults(form.get());
    ASSERT_EQ(form->SieveSizeList.size(), 2);
    EXPECT_EQ(form->SieveSizeList[1].Size, 2.0);
    ASSERT_EQ(form->HydrometerTimeList.size(), 3);
    EXPECT_EQ(form->HydrometerTimeList[0].Time, 1.0);
    EXPECT_EQ(form->HydrometerTimeList[1].Time, 60.0);
    EXPECT_EQ(form->HydrometerTimeList[2].Time, 15.0);
}

TEST_F(ReferenceTables, FailedSaveLeavesBothTablesAsTheyWere) {
    const QVariantList sizes = column("SELECT Label FROM Sizes");
    // The second table cannot take rows: the first one's rewrite is undone.
    form->VelastraDB.Execute("ALTER TABLE HydrometerTimes RENAME TO Renamed");
    form->VelastraDB.Execute("CREATE TABLE HydrometerTimes (Other INTEGER)");
    form->SieveSizeList = {{1.0, "One"}};
    form->HydrometerTimeList = {{5.0}};
    EXPECT_ANY_THROW(SaveSieveDefaults(form.get()));
    EXPECT_EQ(column("SELECT Label FROM Sizes"), sizes);
    // A failed save leaves no transaction open on the connection.
    EXPECT_FALSE(form->VelastraDB.InTransaction());
}

// The database fills up: SQLite has rolled the transaction back itself, and
// the error that reaches the user is the disk's, not that of a rollback that
// found nothing to do.
TEST_F(ReferenceTables, AFullDatabaseReportsItselfAndKeepsTheTables) {
    const QVariantList sizes = column("SELECT Label FROM Sizes");
    QSqlQuery count(form->VelastraDB.Database());
    ASSERT_TRUE(count.exec("PRAGMA page_count") && count.next());
    // Capping the page count at the current size stops the file from growing, so a large save runs
    // out of room.
    form->VelastraDB.Execute(
        QStringLiteral("PRAGMA max_page_count = %1").arg(count.value(0).toInt()));
    form->SieveSizeList.clear();
    // Five thousand sieves with long labels are more than the capped file can take.
    for (int i = 0; i < 5000; ++i)
        form->SieveSizeList.append(
            {1.0 + i, QStringLiteral("Sieve number %1 with a long label").arg(i)});
    try {
        SaveSieveDefaults(form.get());
        ADD_FAILURE() << "the save went through";
    } catch (const platform::Exception& e) {
        // The message must name the full disk. The test accepts any message containing "full".
        EXPECT_TRUE(e.Message().contains("full")) << e.Message().toStdString();
    }
    EXPECT_FALSE(form->VelastraDB.InTransaction());
    EXPECT_EQ(column("SELECT Label FROM Sizes"), sizes);
}

// A damaged program database takes no list save: each is refused with what a
// template save into it says, and the file stays as it was.
TEST_F(ReferenceTables, ListSavesIntoADamagedDatabaseAreRefused) {
    LoadSieveDefaults(form.get());
    LoadUserHydrometers(form.get());
    const QString file = form->VelastraDB.DatabaseName();
    form->VelastraDB.Close();
    // The file is damaged while it is closed, in the key bytes of the TemplatesName index.
    damageIndex(file, "TemplatesName", IndexDamage::KeyBytes);
    const QByteArray damaged = fileBytes(file);

    TTemplateStore store(&form->VelastraDB);
    TTemplate t = SampleTemplate("Second");
    // The template save fails and records exactly one message. Its text after the first blank line
    // is the refusal sentence that both list saves must repeat.
    ASSERT_EQ(SaveTemplate(store, t, {{4, 5, 6, 7}, 1, 600}, nullptr), TTemplateSave::Failed);
    ASSERT_EQ(recorder().messages.size(), 1u);
    const QString refusal = recorder().messages[0].text.section("\n\n", 1);
    EXPECT_TRUE(
        refusal.startsWith("The database " + QDir::toNativeSeparators(file) + " is damaged"))
        << refusal.toStdString();

    // Each list is changed from what was loaded, so every save has rows to write.
    form->SieveSizeList.removeFirst();
    form->HydrometerTimeList.removeFirst();
    form->UserHydrometerList.AddOrUpdate(SUserDefHydro{});
    const std::function<void(TWorkspace*)> saves[] = {SaveSieveDefaults, SaveUserHydrometers};
    for (const auto& save : saves) {
        try {
            save(form.get());
            ADD_FAILURE() << "saved into a damaged database";
        } catch (const platform::Exception& e) {
            // ErrorSentence gives the user-facing sentence of the exception, which must match the
            // template save's refusal word for word.
            EXPECT_EQ(ErrorSentence(e), refusal);
        }
    }
    form->VelastraDB.Close();
    // The file is compared byte for byte with its damaged copy, so neither list save wrote
    // anything to it.
    EXPECT_EQ(fileBytes(file), damaged);
}

TEST_F(ReferenceTables, UserHydrometerTableCreatedOnceAndRoundTrips) {
    form->VelastraDB.Execute("DROP TABLE UserHydrometers");
    // The table is dropped first so that this call has to create it. Loading from the new table
    // gives an empty list.
    CreateUserHydrometerTable(form.get());
    LoadUserHydrometers(form.get());
    EXPECT_TRUE(form->UserHydrometerList.Empty());

    SUserDefHydro a;
    a.Name = "Lab B";
    a.Indx = 154;
    a.FactorA = 190.5;
    a.FactorB = -3.5;
    a.Cm = 0.25;
    a.Ro = 1.5;
    SUserDefHydro b = a;
    b.Name = "Lab A";
    b.Indx = 153;
    form->UserHydrometerList.Entries = {a, b};
    SaveUserHydrometers(form.get());
    // The rows are written in list order: "Lab B" is first even though its Indx and Name both sort
    // after "Lab A".
    EXPECT_EQ(column("SELECT Name FROM UserHydrometers"), QVariantList({"Lab B", "Lab A"}));

    // A second start leaves the table and its rows alone.
    CreateUserHydrometerTable(form.get());
    form->UserHydrometerList.Clear();
    // Loading returns the rows in stored order, with every field intact.
    LoadUserHydrometers(form.get());
    ASSERT_EQ(form->UserHydrometerList.Count(), 2);
    const SUserDefHydro& h = form->UserHydrometerList[0];
    EXPECT_EQ(h.Name, "Lab B");
    EXPECT_EQ(h.Indx, 154);
    EXPECT_EQ(h.FactorA, 190.5);
    EXPECT_EQ(h.FactorB, -3.5);
    EXPECT_EQ(h.Cm, 0.25);
    EXPECT_EQ(h.Ro, 1.5);
    EXPECT_EQ(form->UserHydrometerList[1].Indx, 153);

    // Saving a shorter list leaves exactly it.
    form->UserHydrometerList.Entries = {b};
    // Saving replaces the table's contents, so the row dropped from the list is removed from the
    // table.
    SaveUserHydrometers(form.get());
    EXPECT_EQ(column("SELECT Name FROM UserHydrometers"), QVariantList({"Lab A"}));
}

} // namespace
