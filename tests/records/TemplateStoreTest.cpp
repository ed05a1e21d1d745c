// The template store over a copy of the shipped program database: round trip
// of every field, the stored forms of a few fields, one set of rows per save,
// a failing writer that leaves the database as its backup, old databases,
// names that need quoting, and the selection and naming fallbacks.
#include "records/TemplateStore.h"
#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/SieveFormStores.h"
#include "graphs/TemplateNameForm.h"
#include "graphs/UpdateGraph.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"
#include "tests/records/TemplateSample.h"
#include "widgets/Chart.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::answers;

// Runs a modal form as exec would: shown (its set-up runs), then acted on.
template <typename Form> std::function<int(QDialog&)> actOn(std::function<void(Form&)> act) {
    return [act](QDialog& d) {
        auto& form = dynamic_cast<Form&>(d);
        form.show();
        act(form);
        const int result = form.result();
        form.hide();
        return result;
    };
}

void selectName(QListWidget* list, const QString& name) {
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    items.first()->setSelected(true);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TemplateStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::freshDir(QStringLiteral("templatestore"));
        database = testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
        main = std::make_unique<TMainForm>();
        main->DatabaseDir = dir;
        main->VelastraDB.SetDatabaseName(database);
    }

    std::unique_ptr<TSieveForm> window(const QString& name) {
        auto form = std::make_unique<TSieveForm>();
        form->SetWorkspace(main.get());
        ResetSieveForm(form.get());
        form->GraphTemplate.Name = name;
        return form;
    }

    // A window holding the sample template, with print settings of its own.
    std::unique_ptr<TSieveForm> sampleWindow(const QString& name) {
        auto form = window(name);
        form->GraphTemplate = SampleTemplate(name);
        form->Margins = {4, 5, 6, 7};
        form->Orientation = 1;
        form->Resolution = 600;
        return form;
    }

    int rows(const char* table, const QString& name) {
        TQxDaoDataset q(&main->VelastraDB);
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE Name = :Name")
                     .arg(QLatin1String(table)));
        q.ParamByName(QStringLiteral("Name")).SetAsString(name);
        q.Open();
        return q.FieldByName(QStringLiteral("n")).AsInteger();
    }

    void execute(const QString& sql) { main->VelastraDB.Execute(sql); }

    QString dir;
    QString database;
    std::unique_ptr<TMainForm> main;
};

TEST_F(TemplateStore, SavedTemplateReadsBackEveryField) {
    auto saved = sampleWindow(QStringLiteral("Round Trip"));
    saved->Saved = false;
    ASSERT_TRUE(SaveTemplate(saved.get()));
    EXPECT_TRUE(saved->Saved);
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("|").toStdString();

    auto read = window(QStringLiteral("Round Trip"));
    read->Saved = false;
    ASSERT_TRUE(OpenTemplate(read.get()));
    EXPECT_TRUE(read->Saved);
    ExpectSameTemplate(read->GraphTemplate, SampleTemplate(QStringLiteral("Round Trip")));
    EXPECT_EQ(read->Margins.Left, 4);
    EXPECT_EQ(read->Margins.Top, 5);
    EXPECT_EQ(read->Margins.Right, 6);
    EXPECT_EQ(read->Margins.Bottom, 7);
    EXPECT_EQ(read->Orientation, 1);
    EXPECT_EQ(read->Resolution, 600);
    EXPECT_TRUE(answers().modalForms.empty());
}

