// The graph window's own commands: the editors with their undo snapshots,
// undo, further analyses, data sheet, save, close and printing.
#include "graphs/SieveFormCommands.h"
#include "forms/DataEntryForm.h"
#include "forms/PlotSieveForm.h"
#include "forms/SampleForm.h"
#include "forms/SieveDataSheet.h"
#include "graphs/GraphPropForm.h"
#include "graphs/HeaderOptionsForm.h"
#include "graphs/LegendOptionsForm.h"
#include "graphs/PageExport.h"
#include "graphs/PageSetupForm.h"
#include "graphs/SelectLayoutForm.h"
#include "graphs/SieveFormStores.h"
#include "graphs/UpdateGraph.h"
#include "page/PageChartSetup.h"
#include "platform/Chart.h"
#include "platform/IniFile.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "tests/graphs/WindowState.h"
#include "tests/shell/CommandsFixture.h"
#include "widgets/ChartView.h"
#include "widgets/FloatEdit.h"
#include "widgets/Printing.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>

using namespace testing_support;

namespace {

// Each test starts with the base fixture's set-up and then an open project, and it builds its
// graph windows through the helpers below, which hand them back already shown and drawn.
class GraphWindowCommands : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The base set-up runs first, so the project is opened in the fixture the base has just
        // built.
        openProject();
    }

    // Builds a template window under the main window, puts it back to its reset state and then
    // names it, so the reset cannot overwrite the name. It is drawn last, from the named page. The
    // window belongs to the main window; tests that want it gone use drop or close it.
    TSieveForm* templateWindow(const QString& name = QStringLiteral("Pit A")) {
        TSieveForm* w = CreateGraphWindow(main.get(), TGraphWindowKind::Template);
        ResetSieveForm(w);
        w->Page.GraphTemplate.Name = name;
        w->showMaximized();
        UpdateGraph(w);
        return w;
    }

    // The store flag goes to analysisWindow unchanged. The popup test passes false for a key whose
    // analysis is only stored once the test saves it.
    TSieveForm* sieveWindow(const TSieve& sieve = sampleAnalysis(), bool store = true) {
        TSieveForm* w = analysisWindow(sieve, store);
        w->showMaximized();
        UpdateGraph(w);
        return w;
    }

    // Removes a window at once, without its question.
    static void drop(TSieveForm* w) {
        // The QPointer turns null if DestroyWithoutClosing has already destroyed the window. The
        // delete then gets a null pointer and does nothing, so the window is never freed twice.
        QPointer<TSieveForm> p = w;
        w->DestroyWithoutClosing();
        delete p.data();
    }

    // The template a snapshot file holds.
    static TTemplate snapshotTemplate(const QString& path) {
        // The file is read into a throwaway window reset beforehand, so any field the file does
        // not hold keeps the reset value rather than the test's own.
        TSieveForm reader;
        ResetSieveForm(&reader);
        ReadTemplateFile(&reader, path);
        return reader.Page.GraphTemplate;
    }

    // Keeps the pairs in the series' own order, so comparing two results catches a change of order
    // as well as of values.
    static std::vector<std::pair<double, double>> points(const TLineSeries& s) {
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < s.Count(); ++i)
            out.emplace_back(s.XValue(i), s.YValue(i));
        return out;
    }
};

// ---------------------------------------------------------------- snapshot names

