// The template store over a copy of the shipped program database: round trip
// of every field, the stored forms of a few fields, one set of rows per save,
// a failing writer that leaves the database as its backup, old databases,
// names that need quoting, and what a read makes of damaged rows.
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"
#include "tests/records/TemplateSample.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testing_support::recorder;

using testing_support::fileBytes;

// A template read from the store, with what is stored beside it.
struct Read {
    // Each read starts from BuiltInTemplate, so the values here are the built-in ones overlaid
    // with what the store supplied.
    TTemplate t;
    TPageSetup page;
    // Stays empty unless the read builds an envelope. In these tests that happens only for a
    // template stored with ShowSpec set.
    std::optional<TEnvelope> envelope;
};

// Each test gets a fresh directory with its own copy of the shipped database, so saves in one test
// never reach another.
class TemplateStore : public ::testing::Test {
protected:
    // The database name is set here, after the store has already taken a pointer to the connection
    // in the member initialiser.
    void SetUp() override {
        dir = testing_support::freshDir(QStringLiteral("templatestore"));
        database = testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
        workspace.DatabaseDir = dir;
        workspace.VelastraDB.SetDatabaseName(database);
    }

    // The print settings a sample template is saved with.
    static TPageSetup samplePage() { return {{4, 5, 6, 7}, 1, 600}; }

    // Takes the template by reference because SaveTemplate may change it (it resets ClassLocation
    // to 0). The nullptr name question is used with named templates only.
    TTemplateSave save(TTemplate& t, const TPageSetup& page = samplePage()) {
        return SaveTemplate(store, t, page, nullptr);
    }
    // Takes a copy, so the caller's template is left as it was.
    bool saved(TTemplate t) { return save(t) == TTemplateSave::Saved; }

    // The stored template of that name read into the built-in one, as a new
    // window reads it.
    Read read(const QString& name) {
        Read r;
        r.t = BuiltInTemplate();
        r.t.Name = name;
        r.page = DefaultPageSetup();
        // Fields whose reader has no table to read keep the built-in values set above, which
        // ReadersCatchDatabaseErrorsOnly relies on.
        ReadTemplate(store, r.t, r.page, r.envelope);
        return r;
    }

    int rows(const char* table, const QString& name) {
        return testing_support::rowsNamed(workspace.VelastraDB, table, name);
    }

    void execute(const QString& sql) { workspace.VelastraDB.Execute(sql); }

    QString dir;
    QString database;
    TWorkspace workspace;
    // Declared after workspace, so the pointer refers to a connection that already exists when the
    // store is built.
    TTemplateStore store{&workspace.VelastraDB};
};

TEST_F(TemplateStore, SavedTemplateReadsBackEveryField) {
    ASSERT_TRUE(saved(SampleTemplate(QStringLiteral("Round Trip"))));
    // The recorder collects message boxes instead of showing them. A clean save leaves it empty,
    // and the joined texts explain any failure.
    EXPECT_TRUE(recorder().messages.empty()) << recorder().messageTexts().join("|").toStdString();

    // TemplateReadable must agree with the save before the full read is compared.
    EXPECT_TRUE(TemplateReadable(store, QStringLiteral("Round Trip")));
    const Read r = read(QStringLiteral("Round Trip"));
    ExpectSameTemplate(r.t, SampleTemplate(QStringLiteral("Round Trip")));
    EXPECT_EQ(r.page.Margins.Left, 4);
    EXPECT_EQ(r.page.Margins.Top, 5);
    EXPECT_EQ(r.page.Margins.Right, 6);
    EXPECT_EQ(r.page.Margins.Bottom, 7);
    EXPECT_EQ(r.page.Orientation, 1);
    EXPECT_EQ(r.page.Resolution, 600);
    EXPECT_FALSE(r.envelope.has_value()); // the sample shows no specification
}