// Fields the database keeps in a form of its own.
TEST_F(TemplateStore, StoredFormsOfGridStyleTitleAndLocation) {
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
        auto saved = sampleWindow(QStringLiteral("Forms"));
        saved->GraphTemplate.XStyle = c.xStyle;
        saved->GraphTemplate.SieveSizeTitle = QLatin1String(c.sieveTitle);
        saved->GraphTemplate.ClassLocation = 5;
        ASSERT_TRUE(SaveTemplate(saved.get()));
        EXPECT_EQ(saved->GraphTemplate.ClassLocation, 0);

        auto read = window(QStringLiteral("Forms"));
        ASSERT_TRUE(OpenTemplate(read.get()));
        EXPECT_EQ(read->GraphTemplate.XStyle, c.xStyleRead);
        // An empty title is stored as one blank and a blank reads as empty.
        EXPECT_EQ(read->GraphTemplate.SieveSizeTitle,
                  QString(c.sieveTitle).trimmed().isEmpty() ? QString() : QString(c.sieveTitle));
        EXPECT_EQ(read->GraphTemplate.ClassLocation, 0);
    }
    EXPECT_EQ(rows("Templates", QStringLiteral("Forms")), 1);
}

TEST_F(TemplateStore, EachSaveLeavesOneSetOfRows) {
    auto form = sampleWindow(QStringLiteral("Twice"));
    ASSERT_TRUE(SaveTemplate(form.get()));
    ASSERT_TRUE(SaveTemplate(form.get()));
    const struct {
        const char* table;
        int count;
    } expected[] = {{"Templates", 1},      {"TemplateClass", 1},  {"TemplateGraph", 1},
                    {"TemplateSpec", 1},   {"TemplateLayout", 1}, {"TemplateHeader", 1},
                    {"TemplateLegend", 1}, {"TemplateCurves", 5}, {"TemplateFonts", 7},
                    {"TemplateLimits", 3}, {"TemplateColumns", 6}};
    for (const auto& e : expected)
        EXPECT_EQ(rows(e.table, QStringLiteral("Twice")), e.count) << e.table;

    form->GraphTemplate.nLimits = 0;
    form->GraphTemplate.nColumns = 0;
    ASSERT_TRUE(SaveTemplate(form.get()));
    EXPECT_EQ(rows("TemplateLimits", QStringLiteral("Twice")), 0);
    EXPECT_EQ(rows("TemplateColumns", QStringLiteral("Twice")), 0);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Twice")), 7);
}

TEST_F(TemplateStore, FailingWriterLeavesTheDatabaseAsItWas) {
    auto form = sampleWindow(QStringLiteral("Keep"));
    ASSERT_TRUE(SaveTemplate(form.get()));
    execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON TemplateFonts "
                           "BEGIN SELECT RAISE(ABORT, 'fonts refused'); END"));
    main->VelastraDB.Close();
    const QByteArray before = fileBytes(database);

    form->GraphTemplate.XTitle = QStringLiteral("changed");
    form->Saved = true;
    EXPECT_FALSE(SaveTemplate(form.get()));
    EXPECT_FALSE(form->Saved);
    ASSERT_EQ(answers().messages.size(), 1u);
    const dlg::MessageRequest& box = answers().messages.front();
    EXPECT_EQ(box.text, "Error in method SaveTemplateFonts()\n\nEQxDBErrorfonts refused");
    EXPECT_EQ(box.caption, "Velastra Error");
    EXPECT_EQ(box.buttons, dlg::Ok);
    EXPECT_EQ(box.icon, dlg::Icon::None);

    main->VelastraDB.Close();
    EXPECT_EQ(fileBytes(database), before);
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    // The backup holds the database as it was before the failed save.
    testing_support::OtherConnection backup(QDir(dir).filePath(QStringLiteral("velastra.bak")));
    EXPECT_EQ(backup.value("SELECT XTitle FROM TemplateGraph WHERE Name = 'Keep'").toString(),
              SampleTemplate("Keep").XTitle);

    // The connection is back and the earlier save is whole.
    auto read = window(QStringLiteral("Keep"));
    ASSERT_TRUE(OpenTemplate(read.get()));
    EXPECT_EQ(read->GraphTemplate.XTitle, SampleTemplate("Keep").XTitle);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Keep")), 7);
    EXPECT_EQ(rows("Templates", QStringLiteral("Keep")), 1);
}

