// The template exchange file: a written template and envelope read back,
// the defaults of missing keys, the conversions of the reader, and keys left
// behind by an earlier file.
#include "records/TemplateExchange.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/CoreSupport.h"
#include "tests/records/TemplateSample.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh directory of its own from freshDir, so the files one test writes never
// meet another's; path joins a file name onto that directory.
class TemplateExchange : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::freshDir(QStringLiteral("stm")); }

    QString path(const char* name) { return QDir(dir).filePath(QLatin1String(name)); }

    // A file of the given lines, as another program would have written it.
    QString file(const char* name, const QStringList& lines) {
        // Written with EXPECT rather than ASSERT because gtest's fatal ASSERT macros can only be
        // used in functions returning void, and this helper returns the path.
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The lines are joined with CR LF, a final CR LF is added, and the result is written as
        // UTF-8.
        f.write((lines.join("\r\n") + "\r\n").toUtf8());
        return p;
    }

    QString dir;
};

// Texts with blanks or quotes at their ends come back as they were; so does the
// title justification, under a key of its own.
TEST_F(TemplateExchange, WrittenTemplateReadsBack) {
    // The sample's name, the titles, the specification name and a font face start or end with
    // blanks or quotes, so the round trip shows that the writer and reader keep such ends.
    TTemplate sample = SampleTemplate(QStringLiteral("\"Exchanged\""));
    sample.XTitle = QStringLiteral("  Size, mm  ");
    sample.LeftTitle = QStringLiteral("'Passing'");
    sample.ColumnTitles[1] = QStringLiteral(" Title 2");
    sample.HeaderContent[8] = QStringLiteral("Cell 9 ");
    sample.SpecName = QStringLiteral("\"C33\" fine");
    sample.YTitleFont.lfFaceName = QStringLiteral(" Verdana");
    TEnvelope written;
    // The middle points are given as float literals; single precision is how envelope points are
    // written (see the test on shortest text), so a double here would not come back as the same
    // figure.
    written.Lower = {{0.15, 0}, {0.3f, 5.5f}, {4.75, 95}};
    written.Upper = {{0.15, 10}, {0.3f, 30.25f}, {4.75, 100}};
    const QString stm = path("exchanged.stm");
    WriteTemplateFile(sample, written, stm);

    // The read goes into the built-in template, and before keeps a copy, so that expected can take
    // from it every field the file does not carry.
    TTemplate read = BuiltInTemplate();
    const TTemplate before = read;
    TEnvelope envelope;
    EXPECT_TRUE(ReadTemplateFile(read, envelope, stm).isEmpty());

    TTemplate expected = sample;
    // Three envelope points were written, so the reader sets the point count to 3 whatever the
    // sample held.
    expected.nSpecPts = 3;
    // Not in the file: the template read into keeps its own.
    expected.Limits = before.Limits;
    expected.nLimits = before.nLimits;
    expected.SpecLineWidth = before.SpecLineWidth;
    expected.GraphRect = before.GraphRect;
    expected.LegendRect = before.LegendRect;
    expected.HeaderRect = before.HeaderRect;
    expected.HeaderBitmap = before.HeaderBitmap;
    expected.SpecPos = before.SpecPos;
    // Loops over pointers to each font member: the file does not carry underline, so each expected
    // font takes its lfUnderline from the template read into.
    for (TTemplateFont TTemplate::*font :
         {&TTemplate::ClassFont, &TTemplate::SieveSizeFont, &TTemplate::XTitleFont,
          &TTemplate::YTitleFont, &TTemplate::LabelFont, &TTemplate::LegendFont,
          &TTemplate::HeaderFont})
        (expected.*font).lfUnderline = (before.*font).lfUnderline;
    ExpectSameTemplate(read, expected);
    EXPECT_EQ(EnvelopePoints(envelope.Lower), EnvelopePoints(written.Lower));
    EXPECT_EQ(EnvelopePoints(envelope.Upper), EnvelopePoints(written.Upper));

    // Besides the round trip, the raw file is checked: the section order, and the text of single
    // keys, e.g. a colour written as the text of a signed number and "Max Y 2" holding the second
    // upper point, since point keys count from 1.
    const TIniFile ini(stm);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Layout", "Legend", "Header", "Classification",
                                               "Interior", "Axes", "Series", "Specifications"}));
    EXPECT_EQ(ini.ReadString("Legend", "Legend Font Name", ""), "Georgia");
    EXPECT_EQ(ini.ReadString("Legend", "Column Titles 2", ""), " Title 2");
    EXPECT_EQ(ini.ReadString("Classification", "Title Justification", ""), "2");
    EXPECT_EQ(ini.ReadString("Axes", "Sieve Size Font Size", ""), "-11");
    EXPECT_EQ(ini.ReadString("Classification", "Line Color", ""), "-2147483643");
    EXPECT_EQ(ini.ReadString("Specifications", "Max Y 2", ""), "30.25");
}

