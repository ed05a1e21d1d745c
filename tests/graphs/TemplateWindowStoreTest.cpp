// The template store and the template exchange file as a graph window uses
// them: the selection and naming dialogs, the window's Save, what the window's
// flags, page set-up and envelope series take from a read, a save and a file.
#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "graphs/TemplateNameForm.h"
#include "graphs/UpdateGraph.h"
#include "page/GraphPage.h"
#include "platform/Chart.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "tests/TestSupport.h"
#include "tests/graphs/WindowState.h"
#include "tests/records/TemplateSample.h"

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
    // Stands in for exec: the dialog is shown so its set-up runs, the test acts, and the result
    // the act leaves becomes exec's return value.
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
    // An ASSERT in a void helper ends only the helper; a missing or repeated name is reported
    // together with that name.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    items.first()->setSelected(true);
}

// The points of a series as "x:y" texts.
QStringList SeriesPoints(const TLineSeries& s) {
    QStringList out;
    for (int i = 0; i < s.Count(); ++i)
        out << QStringLiteral("%1:%2").arg(s.XValue(i)).arg(s.YValue(i));
    return out;
}

class TemplateWindowStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works on its own copy of the shipped database in a fresh directory.
        dir = testing_support::freshDir(QStringLiteral("templatestore"));
        database = testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
        workspace.DatabaseDir = dir;
        workspace.VelastraDB.SetDatabaseName(database);
    }

    std::unique_ptr<TSieveForm> window(const QString& name) {
        // Each window shares the fixture's workspace and starts from its reset state; only the
        // template name is set.
        auto form = std::make_unique<TSieveForm>();
        form->SetWorkspace(&workspace);
        ResetSieveForm(form.get());
        form->Page.GraphTemplate.Name = name;
        return form;
    }

    // A window holding the sample template, with print settings of its own.
    std::unique_ptr<TSieveForm> sampleWindow(const QString& name) {
        auto form = window(name);
        // SampleTemplate replaces the whole template, name included.
        form->Page.GraphTemplate = SampleTemplate(name);
        // Four different margins plus orientation and resolution make each page set-up field's
        // round trip tell apart.
        form->Page.Margins = {4, 5, 6, 7};
        form->Page.Orientation = 1;
        form->Page.Resolution = 600;
        return form;
    }

    int rows(const char* table, const QString& name) {
        return testing_support::rowsNamed(workspace.VelastraDB, table, name);
    }

    void execute(const QString& sql) { workspace.VelastraDB.Execute(sql); }

    QString dir;
    QString database;
    TWorkspace workspace;
};

TEST_F(TemplateWindowStore, ASaveAndAReadSetTheWindowsFlagsAndPageSetUp) {
    auto saved = sampleWindow(QStringLiteral("Round Trip"));
    // Saved is cleared first, so true afterwards can only come from SaveTemplate.
    SetSaved(saved, false);
    // NotYetStored is set first, so the save must clear it.
    saved->NotYetStored = true;
    ASSERT_TRUE(SaveTemplate(saved.get()));
    EXPECT_TRUE(saved->Saved);
    EXPECT_FALSE(saved->NotYetStored);

    auto read = window(QStringLiteral("Round Trip"));
    SetSaved(read, false);
    ASSERT_TRUE(OpenTemplate(read.get()));
    EXPECT_TRUE(read->Saved);
    ExpectSameTemplate(read->Page.GraphTemplate, SampleTemplate(QStringLiteral("Round Trip")));
    EXPECT_EQ(read->Page.Margins.Left, 4);
    EXPECT_EQ(read->Page.Margins.Top, 5);
    EXPECT_EQ(read->Page.Margins.Right, 6);
    EXPECT_EQ(read->Page.Margins.Bottom, 7);
    EXPECT_EQ(read->Page.Orientation, 1);
    EXPECT_EQ(read->Page.Resolution, 600);
    // Both names were stored, so neither call opened a dialog.
    EXPECT_TRUE(answers().modalForms.empty());

    // A failed save leaves the window unsaved; a failed read leaves Saved.
    execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON TemplateFonts "
                           "BEGIN SELECT RAISE(ABORT, 'fonts refused'); END"));
    EXPECT_FALSE(SaveTemplate(saved.get()));
    EXPECT_FALSE(saved->Saved);
    // Without a column the read needs, OpenTemplate throws EDatabaseError rather than returning
    // false.
    execute(QStringLiteral("ALTER TABLE TemplateLegend DROP COLUMN LegendShadeColor"));
    SetSaved(read, false);
    EXPECT_THROW(OpenTemplate(read.get()), EDatabaseError);
    // The throw leaves Saved as set before the read, false.
    EXPECT_FALSE(read->Saved);
}

