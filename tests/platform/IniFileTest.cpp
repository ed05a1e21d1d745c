#include "platform/IniFile.h"
#include "platform/Exceptions.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(testing_support::freshDir("ini")).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(IniFile, ReadsWindowsStyleFiles) {
    const QString path =
        writeFile("a.ini", "; comment\r\n[General]\r\n  Borehole Number = BH-1 \r\n"
                           "Quoted=\"  padded  \"\r\nsingle='x'\r\n"
                           "[general]\r\nBorehole Number=second\r\n"
                           "[Test Data]\r\nSplitSample=1\r\nWeight=12.5\r\n"
                           "Bad=12,5\r\nHex=$10\r\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("GENERAL", "borehole number", "?"), "BH-1"); // first match wins
    EXPECT_EQ(ini.ReadString("General", "Quoted", "?"), "  padded  ");
    EXPECT_EQ(ini.ReadString("General", "single", "?"), "x");
    EXPECT_EQ(ini.ReadString("General", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "Key", "dflt"), "dflt");
    EXPECT_TRUE(ini.ReadBool("Test Data", "SplitSample", false));
    EXPECT_EQ(ini.ReadFloat("test data", "weight", 0), 12.5);
    EXPECT_EQ(ini.ReadFloat("Test Data", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Test Data", "Hex", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Test Data", "Weight", 7), 7);
    EXPECT_EQ(ini.ReadSection("Test Data"), QStringList({"SplitSample", "Weight", "Bad", "Hex"}));
}

TEST(IniFile, WritesInPlaceAndAppendsToTheSection) {
    const QString path = writeFile("b.ini", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    {
        TIniFile ini(path);
        ini.WriteString("a", "X", "10"); // replaced where it stands, under its new spelling
        ini.WriteString("A", "w", "4");  // appended after the last line of the section
        ini.WriteInteger("C", "n", -5);  // a new section at the end
        ini.WriteFloat("C", "f", 0.25);
        ini.WriteBool("C", "b", true);
        ini.WriteString("C", "lines", "one\r\ntwo\nthree");
        ini.UpdateFile();
    }
    EXPECT_EQ(readFile(path),
              "[A]\r\nX=10\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=3\r\n[C]\r\nn=-5\r\nf=0.25\r\n"
              "b=1\r\nlines=one two three\r\n");
    TIniFile ini(path);
    ini.EraseSection("b");
    ini.DeleteKey("A", "y");
    ini.UpdateFile();
    EXPECT_FALSE(TIniFile(path).SectionExists("B"));
    EXPECT_FALSE(TIniFile(path).ValueExists("A", "y"));
    EXPECT_EQ(TIniFile(path).ReadInteger("C", "n", 0), -5);
}

TEST(IniFile, FallsBackToWindows1252) {
    const QString path = writeFile("c.ini", "[General]\r\nClient=M\xfcller \x80\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("General", "Client", ""), QString::fromUtf8("Müller €"));
    const QString utf8 = writeFile("d.ini", "\xEF\xBB\xBF[General]\r\nClient=M\xC3\xBCller\r\n");
    EXPECT_EQ(TIniFile(utf8).ReadString("General", "Client", ""), QString::fromUtf8("Müller"));
}

TEST(IniFile, RegionalNumbersAndDates) {
    const QString path = QDir(testing_support::freshDir("ini")).filePath("e.ini");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        TIniFile ini(path);
        ini.WriteFloat("S", "f", 2.5);
        ini.WriteDate("S", "d", 46368);
        ini.UpdateFile();
    }
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "f", ""), "2,5");
    EXPECT_EQ(ini.ReadFloat("S", "f", 0), 2.5);
    EXPECT_TRUE(ini.ReadString("S", "d", "").contains("2026"));
    EXPECT_EQ(ini.ReadDate("S", "d", 0), 46368);
    QLocale::setDefault(QLocale::c());
}

TEST(IniFile, UnwritableFileThrows) {
    TIniFile ini(QDir(testing_support::freshDir("ini")).filePath("no/such/dir/f.ini"));
    ini.WriteString("S", "k", "v");
    EXPECT_THROW(ini.UpdateFile(), platform::Exception);
}