TEST_F(TemplateExchange, MissingKeysGiveTheDefaults) {
    TTemplate t = BuiltInTemplate();
    TEnvelope envelope;
    // TitleJustify is set away from its built-in value, so a file with no such key can be seen to
    // leave the template's own.
    t.TitleJustify = 1;
    const QString bare = file("bare.stm", {"[Axes]"});
    EXPECT_TRUE(ReadTemplateFile(t, envelope, bare).isEmpty());
    // With no Name key, the template is named after the file's path.
    EXPECT_EQ(t.Name, bare);
    EXPECT_EQ(t.TitleJustify, 1) << "an older file leaves the template's";
    EXPECT_EQ(t.LayoutSelection, 1);
    EXPECT_EQ(t.GraphHeight, 65);
    EXPECT_EQ(t.LegendHeight, 20);
    EXPECT_EQ(t.HeaderHeight, 15);
    EXPECT_EQ(t.nColumns, 4);
    EXPECT_EQ(t.ColumnPercentage[3], 25);
    EXPECT_EQ(t.ColumnContents[0], "");
    EXPECT_EQ(t.LegendShadeColor, 12632256u);
    EXPECT_EQ(t.HeaderRow, (std::array<int32_t, 3>{33, 33, 33}));
    EXPECT_EQ(t.Classification, 1);
    EXPECT_EQ(t.ClassLineColor, 128u);
    EXPECT_EQ(t.InteriorLineColor, 128u);
    EXPECT_TRUE(t.ShowSieve);
    EXPECT_EQ(t.XTitle, "Grain Size (mm)");
    EXPECT_EQ(t.MinX, 0.001f);
    EXPECT_EQ(t.MaxX, 1000.0f);
    EXPECT_EQ(t.LeftTitle, "Percent Finer by Weight");
    EXPECT_EQ(t.RightTitle, "Percent Coarser by Weight");
    EXPECT_EQ(t.MaxY, 100.0f);
    EXPECT_EQ(t.CurveDegree[4], 2);
    EXPECT_EQ(t.PtColor[2], 16711680u);
    EXPECT_EQ(t.PtType[0], 1);
    EXPECT_EQ(t.LabelBackground[1], 65535u);
    EXPECT_EQ(t.SpecPtType, 5);
    EXPECT_EQ(t.SpecPtSize, 2);
    EXPECT_EQ(t.nSpecPts, 0);
    for (const TTemplateFont* f : {&t.ClassFont, &t.LabelFont, &t.HeaderFont}) {
        EXPECT_EQ(f->lfFaceName, "Arial");
        EXPECT_EQ(f->lfHeight, -12);
        EXPECT_EQ(f->lfWeight, 400);
        EXPECT_EQ(f->lfItalic, 12) << "no italic key reads italic";
        EXPECT_EQ(f->Color, 0u);
    }
}