// Another program holds a write lock on the program database: the save fails
// with its one message, and what the other program commits afterwards stays.
TEST_F(TemplateWindowStore, AFailedSaveNeverUndoesAnotherWritersCommit) {
    // A 50 ms busy timeout keeps the locked save from waiting long before it fails.
    workspace.VelastraDB.SetBusyTimeout(50);
    auto form = sampleWindow(QStringLiteral("Mine"));
    form->Kind = TGraphWindowKind::Template; // a template window
    {
        testing_support::OtherConnection other(database);
        // BEGIN IMMEDIATE takes the write lock at once, before the other writes anything.
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        other.exec(QStringLiteral("INSERT INTO Templates (Name) VALUES ('Theirs')"));
        form->SaveTemplatePopupMenuItemClick(); // the window's Save
        EXPECT_FALSE(form->Saved);
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_TRUE(answers().messages[0].text.contains("database is locked"));
        // The other commits after our failed save; its row must survive it.
        other.exec(QStringLiteral("COMMIT"));
    }
    EXPECT_EQ(rows("Templates", QStringLiteral("Theirs")), 1);
    EXPECT_EQ(rows("Templates", QStringLiteral("Mine")), 0);
    // "ok" is the result of SQLite's integrity check on an undamaged file.
    EXPECT_EQ(testing_support::integrityOf(database), "ok");

    // Once the other has let go, the save goes through.
    answers().clear();
    form->SaveTemplatePopupMenuItemClick();
    EXPECT_TRUE(form->Saved);
    EXPECT_EQ(rows("Templates", QStringLiteral("Theirs")), 1);
    // Seven font rows are stored per template, the same count the shipped Default has in the crash
    // test below.
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Mine")), 7);
}

// A crash left a transaction half written with its journal; the first thing
// after it is a save that fails. SQLite's journal undoes the crashed
// transaction, and the failed save changes nothing.
TEST_F(TemplateWindowStore, AFailedSaveAfterACrashLeavesTheCrashedTransactionUndone) {
    // Refused only for Doomed, so other font inserts pass while the save below fails at its fonts
    // step.
    execute(QStringLiteral("CREATE TRIGGER RefuseFonts BEFORE INSERT ON TemplateFonts "
                           "WHEN NEW.Name = 'Doomed' BEGIN SELECT RAISE(ABORT, 'fonts refused'); "
                           "END"));
    // Closed so the crashed copy is made from a file no connection holds open.
    workspace.VelastraDB.Close();
    QStringList crash;
    // 400 rows of 400 letters each, about 160,000 characters, make the crashed transaction large;
    // the next lines assert that it left a journal behind.
    for (int i = 0; i < 400; ++i)
        crash << QStringLiteral("INSERT INTO TemplateHeader (Name, HeaderContent1) VALUES "
                                "('Aborted', '%1')")
                     .arg(QString(400, QLatin1Char('a' + i % 26)));
    // Deleting Default's fonts inside the crashed transaction gives a visible trace: if it were
    // not undone, Default would have fewer than 7 font rows.
    crash << QStringLiteral("DELETE FROM TemplateFonts WHERE Name = 'Default'");
    const QString crashed = testing_support::crashedCopy(database, crash);
    ASSERT_TRUE(QFile::exists(crashed + "-journal"));
    // The next use of the database opens the crashed file with its journal.
    workspace.VelastraDB.SetDatabaseName(crashed);

    auto form = sampleWindow(QStringLiteral("Doomed"));
    form->Kind = TGraphWindowKind::Template; // a template window
    form->SaveTemplatePopupMenuItemClick();
    EXPECT_FALSE(form->Saved);
    ASSERT_EQ(answers().messages.size(), 1u);
    // The message names the failing method, then the trigger's text with a capital letter and a
    // full stop.
    EXPECT_EQ(answers().messages[0].text, "Error in method SaveTemplateFonts()\n\nFonts refused.");
    workspace.VelastraDB.Close();
    EXPECT_EQ(testing_support::integrityOf(crashed), "ok");
    // None of the crashed header rows remain, Default has its 7 fonts back, and Doomed was not
    // stored.
    EXPECT_EQ(rows("TemplateHeader", QStringLiteral("Aborted")), 0);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Default")), 7);
    EXPECT_EQ(rows("Templates", QStringLiteral("Doomed")), 0);
}