TEST_F(TemplateStore, NoBackupNoSave) {
    auto form = sampleWindow(QStringLiteral("Nowhere"));
    // A folder in the backup's place cannot be replaced by a copy.
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("velastra.bak/x")));
    EXPECT_FALSE(SaveTemplate(form.get()));
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages.front().text.startsWith(
        "Error in method SaveTemplate()\n\nEInOutError"));
    EXPECT_EQ(rows("Templates", QStringLiteral("Nowhere")), 0);
}

// Another program holds a write lock on the program database: the save fails
// with its one message, and what the other program commits afterwards stays.
TEST_F(TemplateStore, AFailedSaveNeverUndoesAnotherWritersCommit) {
    main->VelastraDB.SetBusyTimeout(50);
    auto form = sampleWindow(QStringLiteral("Mine"));
    form->Tag = 1; // a template window
    {
        testing_support::OtherConnection other(database);
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        other.exec(QStringLiteral("INSERT INTO Templates (Name) VALUES ('Theirs')"));
        form->SaveTemplatePopupMenuItemClick(); // the window's Save
        EXPECT_FALSE(form->Saved);
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_TRUE(answers().messages[0].text.contains("database is locked"));
        other.exec(QStringLiteral("COMMIT"));
    }
    EXPECT_EQ(rows("Templates", QStringLiteral("Theirs")), 1);
    EXPECT_EQ(rows("Templates", QStringLiteral("Mine")), 0);
    EXPECT_EQ(testing_support::integrityOf(database), "ok");

    // Once the other has let go, the save goes through.
    answers().clear();
    form->SaveTemplatePopupMenuItemClick();
    EXPECT_TRUE(form->Saved);
    EXPECT_EQ(rows("Templates", QStringLiteral("Theirs")), 1);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Mine")), 7);
}

// A crash left a transaction half written with its journal; the first thing
// after it is a save that fails. SQLite's journal undoes the crashed
// transaction, and the failed save changes nothing.
TEST_F(TemplateStore, AFailedSaveAfterACrashLeavesTheCrashedTransactionUndone) {
    execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON TemplateFonts "
                           "WHEN NEW.Name = 'Doomed' BEGIN SELECT RAISE(ABORT, 'fonts refused'); "
                           "END"));
    main->VelastraDB.Close();
    QStringList crash;
    for (int i = 0; i < 400; ++i)
        crash << QStringLiteral("INSERT INTO TemplateHeader (Name, HeaderContent1) VALUES "
                                "('Aborted', '%1')")
                     .arg(QString(400, QLatin1Char('a' + i % 26)));
    crash << QStringLiteral("DELETE FROM TemplateFonts WHERE Name = 'Default'");
    const QString crashed = testing_support::crashedCopy(database, crash);
    ASSERT_TRUE(QFile::exists(crashed + "-journal"));
    main->VelastraDB.SetDatabaseName(crashed);

    auto form = sampleWindow(QStringLiteral("Doomed"));
    form->Tag = 1; // a template window
    form->SaveTemplatePopupMenuItemClick();
    EXPECT_FALSE(form->Saved);
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "Error in method SaveTemplateFonts()\n\nEQxDBErrorfonts refused");
    main->VelastraDB.Close();
    EXPECT_EQ(testing_support::integrityOf(crashed), "ok");
    EXPECT_EQ(rows("TemplateHeader", QStringLiteral("Aborted")), 0);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Default")), 7);
    EXPECT_EQ(rows("Templates", QStringLiteral("Doomed")), 0);
}

// TemplateGraph as databases made before four of its columns existed.
void makeOldTemplateGraph(TQxDaoDataBase& db) {
    db.Execute(QStringLiteral("DROP TABLE TemplateGraph"));
    db.Execute(QStringLiteral(
        "CREATE TABLE TemplateGraph (Name TEXT COLLATE NOCASE, ShowSieve INTEGER, XTitle TEXT, "
        "MinX REAL, MaxX REAL, XStyle INTEGER, XColor INTEGER, XWidth INTEGER, LeftTitle TEXT, "
        "RightTitle TEXT, MinY REAL, MaxY REAL, YStyle INTEGER, YColor INTEGER, YWidth INTEGER)"));
    db.Execute(QStringLiteral(
        "INSERT INTO TemplateGraph VALUES ('Default', 1, 'Old title', 0.01, 100, 0, 128, 0, "
        "'Left', 'Right', 0, 100, 0, 128, 0)"));
}

