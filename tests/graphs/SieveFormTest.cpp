/*
 * Builds TSieveForm graph windows, either alone or inside a shown TMainForm frame, and checks five
 * things: what ResetSieveForm writes, what a new window's chart, menus and workspace binding are,
 * how activation switches the main window's toolbars, what a right click opens, and what the close
 * box asks and keeps. dirty() first sets every field the reset touches to a non-default value, so
 * a passing check proves the reset wrote it. Frame owns the main window, registers reset windows
 * with it and deletes them first. Dialog answers are queued in answers() before the call that
 * asks, and the messages shown are read back from it afterwards.
 */
#include "graphs/SieveForm.h"

#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "records/ProgramState.h"
#include "records/SieveStore.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"
#include "tests/graphs/WindowState.h"
#include "widgets/ChartView.h"
#include "widgets/ProgramIcon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using testing_support::answers;

namespace {

// A window that was used before the reset: everything the reset touches is
// set to something else.
void dirty(TSieveForm& form) {
    // Each value here differs from what the reset test expects, so any field the reset skips keeps
    // it and fails its row.
    SetSaved(form, false);
    form.ZoomInMode = form.ZoomOutMode = true;
    form.PlotCurrent = false;
    form.Page.Margins = {9, 9, 9, 9};
    form.Page.Orientation = 1;
    form.Page.Resolution = 600;
    form.SieveUndoFiles << "a-0.tmp";
    form.TemplateUndoFiles << "b-0.tmp";
    // Setting all five entries to 1 makes the SeriesActive row, which compares with an all-zero
    // array, fail unless every entry is cleared.
    form.Page.SeriesActive.fill(1);
    form.Page.Fractions[2][7] = "12.5";
    form.Page.Sieve.Description = "old";
    form.Page.Sieve.Depth = 4;
    form.Page.Sieve.SplitSample = true;
    // One entry is added to each list so that the "lists" row, which expects their summed size to
    // be zero, fails if any single list is left filled.
    form.Page.Sieve.SieveRows << TSieveSizeData{99, 2.0, "No. 10", 1, 1};
    form.Page.Sieve.HydrometerRows << THydrometer{};
    form.Page.Sieve.Results[0] << TSieveResults{1, 50};
    form.Page.GraphTemplate.Name = "Old";
    form.Page.GraphTemplate.nColumns = 12;
    form.Page.GraphTemplate.ColumnContents[7] = "D60";
    form.Page.GraphTemplate.HeaderContent[3] = "Date:";
    form.Page.GraphTemplate.InteriorLineColor = 0x123456;
    form.Page.GraphTemplate.LabelFont.lfItalic = 1;
}

// Joins face, height, weight, italic and underline (the last two with no space between) and color;
// the defaults "Arial", -10, 400, 0, 0, 0 give "Arial -10 400 00 0".
QString fontText(const TTemplateFont& f) {
    return QStringLiteral("%1 %2 %3 %4%5 %6")
        .arg(f.lfFaceName)
        .arg(f.lfHeight)
        .arg(f.lfWeight)
        .arg(f.lfItalic)
        .arg(f.lfUnderline)
        .arg(f.Color);
}

// The key is set after dirty() and expected back as "BH1S2T3": the reset keeps the borehole,
// sample and test numbers while clearing the rest of the record.
TEST(SieveForm, ResetGivesTheBuiltInDefaults) {
    TMainForm main;
    TSieveForm form;
    dirty(form);
    form.Page.Sieve.BoreholeNumber = "BH1";
    form.Page.Sieve.SampleNumber = "S2";
    form.Page.Sieve.TestNumber = "T3";
    ResetSieveForm(&form);
    const TSieve& s = form.Page.Sieve;
    const TTemplate& t = form.Page.GraphTemplate;
    // v wraps bools, sizes and floats in QVariant so they can sit in one table with the expected
    // column; rows that check several fields join them into one space-separated string or fold
    // them into one bool.
    auto v = [](auto x) { return QVariant::fromValue(x); };
    // Each row carries its field name, which is streamed into a failing EXPECT_EQ so the message
    // names the row; the TestDate row compares with dates::today().
    const struct {
        const char* field;
        QVariant actual, expected;
    } table[] = {
        {"Saved", v(form.Saved), true},
        {"ZoomInMode", v(form.ZoomInMode), false},
        {"ZoomOutMode", v(form.ZoomOutMode), false},
        {"PlotCurrent", v(form.PlotCurrent), true},
        {"Margins",
         QString("%1 %2 %3 %4")
             .arg(form.Page.Margins.Left)
             .arg(form.Page.Margins.Top)
             .arg(form.Page.Margins.Right)
             .arg(form.Page.Margins.Bottom),
         "3 3 3 3"},
        {"Orientation", form.Page.Orientation, 0},
        {"Resolution", form.Page.Resolution, 30},
        {"undo files", v(form.SieveUndoFiles.size() + form.TemplateUndoFiles.size()),
         v(qsizetype(0))},
        {"SeriesActive", v(form.Page.SeriesActive == std::array<int, 5>{}), true},
        {"Fractions", form.Page.Fractions[2][7], ""},
        {"Recalculate", v(form.Recalculate), false},
        {"keys", s.BoreholeNumber + s.SampleNumber + s.TestNumber, "BH1S2T3"},
        {"Description", s.Description, ""},
        {"Depth", s.Depth, 0.0},
        {"TestDate", s.TestDate, dates::today()},
        {"SplitSample", v(s.SplitSample), false},
        {"SplitSieve", s.SplitSieve, 2.0},
        {"SpecificGravity", s.SpecificGravity, 2.5},
        {"HydrometerType", s.HydrometerType, 151},
        {"lists", v(s.SieveRows.size() + s.HydrometerRows.size() + s.Results[0].size()),
         v(qsizetype(0))},
        {"Name", t.Name, ""},
        {"Classification", t.Classification, 1},
        {"nLimits", t.nLimits, 0},
        {"ClassLine",
         QString("%1 %2 %3").arg(t.ClassLineThickness).arg(t.ClassLineStyle).arg(t.ClassLineColor),
         "1 0 128"},
        {"InteriorLine",
         QString("%1 %2 %3")
             .arg(t.InteriorLineThickness)
             .arg(t.InteriorLineStyle)
             .arg(t.InteriorLineColor),
         "1 0 0"},
        {"TitleJustify", t.TitleJustify, 0},
        {"ShowSieve", v(t.ShowSieve), true},
        {"SieveSizeTitle", t.SieveSizeTitle, ""},
        {"NoUSstandard", v(t.NoUSstandard), false},
        {"XTitle", t.XTitle, "Grain Size (mm)"},
        {"MinX MaxX", v(t.MinX == 0.001f && t.MaxX == 1000.0f), true},
        {"X pen", QString("%1 %2 %3").arg(t.XStyle).arg(t.XColor).arg(t.XWidth), "0 128 0"},
        {"LeftTitle", t.LeftTitle, "Percent Finer by Weight"},
        {"RightTitle", t.RightTitle, "Percent Coarser by Weight"},
        {"MinY MaxY", v(t.MinY == 0.0f && t.MaxY == 100.0f), true},
        {"Y pen", QString("%1 %2 %3").arg(t.YStyle).arg(t.YColor).arg(t.YWidth), "0 128 0"},
        {"ShowSpec", v(t.ShowSpec), false},
        {"Envelope ids", t.SpecId + t.SpecName + QString::number(t.nSpecPts), "0"},
        {"Envelope points",
         QString("%1 %2 %3").arg(t.SpecPtColor, 0, 16).arg(t.SpecPtSize).arg(t.SpecPtType),
         "ff0000 2 5"},
        {"Envelope line",
         QString("%1 %2 %3").arg(t.SpecLineColor, 0, 16).arg(t.SpecLineStyle).arg(t.SpecLineWidth),
         "ff0000 0 1"},
        {"Envelope shade",
         QString("%1 %2 %3").arg(t.SpecShadeStyle).arg(t.SpecShadeColor, 0, 16).arg(t.SpecPos),
         "2 c0c0c0 0"},
        {"Layout",
         QString("%1 %2 %3 %4")
             .arg(t.LayoutSelection)
             .arg(t.GraphHeight)
             .arg(t.LegendHeight)
             .arg(t.HeaderHeight),
         "1 65 20 15"},
        {"Rects",
         v(t.GraphRect == TTemplateRect{} && t.LegendRect == TTemplateRect{} &&
           t.HeaderRect == TTemplateRect{}),
         true},
        {"Legend",
         QString("%1 %2 %3 %4 %5 %6")
             .arg(t.nColumns)
             .arg(t.LegendWidth)
             .arg(t.LegendPenStyle)
             .arg(t.LegendPenColor)
             .arg(t.LegendPenWidth)
             .arg(t.LegendShadeColor, 0, 16),
         "5 0 0 0 1 c0c0c0"},
        {"Header",
         QString("%1 %2 %3 %4 %5 [%6]")
             .arg(t.HeaderSelection)
             .arg(t.HeaderWidth)
             .arg(t.HeaderPenStyle)
             .arg(t.HeaderPenColor)
             .arg(t.HeaderPenWidth)
             .arg(t.HeaderBitmap),
         "1 0 0 0 1 []"},
        {"HeaderRow HeaderColumn",
         QString("%1 %2 %3 / %4 %5 %6")
             .arg(t.HeaderRow[0])
             .arg(t.HeaderRow[1])
             .arg(t.HeaderRow[2])
             .arg(t.HeaderColumn[0])
             .arg(t.HeaderColumn[1])
             .arg(t.HeaderColumn[2]),
         "33 33 33 / 35 30 35"},
    };
    // Every row is checked even after one fails, so a single run lists all the wrong defaults.
    for (const auto& row : table)
        EXPECT_EQ(row.actual, row.expected) << row.field;

    // Legend columns, header cells, the five curves and the seven fonts.
    const char* columns[] = {"Symbol", "Borehole No.", "Sample No.", "Test Date", "Tested By"};
    const int widths[] = {5, 20, 20, 20, 20};
    // Columns 0 to 4 hold the default legend columns, whose widths 5+20+20+20+20 add to 100; every
    // column from 5 up to kMaxColumns must be empty with a width of 0.
    for (int c = 0; c < kMaxColumns; ++c) {
        EXPECT_EQ(t.ColumnContents[c], c < 5 ? columns[c] : "") << c;
        EXPECT_EQ(t.ColumnTitles[c], c < 5 ? columns[c] : "") << c;
        EXPECT_EQ(t.ColumnPercentage[c], c < 5 ? widths[c] : 0) << c;
    }
    // All nine header cells are compared at once as a whole array, the empty ones included.
    const std::array<QString, 9> cells = {
        "Project Name:", "Project No.:",  "Client:", "", "Text: GRAINSIZE DISTRIBUTION GRAPH",
        "Location:",     "Borehole No.:", "",        ""};
    EXPECT_EQ(t.HeaderContent, cells);
    const uint32_t colors[] = {0xFF0000, 0x0000FF, 0x008000, 0x800080, 0x000080};
    const uint8_t types[] = {0, 1, 2, 3, 7};
    // The point and line colors and the point type differ by curve; the remaining nine settings
    // must be the same for all kCurves, with the label background printed in hex.
    for (int k = 0; k < kCurves; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(t.PtColor[k], colors[k]);
        EXPECT_EQ(t.PtLineColor[k], colors[k]);
        EXPECT_EQ(t.PtType[k], types[k]);
        EXPECT_EQ(QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                      .arg(t.CurveDegree[k])
                      .arg(t.PtSize[k])
                      .arg(t.PtLineWidth[k])
                      .arg(t.PtLineStyle[k])
                      .arg(t.ShowLabel[k])
                      .arg(t.LabelBackground[k], 0, 16)
                      .arg(t.LabelFrameWidth[k])
                      .arg(t.LabelFrameColor[k])
                      .arg(t.LabelFrameStyle[k]),
                  "2 3 1 0 0 ffff 1 0 0");
    }
    // All seven template fonts must come back to the same default font.
    for (const TTemplateFont* f : {&t.ClassFont, &t.SieveSizeFont, &t.XTitleFont, &t.YTitleFont,
                                   &t.LabelFont, &t.LegendFont, &t.HeaderFont})
        EXPECT_EQ(fontText(*f), "Arial -10 400 00 0");
}

// A window with no workspace yet: chart, menus and stores as the constructor builds them.
TEST(SieveForm, NewWindowHasTheChartMenusAndDatasetsOfItsKind) {
    TMainForm main;
    TSieveForm form;
    ASSERT_NE(form.Graph1, nullptr);
    EXPECT_EQ(form.widget(), form.GraphView);
    EXPECT_EQ(form.GraphView->Chart(), form.Graph1);
    // Eight series, of which index 5 is the one Series6() returns.
    EXPECT_EQ(form.Graph1->SeriesCount(), 8);
    EXPECT_EQ(&form.Graph1->Series(5), &form.Series6());
    EXPECT_TRUE(form.Graph1->BottomAxis().Logarithmic);
    EXPECT_TRUE(form.Graph1->BottomAxis().Inverted);
    EXPECT_EQ(form.Graph1->BottomAxis().Minimum(), 0.001);
    EXPECT_TRUE(form.Graph1->RightAxis().Inverted);
    EXPECT_EQ(form.Graph1->MarginBottom, 30);
    // Its own icon, the program's: the frame's child shows no other in its
    // title bar and in the menu bar when maximised.
    EXPECT_EQ(form.windowIcon().pixmap(32).toImage(), ProgramIcon().pixmap(32).toImage());
    EXPECT_FALSE(form.windowIcon().pixmap(32).isNull());
    // Before SetMenus the window menu is the template menu; the template and sieve menus both
    // carry the title "&Edit".
    EXPECT_EQ(form.WindowMenu(), form.TemplateMenu);
    EXPECT_EQ(form.TemplateMenu->title(), "&Edit");
    EXPECT_EQ(form.SieveMenu->title(), "&Edit");
    // Each entry becomes "text|statusTip" and each separator "-", so order, labels and tips are
    // all checked by one list comparison.
    QStringList popup;
    for (QAction* a : form.SievePopupMenu->actions())
        popup << (a->isSeparator() ? "-" : a->text() + "|" + a->statusTip());
    EXPECT_EQ(popup, QStringList({"&Save|Save test data", "&Close|Close test data", "-",
                                  "Sample &Info|Edit sample information",
                                  "&Test Data|Edit test data", "&Plot Results|", "&Data Sheet|"}));
    EXPECT_EQ(form.LegendPopupMenuItem->text(), "Legen&d");
    EXPECT_EQ(form.PageSetupMenuItem->statusTip(), "Edit templates page setup");
    // The workspace it is handed binds its stores to the program's databases.
    EXPECT_EQ(form.SieveStore.Database(), nullptr);
    form.SetWorkspace(main.Workspace.get());
    EXPECT_EQ(form.SieveStore.SieveResultsTable.Database(), &main.Workspace->Data);
    EXPECT_EQ(form.TemplateStore.TemplateTable.Database(), &main.Workspace->VelastraDB);
    EXPECT_EQ(form.UserHydrometerList, &main.Workspace->UserHydrometerList);
}

// A main window with graph windows in its frame.
struct Frame {
    TMainForm main;
    // The main window is sized and shown before any graph window is added to its MDI area.
    Frame() {
        main.resize(900, 700);
        main.show();
    }
    // The windows go before the frame, which must not see them deactivate
    // while it is being destroyed.
    ~Frame() { qDeleteAll(main.GraphWindows()); }
    // Template windows get borehole "BH1" and the others "BH0", both set before the reset, which
    // keeps the key. SetMenus gets the menu and popup pair of that kind, and the form then joins
    // the frame's graph windows, which ~Frame deletes.
    TSieveForm* window(TGraphWindowKind kind) {
        auto* form = new TSieveForm;
        form->Kind = kind;
        const bool templateWindow = kind == TGraphWindowKind::Template;
        form->Page.Sieve.BoreholeNumber =
            templateWindow ? QStringLiteral("BH1") : QStringLiteral("BH0");
        ResetSieveForm(form);
        form->SetMenus(templateWindow ? form->TemplateMenu : form->SieveMenu,
                       templateWindow ? form->TemplatePopupMenu : form->SievePopupMenu);
        main.AddGraphWindow(form);
        return form;
    }
    // processEvents lets the MDI area deliver the activation, so the window's handlers and the
    // main window's updates have run before anything is checked.
    void activate(TSieveForm* form) {
        main.MdiArea->setActiveSubWindow(form);
        QApplication::processEvents();
    }
    // Enabled state of the level-2 controls of a toolbar: all on, all off or mixed.
    // (Undo follows the window's undo list: off with nothing to undo.)
    static QString level2(QToolBar* bar) {
        // Only controls whose tag is above 1 are counted, with Undo buttons left out; for example
        // 3 on and 0 off gives "on", and 2 on and 1 off gives "mixed". With no counted control at
        // all, both counts are 0 and the result is "on".
        int on = 0, off = 0;
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (TMainForm::ControlTag(a) > 1 && !a->objectName().startsWith(QLatin1String("Undo")))
                (a->isEnabled() ? on : off)++;
        return off == 0 ? "on" : on == 0 ? "off" : "mixed";
    }
};

// Activating in the order sieve, template, sieve makes each step a real change of window. Each
// change must clear Recalculate, set UpdateCommandsFlag and switch the level-2 controls of both
// toolbars, while both Undo buttons stay off because no window has undo files.
TEST(SieveForm, ActivationSetsTheToolbarsOfItsKind) {
    Frame f;
    TSieveForm* sieve = f.window(TGraphWindowKind::Analysis);
    TSieveForm* templ = f.window(TGraphWindowKind::Template);
    for (TSieveForm* form : {sieve, templ, sieve}) {
        form->Recalculate = true;
        f.main.UpdateCommandsFlag = false;
        f.activate(form);
        ASSERT_EQ(f.main.ActiveGraphWindow(), form);
        EXPECT_FALSE(form->Recalculate);
        EXPECT_TRUE(f.main.UpdateCommandsFlag);
        EXPECT_EQ(Frame::level2(f.main.TemplateBar),
                  form->Kind == TGraphWindowKind::Template ? "on" : "off");
        EXPECT_EQ(Frame::level2(f.main.SieveBar),
                  form->Kind == TGraphWindowKind::Template ? "off" : "on");
        EXPECT_FALSE(f.main.UndoSieveBtn->isEnabled());
        EXPECT_FALSE(f.main.UndoTemBtn->isEnabled());
    }
    // Coming back to the same window (as after a dialog) is no activation.
    sieve->Recalculate = true;
    f.main.MdiArea->setActiveSubWindow(nullptr);
    f.activate(sieve);
    EXPECT_TRUE(sieve->Recalculate);
}

TEST(SieveForm, RightClickShowsThePopupMenuOfTheKind) {
    Frame f;
    TSieveForm* sieve = f.window(TGraphWindowKind::Analysis);
    f.activate(sieve);
    // The event is placed at the centre of the chart widget, in window coordinates, with its
    // global point from mapToGlobal, and is sent straight to the window. The popup is hidden
    // afterwards so that it does not stay open.
    const QPoint inside = sieve->widget()->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, sieve->mapToGlobal(inside));
    QApplication::sendEvent(sieve, &event);
    EXPECT_TRUE(sieve->SievePopupMenu->isVisible());
    sieve->SievePopupMenu->hide();
}

