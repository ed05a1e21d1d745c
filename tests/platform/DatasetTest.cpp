/*
 * Exercises the database wrapper end to end. TDatabase opens a file copied from the shipped blank
 * database. TDataset runs parameterised SQL or opens a whole table, and reads, inserts, edits and
 * deletes rows through fields looked up by name without regard to case. A missing or foreign file
 * and bad SQL raise EDatabaseEngineError. An unknown field, or a write outside edit or insert
 * state, raises EDatabaseError.
 */
#include "platform/Dataset.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A small database with one table, made by the test.
QString makeDatabase() {
    // Each test works on its own copy in a fresh directory.
    const QString path =
        testing_support::copyShippedDatabase("velastrablank.mdb", testing_support::freshDir("db"));
    TDatabase db;
    db.SetDatabaseName(path);
    // Index is quoted because INDEX is an SQL keyword. COLLATE NOCASE makes Name compare without
    // case, which the later lookups of ITEM2 and o'neil rely on.
    db.Execute("CREATE TABLE Items (Name TEXT COLLATE NOCASE, Weight REAL, Flag INTEGER, "
               "\"Index\" INTEGER)");
    // Rows 0 to 2 get the names item0 to item2, weights 0, 1.5 and 3.0, flags 0, 1 and 0, and
    // Index equal to i.
    for (int i = 0; i < 3; ++i)
        db.Execute("INSERT INTO Items (Name, Weight, Flag, \"Index\") VALUES (:n, :w, :f, :i)",
                   {{"n", QString("item%1").arg(i)}, {"w", i * 1.5}, {"f", i % 2}, {"i", i}});
    return path;
}

TEST(Dataset, MissingOrForeignFilesAreErrors) {
    TDatabase db;
    EXPECT_THROW(db.Open(), EDatabaseEngineError); // no file named
    const QString dir = testing_support::freshDir("db");
    db.SetDatabaseName(QDir(dir).filePath("missing.mdb"));
    try {
        db.Open();
        FAIL() << "opened a missing file";
    } catch (const EDatabaseEngineError& e) {
        EXPECT_TRUE(e.Message().contains("missing.mdb"));
        EXPECT_EQ(e.ClassName(), "EDatabaseEngineError");
    }
    // A failed open must not leave an empty file behind under the missing name.
    EXPECT_FALSE(QFile::exists(QDir(dir).filePath("missing.mdb")));
    const QString access = QDir(dir).filePath("access.mdb");
    QFile f(access);
    f.open(QIODevice::WriteOnly);
    // The file exists but holds a foreign header, so opening it must still fail.
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    f.close();
    db.SetDatabaseName(access);
    EXPECT_THROW(db.Open(), EDatabaseEngineError);
}

TEST(Dataset, SelectWithParametersAndBrowse) {
    TDatabase db;
    db.SetDatabaseName(makeDatabase());
    TDataset q(&db);
    q.SetSQL("SELECT * FROM Items WHERE Weight >= :Min ORDER BY \"Index\"");
    q.ParamByName("Min").SetAsFloat(1.0);
    q.Open();
    EXPECT_TRUE(db.Connected());
    // Weight >= 1.0 keeps item1 (1.5) and item2 (3.0), so two records, in Index order.
    EXPECT_EQ(q.RecordCount(), 2);
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName("name").AsString();
    EXPECT_EQ(names, QStringList({"item1", "item2"}));
    q.First();
    EXPECT_EQ(q.FieldByName("Weight").AsFloat(), 1.5);
    EXPECT_EQ(q.FieldByName("Weight").AsString(), "1.5");
    // The first row is item1, whose Flag of 1 reads as true.
    EXPECT_TRUE(q.FieldByName("Flag").AsBoolean());
    EXPECT_EQ(q.FieldValues("Index").toInt(), 1);
    EXPECT_THROW(q.FieldByName("NoSuchColumn"), EDatabaseError);
    EXPECT_EQ(q.GetFieldNames(), QStringList({"Name", "Weight", "Flag", "Index"}));
    // Text compares without case.
    q.SetSQL("SELECT * FROM Items WHERE Name = :N");
    q.ParamByName("N").SetAsString("ITEM2");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST(Dataset, EmptyResultReadsAsZeroAndEmpty) {
    TDatabase db;
    db.SetDatabaseName(makeDatabase());
    TDataset q(&db);
    q.SetSQL("SELECT * FROM Items WHERE Name = :N");
    q.ParamByName("N").SetAsString("none");
    q.Open();
    EXPECT_TRUE(q.Eof());
    // On an empty result the fields still exist and read as zero, empty text and false instead of
    // throwing.
    EXPECT_EQ(q.FieldByName("Weight").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("Name").AsString(), "");
    EXPECT_FALSE(q.FieldByName("Flag").AsBoolean());
}

TEST(Dataset, InsertEditDeleteThroughAQueryAndATable) {
    TDatabase db;
    db.SetDatabaseName(makeDatabase());
    TDataset t(&db);
    // A dataset given a table name instead of SQL reads all of its rows; one posted insert makes
    // three rows four.
    t.SetTableName("Items");
    t.Open();
    t.Insert();
    t.FieldByName("Name").SetAsString("O'Neil");
    t.FieldByName("Weight").SetAsFloat(9.25);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 4);

    TDataset q(&db);
    q.SetSQL("SELECT * FROM Items WHERE Name = :N");
    q.ParamByName("N").SetAsString("o'neil");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    q.Edit();
    q.FieldByName("Weight").SetAsFloat(1.0);
    q.Post();
    q.Refresh();
    EXPECT_EQ(q.FieldByName("Weight").AsFloat(), 1.0);
    q.Delete();
    EXPECT_TRUE(q.Eof());
    // t was opened before the delete, so it is refreshed before counting: four rows less the
    // deleted one give three.
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 3);
    // Writing needs edit or insert state.
    t.First();
    EXPECT_THROW(t.FieldByName("Name").SetAsString("x"), EDatabaseError);
}