bool hasColumn(TQxDaoDataBase& db, const char* column) {
    TQxDaoDataset q(&db);
    q.SetSQL(QStringLiteral("SELECT * FROM TemplateGraph"));
    return q.GetFieldNames().contains(QLatin1String(column));
}

TEST_F(TemplateStore, OldDatabaseGetsItsColumnsWhenRead) {
    makeOldTemplateGraph(main->VelastraDB);
    auto form = window(QStringLiteral("Default"));
    form->GraphTemplate.SieveSizeTitle = QStringLiteral("stale");
    form->GraphTemplate.NoUSstandard = true;
    form->GraphTemplate.TitleJustify = 2;
    form->GraphTemplate.SpecPos = 1;
    ASSERT_TRUE(OpenTemplate(form.get()));
    for (const char* column : {"SieveSizeTitle", "NoUSstandard", "TitleJustify", "SpecPos"})
        EXPECT_TRUE(hasColumn(main->VelastraDB, column)) << column;
    EXPECT_EQ(form->GraphTemplate.XTitle, "Old title");
    EXPECT_EQ(form->GraphTemplate.SieveSizeTitle, "");
    EXPECT_FALSE(form->GraphTemplate.NoUSstandard);
    EXPECT_EQ(form->GraphTemplate.TitleJustify, 0);
    EXPECT_EQ(form->GraphTemplate.SpecPos, 0);
}

// The columns are checked once per connection: a connection that found them
// does not look again, while one pointed at another file does.
TEST_F(TemplateStore, ADatabaseOpenedAnewIsCheckedAgain) {
    auto form = window(QStringLiteral("Default"));
    ASSERT_TRUE(OpenTemplate(form.get()));
    const QString old = testing_support::copyShippedDatabase(
        QStringLiteral("velastra.mdb"), testing_support::freshDir(QStringLiteral("old")));
    {
        TQxDaoDataBase other;
        other.SetDatabaseName(old);
        makeOldTemplateGraph(other);
    }
    main->VelastraDB.SetDatabaseName(old);
    ASSERT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(form->GraphTemplate.XTitle, "Old title");
    for (const char* column : {"SieveSizeTitle", "NoUSstandard", "TitleJustify", "SpecPos"})
        EXPECT_TRUE(hasColumn(main->VelastraDB, column)) << column;
}

// The columns a failed save added are rolled back with it: the next read
// adds them again rather than trusting what the save found.
TEST_F(TemplateStore, ColumnsAFailedSaveAddedAreAddedAgain) {
    makeOldTemplateGraph(main->VelastraDB);
    main->VelastraDB.Execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON "
                                            "TemplateFonts BEGIN SELECT RAISE(ABORT, 'fonts "
                                            "refused'); END"));
    auto saved = sampleWindow(QStringLiteral("New"));
    EXPECT_FALSE(SaveTemplate(saved.get()));
    EXPECT_FALSE(hasColumn(main->VelastraDB, "TitleJustify"));
    auto read = window(QStringLiteral("Default"));
    ASSERT_TRUE(OpenTemplate(read.get()));
    EXPECT_EQ(read->GraphTemplate.XTitle, "Old title");
    EXPECT_TRUE(hasColumn(main->VelastraDB, "TitleJustify"));
}

TEST_F(TemplateStore, OldDatabaseGetsItsColumnsWhenWritten) {
    makeOldTemplateGraph(main->VelastraDB);
    auto saved = sampleWindow(QStringLiteral("New"));
    ASSERT_TRUE(SaveTemplate(saved.get()));
    auto read = window(QStringLiteral("New"));
    ASSERT_TRUE(OpenTemplate(read.get()));
    EXPECT_EQ(read->GraphTemplate.SieveSizeTitle, "BS sieves");
    EXPECT_TRUE(read->GraphTemplate.NoUSstandard);
    EXPECT_EQ(read->GraphTemplate.TitleJustify, 2);
    EXPECT_EQ(read->GraphTemplate.SpecPos, 1);
}