TEST_F(TemplateWindowStore, NameNotStoredAsksForAnother) {
    auto form = window(QStringLiteral("Missing"));
    SetSaved(form, false);
    // Kept to show that a cancelled selection leaves the template unchanged.
    const TTemplate before = form->Page.GraphTemplate;
    answers().modalAnswers.push_back(actOn<TSelectTemplateForm>([](TSelectTemplateForm& f) {
        EXPECT_EQ(f.windowTitle(), "Select Template");
        // Opening one template allows only one choice.
        EXPECT_EQ(f.TemplateList->selectionMode(), QAbstractItemView::SingleSelection);
        f.reject();
    }));
    // "Missing" is not stored, so OpenTemplate asks with the selection dialog; cancelling it
    // returns false.
    EXPECT_FALSE(OpenTemplate(form.get()));
    EXPECT_TRUE(form->Page.GraphTemplate == before);
    EXPECT_FALSE(form->Saved);

    answers().modalAnswers.push_back(actOn<TSelectTemplateForm>([](TSelectTemplateForm& f) {
        selectName(f.TemplateList, QStringLiteral("Default"));
        f.OkBtnClick();
    }));
    // On the second try, choosing Default loads that template under its own name.
    EXPECT_TRUE(OpenTemplate(form.get()));
    EXPECT_EQ(form->Page.GraphTemplate.Name, "Default");
    EXPECT_TRUE(form->Saved);
    // modalForms records the class of each modal dialog shown: two selections and nothing else.
    EXPECT_EQ(answers().modalForms,
              std::vector<QString>({"TSelectTemplateForm", "TSelectTemplateForm"}));
}

TEST_F(TemplateWindowStore, UnnamedTemplateIsNamedBeforeItIsSaved) {
    // An empty name makes SaveTemplate ask for a name first.
    auto form = sampleWindow(QString());
    SetSaved(form, false);
    answers().modalAnswers.push_back(
        actOn<TTemplateNameForm>([](TTemplateNameForm& f) { f.reject(); }));
    // A cancelled naming dialog means no save, and the name stays empty.
    EXPECT_FALSE(SaveTemplate(form.get()));
    EXPECT_FALSE(form->Saved);
    EXPECT_EQ(form->Page.GraphTemplate.Name, "");

    answers().modalAnswers.push_back(actOn<TTemplateNameForm>([](TTemplateNameForm& f) {
        // The naming dialog opens with an empty edit, because the template has no name.
        EXPECT_EQ(f.NameEdit->text(), "");
        f.NameEdit->setText(QStringLiteral("Fresh"));
        f.OkBtnClick();
    }));
    EXPECT_TRUE(SaveTemplate(form.get()));
    EXPECT_EQ(form->Page.GraphTemplate.Name, "Fresh");
    EXPECT_EQ(rows("Templates", QStringLiteral("Fresh")), 1);
    EXPECT_EQ(rows("TemplateFonts", QStringLiteral("Fresh")), 7);
}