// Lookups go through the index built at load; edits keep it true to the file:
// a deleted key uncovers nothing, a later duplicate stays hidden, an erased
// section written again comes back at the end, keys before any section are
// in no section.
TEST(IniFile, EditsKeepTheFirstMatchAndTheOrder) {
    const QString path = writeFile("f.ini", "orphan=0\r\n[A]\r\nx=1\r\ny=2\r\nX=dup\r\nz=3\r\n"
                                            "[B]\r\nk=b\r\n[a]\r\nw=hidden\r\n");
    {
        TIniFile ini(path);
        EXPECT_FALSE(ini.ValueExists("", "orphan"));
        EXPECT_EQ(ini.ReadString("a", "x", "?"), "1");
        EXPECT_FALSE(ini.ValueExists("A", "w")); // in the second [a], never reached
        ini.DeleteKey("A", "y");
        EXPECT_EQ(ini.ReadString("A", "z", "?"), "3"); // index moved with the lines
        EXPECT_EQ(ini.ReadString("A", "x", "?"), "1");
        ini.WriteString("A", "z", "30");
        ini.EraseSection("B");
        ini.WriteString("B", "k", "again");
        EXPECT_EQ(ini.ReadString("B", "k", "?"), "again");
        ini.UpdateFile();
    }
    EXPECT_EQ(readFile(path), "orphan=0\r\n[A]\r\nx=1\r\nX=dup\r\nz=30\r\n[a]\r\nw=hidden\r\n"
                              "[B]\r\nk=again\r\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), QStringList({"A", "a", "B"}));
    EXPECT_EQ(ini.ReadSection("A"), QStringList({"x", "X", "z"}));
}

// Old Macintosh files end their lines in CR alone.
TEST(IniFile, ALoneCarriageReturnEndsALine) {
    const QString path = writeFile("g.ini", "[General]\rBorehole Number=BH-7\rSample Number=2\r");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("General", "Borehole Number", "?"), "BH-7");
    EXPECT_EQ(ini.ReadString("General", "Sample Number", "?"), "2");
}

} // namespace

// One pair of enclosing quotes goes, of either kind, down to a value that is
// the pair alone; a quote without its pair stays.
TEST(IniFile, EnclosingQuotesAtTheirShortest) {
    const QString path = writeFile("q.ini", "[S]\r\ntwo=\"\"\r\nsingles=''\r\none=\"\r\n"
                                            "mixed=\"a'\r\nthree=\"a\"\r\ninner=a\"b\"\r\n");
    const TIniFile ini(path);
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"two", ""},       {"singles", ""}, {"one", "\""},
                 {"mixed", "\"a'"}, {"three", "a"},  {"inner", "a\"b\""}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString("S", c.key, "?"), c.value) << c.key;
}

// A value never breaks its line: a lone carriage return is written as a blank
// too, and the key after it stays a key of its own.
TEST(IniFile, ALoneCarriageReturnInAValueIsWrittenAsABlank) {
    const QString path = QDir(testing_support::freshDir("ini")).filePath("cr.ini");
    {
        TIniFile ini(path);
        ini.WriteString("S", "k", "a\rb");
        ini.WriteString("S", "next", "n");
        ini.UpdateFile();
    }
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", "?"), "a b");
    EXPECT_EQ(ini.ReadString("S", "next", "?"), "n");
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"k", "next"}));
}

// A date read as a date is its day; read as a date and time it keeps the time.
TEST(IniFile, ADateAndTimeReadAsADateIsItsDay) {
    const QString path = QDir(testing_support::freshDir("ini")).filePath("dt.ini");
    {
        TIniFile ini(path);
        ini.WriteDateTime("S", "when", 46368.75);
        ini.UpdateFile();
    }
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadDate("S", "when", 0), 46368);
    EXPECT_NEAR(ini.ReadDateTime("S", "when", 0), 46368.75, 1e-6);
}