// Nothing that is not a template exchange file becomes an all-default
// template named after its path.
TEST_F(TemplateExchange, DamagedFilesAreRefusedAndLeaveTheTemplateAlone) {
    // Each case is written byte for byte as given: empty, blanks only, binary, UTF-16, a UTF-16
    // byte-order mark before 8-bit text, an analysis exchange file, and a section the template
    // file does not have.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.stm", ""},
        {"blank.stm", "\r\n  \r\n"},
        {"binary.stm", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"utf16.stm", QByteArray("\xFF\xFE[\0L\0a\0y\0o\0u\0t\0]\0", 18)},
        // A byte-order mark of UTF-16 before 8-bit text.
        {"mark16.stm", "\xFF\xFE[Layout]\r\nName=T\r\n"},
        {"mark16be.stm", "\xFE\xFF[Layout]\r\nName=T\r\n"},
        {"analysis.sve", "[General]\r\nBorehole Number=BH1\r\n[Sieve Size Data]\r\nNumber=0\r\n"},
        {"other.stm", "[Colours]\r\nName=T\r\n"},
    };
    // Name and envelope are set to values a read would change, so after each refused read the test
    // can see that neither was touched.
    TTemplate t = BuiltInTemplate();
    t.Name = QStringLiteral("Mine");
    TEnvelope envelope;
    envelope.Lower = {{1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(c.name);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // try and ADD_FAILURE are used instead of EXPECT_THROW so that the exception's message can
        // be compared as well.
        try {
            ReadTemplateFile(t, envelope, p);
            ADD_FAILURE() << "read a damaged file";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), "The file " + p + " is not a template exchange file.");
        }
        EXPECT_EQ(t.Name, "Mine");
        EXPECT_EQ(envelope.Lower.size(), 1);
    }
    // A file that does not exist is a different error, EInOutError, not the "not a template
    // exchange file" message.
    EXPECT_THROW(ReadTemplateFile(t, envelope, path("missing.stm")), platform::EInOutError);
}

TEST_F(TemplateExchange, ReaderConversions) {
    TTemplate t = BuiltInTemplate();
    TEnvelope envelope;
    envelope.Lower = {{1, 1}}; // emptied by the read
    // Each key tests one conversion. Legend Font Size 13 comes back as height -13, while the
    // header's -13 stays as it is. Row Height 70000 comes back as 4464, which is 70000 less 65536.
    // Column Width "abc" and Min X "oops" give the defaults. The 40-letter face name is cut to 31
    // letters. Point Type 263 keeps 7, which is 263 less 256. Show Label 7 reads true. The missing
    // Max Y 2 gives an upper point of 0.3:0.
    const QString stm = file("odd.stm", {"[Layout]",
                                         "Name=Odd",
                                         "[Legend]",
                                         "Number of Columns=2",
                                         "Legend Font Size=13",
                                         "Legend Font Italic=0",
                                         "Column Contents 1=Symbol",
                                         "Column Titles 1=Sym",
                                         "Column Contents 2=Sample No.",
                                         "[Header]",
                                         "Header Font Size=-13",
                                         "Row Height 1=70000",
                                         "Row Height 2=-1",
                                         "Column Width 3=abc",
                                         "[Classification]",
                                         "Class Font Name=" + QString(40, 'F'),
                                         "[Axes]",
                                         "Min X=oops",
                                         "Show Sieve=0",
                                         "[Series]",
                                         "Point Type 1=263",
                                         "Show Label 2=7",
                                         "[Specifications]",
                                         "Number of Points=3",
                                         "Min X 1=0.15",
                                         "Min Y 1=0",
                                         "Max X 1=0.15",
                                         "Max Y 1=10",
                                         "Min X 2=0.3",
                                         "Min Y 2=5",
                                         "Max X 2=0.3",
                                         "Min X 3=0.6",
                                         "Min Y 3=25",
                                         "Max X 3=0.6",
                                         "Max Y 3=60"});
    // Read as an undo snapshot: the conversions alone, without an import's
    // limits (ImportLimitsTest).
    ReadTemplateFile(t, envelope, stm, TTemplateFileUse::UndoSnapshot);
    EXPECT_EQ(t.Name, "Odd");
    EXPECT_EQ(t.LegendFont.lfHeight, -13);
    EXPECT_EQ(t.LegendFont.lfItalic, 0);
    EXPECT_EQ(t.HeaderFont.lfHeight, -13);
    EXPECT_EQ(t.ColumnTitles[0], "Sym");
    // Column 2 has contents but no title key, so its title is taken from its contents.
    EXPECT_EQ(t.ColumnTitles[1], "Sample No.") << "a missing title is the contents";
    EXPECT_EQ(t.HeaderRow[0], 4464);
    EXPECT_EQ(t.HeaderRow[1], -1);
    EXPECT_EQ(t.HeaderColumn[2], 33);
    EXPECT_EQ(t.ClassFont.lfFaceName, QString(31, 'F'));
    EXPECT_EQ(t.MinX, 0.001f);
    EXPECT_FALSE(t.ShowSieve);
    EXPECT_EQ(t.PtType[0], 7) << "low byte";
    EXPECT_TRUE(t.ShowLabel[1]);
    EXPECT_EQ(t.nSpecPts, 3);
    EXPECT_EQ(EnvelopePoints(envelope.Lower), QStringList({"0.15:0", "0.3:5", "0.6:25"}));
    EXPECT_EQ(EnvelopePoints(envelope.Upper), QStringList({"0.15:10", "0.3:0", "0.6:60"}));
}