TEST_F(TemplateStore, NamesAreValuesNeverStatements) {
    const QString names[] = {QStringLiteral("O'Brien's grading"), QStringLiteral("x' OR '1'='1"),
                             QStringLiteral("%"), QStringLiteral("a\"; DROP TABLE Templates; --")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        auto saved = sampleWindow(name);
        ASSERT_TRUE(SaveTemplate(saved.get()));
        EXPECT_EQ(rows("Templates", name), 1);
        auto read = window(name);
        ASSERT_TRUE(OpenTemplate(read.get()));
        EXPECT_TRUE(answers().modalForms.empty());
        EXPECT_EQ(read->GraphTemplate.Name, name);
        EXPECT_EQ(read->GraphTemplate.XTitle, "Size, mm");

        EXPECT_TRUE(DeleteTemplate(read.get()));
        for (const char* table :
             {"Templates", "TemplateClass", "TemplateGraph", "TemplateSpec", "TemplateLayout",
              "TemplateHeader", "TemplateLegend", "TemplateLimits", "TemplateCurves",
              "TemplateColumns", "TemplateFonts"})
            EXPECT_EQ(rows(table, name), 0) << table;
        EXPECT_EQ(rows("Templates", QStringLiteral("Default")), 1);
        EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Default")), 7);
    }
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("|").toStdString();
}

TEST_F(TemplateStore, NameNotStoredAsksForAnother) {
    auto form = window(QStringLiteral("Missing"));
    form->Saved = false;
    const TTemplate before = form->GraphTemplate;
    answers().modalAnswers.push_back(actOn<TSelectTemplateForm>([](TSelectTemplateForm& f) {
        EXPECT_EQ(f.windowTitle(), "Select Template");
        EXPECT_EQ(f.TemplateList->selectionMode(), QAbstractItemView::SingleSelection);
        f.reject();
    }));
    EXPECT_FALSE(OpenTemplate(form.get()));
    EXPECT_TRUE(form->GraphTemplate == before);
    EXPECT_FALSE(form->Saved);

    answers().modalAnswers.push_back(actOn<TSelectTemplateForm>([](TSelectTemplateForm& f) {
        selectName(f.TemplateList, QStringLiteral("Default"));
        f.OkBtnClick();
    }));
    EXPECT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(form->GraphTemplate.Name, "Default");
    EXPECT_TRUE(form->Saved);
    EXPECT_EQ(answers().modalForms,
              std::vector<QString>({"TSelectTemplateForm", "TSelectTemplateForm"}));
}

TEST_F(TemplateStore, UnnamedTemplateIsNamedBeforeItIsSaved) {
    auto form = sampleWindow(QString());
    form->Saved = false;
    answers().modalAnswers.push_back(
        actOn<TTemplateNameForm>([](TTemplateNameForm& f) { f.reject(); }));
    EXPECT_FALSE(SaveTemplate(form.get()));
    EXPECT_FALSE(form->Saved);
    EXPECT_EQ(form->GraphTemplate.Name, "");

    answers().modalAnswers.push_back(actOn<TTemplateNameForm>([](TTemplateNameForm& f) {
        EXPECT_EQ(f.NameEdit->text(), "");
        f.NameEdit->setText(QStringLiteral("Fresh"));
        f.OkBtnClick();
    }));
    EXPECT_TRUE(SaveTemplate(form.get()));
    EXPECT_EQ(form->GraphTemplate.Name, "Fresh");
    EXPECT_EQ(rows("Templates", QStringLiteral("Fresh")), 1);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Fresh")), 7);
}