TEST_F(GraphWindowCommands, SnapshotNamesFollowTheKeysOrTheTemplateName) {
    // The file base comes from the three keys run together for an analysis window and from the
    // template name for a template window. A slash or backslash becomes a hyphen. A name with a
    // colon, an apostrophe or a question mark, or with nothing in it, gives "Unknown". Trace:
    // "BH/1", "2\a", "3" become "BH-1", "2-a", "3", which join to "BH-12-a3".
    const struct {
        TGraphWindowKind kind;
        QString borehole, sample, test, name;
        const char* base;
    } cases[] = {
        {TGraphWindowKind::Template, "", "", "", "A/B", "A-B"},
        {TGraphWindowKind::Template, "", "", "", "A\\B/C", "A-B-C"},
        {TGraphWindowKind::Template, "", "", "", "Pit: A", "Unknown"}, // a colon is refused
        {TGraphWindowKind::Template, "", "", "", "O'Neil", "Unknown"},
        {TGraphWindowKind::Template, "", "", "", "", "Unknown"},
        {TGraphWindowKind::Analysis, "BH1", "2", "3", "Default", "BH123"},
        {TGraphWindowKind::Analysis, "BH/1", "2\\a", "3", "Default", "BH-12-a3"},
        {TGraphWindowKind::Analysis, "", "", "", "Default", "Unknown"},
        {TGraphWindowKind::Analysis, "BH?", "1", "1", "Default", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        TSieveForm w;
        // The workspace gives the snapshot its folder, which the check against DefaultDir below
        // depends on.
        w.SetWorkspace(main->Workspace.get());
        ResetSieveForm(&w);
        w.Kind = c.kind;
        w.Page.Sieve.BoreholeNumber = c.borehole;
        w.Page.Sieve.SampleNumber = c.sample;
        w.Page.Sieve.TestNumber = c.test;
        w.Page.GraphTemplate.Name = c.name;
        SaveUndoSnapshot(&w);
        // The snapshot goes into the list of the window's kind, so the other list has to stay
        // empty.
        QStringList& list =
            c.kind == TGraphWindowKind::Analysis ? w.SieveUndoFiles : w.TemplateUndoFiles;
        ASSERT_EQ(list.size(), 1);
        // The base, the window's own serial, the snapshot's number.
        EXPECT_EQ(QFileInfo(list[0]).dir(), QDir(main->Workspace->DefaultDir));
        // The base is escaped, so a hyphen or other character in it is matched as written. Any
        // serial is accepted in the middle, and the last number has to be 0 for a window's first
        // snapshot.
        EXPECT_TRUE(
            QRegularExpression(
                QStringLiteral("^%1-[0-9]+-0\\.tmp$").arg(QRegularExpression::escape(c.base)))
                .match(QFileInfo(list[0]).fileName())
                .hasMatch())
            << list[0].toStdString();
        EXPECT_TRUE(QFile::exists(list[0]));
        // The file is removed so the next case starts with an empty folder.
        QFile::remove(list[0]);
    }
    // The number is the list's length at writing: after an undo it is used again.
    TSieveForm* w = templateWindow("Pit");
    SaveUndoSnapshot(w);
    SaveUndoSnapshot(w);
    ASSERT_EQ(w->TemplateUndoFiles.size(), 2);
    EXPECT_TRUE(w->TemplateUndoFiles[0].endsWith("-0.tmp"));
    EXPECT_TRUE(w->TemplateUndoFiles[1].endsWith("-1.tmp"));
    const QString second = w->TemplateUndoFiles[1];
    UndoLastChange(w);
    SaveUndoSnapshot(w);
    EXPECT_EQ(w->TemplateUndoFiles.last(), second);
}

TEST_F(GraphWindowCommands, SnapshotCreatesTheDefaultFolder) {
    TSieveForm* w = templateWindow();
    // The folder does not exist yet: it sits inside a fresh directory that has no "Default"
    // subfolder.
    main->Workspace->DefaultDir = QDir(freshDir("gone")).filePath("Default");
    SaveUndoSnapshot(w);
    ASSERT_EQ(w->TemplateUndoFiles.size(), 1);
    EXPECT_EQ(QFileInfo(w->TemplateUndoFiles[0]).dir(), QDir(main->Workspace->DefaultDir));
    EXPECT_TRUE(QFile::exists(w->TemplateUndoFiles[0]));
}

// ---------------------------------------------------------------- template editors

TEST_F(GraphWindowCommands, TemplateEditorsSnapshotTheOldTemplateAndTakeTheDialogsBack) {
    // Each case pairs a menu command, a script that fills in and accepts that command's dialog,
    // and a test that says yes only for the template that script produces.
    const struct {
        const char* name;
        void (TSieveForm::*command)();
        std::function<void()> answerOk;
        std::function<bool(const TTemplate&)> changed;
    } cases[] = {
        {"Layout", &TSieveForm::LayoutMenuItemClick,
         [] {
             // Layout 3 is chosen, and the three heights are typed. The legend's height gets text
             // that is not a number, and the predicate expects 20 for it.
             answerForm<TSelectLayoutForm>([](TSelectLayoutForm& f) {
                 f.FormActivate();
                 f.Layout3Click();
                 f.Graph->setText("50");
                 f.Legend->setText("x"); // not a number: 20
                 f.Header->setText("30");
                 f.accept();
                 return f.result();
             });
         },
         [](const TTemplate& t) {
             // All four values must match. The reset template fails this, and so does the snapshot
             // taken before the dialog.
             return t.LayoutSelection == 3 && t.GraphHeight == 50 && t.LegendHeight == 20 &&
                    t.HeaderHeight == 30;
         }},
        {"Graph", &TSieveForm::GraphMenuItemClick,
         [] {
             // The predicate needs the title, the justification and the position together. The
             // snapshot, read without the last two, still fails it on the title alone.
             answerForm<TGraphPropForm>([](TGraphPropForm& f) {
                 f.FormActivate();
                 f.GrainSize->setText("Size (mm)");
                 f.TitleJustification->SetItemIndex(2);
                 f.SpecPosition->SetItemIndex(1);
                 f.OkBtnClick();
                 return f.result();
             });
         },
         [](const TTemplate& t) {
             // The justification and envelope place are not in the exchange file.
             return t.XTitle == "Size (mm)" && t.TitleJustify == 2 && t.SpecPos == 1;
         }},
        {"Header", &TSieveForm::HeaderMenuItemClick,
         [] {
             // Checking PageWidth is what the predicate reads back as HeaderWidth equal to 1.
             answerForm<THeaderOptionsForm>([](THeaderOptionsForm& f) {
                 f.FormActivate();
                 f.PageWidth->setChecked(true);
                 f.OkBtnClick();
                 return f.result();
             });
         },
         [](const TTemplate& t) { return t.HeaderWidth == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers().clear();
        TSieveForm* w = templateWindow(QString::fromLatin1(c.name));
        // Saved is set and the undo button turned off first, so that any snapshot or change made
        // by the command shows up as a change of either one.
        SetSaved(w, true);
        main->UndoTemBtn->setEnabled(false);
        const TTemplate before = w->Page.GraphTemplate;

        // Cancel: nothing changes, nothing is written.
        answerForm<QDialog>([](QDialog&) { return int(QDialog::Rejected); });
        (w->*c.command)();
        EXPECT_TRUE(w->TemplateUndoFiles.isEmpty());
        EXPECT_TRUE(w->Saved);
        EXPECT_FALSE(c.changed(w->Page.GraphTemplate));
        // A cancelled editor leaves the undo button as it found it, off.
        EXPECT_FALSE(main->UndoTemBtn->isEnabled());

        // OK: the snapshot holds the template as it was, the window the new one.
        c.answerOk();
        (w->*c.command)();
        ASSERT_EQ(w->TemplateUndoFiles.size(), 1);
        // The snapshot must be taken before the dialog's values are applied, which is why it fails
        // the predicate while the window passes it.
        EXPECT_FALSE(c.changed(snapshotTemplate(w->TemplateUndoFiles[0])));
        EXPECT_TRUE(c.changed(w->Page.GraphTemplate));
        EXPECT_FALSE(w->Saved);
        EXPECT_TRUE(main->UndoTemBtn->isEnabled());
        // A template editor writes only template snapshots. The analysis list stays untouched.
        EXPECT_TRUE(w->SieveUndoFiles.isEmpty());

        // Undo takes it back and removes the file; Saved stays.
        const QString file = w->TemplateUndoFiles[0];
        // Undo goes through the main window's button here, which acts on this window. The checks
        // after it compare field by field with the template from before, including the
        // justification and position that the exchange file does not hold.
        main->UndoTemBtnClick();
        EXPECT_FALSE(c.changed(w->Page.GraphTemplate));
        EXPECT_EQ(w->Page.GraphTemplate.LayoutSelection, before.LayoutSelection);
        EXPECT_EQ(w->Page.GraphTemplate.XTitle, before.XTitle);
        EXPECT_EQ(w->Page.GraphTemplate.HeaderWidth, before.HeaderWidth);
        EXPECT_EQ(w->Page.GraphTemplate.TitleJustify, before.TitleJustify);
        EXPECT_EQ(w->Page.GraphTemplate.SpecPos, before.SpecPos);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(w->TemplateUndoFiles.isEmpty());
        EXPECT_FALSE(main->UndoTemBtn->isEnabled());
        // After OK, Saved was false, and undo leaves it false: getting a snapshot back does not
        // count as saving.
        EXPECT_FALSE(w->Saved);
        EXPECT_TRUE(answers().messages.empty());
        // Each case's window is removed without its question before the next case opens another.
        drop(w);
    }
}

TEST_F(GraphWindowCommands, GraphOptionsSnapshotKeepsTheEnvelopeAsItWas) {
    TSieveForm* w = templateWindow();
    w->Page.GraphTemplate.ShowSpec = true;
    w->Page.GraphTemplate.SpecName = "Own";
    // Values a single-precision file keeps exactly.
    SetPageEnvelope(w->Page, {{{2.0, 40}, {0.25, 5}}, {{2.0, 80}, {0.25, 20}}});
    FillChartSeries(w->Page);
    // The two envelope curves from before the dialog, kept to compare after OK and after undo.
    const auto lower = points(w->Series6());
    const auto upper = points(w->Series7());

    // OK on a shipped specification: its OK fills the envelope anew.
    QString chosen;
    // Choosing the first shipped specification and pressing OK has to refill the envelope. The
    // checks that follow expect points that differ from the own envelope, and an upper curve
    // coloured like the first point colour.
    answerForm<TGraphPropForm>([&chosen](TGraphPropForm& f) {
        f.FormActivate();
        EXPECT_GT(f.Spec1->count(), 0);
        f.Spec1->setCurrentIndex(0);
        chosen = f.Spec1->currentText();
        f.OkBtnClick();
        return f.result();
    });
    w->GraphMenuItemClick();
    EXPECT_EQ(w->Page.GraphTemplate.SpecName, chosen);
    EXPECT_GT(w->Series6().Count(), 0);
    EXPECT_NE(points(w->Series6()), lower);
    EXPECT_EQ(w->Series7().ValueColor(0), w->Page.GraphTemplate.PtColor[0]);

    // The snapshot holds the envelope of before the dialog.
    main->UndoTemBtnClick();
    EXPECT_EQ(w->Page.GraphTemplate.SpecName, "Own");
    EXPECT_EQ(points(w->Series6()), lower);
    EXPECT_EQ(points(w->Series7()), upper);

    // OK with the envelope switched off empties the series; a cancelled
    // dialog leaves them alone.
    answerForm<QDialog>([](QDialog&) { return int(QDialog::Rejected); });
    w->GraphMenuItemClick();
    EXPECT_EQ(points(w->Series6()), lower);
    answerForm<TGraphPropForm>([](TGraphPropForm& f) {
        f.FormActivate();
        // Unchecking ShowSpec and pressing OK clears both envelope series, not just the flag.
        f.ShowSpec->setChecked(false);
        f.OkBtnClick();
        return f.result();
    });
    w->GraphMenuItemClick();
    EXPECT_FALSE(w->Page.GraphTemplate.ShowSpec);
    EXPECT_EQ(w->Series6().Count(), 0);
    EXPECT_EQ(w->Series7().Count(), 0);
}

// Unlike the other template editors, Legend writes its snapshot before its dialog opens. A cancel
// therefore still leaves a file and turns the undo button on, and Saved is left true.
TEST_F(GraphWindowCommands, LegendSnapshotIsWrittenBeforeTheDialogEvenWhenItIsCancelled) {
    TSieveForm* w = templateWindow();
    SetSaved(w, true);
    main->UndoTemBtn->setEnabled(false);
    const TTemplate before = w->Page.GraphTemplate;

    // The rejecting answer stands in for Cancel without showing the form.
    answerForm<TLegendOptionsForm>([](TLegendOptionsForm&) { return int(QDialog::Rejected); });
    w->LegendMenuItemClick();
    EXPECT_EQ(w->TemplateUndoFiles.size(), 1);
    EXPECT_TRUE(main->UndoTemBtn->isEnabled());
    EXPECT_TRUE(w->Saved);

    answerForm<TLegendOptionsForm>([](TLegendOptionsForm& f) {
        f.FormActivate();
        f.PageWidth->setChecked(true);
        f.OkBtnClick();
        return f.result();
    });
    w->LegendMenuItemClick();
    EXPECT_EQ(w->Page.GraphTemplate.LegendWidth, 1);
    EXPECT_FALSE(w->Saved);
    // One file from the cancelled edit and one from the accepted one.
    ASSERT_EQ(w->TemplateUndoFiles.size(), 2);

    // Two undos: the legend change, then the cancelled edit's unchanged template.
    UndoLastChange(w);
    EXPECT_EQ(w->Page.GraphTemplate.LegendWidth, before.LegendWidth);
    UndoLastChange(w);
    EXPECT_EQ(w->Page.GraphTemplate.LegendWidth, before.LegendWidth);
    EXPECT_EQ(w->Page.GraphTemplate.ColumnContents, before.ColumnContents);
    EXPECT_FALSE(main->UndoTemBtn->isEnabled());
}

TEST_F(GraphWindowCommands, PageSetupTakesThePrintSettingsWithoutRedrawing) {
    TSieveForm* w = templateWindow();
    SetSaved(w, true);
    // A template change that no redraw has applied yet: it stays off the chart.
    w->Page.GraphTemplate.MinX = 0.01f;
    const double shownMin = w->Graph1->BottomAxis().Minimum();
    answerForm<TPageSetupForm>([](TPageSetupForm& f) {
        f.FormActivate();
        f.Orientation->SetItemIndex(1);
        f.Resolution->setValue(70);
        // The four spins are set to 5 to 8, one value each, so a margin that landed on the wrong
        // side would show up.
        f.LeftSpin->SetPosition(5);
        f.TopSpin->SetPosition(6);
        f.RightSpin->SetPosition(7);
        f.BottomSpin->SetPosition(8);
        f.accept();
        return f.result();
    });
    w->PageSetupMenuItemClick();
    EXPECT_EQ(w->Page.Orientation, 1);
    EXPECT_EQ(w->Page.Resolution, 70);
    EXPECT_EQ(w->Page.Margins.Left, 5);
    EXPECT_EQ(w->Page.Margins.Top, 6);
    EXPECT_EQ(w->Page.Margins.Right, 7);
    EXPECT_EQ(w->Page.Margins.Bottom, 8);
    EXPECT_FALSE(w->Saved);
    // Page setup writes a template snapshot even though it does not redraw.
    EXPECT_EQ(w->TemplateUndoFiles.size(), 1);
    EXPECT_EQ(w->Graph1->BottomAxis().Minimum(), shownMin);

    // Undo gives the settings back, though the exchange file does not hold them.
    UndoLastChange(w);
    // The orientation 0, the resolution 30 and margins of 3 are the settings the window had before
    // the dialog, and the snapshot gives them back.
    EXPECT_EQ(w->Page.Orientation, 0);
    EXPECT_EQ(w->Page.Resolution, 30);
    EXPECT_EQ(w->Page.Margins.Left, 3);
    EXPECT_EQ(w->Page.Margins.Top, 3);
    EXPECT_EQ(w->Page.Margins.Right, 3);
    EXPECT_EQ(w->Page.Margins.Bottom, 3);
}

// ---------------------------------------------------------------- undo

TEST_F(GraphWindowCommands, SieveUndoRestoresTheRecordWithDepthAndALongDescription) {
    TSieveForm* w = sieveWindow();
    // The sample record's description has more than one line, so the snapshot has to keep a
    // multi-line value whole.
    ASSERT_TRUE(w->Page.Sieve.Description.contains('\n'));
    SaveUndoSnapshot(w);
    // An analysis window's snapshot turns on the sieve undo button and leaves the template one
    // off.
    EXPECT_TRUE(main->UndoSieveBtn->isEnabled());
    EXPECT_FALSE(main->UndoTemBtn->isEnabled());
    const TSieve before = w->Page.Sieve;
    w->Page.Sieve.Description = "One line";
    w->Page.Sieve.Depth = 9.5;
    // The description, the depth and the row count are all changed, so that expectSameAnalysis can
    // tell whether each one comes back.
    w->Page.Sieve.SieveRows.removeLast();
    SetSaved(w, false);

    UndoLastChange(w);
    expectSameAnalysis(w->Page.Sieve, before);
    // Saved was set false before the undo and stays false after it.
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
    EXPECT_FALSE(main->UndoSieveBtn->isEnabled());
}

TEST_F(GraphWindowCommands, ASnapshotNeverWritesIntoAFileThatExists) {
    // A file of the name the window would take (left by a crash, or written
    // by another copy of the program) stays as it is.
    TSieveForm* w = sieveWindow();
    // A snapshot followed by an undo shows the name the next snapshot would take: the list is
    // empty again, so the number is 0 again, and the file has been removed.
    SaveUndoSnapshot(w);
    const QString taken = w->SieveUndoFiles.last();
    UndoLastChange(w);
    {
        // A file is put at that name by hand, with three description lines that a reader would
        // take up if the next snapshot were written into it.
        TIniFile old(taken);
        old.WriteInteger("General", "Description Lines", 3);
        old.WriteString("General", "Description 2", "stale");
        old.WriteString("General", "Description 3", "stale");
        old.UpdateFile();
    }
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Its bytes are kept so the check at the end can show the file was never written.
    const QByteArray stale = file.readAll();
    file.close();

    w->Page.Sieve.Description = "Fresh";
    SaveUndoSnapshot(w);
    // The new snapshot must pick another name, and undo must read it from there. That gives
    // "Fresh", not the stale lines.
    EXPECT_NE(w->SieveUndoFiles.last(), taken);
    w->Page.Sieve.Description = "Changed";
    UndoLastChange(w);
    EXPECT_EQ(w->Page.Sieve.Description, "Fresh");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stale);
}

// Windows whose snapshot names the old scheme made alike: each window writes,
// reads and deletes only its own.
TEST_F(GraphWindowCommands, SnapshotsBelongToOneWindow) {
    // One template window is opened and dropped before the cases run.
    drop(templateWindow("Other"));
    // The pairs are keys that could give the same file base. "1"+"12"+"1" and "11"+"2"+"1" both
    // join to "1121". Template "TPL" and analysis T/P/L both give "TPL". Templates "A/B" and "A-B"
    // both become "A-B". An empty borehole number here means a template window.
    const struct {
        const char* what;
        TSieve first, second; // analysis windows, or template windows when the keys are empty
        QString firstName, secondName;
    } cases[] = {
        {"1/12/1 and 11/2/1", sampleAnalysis("1", "12", "1"), sampleAnalysis("11", "2", "1"), "",
         ""},
        {"BH#1 and BH#2", sampleAnalysis("BH#1", "1", "1"), sampleAnalysis("BH#2", "1", "1"), "",
         ""},
        {"one analysis twice", sampleAnalysis("BH", "1", "1"), sampleAnalysis("BH", "1", "1"), "",
         ""},
        {"template TPL and analysis T/P/L", TSieve(), sampleAnalysis("T", "P", "L"), "TPL", ""},
        {"templates A/B and A-B", TSieve(), TSieve(), "A/B", "A-B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        // Opens a window, stamps it with a value that names it, snapshots that value and then
        // overwrites it. An undo that read another window's file would give the wrong stamp.
        const auto open = [&](const TSieve& keys, const QString& name) {
            TSieveForm* w =
                keys.BoreholeNumber.isEmpty() ? templateWindow(name) : sieveWindow(keys);
            w->Page.Sieve.Client = QStringLiteral("Client of ") + keys.BoreholeNumber;
            w->Page.GraphTemplate.XTitle = QStringLiteral("Title of ") + name;
            SaveUndoSnapshot(w);
            w->Page.Sieve.Client = "Changed";
            w->Page.GraphTemplate.XTitle = "Changed";
            return w;
        };
        TSieveForm* first = open(c.first, c.firstName);
        TSieveForm* second = open(c.second, c.secondName);
        // The file list read is the one that matches the window's kind.
        const QString firstFile =
            (first->Kind == TGraphWindowKind::Analysis ? first->SieveUndoFiles
                                                       : first->TemplateUndoFiles)[0];
        const QString secondFile =
            (second->Kind == TGraphWindowKind::Analysis ? second->SieveUndoFiles
                                                        : second->TemplateUndoFiles)[0];
        // Same base, different files: the serial in the name keeps them apart.
        EXPECT_NE(firstFile, secondFile);

        // Undo in the first window gives back its own state under its own keys.
        UndoLastChange(first);
        if (first->Kind == TGraphWindowKind::Analysis) {
            EXPECT_EQ(first->Page.Sieve.Client,
                      QStringLiteral("Client of ") + c.first.BoreholeNumber);
            EXPECT_EQ(first->Page.Sieve.BoreholeNumber, c.first.BoreholeNumber);
        } else {
            EXPECT_EQ(first->Page.GraphTemplate.XTitle, QStringLiteral("Title of ") + c.firstName);
            EXPECT_EQ(first->Page.GraphTemplate.Name, c.firstName);
        }
        // Closing the second deletes its snapshots and no other window's.
        SaveUndoSnapshot(first);
        const QString again =
            (first->Kind == TGraphWindowKind::Analysis ? first->SieveUndoFiles
                                                       : first->TemplateUndoFiles)[0];
        // Saved is set before each close, so closing asks nothing and the message check at the end
        // stays empty.
        SetSaved(second, true);
        ASSERT_TRUE(second->close());
        EXPECT_FALSE(QFile::exists(secondFile));
        EXPECT_TRUE(QFile::exists(again));
        SetSaved(first, true);
        ASSERT_TRUE(first->close());
        EXPECT_FALSE(QFile::exists(again));
        // Runs the deferred deletions the closes have queued, so the closed windows are really
        // gone before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(answers().messages.empty());
    }
}

// Identity (keys, template name) is what the window is; a snapshot gives back
// what it held.
TEST_F(GraphWindowCommands, UndoAfterSaveAsKeepsTheNewNameAndKeys) {
    // A template window: Alpha edited, saved as Beta, the edit undone.
    TSieveForm* t = templateWindow("Alpha");
    // Alpha is stored first, so a later look in the store can show whether anything besides
    // "Edited" ever reached it.
    ASSERT_TRUE(SaveTemplate(t));
    SaveUndoSnapshot(t);
    t->Page.GraphTemplate.XTitle = "Edited";
    SetSaved(t, false);
    answerTemplateName("Beta");
    // Save As writes the edited template under Beta. Undo then has to keep the new name, take back
    // only the edit, and leave the window unsaved.
    main->SaveAsTemBtnClick();
    ASSERT_TRUE(t->Saved);
    main->UndoTemBtnClick();
    EXPECT_EQ(t->Page.GraphTemplate.Name, "Beta");
    EXPECT_EQ(t->Page.GraphTemplate.XTitle, "Grain Size (mm)");
    EXPECT_FALSE(t->Saved);
    // This save writes the undone template to Beta, replacing the "Edited" title that Save As had
    // stored. Both stored templates end up with the default title.
    main->SaveTemBtnClick();
    EXPECT_TRUE(t->Saved);
    TSieveForm* alpha = templateWindow("Alpha");
    ASSERT_TRUE(OpenTemplate(alpha));
    EXPECT_EQ(alpha->Page.GraphTemplate.XTitle, "Grain Size (mm)");
    TSieveForm* beta = templateWindow("Beta");
    ASSERT_TRUE(OpenTemplate(beta));
    EXPECT_EQ(beta->Page.GraphTemplate.XTitle, "Grain Size (mm)");
    drop(alpha);
    drop(beta);

    // An analysis window: OLD edited, saved as NEW, the edit undone; the next
    // save goes to NEW and OLD stays as it was stored.
    TSieveForm* w = sieveWindow(sampleAnalysis("OLD", "1", "1"));
    main->MdiArea->setActiveSubWindow(w);
    SaveUndoSnapshot(w);
    w->Page.Sieve.Client = "Edited";
    // The answer for the new key is queued before Save As asks for it.
    answerNewKey("NEW", "2", "2");
    main->SaveAsSieveBtnClick();
    main->UndoSieveBtnClick();
    EXPECT_EQ(w->Page.Sieve.BoreholeNumber, "NEW");
    EXPECT_EQ(w->Page.Sieve.SampleNumber, "2");
    EXPECT_EQ(w->Page.Sieve.TestNumber, "2");
    // "Acme Ltd" is the sample record's client, which the snapshot taken before the edit held. The
    // keys stay NEW/2/2, and the series info follows those keys.
    EXPECT_EQ(w->Page.Sieve.Client, "Acme Ltd");
    EXPECT_EQ(w->Page.SeriesInfo[0].BoreholeNumber, "NEW");
    EXPECT_FALSE(w->Saved);
    w->Page.Sieve.Description = "Only in NEW";
    main->SaveSieveAnalysisMenuItemClick();
    EXPECT_TRUE(w->Saved);
    // The save after undo goes to NEW, and OLD stays in the store unchanged.
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/2/2", "OLD/1/1"}));
    TSieveForm* old = CreateGraphWindow(main.get(), TGraphWindowKind::Analysis);
    old->Page.Sieve = sampleAnalysis("OLD", "1", "1");
    // The description is cleared before opening, so the one checked next can only have come from
    // the store.
    old->Page.Sieve.Description.clear();
    OpenSieveInWindow(old);
    EXPECT_EQ(old->Page.Sieve.Description, sampleAnalysis().Description);
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(GraphWindowCommands, UndoAfterChangeTemplateKeepsTheTemplateDrawn) {
    TSieveForm* other = templateWindow("Other");
    other->Page.GraphTemplate.XTitle = "Other axis";
    ASSERT_TRUE(SaveTemplate(other));
    drop(other);
    TSieveForm* w = sieveWindow();
    main->MdiArea->setActiveSubWindow(w);
    // The snapshot holds the record with template "Default". Undo must give back the record, but
    // the template just chosen stays and is saved with the analysis.
    SaveUndoSnapshot(w); // holds the template name "Default"
    w->Page.Sieve.Client = "Edited";
    answerTemplateSelection({"Other"});
    main->ChangeTemplateBtnClick();
    ASSERT_EQ(w->Page.GraphTemplate.XTitle, "Other axis");
    main->UndoSieveBtnClick();
    EXPECT_EQ(w->Page.Sieve.Client, "Acme Ltd");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Other");
    EXPECT_EQ(w->Page.GraphTemplate.XTitle, "Other axis");
    main->SaveSieveAnalysisMenuItemClick();
    TSieveForm* stored = CreateGraphWindow(main.get(), TGraphWindowKind::Analysis);
    stored->Page.Sieve = sampleAnalysis();
    OpenSieveInWindow(stored);
    EXPECT_EQ(stored->Page.GraphTemplate.Name, "Other");
}

TEST_F(GraphWindowCommands, UndoRedrawsFromTheRestoredRecordAndLeavesTheWindowUnsaved) {
    TSieveForm* w = sieveWindow();
    PlotStoredResults(w);
    const TSieve before = w->Page.Sieve;
    answerForm<TDataEntryForm>([](TDataEntryForm& f) {
        f.FormActivate();
        f.TestedBy->setText("Z. New");
        f.OK->click();
        // The two points are set after the click, and the window's chart shows two points, as the
        // assertion after the command checks.
        f.Sieve.Results[0] = {{9.5, 100}, {0.5, 50}};
        return f.result();
    });
    w->TestDataMenuItemClick();
    ASSERT_EQ(w->Series1().Count(), 2);
    // Saving and then undoing leaves the window unlike the store, which is why Saved has to end up
    // false.
    ASSERT_TRUE(SaveSieveOfWindow(w)); // saved, then undone: the window differs from the store

    main->MdiArea->setActiveSubWindow(w);
    main->UndoSieveBtnClick();
    EXPECT_EQ(w->Page.Sieve.TestedBy, before.TestedBy);
    // The points on the chart are those of the restored curve, the legend's
    // row names its tester again.
    ASSERT_EQ(w->Series1().Count(), before.Results[0].size());
    // Both sides are rounded to float and sorted, so the check does not depend on the chart's
    // point order or on double-versus-single precision.
    QList<double> sizes, expected;
    for (int i = 0; i < w->Series1().Count(); ++i)
        sizes << float(w->Series1().XValue(i));
    for (const TSieveResults& p : before.Results[0])
        expected << float(p.Size);
    std::sort(sizes.begin(), sizes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(w->Page.SeriesInfo[0].TestedBy, before.TestedBy);
    EXPECT_FALSE(w->Saved);
    // So closing asks.
    answers().messageAnswers.push_back(dlg::Result::No);
    main->CloseSieveAnalysisMenuItemClick();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the sieve data"));
}

// Snapshots stay while the program runs (a window removed without closing,
// as a deleted project's are, keeps its own) and go when it ends normally.
TEST_F(GraphWindowCommands, NormalExitRemovesTheSnapshotsOfTheRun) {
    TSieveForm* removed = sieveWindow();
    SaveUndoSnapshot(removed);
    const QString left = removed->SieveUndoFiles[0];
    // This destroys the window without closing it, and its snapshot stays on disk until the
    // program ends.
    main->DestroyGraphWindow(removed);
    ASSERT_TRUE(QFile::exists(left));
    TSieveForm* open = templateWindow();
    SaveUndoSnapshot(open);
    const QString own = open->TemplateUndoFiles[0];
    // A snapshot of another run (a crash) is not this run's to remove.
    const QString foreign = QDir(main->Workspace->DefaultDir).filePath("BH123-77-0.tmp");
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    SetSaved(open, true);
    ASSERT_TRUE(main->close());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(foreign));
}

TEST_F(GraphWindowCommands, AVanishedSnapshotIsDroppedQuietly) {
    TSieveForm* w = templateWindow();
    SaveUndoSnapshot(w);
    SaveUndoSnapshot(w);
    // The newer of the two snapshots is deleted from disk. Undo then drops that entry without a
    // message and without touching the template. One entry is left, so the button stays on.
    QFile::remove(w->TemplateUndoFiles.last());
    w->Page.GraphTemplate.XTitle = "Changed";
    UndoLastChange(w);
    EXPECT_EQ(w->TemplateUndoFiles.size(), 1);
    EXPECT_EQ(w->Page.GraphTemplate.XTitle, "Changed");
    EXPECT_TRUE(main->UndoTemBtn->isEnabled());
    EXPECT_TRUE(answers().messages.empty());

    // Nothing in the list: nothing happens.
    UndoLastChange(w);
    UndoLastChange(w);
    EXPECT_FALSE(main->UndoTemBtn->isEnabled());
    EXPECT_TRUE(answers().messages.empty());
}

// ---------------------------------------------------------------- analysis commands

TEST_F(GraphWindowCommands, TestDataTakesTheDialogsRecordAndPlotsItsPointsFromZeroUp) {
    TSieveForm* w = sieveWindow();
    PlotStoredResults(w);
    SetSaved(w, true);
    const TSieve before = w->Page.Sieve;

    // Cancel changes nothing.
    answerForm<TDataEntryForm>([](TDataEntryForm& f) {
        f.FormActivate();
        f.TestedBy->setText("Nobody");
        return int(QDialog::Rejected);
    });
    w->TestDataMenuItemClick();
    EXPECT_EQ(w->Page.Sieve.TestedBy, before.TestedBy);
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
    EXPECT_TRUE(w->Saved);

    answerForm<TDataEntryForm>([&](TDataEntryForm& f) {
        EXPECT_EQ(f.PageControl1->currentWidget(), f.SieveSheet);
        // The dialog opens on the sieve sheet and gets the window's hydrometer list and a copy of
        // its record.
        EXPECT_EQ(f.Sheet.UserHydrometerList, w->UserHydrometerList);
        EXPECT_EQ(f.Sieve.Client, before.Client);
        f.FormActivate();
        f.TestedBy->setText("Z. New");
        // The window takes the record at OK; a point below 0 percent, as a
        // hydrometer reading can give, joins it there.
        const auto take = f.Accepting;
        // The wrapper appends a point below 0 and then runs the original Accepting. The point is
        // already in the record at the moment the window takes it.
        f.Accepting = [&f, take] {
            f.Sieve.Results[0].append({0.0005, -1.5});
            take();
        };
        f.OK->click();
        return f.result();
    });
    w->TestDataMenuItemClick();
    EXPECT_EQ(w->Page.Sieve.TestedBy, "Z. New");
    EXPECT_FALSE(w->Saved);
    ASSERT_EQ(w->SieveUndoFiles.size(), 1);
    EXPECT_TRUE(main->UndoSieveBtn->isEnabled());
    const int all = static_cast<int>(w->Page.Sieve.Results[0].size());
    // Of all the rows, the one below 0 is left off the chart, and every plotted Y is 0 or more.
    EXPECT_EQ(w->Series1().Count(), all - 1);
    for (int i = 0; i < w->Series1().Count(); ++i)
        EXPECT_GE(w->Series1().YValue(i), 0);
    EXPECT_EQ(w->Page.SeriesActive[0], 1);
    EXPECT_EQ(w->Page.SeriesInfo[0].TestedBy, "Z. New");
    // Project number "P1" comes from the open project's record and is carried into the series
    // info.
    EXPECT_EQ(w->Page.SeriesInfo[0].ProjectNumber, "P1");

    // Undo gives the record back, and its points.
    UndoLastChange(w);
    EXPECT_EQ(w->Page.Sieve.TestedBy, before.TestedBy);
    EXPECT_EQ(w->Series1().Count(), before.Results[0].size());

    // Not plotting its own analysis (as Plot Results leaves it): the chart
    // keeps what it shows.
    w->PlotCurrent = false;
    w->Page.SeriesActive[0] = 0;
    UpdateGraph(w);
    ASSERT_EQ(w->Series1().Count(), 0);
    answerForm<TDataEntryForm>([](TDataEntryForm& f) {
        f.FormActivate();
        f.OK->click();
        return f.result();
    });
    w->TestDataMenuItemClick();
    EXPECT_EQ(w->Series1().Count(), 0);
}

TEST_F(GraphWindowCommands, SampleInformationMovesTheKeyButKeepsTheOldRowsUntilASave) {
    TSieveForm* w = sieveWindow(sampleAnalysis("OLD", "1", "1"));
    PlotStoredResults(w);
    const QString caption = w->windowTitle();

    // Cancel changes nothing.
    answerForm<TSampleForm>([](TSampleForm& f) {
        f.Client->setText("Nobody");
        return int(QDialog::Rejected);
    });
    w->SampleInformationMenuItemClick();
    EXPECT_EQ(w->Page.Sieve.Client, "Acme Ltd");
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
    EXPECT_TRUE(w->Saved);

    answerForm<TSampleForm>([](TSampleForm& f) {
        f.FormActivate();
        EXPECT_EQ(f.BoreholeID->text(), "OLD");
        EXPECT_EQ(f.Description->toPlainText(), "Brown silty sand\nwith gravel");
        // 5234567.125 and 3.75 are exact binary values, so the fields can be compared for
        // equality.
        EXPECT_EQ(f.Northing->Value, 5234567.125);
        EXPECT_EQ(f.Depth->Value, 3.75);
        // EditIDClick first shows a message, answered Ok here, and then the key dialog that is
        // scripted next.
        answers().messageAnswers.push_back(dlg::Result::Ok);
        answerForm<TNewSieveForm>([](TNewSieveForm& k) {
            k.FormActivate();
            k.BoreholeID->setText("NEW");
            k.SampleID->setText("2");
            k.TestID->setText("2");
            k.OkBtnClick();
            return k.result();
        });
        f.EditIDClick();
        f.Client->setText("New Client");
        f.Depth->WriteValue(7.5);
        f.Description->setPlainText("One\nTwo\nThree");
        f.accept();
        return f.result();
    });
    w->SampleInformationMenuItemClick();
    EXPECT_EQ(w->Page.Sieve.BoreholeNumber, "NEW");
    EXPECT_EQ(w->Page.Sieve.SampleNumber, "2");
    EXPECT_EQ(w->Page.Sieve.TestNumber, "2");
    EXPECT_EQ(w->Page.Sieve.Client, "New Client");
    EXPECT_EQ(w->Page.Sieve.Depth, 7.5);
    EXPECT_EQ(w->Page.Sieve.Description, "One\nTwo\nThree");
    EXPECT_EQ(w->Page.Sieve.Northing, 5234567.125);
    EXPECT_EQ(w->Page.SeriesInfo[0].BoreholeNumber, "NEW");
    EXPECT_EQ(w->Page.SeriesInfo[0].Client, "New Client");
    EXPECT_FALSE(w->Saved);
    // The window title is not changed by the new key.
    EXPECT_EQ(w->windowTitle(), caption);
    ASSERT_EQ(w->SieveUndoFiles.size(), 1);
    // The snapshot is named after the keys the window had before the dialog, OLD, 1 and 1 run
    // together.
    EXPECT_TRUE(QFileInfo(w->SieveUndoFiles[0]).fileName().startsWith("OLD11-"));

    // Nothing is deleted before the analysis is stored under its new key.
    EXPECT_EQ(storedAnalyses(), QStringList({"OLD/1/1"}));
    answers().clear();
    w->SavePopupMenuItemClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/2/2"}));
    EXPECT_EQ(storedAnalyses("SieveResults").filter("OLD").size(), 0);
    EXPECT_TRUE(answers().messages.empty());

    // Undo gives back Depth and the description of before; the window stays
    // the analysis it was saved as.
    UndoLastChange(w);
    EXPECT_EQ(w->Page.Sieve.BoreholeNumber, "NEW");
    EXPECT_EQ(w->Page.Sieve.Depth, 3.75);
    EXPECT_EQ(w->Page.Sieve.Description, "Brown silty sand\nwith gravel");
}

TEST_F(GraphWindowCommands, ARenamedWindowClosedUnsavedLeavesTheStoredAnalysis) {
    TSieveForm* w = sieveWindow(sampleAnalysis("OLD", "1", "1"));
    answerForm<TSampleForm>([](TSampleForm& f) {
        f.FormActivate();
        answers().messageAnswers.push_back(dlg::Result::Ok);
        answerForm<TNewSieveForm>([](TNewSieveForm& k) {
            k.BoreholeID->setText("NEW");
            k.SampleID->setText("1");
            k.TestID->setText("1");
            k.OkBtnClick();
            return k.result();
        });
        f.EditIDClick();
        f.accept();
        return f.result();
    });
    w->SampleInformationMenuItemClick();
    // No means the renamed window closes without saving, and OLD/1/1 stays stored as it was.
    answers().messageAnswers.push_back(dlg::Result::No); // do not save
    w->ClosePopupMenuItemClick();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(storedAnalyses(), QStringList({"OLD/1/1"}));
}

TEST_F(GraphWindowCommands, PlotResultsDrawsTheChosenAnalysesWithoutASnapshot) {
    // Stored with three points out of size order, to show how Plot Results arranges them. The
    // window used to store it is then dropped.
    TSieve other = sampleAnalysis("BH9", "S9", "T9");
    other.Results[0] = {{0.075, 10}, {4.75, 95}, {2.0, 70}};
    other.TestedBy = "B. Other";
    drop(sieveWindow(other));
    TSieve own = sampleAnalysis();
    // This point below 0 is kept by Plot Results, unlike by the data editor's OK, so Series1 gets
    // every row.
    own.Results[0].append({0.001, -2.5}); // below 0: Plot Results plots it all the same
    TSieveForm* w = sieveWindow(own);
    w->PlotCurrent = false;
    SetSaved(w, false);

    answerForm<TPlotSieveForm>([](TPlotSieveForm& f) {
        EXPECT_EQ(f.Sieve.BoreholeNumber, "BH1");
        EXPECT_FALSE(f.PlotCurrent->isChecked());
        f.PlotCurrent->setChecked(true);
        for (int c = 0; c < 3; ++c)
            f.SeriesGrid->setItem(1, c, new QTableWidgetItem(QStringList{"BH9", "S9", "T9"}[c]));
        f.SeriesGrid->setItem(1, kSelectColumn, new QTableWidgetItem("Active"));
        f.accept();
        return f.result();
    });
    w->PlotResultsMenuItemClick();
    EXPECT_TRUE(w->PlotCurrent);
    EXPECT_EQ(w->Series1().Count(), own.Results[0].size());
    EXPECT_EQ(w->Series(2).Count(), 0);
    const std::vector<std::pair<double, double>> plotted = {
        {float(0.075), 10}, {2.0, 70}, {float(4.75), 95}};
    EXPECT_EQ(points(w->Series(3)), plotted);
    EXPECT_EQ(w->Series(3).ValueColor(0), w->Page.GraphTemplate.PtColor[2]);
    // The slot holds them as the store sorts results: coarse to fine.
    ASSERT_EQ(w->Page.Sieve.Results[2].size(), 3);
    EXPECT_EQ(w->Page.Sieve.Results[2][0].Size, float(4.75));
    EXPECT_EQ(w->Page.Sieve.Results[2][2].Size, float(0.075));
    // Slots 1 and 3 are active: the window's own analysis, now plotted, and BH9.
    EXPECT_EQ(w->Page.SeriesActive, (std::array<int, 5>{1, 0, 1, 0, 0}));
    EXPECT_EQ(w->Page.SeriesInfo[0].BoreholeNumber, "BH1");
    EXPECT_EQ(w->Page.SeriesInfo[2].ProjectNumber, "P1");
    EXPECT_EQ(w->Page.SeriesInfo[2].BoreholeNumber, "BH9");
    EXPECT_EQ(w->Page.SeriesInfo[2].TestedBy, "B. Other");
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
    // Plot Results writes no snapshot, and Saved stays false as it was.
    EXPECT_FALSE(w->Saved);

    // Nothing chosen and the current analysis off: an empty chart.
    SetSaved(w, true);
    answerForm<TPlotSieveForm>([](TPlotSieveForm& f) {
        f.PlotCurrent->setChecked(false);
        f.accept();
        return f.result();
    });
    w->PlotResultsMenuItemClick();
    // Series are numbered 1 to 5 here, while SeriesActive and SeriesInfo count from 0.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(w->Series(n).Count(), 0) << n;
    EXPECT_EQ(w->Page.SeriesActive, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(w->Page.SeriesInfo[2].BoreholeNumber.isEmpty());
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
    EXPECT_TRUE(w->Saved);
}

TEST_F(GraphWindowCommands, DataSheetGetsACopyAndTheWindow) {
    TSieveForm* w = sieveWindow();
    SetSaved(w, false);
    answerForm<TSieveDataSheet>([w](TSieveDataSheet& f) {
        // The sheet gets a pointer to the window's page but its own copy of the record. The client
        // it changes is not in the window afterwards.
        EXPECT_EQ(f.SieveWindow, &w->Page);
        EXPECT_EQ(f.Sieve.Client, "Acme Ltd");
        f.Sieve.Client = "Not back";
        return int(QDialog::Accepted);
    });
    w->DataSheetMenuItemClick();
    EXPECT_EQ(w->Page.Sieve.Client, "Acme Ltd");
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(w->SieveUndoFiles.isEmpty());
}

TEST_F(GraphWindowCommands, PopupSaveAndCloseActOnTheirWindow) {
    TSieveForm* w = sieveWindow(sampleAnalysis("NEW", "1", "1"), false);
    SetSaved(w, false);
    // Triggering the popup action saves the analysis under its key, which was not stored before,
    // since sieveWindow was given false.
    w->SavePopupMenuItem->trigger();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/1/1"}));

    TSieveForm* t = templateWindow("Popup Template");
    SetSaved(t, false);
    t->SaveTemplatePopupMenuItem->trigger();
    EXPECT_TRUE(t->Saved);
    EXPECT_TRUE(storedTemplates().contains("Popup Template"));

    // Close runs the main window's Close on this window, even when another is
    // active; an unsaved window gets its question.
    QPointer<TSieveForm> sieve = w;
    QPointer<TSieveForm> tpl = t;
    SetSaved(sieve.data(), false);
    answers().clear();
    // The No answers the unsaved window's question. Exactly one message is expected, and the
    // template window, left Saved, asks nothing.
    answers().messageAnswers.push_back(dlg::Result::No);
    sieve->ClosePopupMenuItem->trigger();
    EXPECT_TRUE(sieve.isNull());
    EXPECT_EQ(answers().messages.size(), 1u);
    tpl->CloseTemplatePopupMenuItem->trigger();
    EXPECT_TRUE(tpl.isNull());
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(GraphWindowCommands, ARenamedAnalysisLosesItsOldRowsOnlyWithASuccessfulSave) {
    TSieveForm* w = sieveWindow(sampleAnalysis("OLD", "1", "1"));
    // RenamedFrom holds the key the rows are stored under. A save deletes them only after it has
    // stored the new key.
    w->RenamedFrom = TSieveForm::StoredKey{"OLD", "1", "1"};
    w->Page.Sieve.BoreholeNumber = "NEW";

    // A failing save keeps the old rows, and the old key for the next save.
    main->Workspace->Data.Execute("CREATE TRIGGER refuse BEFORE INSERT ON SieveResults "
                                  "BEGIN SELECT RAISE(ABORT, 'writing refused'); END");
    EXPECT_FALSE(SaveSieveOfWindow(w));
    EXPECT_EQ(storedAnalyses(), QStringList({"OLD/1/1"}));
    ASSERT_TRUE(w->RenamedFrom.has_value());
    main->Workspace->Data.Execute("DROP TRIGGER refuse");
    answers().clear();
    EXPECT_TRUE(SaveSieveOfWindow(w));
    EXPECT_TRUE(answers().messages.empty());
    // After the good save, none of the five tables holds a row under OLD, and RenamedFrom is
    // cleared.
    for (const char* table :
         {"Sieves", "SieveTestData", "SieveSizeData", "SieveHydrometerData", "SieveResults"})
        EXPECT_EQ(storedAnalyses(table).filter("OLD").size(), 0) << table;
    EXPECT_EQ(storedAnalyses(), QStringList({"NEW/1/1"}));
    EXPECT_FALSE(w->RenamedFrom.has_value());

    // Back to a key the database holds as the same: its new rows stay.
    w->RenamedFrom = TSieveForm::StoredKey{"NEW", "1", "1"};
    // "new" differs from "NEW" only in case. The store keeps one row set under "new/1/1", and the
    // SieveResults count still matches the record, so the rows just written were not deleted as
    // the old key's.
    w->Page.Sieve.BoreholeNumber = "new";
    EXPECT_TRUE(SaveSieveOfWindow(w));
    EXPECT_EQ(storedAnalyses(), QStringList({"new/1/1"}));
    EXPECT_EQ(storedAnalyses("SieveResults").size(), w->Page.Sieve.Results[0].size());
}

// ---------------------------------------------------------------- printing

TEST(PrintTarget, PageLessTheRightAndBottomMargins) {
    // Case 1 gives a width of 5000 less x 100 less 3 percent of 5000, 150, so 4750. The height is
    // 3500 less 50 less 105, so 3345. In case 2 the right and bottom margins are 0, so only x and
    // y come off, and the left and top margins of 10 change nothing.
    const struct {
        double width, height;
        int x, y;
        TMargins margins;
        TRect target;
    } cases[] = {
        {5000, 3500, 100, 50, {3, 3, 3, 3}, {0, 0, 4750, 3345}},
        {5000, 3500, 100, 50, {10, 10, 0, 0}, {0, 0, 4900, 3450}},
        {1000.5, 700.9, 0, 0, {0, 0, 1, 1}, {0, 0, 989, 692}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintTargetRect(c.width, c.height, c.x, c.y, c.margins), c.target);
}

TEST_F(GraphWindowCommands, PrintWritesOneLandscapePageAndLeavesThePrinterPortrait) {
    TSieveForm* w = sieveWindow();
    PlotStoredResults(w);
    const QString path = QDir(freshDir("print")).filePath("graph.pdf");
    // The printer is shared across tests. It is sent to a PDF here, and its file name is cleared
    // at the end, so later printing does not write into this file.
    QPrinter& printer = printing::printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintPage(w->Page, printer);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);
    // The page's MediaBox gives its size in points. A width larger than the height means the page
    // was printed landscape.
    const QRegularExpressionMatch box = QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])")
                                            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble()); // landscape
    // The landscape page must not carry over: the shared printer is back to portrait once the
    // print returns.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    printer.setOutputFileName(QString());
}

} // namespace

namespace {

// Notes whether a dialog was still on the screen when a widget painted.
class PaintWhileShown : public QObject {
public:
    // The filter is installed on the painted widget. Every paint event passes through it before
    // the widget handles it.
    PaintWhileShown(QWidget* painted, const QDialog* dialog) : dialog_(dialog) {
        painted->installEventFilter(this);
    }
    int paints = 0, whileShown = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // A paint counts as seen while shown only if the dialog is still visible at that
            // moment.
            if (dialog_ && dialog_->isVisible()) ++whileShown;
        }
        // False lets the paint go on to the widget, so watching does not change what is drawn.
        return false;
    }
    const QDialog* dialog_ = nullptr;
};

} // namespace