// Envelope points are single-precision figures: a size of 0.15 held as its
// single (0.150000005960464 as a double) is written "0.15", the first export
// as every export after it; a figure that needs more digits keeps them.
TEST_F(TemplateExchange, EnvelopePointsAreWrittenAsTheShortestTextOfTheirSingle) {
    // 0.15 has no exact single, so held differs from the double 0.15. The ASSERT makes sure the
    // test really compares two different doubles.
    const double held = static_cast<float>(0.15); // as the database gives it
    ASSERT_NE(held, 0.15);
    TEnvelope envelope;
    // The first two points differ as doubles but share one single, and both must be written
    // "0.15". 1.0f / 3 needs eight digits, "0.33333334", to come back as the same single.
    envelope.Lower = {{held, static_cast<float>(33.3)}, {0.15, 0}, {1.0f / 3, 12.5}};
    envelope.Upper = {{held, static_cast<float>(66.7)}, {0.15, 5}, {1.0f / 3, 100}};
    const QString first = path("first.stm");
    WriteTemplateFile(SampleTemplate(QStringLiteral("Single")), envelope, first);
    const TIniFile ini(first);
    const QStringList keys = {"Min X 1", "Min Y 1", "Max X 1", "Max Y 1", "Min X 2", "Min X 3"};
    QStringList texts;
    for (const QString& key : keys)
        texts << ini.ReadString("Specifications", key, "");
    EXPECT_EQ(texts, QStringList({"0.15", "33.3", "0.15", "66.7", "0.15", "0.33333334"}));

    // Read and written again: the same text.
    TTemplate read;
    TEnvelope again;
    // The second write must give text equal to the first, which shows that text written from a
    // single reads back to that single.
    EXPECT_TRUE(ReadTemplateFile(read, again, first).isEmpty());
    // Compared as floats, because the double the reader gives need not equal held bit for bit.
    EXPECT_EQ(static_cast<float>(again.Lower[0].Size), static_cast<float>(held));
    const QString second = path("second.stm");
    WriteTemplateFile(read, again, second);
    EXPECT_EQ(TIniFile(second).Text(), ini.Text());
}

// What the page arithmetic cannot take comes back within bounds; a real that
// does not fit in single precision keeps its default and is noted.
TEST_F(TemplateExchange, NumbersBeyondTheDrawingAreBroughtWithinIt) {
    // Every value is far outside what the drawing takes. Negative sizes and widths become 0, large
    // ones are cut to the caps 1000, 100 and 10, and the smallest integer as a font size becomes
    // -1000.
    const QString stm = file(
        "wild.stm", {"[Layout]", "Graph Height=-7", "Legend Height=2147483647", "[Legend]",
                     "Legend Font Size=-2147483648", "Legend Font Style=99999",
                     "Pen Width=2147483647", "[Axes]", "Min X=1e308", "Max X=5e38", "Min Y=-1e-300",
                     "X Width=-2147483648", "[Series]", "Point Size 1=2147483647",
                     "Curve Degree 2=2147483647", "[Specifications]", "Point Size=-2147483648"});
    TTemplate t = BuiltInTemplate();
    TEnvelope envelope;
    // The drawing's bounds alone, which an undo snapshot meets as well; an
    // import also keeps to the dialogs' (ImportLimitsTest).
    const QStringList skipped = ReadTemplateFile(t, envelope, stm, TTemplateFileUse::UndoSnapshot);
    // The fields below show how the reader clamps each key: its lower bound here is 0, and its
    // upper bounds are the caps listed above.
    EXPECT_EQ(t.GraphHeight, 0);
    EXPECT_EQ(t.LegendHeight, 1000);
    EXPECT_EQ(t.LegendFont.lfHeight, -1000);
    EXPECT_EQ(t.LegendFont.lfWeight, 1000);
    EXPECT_EQ(t.LegendPenWidth, 100);
    EXPECT_EQ(t.XWidth, 0);
    EXPECT_EQ(t.PtSize[0], 100);
    EXPECT_EQ(t.CurveDegree[1], 10);
    EXPECT_EQ(t.SpecPtSize, 0);
    // 1e308 and 5e38 lie above single precision's largest figure, about 3.4e38, so they keep the
    // defaults, and only these two are listed as skipped.
    EXPECT_EQ(t.MinX, 0.001f);
    EXPECT_EQ(t.MaxX, 1000.0f);
    EXPECT_EQ(t.MinY, -0.0f); // below single precision's smallest: zero, a finite number
    EXPECT_EQ(skipped, QStringList({"Axes: \"Min X=1e308\" does not read; 0.001 was taken.",
                                    "Axes: \"Max X=5e38\" does not read; 1000 was taken."}));
}