// A database error ends one reader only; any other error ends the read.
TEST_F(TemplateStore, ReadersCatchDatabaseErrorsOnly) {
    auto saved = sampleWindow(QStringLiteral("Partly"));
    ASSERT_TRUE(SaveTemplate(saved.get()));
    execute(QStringLiteral("DROP TABLE TemplateHeader"));
    auto form = window(QStringLiteral("Partly"));
    const TTemplate reset = form->GraphTemplate;
    ASSERT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(form->GraphTemplate.HeaderContent, reset.HeaderContent);
    EXPECT_EQ(form->GraphTemplate.HeaderRow, reset.HeaderRow);
    EXPECT_EQ(form->GraphTemplate.LegendShadeColor, SampleTemplate("Partly").LegendShadeColor);

    execute(QStringLiteral("ALTER TABLE TemplateLegend DROP COLUMN LegendShadeColor"));
    auto other = window(QStringLiteral("Partly"));
    other->Saved = false;
    EXPECT_THROW(OpenTemplate(other.get()), EDatabaseError);
    EXPECT_FALSE(other->Saved);
}

TEST_F(TemplateStore, MissingSingleRowsReadAsZeroAndEmpty) {
    auto saved = sampleWindow(QStringLiteral("Thin"));
    ASSERT_TRUE(SaveTemplate(saved.get()));
    execute(QStringLiteral("DELETE FROM TemplateLayout WHERE Name = 'Thin'"));
    execute(QStringLiteral("DELETE FROM TemplateFonts WHERE Name = 'Thin' AND Type = 'Legend'"));
    auto form = window(QStringLiteral("Thin"));
    ASSERT_TRUE(OpenTemplate(form.get()));
    const TTemplate& t = form->GraphTemplate;
    EXPECT_EQ(t.GraphHeight, 0);
    EXPECT_EQ(t.nColumns, 0);
    EXPECT_EQ(form->Resolution, 0);
    EXPECT_EQ(t.LegendFont.lfFaceName, "");
    EXPECT_EQ(t.LegendFont.lfHeight, 0);
    EXPECT_EQ(t.LegendFont.Color, 0u);
    EXPECT_EQ(t.HeaderFont, SampleTemplate("Thin").HeaderFont);
}

TEST_F(TemplateStore, CountsAreClampedToTheirArrays) {
    auto saved = sampleWindow(QStringLiteral("Counts"));
    ASSERT_TRUE(SaveTemplate(saved.get()));
    execute(QStringLiteral("UPDATE TemplateClass SET nLimits = 1000 WHERE Name = 'Counts'"));
    execute(QStringLiteral("UPDATE TemplateLayout SET nColumns = -3 WHERE Name = 'Counts'"));
    auto form = window(QStringLiteral("Counts"));
    ASSERT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(form->GraphTemplate.nLimits, kMaxLimits);
    EXPECT_EQ(form->GraphTemplate.nColumns, 0);
}

// What the page arithmetic cannot take comes back within bounds; limits that
// are no finite number come back as their defaults.
TEST_F(TemplateStore, NumbersBeyondTheDrawingAreBroughtWithinIt) {
    auto saved = sampleWindow(QStringLiteral("Wild"));
    ASSERT_TRUE(SaveTemplate(saved.get()));
    execute("UPDATE TemplateLayout SET LegendHeight = 2147483647, HeaderHeight = -2147483648 "
            "WHERE Name = 'Wild'");
    execute("UPDATE TemplateCurves SET PtSize = 2147483647, PtLineWidth = -5 WHERE Name = 'Wild'");
    execute("UPDATE TemplateFonts SET Height = -2147483648 WHERE Name = 'Wild'");
    execute("UPDATE TemplateLegend SET LegendPenWidth = 2147483647 WHERE Name = 'Wild'");
    execute("UPDATE TemplateGraph SET MinX = 1e999, MaxY = -1e999 WHERE Name = 'Wild'");
    execute("UPDATE TemplateHeader SET HeaderRow1 = 2147483647, HeaderRow2 = -2147483647 "
            "WHERE Name = 'Wild'");
    auto form = window(QStringLiteral("Wild"));
    ASSERT_TRUE(OpenTemplate(form.get()));
    const TTemplate& t = form->GraphTemplate;
    EXPECT_EQ(t.LegendHeight, 1000);
    EXPECT_EQ(t.HeaderHeight, 0);
    EXPECT_EQ(t.PtSize[0], 100);
    EXPECT_EQ(t.PtLineWidth[4], 0);
    EXPECT_EQ(t.LegendFont.lfHeight, -1000);
    EXPECT_EQ(t.LegendPenWidth, 100);
    EXPECT_EQ(t.MinX, 0.001f);
    EXPECT_EQ(t.MaxY, 100.0f);
    EXPECT_EQ(t.MaxX, SampleTemplate("Wild").MaxX);
    EXPECT_EQ(t.HeaderRow, (std::array<int32_t, 3>{32767, -32768, 50}));
    form->Sieve.Results[0] = {{4.75, 97.3}, {0.075, 12.3}};
    form->SeriesActive[0] = 1;
    UpdateGraph(form.get());
    const QImage page = form->Graph1->renderToImage(QSize(800, 600));
    EXPECT_FALSE(page.isNull());
}