TEST_F(TemplateWindowStore, SpecificationRowsFillTheEnvelopeSeries) {
    // A row with both limits 0 draws no envelope point.
    execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, SieveIndex, "
                           "SieveSize, LowerLimit, UpperLimit) VALUES "
                           "(1, 'C33-FA', 'No. 200', -0.075, 0.075, 0, 0)"));
    auto saved = sampleWindow(QStringLiteral("Envelope"));
    saved->Page.GraphTemplate.ShowSpec = true;
    ASSERT_TRUE(SaveTemplate(saved.get()));

    auto form = window(QStringLiteral("Envelope"));
    // The references are taken before the read; checking them afterwards shows the window's own
    // series objects are filled.
    TLineSeries& lower = form->Series6();
    TLineSeries& upper = form->Series7();
    // A one-point placeholder envelope, which the specification rows must replace while ShowSpec
    // is on.
    SetPageEnvelope(form->Page, {{{1, 1}}, {}});
    ASSERT_TRUE(OpenTemplate(form.get()));
    UpdateGraph(form.get());
    // Seven points per series from 0.15 to 9.5; the 0.075 row added above, with both limits 0, is
    // absent.
    EXPECT_EQ(SeriesPoints(lower), QStringList({"0.15:0", "0.3:5", "0.6:25", "1.18:50", "2.36:80",
                                                "4.75:95", "9.5:100"}));
    EXPECT_EQ(SeriesPoints(upper), QStringList({"0.15:10", "0.3:30", "0.6:60", "1.18:85",
                                                "2.36:100", "4.75:100", "9.5:100"}));
    // Lower envelope points take the first point colour, and upper points carry no label.
    EXPECT_EQ(lower.ValueColor(0), form->Page.GraphTemplate.PtColor[0]);
    EXPECT_EQ(upper.Label(3), "");

    // Without ShowSpec the envelope stays as it was.
    saved->Page.GraphTemplate.ShowSpec = false;
    ASSERT_TRUE(SaveTemplate(saved.get()));
    ASSERT_TRUE(OpenTemplate(form.get()));
    UpdateGraph(form.get());
    // With ShowSpec off, the seven points from before remain rather than being cleared.
    EXPECT_EQ(lower.Count(), 7);

    // The template file carries the series and gives them back.
    const QString stm = QDir(dir).filePath(QStringLiteral("envelope.stm"));
    WriteTemplateFile(form.get(), stm);
    auto other = window(QString());
    other->Page.Margins = {9, 9, 9, 9};
    // other starts unnamed with margins of 9, so the file read below can be seen to leave the page
    // set-up alone.
    ReadTemplateFile(other.get(), stm);
    UpdateGraph(other.get());
    EXPECT_EQ(other->Page.Margins.Left, 9); // the file carries no page set-up
    EXPECT_EQ(SeriesPoints(other->Series6()), SeriesPoints(lower));
    EXPECT_EQ(SeriesPoints(other->Series7()), SeriesPoints(upper));
    // The point colour rule also holds after a file read.
    EXPECT_EQ(other->Series6().ValueColor(2), other->Page.GraphTemplate.PtColor[0]);
}

// Numbers a damaged database holds come back within what the page can draw.
TEST_F(TemplateWindowStore, AWildTemplateIsDrawn) {
    auto saved = sampleWindow(QStringLiteral("Wild"));
    ASSERT_TRUE(SaveTemplate(saved.get()));
    // The extremes of a 32-bit int go into sizes, heights and widths; below, 1e999 overflows,
    // which SQLite stores as infinity.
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
    // Two sieve results and an active series give the drawing data to plot.
    form->Page.Sieve.Results[0] = {{4.75, 97.3}, {0.075, 12.3}};
    form->Page.SeriesActive[0] = 1;
    UpdateGraph(form.get());
    const QImage page = form->Graph1->renderToImage(QSize(800, 600));
    // The test passes as long as rendering finishes and yields an image.
    EXPECT_FALSE(page.isNull());
}

TEST_F(TemplateWindowStore, ShippedDefaultTemplateIsTheResetWindow) {
    auto reset = window(QString());
    auto form = window(QStringLiteral("Default"));
    // Zeroed first, so values that match the reset window afterwards must come from the read.
    form->Page.Margins = {};
    form->Page.Resolution = 0;
    ASSERT_TRUE(OpenTemplate(form.get()));
    TTemplate expected = reset->Page.GraphTemplate;
    // The name is the only expected difference between the shipped Default and a reset window.
    expected.Name = QStringLiteral("Default");
    ExpectSameTemplate(form->Page.GraphTemplate, expected);
    EXPECT_EQ(form->Page.Margins.Left, reset->Page.Margins.Left);
    EXPECT_EQ(form->Page.Margins.Top, reset->Page.Margins.Top);
    EXPECT_EQ(form->Page.Margins.Right, reset->Page.Margins.Right);
    EXPECT_EQ(form->Page.Margins.Bottom, reset->Page.Margins.Bottom);
    EXPECT_EQ(form->Page.Orientation, reset->Page.Orientation);
    EXPECT_EQ(form->Page.Resolution, reset->Page.Resolution);
}

} // namespace