TEST_F(TemplateExchange, EnvelopeCountsOfNothingAndOfTooMuch) {
    // An empty envelope is written with a count of 0 and no point keys at all.
    const QString none = path("none.stm");
    WriteTemplateFile(BuiltInTemplate(), TEnvelope(), none);
    const TIniFile ini(none);
    EXPECT_EQ(ini.ReadString("Specifications", "Number of Points", ""), "0");
    EXPECT_FALSE(ini.ValueExists("Specifications", "Min X 1"));

    TTemplate t = BuiltInTemplate();
    TEnvelope envelope;
    // The upper list is given a point so that the read can be seen to empty both lists when the
    // count is 0.
    envelope.Upper = {{1, 1}};
    ReadTemplateFile(t, envelope, none);
    EXPECT_EQ(envelope.Lower.size(), 0);
    EXPECT_EQ(envelope.Upper.size(), 0);

    // A damaged count does not run the reader through two billion points.
    const QString huge = file("huge.stm", {"[Specifications]", "Number of Points=2000000000",
                                           "Min X 1=1", "Min Y 1=2", "Max X 1=1", "Max Y 1=3"});
    // The file declares two billion points but holds one, so the reader stops at the points
    // present. It sets the count to 1 and notes the gap in the list it returns.
    const QStringList skipped = ReadTemplateFile(t, envelope, huge);
    EXPECT_EQ(t.nSpecPts, 1);
    EXPECT_EQ(EnvelopePoints(envelope.Lower), QStringList({"1:2"}));
    EXPECT_EQ(skipped, QStringList({"Specifications: the file declares 2000000000 rows and holds "
                                    "1; 1 were read."}));
}

TEST_F(TemplateExchange, FewerColumnsLeaveOldKeysUnread) {
    // Five columns are written first, then two to the same path. The later write leaves the fifth
    // column's key from the earlier one in the file, as the check on "Column Contents 5" shows.
    TTemplate written = BuiltInTemplate();
    written.nColumns = 5;
    const QString stm = path("columns.stm");
    WriteTemplateFile(written, TEnvelope(), stm);
    written.nColumns = 2;
    WriteTemplateFile(written, TEnvelope(), stm);
    EXPECT_EQ(TIniFile(stm).ReadString("Legend", "Column Contents 5", ""), "Tested By");

    TTemplate read = BuiltInTemplate();
    TEnvelope envelope;
    // The reader goes only as far as the file's column count of 2, so the stale fifth key never
    // reaches the template, and its fifth contents keep "mine".
    read.ColumnContents[4] = QStringLiteral("mine");
    ReadTemplateFile(read, envelope, stm);
    EXPECT_EQ(read.nColumns, 2);
    EXPECT_EQ(read.ColumnContents[4], "mine");
}

TEST_F(TemplateExchange, UnwritableFileRaises) {
    const QString blocked = path("blocked");
    // mkpath makes a directory called x.stm, so the writer cannot open that path as a file and
    // must raise platform::Exception.
    ASSERT_TRUE(QDir().mkpath(blocked + "/x.stm"));
    EXPECT_THROW(WriteTemplateFile(BuiltInTemplate(), TEnvelope(), blocked + "/x.stm"),
                 platform::Exception);
}

} // namespace