// Fields the database keeps in a form of its own.
TEST_F(TemplateStore, StoredFormsOfGridStyleTitleAndLocation) {
    // xStyleRead is what the read gives back. Dotted and dash-dot grids come back as dashed, and
    // solid stays solid.
    struct Case {
        uint8_t xStyle;
        uint8_t xStyleRead;
        const char* sieveTitle;
    };
    const Case cases[] = {{psDotCode, psDashCode, ""},
                          {psSolidCode, psSolidCode, "Sieves"},
                          {psDashDotCode, psDashCode, " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.xStyle));
        TTemplate t = SampleTemplate(QStringLiteral("Forms"));
        t.XStyle = c.xStyle;
        t.SieveSizeTitle = QLatin1String(c.sieveTitle);
        // A non-zero location is set so that both the saved template and the read show it forced
        // to 0.
        t.ClassLocation = 5;
        ASSERT_EQ(save(t), TTemplateSave::Saved);
        EXPECT_EQ(t.ClassLocation, 0);

        const Read r = read(QStringLiteral("Forms"));
        EXPECT_EQ(r.t.XStyle, c.xStyleRead);
        // An empty title is stored as one blank and a blank reads as empty.
        EXPECT_EQ(r.t.SieveSizeTitle,
                  QString(c.sieveTitle).trimmed().isEmpty() ? QString() : QString(c.sieveTitle));
        EXPECT_EQ(r.t.ClassLocation, 0);
    }
    // Three saves under one name leave a single Templates row.
    EXPECT_EQ(rows("Templates", QStringLiteral("Forms")), 1);
}

// The counts follow the sample: 7 fonts (one per SampleFont call), 3 limits (nLimits), 6 columns
// (nColumns), and one row per curve.
TEST_F(TemplateStore, EachSaveLeavesOneSetOfRows) {
    TTemplate t = SampleTemplate(QStringLiteral("Twice"));
    ASSERT_EQ(save(t), TTemplateSave::Saved);
    ASSERT_EQ(save(t), TTemplateSave::Saved);
    const struct {
        const char* table;
        int count;
    } expected[] = {{"Templates", 1},      {"TemplateClass", 1},  {"TemplateGraph", 1},
                    {"TemplateSpec", 1},   {"TemplateLayout", 1}, {"TemplateHeader", 1},
                    {"TemplateLegend", 1}, {"TemplateCurves", 5}, {"TemplateFonts", 7},
                    {"TemplateLimits", 3}, {"TemplateColumns", 6}};
    for (const auto& e : expected)
        EXPECT_EQ(rows(e.table, QStringLiteral("Twice")), e.count) << e.table;

    // With the counts at 0 the next save drops the limit and column rows. Fonts do not depend on a
    // count, so there are still 7.
    t.nLimits = 0;
    t.nColumns = 0;
    ASSERT_EQ(save(t), TTemplateSave::Saved);
    EXPECT_EQ(rows("TemplateLimits", QStringLiteral("Twice")), 0);
    EXPECT_EQ(rows("TemplateColumns", QStringLiteral("Twice")), 0);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Twice")), 7);
}

TEST_F(TemplateStore, FailingWriterLeavesTheDatabaseAsItWas) {
    TTemplate t = SampleTemplate(QStringLiteral("Keep"));
    ASSERT_EQ(save(t), TTemplateSave::Saved);
    // The trigger makes every font insert abort, so the save fails after the earlier tables have
    // been written within the same save.
    execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON TemplateFonts "
                           "BEGIN SELECT RAISE(ABORT, 'fonts refused'); END"));
    // Closing first means the bytes are taken from a file no connection holds open.
    workspace.VelastraDB.Close();
    const QByteArray before = fileBytes(database);

    t.XTitle = QStringLiteral("changed");
    EXPECT_EQ(save(t), TTemplateSave::Failed);
    ASSERT_EQ(recorder().messages.size(), 1u);
    const dlg::MessageRequest& box = recorder().messages.front();
    // The box names the failing writer and carries the trigger's message with a capital first
    // letter and a full stop.
    EXPECT_EQ(box.text, "Error in method SaveTemplateFonts()\n\nFonts refused.");
    EXPECT_EQ(box.caption, "Velastra Error");
    EXPECT_EQ(box.buttons, dlg::Ok);
    EXPECT_EQ(box.icon, dlg::Icon::None);

    workspace.VelastraDB.Close();
    // Unchanged bytes and no SQLite rollback journal show the partial writes were undone.
    EXPECT_EQ(fileBytes(database), before);
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    // The backup holds the database as it was before the failed save.
    testing_support::OtherConnection backup(QDir(dir).filePath(QStringLiteral("velastra.bak")));
    EXPECT_EQ(backup.value("SELECT XTitle FROM TemplateGraph WHERE Name = 'Keep'").toString(),
              SampleTemplate("Keep").XTitle);

    // The connection is back and the earlier save is whole.
    EXPECT_EQ(read(QStringLiteral("Keep")).t.XTitle, SampleTemplate("Keep").XTitle);
    // Both row counts match the first save: 7 fonts and 1 template row.
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Keep")), 7);
    EXPECT_EQ(rows("Templates", QStringLiteral("Keep")), 1);
}