// The edit's new curve is painted at OK, before the dialog of hundreds of
// controls is hidden and torn down: the user sees it without waiting for those.
TEST_F(GraphWindowCommands, TheEditorsOkPaintsTheNewCurveBeforeTheDialogGoes) {
    TSieveForm* w = sieveWindow();
    w->show();
    // Pending events are run first, so the window's first paints are done before the watcher
    // exists and are not counted.
    QCoreApplication::processEvents();
    std::unique_ptr<PaintWhileShown> watch;
    answerForm<TDataEntryForm>([&](TDataEntryForm& f) {
        f.show();
        f.FormActivate();
        f.TestedBy->setText("Z. New");
        // The watcher is made inside the answer, after the dialog is shown and just before OK.
        // Only paints from the OK onward are counted.
        watch = std::make_unique<PaintWhileShown>(w->GraphView, &f);
        f.OK->click();
        return f.result();
    });
    w->TestDataMenuItemClick();
    ASSERT_TRUE(watch);
    EXPECT_EQ(w->Page.Sieve.TestedBy, "Z. New");
    // At least one graph paint happened while the dialog was still visible, which means the new
    // curve was painted before the dialog was hidden.
    EXPECT_GE(watch->whileShown, 1);
    watch.reset();

    answerForm<TSampleForm>([&](TSampleForm& f) {
        f.show();
        f.Location->setText("South pit");
        // The same check for the sample information dialog, whose OK changes only the location.
        watch = std::make_unique<PaintWhileShown>(w->GraphView, &f);
        f.OkBtn->click();
        return f.result();
    });
    w->SampleInformationMenuItemClick();
    ASSERT_TRUE(watch);
    EXPECT_EQ(w->Page.Sieve.Location, "South pit");
    EXPECT_GE(watch->whileShown, 1);
}