TEST_F(TemplateStore, SpecificationRowsFillTheEnvelope) {
    // A row with both limits 0 draws no envelope point.
    execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, SieveIndex, "
                           "SieveSize, LowerLimit, UpperLimit) VALUES "
                           "(1, 'C33-FA', 'No. 200', -0.075, 0.075, 0, 0)"));
    auto saved = sampleWindow(QStringLiteral("Envelope"));
    saved->GraphTemplate.ShowSpec = true;
    ASSERT_TRUE(SaveTemplate(saved.get()));

    auto form = window(QStringLiteral("Envelope"));
    TLineSeries& lower = form->Series6();
    TLineSeries& upper = form->Series7();
    lower.AddXY(1, 1);
    ASSERT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(SeriesPoints(lower), QStringList({"0.15:0", "0.3:5", "0.6:25", "1.18:50", "2.36:80",
                                                "4.75:95", "9.5:100"}));
    EXPECT_EQ(SeriesPoints(upper), QStringList({"0.15:10", "0.3:30", "0.6:60", "1.18:85",
                                                "2.36:100", "4.75:100", "9.5:100"}));
    EXPECT_EQ(lower.ValueColor(0), form->GraphTemplate.PtColor[0]);
    EXPECT_EQ(upper.Label(3), "");
    EXPECT_EQ(form->GraphTemplate.nSpecPts, 7) << "as stored, not recounted";

    // Without ShowSpec the envelope stays as it was.
    saved->GraphTemplate.ShowSpec = false;
    ASSERT_TRUE(SaveTemplate(saved.get()));
    ASSERT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(lower.Count(), 7);

    // A specification without a limit above 0 leaves both series empty.
    execute(QStringLiteral("UPDATE SpecData SET LowerLimit = 0, UpperLimit = -1"));
    saved->GraphTemplate.ShowSpec = true;
    ASSERT_TRUE(SaveTemplate(saved.get()));
    ASSERT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(lower.Count(), 0);
    EXPECT_EQ(upper.Count(), 0);
}

TEST_F(TemplateStore, ShippedDefaultTemplateIsTheResetWindow) {
    auto reset = window(QString());
    auto form = window(QStringLiteral("Default"));
    form->Margins = {};
    form->Resolution = 0;
    ASSERT_TRUE(OpenTemplate(form.get()));
    TTemplate expected = reset->GraphTemplate;
    expected.Name = QStringLiteral("Default");
    ExpectSameTemplate(form->GraphTemplate, expected);
    EXPECT_EQ(form->Margins.Left, reset->Margins.Left);
    EXPECT_EQ(form->Margins.Top, reset->Margins.Top);
    EXPECT_EQ(form->Margins.Right, reset->Margins.Right);
    EXPECT_EQ(form->Margins.Bottom, reset->Margins.Bottom);
    EXPECT_EQ(form->Orientation, reset->Orientation);
    EXPECT_EQ(form->Resolution, reset->Resolution);
}

} // namespace