TEST_F(TemplateStore, NoBackupNoSave) {
    TTemplate t = SampleTemplate(QStringLiteral("Nowhere"));
    // A folder in the backup's place cannot be replaced by a copy.
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("velastra.bak/x")));
    EXPECT_EQ(save(t), TTemplateSave::Failed);
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_TRUE(recorder().messages.front().text.startsWith(
        "Error in method SaveTemplate()\n\nThe backup copy "));
    // A failed backup means the template never reaches the database.
    EXPECT_EQ(rows("Templates", QStringLiteral("Nowhere")), 0);
}

// An unnamed template is named through the question the caller hands in;
// without a name nothing is written.
TEST_F(TemplateStore, AnUnnamedTemplateAsksForItsName) {
    // A template with an empty name makes SaveTemplate call the question. Answering false returns
    // Cancelled, leaves the name empty and writes no rows.
    TTemplate t = SampleTemplate(QString());
    int asked = 0;
    EXPECT_EQ(SaveTemplate(store, t, samplePage(),
                           [&](QString&) {
                               ++asked;
                               return false;
                           }),
              TTemplateSave::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t.Name, "");
    EXPECT_EQ(rows("Templates", QString()), 0);
    // A true answer that fills in the name saves under it and writes it back to t.Name.
    EXPECT_EQ(SaveTemplate(store, t, samplePage(),
                           [](QString& name) {
                               name = QStringLiteral("Fresh");
                               return true;
                           }),
              TTemplateSave::Saved);
    EXPECT_EQ(t.Name, "Fresh");
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Fresh")), 7);
}

// TemplateGraph as databases made before four of its columns existed.
void makeOldTemplateGraph(TDatabase& db) {
    // Rebuilds the table without SieveSizeTitle, NoUSstandard, TitleJustify and SpecPos, keeping
    // one Default row.
    db.Execute(QStringLiteral("DROP TABLE TemplateGraph"));
    db.Execute(QStringLiteral(
        "CREATE TABLE TemplateGraph (Name TEXT COLLATE NOCASE, ShowSieve INTEGER, XTitle TEXT, "
        "MinX REAL, MaxX REAL, XStyle INTEGER, XColor INTEGER, XWidth INTEGER, LeftTitle TEXT, "
        "RightTitle TEXT, MinY REAL, MaxY REAL, YStyle INTEGER, YColor INTEGER, YWidth INTEGER)"));
    db.Execute(QStringLiteral(
        "INSERT INTO TemplateGraph VALUES ('Default', 1, 'Old title', 0.01, 100, 0, 128, 0, "
        "'Left', 'Right', 0, 100, 0, 128, 0)"));
}

// Asks for all columns and checks the field names the dataset reports.
bool hasColumn(TDatabase& db, const char* column) {
    TDataset q(&db);
    q.SetSQL(QStringLiteral("SELECT * FROM TemplateGraph"));
    return q.GetFieldNames().contains(QLatin1String(column));
}

TEST_F(TemplateStore, OldDatabaseGetsItsColumnsWhenRead) {
    makeOldTemplateGraph(workspace.VelastraDB);
    Read r;
    r.t = BuiltInTemplate();
    r.t.Name = QStringLiteral("Default");
    // Values set before the read prove that the read overwrites them from the new columns instead
    // of leaving them in place.
    r.t.SieveSizeTitle = QStringLiteral("stale");
    r.t.NoUSstandard = true;
    r.t.TitleJustify = 2;
    r.t.SpecPos = 1;
    ReadTemplate(store, r.t, r.page, r.envelope);
    for (const char* column : {"SieveSizeTitle", "NoUSstandard", "TitleJustify", "SpecPos"})
        EXPECT_TRUE(hasColumn(workspace.VelastraDB, column)) << column;
    EXPECT_EQ(r.t.XTitle, "Old title");
    EXPECT_EQ(r.t.SieveSizeTitle, "");
    EXPECT_FALSE(r.t.NoUSstandard);
    EXPECT_EQ(r.t.TitleJustify, 0);
    EXPECT_EQ(r.t.SpecPos, 0);
}

