/*
 * Checks the program's global state and helpers: a fresh state starts with an empty current
 * database and an empty sieve list, strings are turned into numbers and numbers into text, names
 * are checked for characters they may not hold, tables and fields are looked up, every record of a
 * table is deleted, and a file is moved to the desktop trash. The database tests work on a copy of
 * the shipped database in a fresh scratch folder.
 */
#include "records/ProgramState.h"
#include "platform/Dataset.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(ProgramState, CreatedEmpty) {
    // CurrentDb is set by this call, so the assertion on it must come first: the field checks that
    // follow would dereference it.
    CreateProgramState();
    ASSERT_NE(CurrentDb, nullptr);
    EXPECT_TRUE(CurrentDb->ProjectNumber.isEmpty());
    EXPECT_TRUE(SieveSizeList.isEmpty());
    EXPECT_EQ(VersionText, "1.20");
}

TEST(ProgramState, NumberHelpers) {
    EXPECT_EQ(StrToFloatOrZero(""), 0);
    EXPECT_EQ(StrToFloatOrZero("abc"), 0);
    // Any text that is not wholly a number gives zero, not the value of a leading number: "2.5x"
    // reads as 0, not 2.5.
    EXPECT_EQ(StrToFloatOrZero("2.5x"), 0);
    EXPECT_EQ(StrToFloatOrZero("2.5"), 2.5);
    // The float is widened and printed with up to 15 significant digits, so 0.1f shows its binary
    // value rather than "0.1". Values exact in binary, such as 0.25 and 0.5, print with no
    // trailing zeros.
    EXPECT_EQ(FloatToText(0.1f), "0.100000001490116");
    EXPECT_EQ(FloatToText(0.25f), "0.25");
    EXPECT_EQ(FloatToText(0.5f), "0.5");
}

TEST(ProgramState, IsValidName) {
    // Empty names, spaces, hyphens and both kinds of slash pass. The colon, apostrophe, pipe,
    // hash, angle brackets, question mark and double quote each fail the name.
    for (const char* ok : {"", "Borehole 12-A", "abc123", "a\\b", "a/b"})
        EXPECT_TRUE(IsValidName(ok)) << ok;
    for (const char* bad : {"a:b", "O'Neil", "x|y", "#1", "<a>", "what?", "\"q\""})
        EXPECT_FALSE(IsValidName(bad)) << bad;
}

TEST(ProgramState, DatabaseHelpers) {
    TWorkspace form;
    const QString dir = testing_support::freshDir("helpers");
    form.VelastraDB.SetDatabaseName(testing_support::copyShippedDatabase("velastra.mdb", dir));
    TDataset ds(&form.VelastraDB);
    ds.SetSQL("SELECT * FROM UserHydrometers");
    // Names are trimmed before the lookup but compared case-sensitively, so the lower-case
    // spelling is not found.
    EXPECT_TRUE(TableExists(&form, "  UserHydrometers ", ds));
    EXPECT_FALSE(TableExists(&form, "userhydrometers", ds));
    // TableExists leaves the dataset closed, while FieldExists opens it and leaves it open.
    EXPECT_FALSE(ds.Active());
    EXPECT_TRUE(FieldExists(" Indx ", ds));
    EXPECT_TRUE(ds.Active());
    EXPECT_FALSE(FieldExists("indx", ds));
    EXPECT_TRUE(ds.Active());

    TDataset sizes(&form.VelastraDB);
    sizes.SetSQL("SELECT * FROM Sizes");
    sizes.Open();
    ASSERT_GT(sizes.RecordCount(), 0);
    DeleteAllRecords(&form, "Sizes");
    sizes.Refresh();
    EXPECT_EQ(sizes.RecordCount(), 0);
    // A table name that carries a second statement raises EDatabaseEngineError, and Specs is still
    // listed afterwards, so the DROP never ran.
    EXPECT_THROW(DeleteAllRecords(&form, "Sizes; DROP TABLE Specs"), EDatabaseEngineError);
    EXPECT_TRUE(form.VelastraDB.GetTableNames().contains("Specs"));
}

TEST(ProgramState, DeleteToRecycleBinMovesTheFile) {
    // The trash of a file is the trash of its home, or one at the top of its
    // volume when that is not the home's: home and data folder both in the
    // scratch folder keep the trash there too, never in the working directory.
    const QString dir = testing_support::freshDir("trash");
    // The old values are kept so that both variables can be put back once the move has been made.
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", dir.toUtf8());
    qputenv("XDG_DATA_HOME", QDir(dir).filePath("data").toUtf8());
    const QString path = QDir(dir).filePath("Unknown-0.tmp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    DeleteToRecycleBin(path);
    // The environment is restored before the checks, so a failed expectation below does not leave
    // it pointing at the scratch folder.
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", data);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath("data/Trash/files/Unknown-0.tmp")));
    // A successful move records no message. The second call on the missing file records exactly
    // one.
    EXPECT_TRUE(testing_support::recorder().messages.empty());
    DeleteToRecycleBin(path); // gone already: said, nothing else happens
    EXPECT_EQ(testing_support::recorder().messages.size(), 1u);
}