// Writes a one-line "[General]" file with CRLF into a fresh directory and returns its path; the
// QFile closes when it goes out of scope.
QString undoFile(const QString& name) {
    const QString path = QDir(testing_support::freshDir("undo")).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[General]\r\n");
    return path;
}

// The close box: unsaved changes get the question; No closes without saving,
// Yes saves, and a save that fails keeps the window open with its undo files.
TEST(SieveForm, CloseAsksAndAFailedSaveKeepsTheWindow) {
    const QString sieveQuestion =
        "Changes to the sieve data have not been saved. Do you wish to save them now?";
    const QString templateQuestion =
        "Changes to the template have not been saved. Do you wish to save them now?";
    // Each case gives the window kind, its saved flag, the answer queued, whether the database is
    // named, the question expected, whether the window closes, and how many Sieves rows there are
    // afterwards.
    const struct {
        const char* name;
        TGraphWindowKind kind;
        bool saved;
        dlg::Result answer;
        bool databaseOk;
        QString question;
        bool closes;
        int storedRows;
    } cases[] = {
        {"saved window", TGraphWindowKind::Analysis, true, dlg::Result::None, true, "", true, 0},
        {"unsaved, No", TGraphWindowKind::Analysis, false, dlg::Result::No, true, sieveQuestion,
         true, 0},
        {"unsaved, Yes", TGraphWindowKind::Analysis, false, dlg::Result::Yes, true, sieveQuestion,
         true, 1},
        {"unsaved, Yes, save fails", TGraphWindowKind::Analysis, false, dlg::Result::Yes, false,
         sieveQuestion, false, 0},
        {"template, No", TGraphWindowKind::Template, false, dlg::Result::No, true, templateQuestion,
         true, 0},
    };
    // Each case gets a new frame and a new copy of the blank database, so rows stored by one case
    // never show up in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers().clear();
        Frame f;
        const QString dir = testing_support::freshDir("project");
        const QString database = testing_support::copyShippedDatabase("velastrablank.mdb", dir);
        f.main.Workspace->CurrentDb.ProjectNumber = "P1";
        // An empty database name is what makes the Yes save fail in the "save fails" case.
        f.main.Workspace->Data.SetDatabaseName(c.databaseOk ? database : QString());
        TSieveForm* form = f.window(c.kind);
        form->setWindowTitle("Sample: S1 Test: T1");
        SetSaved(form, c.saved);
        const QString undo = undoFile("BH0-0.tmp");
        // The second path has "x" appended, so it names a file that does not exist; the first undo
        // file is put in both lists and is the only one checked.
        form->SieveUndoFiles << undo << undoFile("gone-1.tmp") + "x";
        form->TemplateUndoFiles << undo;
        // A None answer means no question is expected, so nothing is queued.
        if (c.answer != dlg::Result::None) answers().messageAnswers.push_back(c.answer);

        // The QPointer goes null once the form is deleted; sending the pending DeferredDelete
        // events runs any deleteLater, so a closed window is already gone before the checks below.
        const QPointer<TSieveForm> watch(form);
        EXPECT_EQ(form->close(), c.closes);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(watch.isNull(), c.closes);
        // The undo file is removed exactly when the window closes, and survives when the failed
        // save keeps the window open.
        EXPECT_EQ(QFile::exists(undo), !c.closes);
        if (c.question.isEmpty()) {
            EXPECT_TRUE(answers().messages.empty());
        } else {
            ASSERT_FALSE(answers().messages.empty());
            const dlg::MessageRequest& q = answers().messages.front();
            EXPECT_EQ(q.text, c.question);
            EXPECT_EQ(q.caption, "Warning - Sample: S1 Test: T1"); // names the window
            EXPECT_EQ(q.buttons, dlg::Yes | dlg::No);
            EXPECT_EQ(q.icon, dlg::Icon::Warning);
        }
        if (!c.closes) {
            EXPECT_EQ(answers().messages.size(), 2u); // the question and the save's error
            EXPECT_FALSE(form->Saved);
        }
        // Rows are counted only when the database can be opened; only the "unsaved, Yes" case
        // stores a row.
        if (c.databaseOk) {
            TDataset q(&f.main.Workspace->Data);
            q.SetSQL("SELECT * FROM Sieves");
            q.Open();
            EXPECT_EQ(q.RecordCount(), c.storedRows);
        }
        // A window that stayed open is deleted here, before its frame goes at the end of the
        // iteration.
        if (watch) delete watch.data();
    }
}

} // namespace