// The columns are checked once per connection: a connection that found them
// does not look again, while one pointed at another file does.
TEST_F(TemplateStore, ADatabaseOpenedAnewIsCheckedAgain) {
    // The first read finds the columns in the shipped database. The old file is then prepared
    // through a second connection, which its scope closes.
    read(QStringLiteral("Default"));
    const QString old = testing_support::copyShippedDatabase(
        QStringLiteral("velastra.mdb"), testing_support::freshDir(QStringLiteral("old")));
    {
        TDatabase other;
        other.SetDatabaseName(old);
        makeOldTemplateGraph(other);
    }
    // Pointing the same connection at another file must trigger the column check again; a stale
    // check would leave the columns missing.
    workspace.VelastraDB.SetDatabaseName(old);
    EXPECT_EQ(read(QStringLiteral("Default")).t.XTitle, "Old title");
    for (const char* column : {"SieveSizeTitle", "NoUSstandard", "TitleJustify", "SpecPos"})
        EXPECT_TRUE(hasColumn(workspace.VelastraDB, column)) << column;
}

// The columns a failed save added are rolled back with it: the next read
// adds them again rather than trusting what the save found.
TEST_F(TemplateStore, ColumnsAFailedSaveAddedAreAddedAgain) {
    makeOldTemplateGraph(workspace.VelastraDB);
    execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON TemplateFonts BEGIN "
                           "SELECT RAISE(ABORT, 'fonts refused'); END"));
    EXPECT_FALSE(saved(SampleTemplate(QStringLiteral("New"))));
    // The column additions roll back together with the refused save, so the column is gone again.
    EXPECT_FALSE(hasColumn(workspace.VelastraDB, "TitleJustify"));
    EXPECT_EQ(read(QStringLiteral("Default")).t.XTitle, "Old title");
    EXPECT_TRUE(hasColumn(workspace.VelastraDB, "TitleJustify"));
}

TEST_F(TemplateStore, OldDatabaseGetsItsColumnsWhenWritten) {
    makeOldTemplateGraph(workspace.VelastraDB);
    ASSERT_TRUE(saved(SampleTemplate(QStringLiteral("New"))));
    const Read r = read(QStringLiteral("New"));
    EXPECT_EQ(r.t.SieveSizeTitle, "BS sieves");
    EXPECT_TRUE(r.t.NoUSstandard);
    EXPECT_EQ(r.t.TitleJustify, 2);
    EXPECT_EQ(r.t.SpecPos, 1);
}

// The names contain quotes, a wildcard and SQL text. Each must save, be found, read and delete as
// its own rows only.
TEST_F(TemplateStore, NamesAreValuesNeverStatements) {
    const QString names[] = {QStringLiteral("O'Brien's grading"), QStringLiteral("x' OR '1'='1"),
                             QStringLiteral("%"), QStringLiteral("a\"; DROP TABLE Templates; --")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(saved(SampleTemplate(name)));
        EXPECT_EQ(rows("Templates", name), 1);
        EXPECT_TRUE(TemplateStored(store, name));
        EXPECT_TRUE(TemplateReadable(store, name));
        const Read r = read(name);
        EXPECT_EQ(r.t.Name, name);
        EXPECT_EQ(r.t.XTitle, "Size, mm");

        EXPECT_TRUE(DeleteTemplate(store, name));
        for (const char* table :
             {"Templates", "TemplateClass", "TemplateGraph", "TemplateSpec", "TemplateLayout",
              "TemplateHeader", "TemplateLegend", "TemplateLimits", "TemplateCurves",
              "TemplateColumns", "TemplateFonts"})
            EXPECT_EQ(rows(table, name), 0) << table;
        EXPECT_FALSE(TemplateStored(store, name));
        // Default keeps its single row and seven fonts after each delete, so a name such as "%"
        // removes nothing else.
        EXPECT_EQ(rows("Templates", QStringLiteral("Default")), 1);
        EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Default")), 7);
    }
    EXPECT_TRUE(recorder().messages.empty()) << recorder().messageTexts().join("|").toStdString();
}