TEST(Dataset, ActionSqlTransactionsAndTableNames) {
    TDatabase db;
    db.SetDatabaseName(makeDatabase());
    EXPECT_TRUE(db.GetTableNames().contains("Items"));
    EXPECT_TRUE(db.GetTableNames().contains("SieveResults"));
    db.StartTransaction();
    TDataset del(&db);
    del.SetSQL("DELETE FROM Items WHERE Name = :N");
    del.ParamByName("N").SetAsString("item0");
    del.Execute();
    // The rollback undoes the delete of item0, so all three rows are read back.
    db.Rollback();
    TDataset q(&db);
    q.SetSQL("SELECT * FROM Items");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_THROW(db.Execute("DELETE FROM NoSuchTable"), EDatabaseEngineError);
    // Closing the connection closes its datasets.
    db.Close();
    EXPECT_FALSE(q.Active());
}

} // namespace

// Datasets that open on a statement the connection has prepared before read
// afresh: their own parameters, columns an action statement added, and no
// lock kept between reads that would stop another program's commit.
TEST(Dataset, AStatementPreparedBeforeReadsAfresh) {
    const QString path = makeDatabase();
    TDatabase db;
    db.SetDatabaseName(path);
    const QString select = "SELECT * FROM Items WHERE Weight >= :Min ORDER BY \"Index\"";
    TDataset a(&db), b(&db);
    a.SetSQL(select);
    b.SetSQL(select);
    a.ParamByName("Min").SetAsFloat(1.0);
    b.ParamByName("Min").SetAsFloat(0.0);
    a.Open();
    b.Open();
    // a with Min 1.0 sees item1 and item2, while b with Min 0.0 sees all three.
    EXPECT_EQ(a.RecordCount(), 2);
    EXPECT_EQ(b.RecordCount(), 3);

    // Another program commits between two reads of the same statement.
    testing_support::OtherConnection other(path);
    EXPECT_TRUE(other.exec("INSERT INTO Items (Name, Weight) VALUES ('late', 9)"));
    a.Close();
    a.Open();
    // The late row weighs 9, so a with Min 1.0 now sees three rows.
    EXPECT_EQ(a.RecordCount(), 3);

    db.Execute("ALTER TABLE Items ADD Colour TEXT");
    a.Close();
    a.Open();
    EXPECT_TRUE(a.HasField("Colour"));

    // A statement whose parameter is no longer given reads it as null (no
    // row), as a statement prepared afresh does, not with the value it had.
    b.SetSQL(select);
    b.Open();
    EXPECT_EQ(b.RecordCount(), 0);
    b.Close();
    b.ParamByName("Min").SetAsFloat(5.0);
    b.Open();
    // Of the weights 0, 1.5, 3.0 and the late 9, only 9 is at least 5.0, so one row.
    EXPECT_EQ(b.RecordCount(), 1);
}