// A database error ends one reader only; any other error ends the read.
TEST_F(TemplateStore, ReadersCatchDatabaseErrorsOnly) {
    ASSERT_TRUE(saved(SampleTemplate(QStringLiteral("Partly"))));
    // Without TemplateHeader the header fields keep the built-in values, while the legend reader
    // that follows still reads its row.
    execute(QStringLiteral("DROP TABLE TemplateHeader"));
    const TTemplate reset = BuiltInTemplate();
    const Read r = read(QStringLiteral("Partly"));
    EXPECT_EQ(r.t.HeaderContent, reset.HeaderContent);
    EXPECT_EQ(r.t.HeaderRow, reset.HeaderRow);
    EXPECT_EQ(r.t.LegendShadeColor, SampleTemplate("Partly").LegendShadeColor);

    // A missing column in a table that exists makes the read throw EDatabaseError instead of being
    // passed over.
    execute(QStringLiteral("ALTER TABLE TemplateLegend DROP COLUMN LegendShadeColor"));
    EXPECT_THROW(read(QStringLiteral("Partly")), EDatabaseError);
}

TEST_F(TemplateStore, MissingSingleRowsReadAsZeroAndEmpty) {
    ASSERT_TRUE(saved(SampleTemplate(QStringLiteral("Thin"))));
    // Removing the layout row zeroes the layout fields and the page resolution read from it.
    // Removing one font row empties only that font.
    execute(QStringLiteral("DELETE FROM TemplateLayout WHERE Name = 'Thin'"));
    execute(QStringLiteral("DELETE FROM TemplateFonts WHERE Name = 'Thin' AND Type = 'Legend'"));
    const Read r = read(QStringLiteral("Thin"));
    const TTemplate& t = r.t;
    EXPECT_EQ(t.GraphHeight, 0);
    EXPECT_EQ(t.nColumns, 0);
    EXPECT_EQ(r.page.Resolution, 0);
    EXPECT_EQ(t.LegendFont.lfFaceName, "");
    EXPECT_EQ(t.LegendFont.lfHeight, 0);
    EXPECT_EQ(t.LegendFont.Color, 0u);
    EXPECT_EQ(t.HeaderFont, SampleTemplate("Thin").HeaderFont);
}

TEST_F(TemplateStore, CountsAreClampedToTheirArrays) {
    ASSERT_TRUE(saved(SampleTemplate(QStringLiteral("Counts"))));
    // nLimits 1000 comes back as kMaxLimits, and nColumns -3 comes back as 0.
    execute(QStringLiteral("UPDATE TemplateClass SET nLimits = 1000 WHERE Name = 'Counts'"));
    execute(QStringLiteral("UPDATE TemplateLayout SET nColumns = -3 WHERE Name = 'Counts'"));
    const Read r = read(QStringLiteral("Counts"));
    EXPECT_EQ(r.t.nLimits, kMaxLimits);
    EXPECT_EQ(r.t.nColumns, 0);
}

// What the page arithmetic cannot take comes back within bounds; limits that
// are no finite number come back as their defaults.
TEST_F(TemplateStore, NumbersBeyondTheDrawingAreBroughtWithinIt) {
    ASSERT_TRUE(saved(SampleTemplate(QStringLiteral("Wild"))));
    // Worked bounds: legend height int max becomes 1000, header height int min becomes 0, point
    // size 100, line width -5 becomes 0, font height -1000, pen width 100.
    execute("UPDATE TemplateLayout SET LegendHeight = 2147483647, HeaderHeight = -2147483648 "
            "WHERE Name = 'Wild'");
    execute("UPDATE TemplateCurves SET PtSize = 2147483647, PtLineWidth = -5 WHERE Name = 'Wild'");
    execute("UPDATE TemplateFonts SET Height = -2147483648 WHERE Name = 'Wild'");
    execute("UPDATE TemplateLegend SET LegendPenWidth = 2147483647 WHERE Name = 'Wild'");
    // Infinite axis ends fall back to MinX 0.001 and MaxY 100. MaxX, left alone, keeps the sample
    // value.
    execute("UPDATE TemplateGraph SET MinX = 1e999, MaxY = -1e999 WHERE Name = 'Wild'");
    execute("UPDATE TemplateHeader SET HeaderRow1 = 2147483647, HeaderRow2 = -2147483647 "
            "WHERE Name = 'Wild'");
    const Read r = read(QStringLiteral("Wild"));
    const TTemplate& t = r.t;
    EXPECT_EQ(t.LegendHeight, 1000);
    EXPECT_EQ(t.HeaderHeight, 0);
    EXPECT_EQ(t.PtSize[0], 100);
    EXPECT_EQ(t.PtLineWidth[4], 0);
    EXPECT_EQ(t.LegendFont.lfHeight, -1000);
    EXPECT_EQ(t.LegendPenWidth, 100);
    EXPECT_EQ(t.MinX, 0.001f);
    EXPECT_EQ(t.MaxY, 100.0f);
    EXPECT_EQ(t.MaxX, SampleTemplate("Wild").MaxX);
    // Header rows are clamped to the 16-bit range, and the third row keeps its stored 50.
    EXPECT_EQ(t.HeaderRow, (std::array<int32_t, 3>{32767, -32768, 50}));
}

TEST_F(TemplateStore, SpecificationRowsFillTheEnvelope) {
    // A row with both limits 0 gives no envelope point.
    execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, SieveIndex, "
                           "SieveSize, LowerLimit, UpperLimit) VALUES "
                           "(1, 'C33-FA', 'No. 200', -0.075, 0.075, 0, 0)"));
    TTemplate shown = SampleTemplate(QStringLiteral("Envelope"));
    shown.ShowSpec = true;
    ASSERT_TRUE(saved(shown));

    Read r = read(QStringLiteral("Envelope"));
    ASSERT_TRUE(r.envelope.has_value());
    EXPECT_EQ(
        EnvelopePoints(r.envelope->Lower),
        QStringList({"9.5:100", "4.75:95", "2.36:80", "1.18:50", "0.6:25", "0.3:5", "0.15:0"}));
    EXPECT_EQ(
        EnvelopePoints(r.envelope->Upper),
        QStringList({"9.5:100", "4.75:100", "2.36:100", "1.18:85", "0.6:60", "0.3:30", "0.15:10"}));
    // Seven points on each side agree with nSpecPts here, but the value read is the stored one.
    EXPECT_EQ(r.t.nSpecPts, 7) << "as stored, not recounted";

    // Without ShowSpec no envelope is read.
    shown.ShowSpec = false;
    ASSERT_TRUE(saved(shown));
    EXPECT_FALSE(read(QStringLiteral("Envelope")).envelope.has_value());

    // A specification without a limit above 0 gives an empty envelope.
    execute(QStringLiteral("UPDATE SpecData SET LowerLimit = 0, UpperLimit = -1"));
    shown.ShowSpec = true;
    ASSERT_TRUE(saved(shown));
    r = read(QStringLiteral("Envelope"));
    ASSERT_TRUE(r.envelope.has_value());
    EXPECT_TRUE(r.envelope->Lower.isEmpty());
    EXPECT_TRUE(r.envelope->Upper.isEmpty());
}

TEST_F(TemplateStore, ShippedDefaultTemplateIsTheBuiltInOne) {
    Read r;
    // No BuiltInTemplate here: only the name is set, so the shipped row alone must supply every
    // field the comparison checks.
    r.t.Name = QStringLiteral("Default");
    ReadTemplate(store, r.t, r.page, r.envelope);
    TTemplate expected = BuiltInTemplate();
    expected.Name = QStringLiteral("Default");
    ExpectSameTemplate(r.t, expected);
    const TPageSetup page = DefaultPageSetup();
    EXPECT_EQ(r.page.Margins.Left, page.Margins.Left);
    EXPECT_EQ(r.page.Margins.Top, page.Margins.Top);
    EXPECT_EQ(r.page.Margins.Right, page.Margins.Right);
    EXPECT_EQ(r.page.Margins.Bottom, page.Margins.Bottom);
    EXPECT_EQ(r.page.Orientation, page.Orientation);
    EXPECT_EQ(r.page.Resolution, page.Resolution);
}

} // namespace
