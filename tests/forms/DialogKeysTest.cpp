// The keys a user presses in the dialogs with a grid: Esc cancels a cell,
// never the whole dialog; Tab and Shift+Tab go from cell to cell and leave a
// grid from its ends for the controls around it; F1 opens the dialog's help
// page.
#include "forms/DataEntryForm.h"
#include "forms/HydrometerTimesForm.h"
#include "forms/NewSieveForm.h"
#include "forms/PlotSieveForm.h"
#include "forms/SieveSizesForm.h"
#include "forms/SpecForm.h"
#include "forms/UserHydrometerForm.h"
#include "graphs/HeaderOptionsForm.h"
#include "graphs/LegendOptionsForm.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"
#include "widgets/ColumnGrid.h"
#include "widgets/HelpViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using testing_support::answers;

namespace {

const QString kCancelQuestion =
    QStringLiteral("Are you sure you want to cancel?. All changes made will be lost.");

void showActive(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
}

bool inside(const QWidget* outer, const QWidget* w) {
    return w && (w == outer || outer->isAncestorOf(w));
}

void tab(QWidget* w, bool back = false) {
    if (back)
        key_input::key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        key_input::key(w, Qt::Key_Tab);
}

// A test with two sieves whose weights are still to be typed.
TSieve twoSieves() {
    TSieve s;
    s.DrySampleWeight = 1600;
    s.PanWeight = 100;
    s.SieveRows = data_entry_test::sieveRows({{9.5, "3/8 in", 0}, {0.075, "No. 200", 0}});
    return s;
}

constexpr int kRetained = 3; // the weight retained column

} // namespace

// Enter on a weight cell, as a user does before typing, then Esc: the dialog
// stays with everything typed. Esc in the cell's editor puts back only that cell.
TEST(DialogKeys, EscInTheDataEntryGridNeverClosesTheDialog) {
    TDataEntryForm f;
    f.Sieve = twoSieves();
    showActive(f);
    TColumnGrid* grid = f.SieveGrid;
    grid->setFocus();
    grid->SetCurrent(kRetained, 0);
    key_input::key(grid, Qt::Key_Return);
    key_input::key(grid, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());

    key_input::press(grid, Qt::Key_2, "2"); // starts editing with the key typed
    ASSERT_NE(grid->Editor(), nullptr);
    key_input::release(grid->Editor(), Qt::Key_2, "2");
    key_input::type(grid->Editor(), "50");
    key_input::key(grid->Editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Cell(kRetained, 0), "0.00");
    EXPECT_TRUE(answers().messages.empty());
}

// Esc elsewhere closes a dialog at once while nothing was typed into it;
// after typing it asks first, as New Project's Cancel does.
TEST(DialogKeys, EscAfterTypingAsksBeforeTheDialogCloses) {
    struct Case {
        const char* name;
        bool typed;
        dlg::Result answer;
        bool closes;
    };
    for (const Case& c : {Case{"nothing typed", false, dlg::Result::None, true},
                          Case{"typed, Cancel", true, dlg::Result::Cancel, false},
                          Case{"typed, OK", true, dlg::Result::Ok, true}}) {
        SCOPED_TRACE(c.name);
        answers().clear();
        TDataEntryForm f;
        f.Sieve = twoSieves();
        showActive(f);
        f.TestedBy->setFocus();
        if (c.typed) key_input::type(f.TestedBy, "AB");
        if (c.answer != dlg::Result::None) answers().messageAnswers.push_back(c.answer);
        key_input::key(f.TestedBy, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.isVisible(), !c.closes);
        if (c.typed) {
            EXPECT_EQ(answers().messageTexts(), QStringList({kCancelQuestion}));
            ASSERT_FALSE(answers().messages.empty());
            EXPECT_EQ(answers().messages[0].caption, "Warning");
            EXPECT_EQ(answers().messages[0].buttons, dlg::Ok | dlg::Cancel);
        } else {
            EXPECT_TRUE(answers().messages.empty());
        }
        if (c.closes) {
            EXPECT_EQ(f.result(), QDialog::Rejected);
        }
    }
}

namespace {

// Two sieves, the first plotted, the second not, in a shown dialog.
void showPlottedAndNot(TDataEntryForm& f) {
    f.Sieve = twoSieves();
    f.Sieve.SieveRows[0].Checked = kSievePlotted;
    f.Sieve.SieveRows[1].Checked = kSieveNotPlotted;
    showActive(f);
}

} // namespace

// A weight typed into a cell and Tab: the weight stays in its cell and Tab
// goes on to the next cell that can be selected (the cumulative weight, then
// the next row's plot mark, skipping the label and size); from the last such
// cell it leaves the grid, and Shift+Tab leaves it from the first.
TEST(DialogKeys, TabGoesFromCellToCellInTheDataEntryGridAndLeavesItAtTheEnds) {
    TDataEntryForm f;
    showPlottedAndNot(f);
    TColumnGrid* grid = f.SieveGrid;
    grid->setFocus();
    grid->SetCurrent(kRetained, 0);
    key_input::press(grid, Qt::Key_4, "4");
    ASSERT_NE(grid->Editor(), nullptr);
    key_input::release(grid->Editor(), Qt::Key_4, "4");
    key_input::type(grid->Editor(), "0");
    tab(grid->Editor());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Cell(kRetained, 0), "40");
    EXPECT_EQ(grid->Cell(kRetained, 1), "0.00"); // nothing landed in the next row
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(4, 0));
    tab(grid);
    // The second row is not plotted: only its plot mark can be selected, and
    // it is the last cell of the grid.
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(0, 1));
    tab(grid);
    EXPECT_FALSE(inside(grid, QApplication::focusWidget()));
    EXPECT_TRUE(inside(&f, QApplication::focusWidget()));
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(0, 1));

    // Back from the second row: Shift+Tab walks back and leaves from the first cell.
    grid->setFocus();
    for (const auto& [col, row] : {std::pair(4, 0), std::pair(3, 0), std::pair(0, 0)}) {
        tab(grid, true);
        EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(col, row));
    }
    EXPECT_EQ(QApplication::focusWidget(), grid);
    tab(grid, true);
    EXPECT_FALSE(inside(grid, QApplication::focusWidget()));
    EXPECT_TRUE(inside(&f, QApplication::focusWidget()));
}

// Arrows, Home and End go on to the nearest cell that can be selected; Space
// on a plot mark ticks or clears it, and F2 then edits the weight.
TEST(DialogKeys, ArrowsSkipTheCellsThatCannotBeSelectedAndSpaceTicksThePlotMark) {
    TDataEntryForm f;
    showPlottedAndNot(f);
    TColumnGrid* grid = f.SieveGrid;
    grid->setFocus();
    grid->SetCurrent(0, 0);
    const auto at = [grid] { return std::pair(grid->Col(), grid->Row()); };
    key_input::key(grid, Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(3, 0));
    key_input::key(grid, Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(4, 0));
    key_input::key(grid, Qt::Key_Right); // nothing further right
    EXPECT_EQ(at(), std::pair(4, 0));
    key_input::key(grid, Qt::Key_Home);
    EXPECT_EQ(at(), std::pair(0, 0));
    key_input::key(grid, Qt::Key_End);
    EXPECT_EQ(at(), std::pair(4, 0));
    key_input::key(grid, Qt::Key_Down); // the second row's weights cannot be selected
    EXPECT_EQ(at(), std::pair(4, 0));
    key_input::key(grid, Qt::Key_Home);
    key_input::key(grid, Qt::Key_Down);
    EXPECT_EQ(at(), std::pair(0, 1));

    // Space ticks the second row: its weights can now be reached.
    key_input::key(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cell(0, 1), "X");
    key_input::key(grid, Qt::Key_End);
    EXPECT_EQ(at(), std::pair(4, 1));
    key_input::key(grid, Qt::Key_Left);
    EXPECT_EQ(at(), std::pair(3, 1));
    key_input::key(grid, Qt::Key_F2);
    ASSERT_NE(grid->Editor(), nullptr);
    key_input::type(grid->Editor(), "25");
    key_input::key(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->Cell(kRetained, 1), "25");
    EXPECT_EQ(grid->Cell(5, 1), "98.33"); // (1500 - 25) / 1500
    // And Space clears it again, on the washed grid as on this one.
    key_input::key(grid, Qt::Key_Home);
    key_input::key(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cell(0, 1), "");
    EXPECT_TRUE(answers().messages.empty());
}

// In New Sieve Analysis the key fields below the list are reached by Tab.
TEST(DialogKeys, TabFromTheAnalysisListReachesTheKeyFields) {
    TMainForm main;
    TNewSieveForm f(nullptr, main.Workspace.get());
    showActive(f);
    f.SieveList->setFocus();
    f.SieveList->setCurrentCell(0, 0);
    tab(f.SieveList);
    EXPECT_EQ(QApplication::focusWidget(), f.BoreholeID);
    tab(f.BoreholeID);
    EXPECT_EQ(QApplication::focusWidget(), f.SampleID);
    f.SieveList->setFocus();
    tab(f.SieveList, true);
    EXPECT_FALSE(inside(f.SieveList, QApplication::focusWidget()));
}

namespace {

struct GridDialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TMainForm&)> make;
};

template <typename F> std::unique_ptr<QDialog> plain(TMainForm&) {
    return std::make_unique<F>();
}
template <typename F> std::unique_ptr<QDialog> withWorkspace(TMainForm& main) {
    return std::make_unique<F>(nullptr, main.Workspace.get());
}

const GridDialog kGridDialogs[] = {
    {"Data Entry", plain<TDataEntryForm>},
    {"New Sieve Analysis", withWorkspace<TNewSieveForm>},
    {"Sieve Sizes", plain<TSieveSizeForm>},
    {"Hydrometer Times", plain<THydrometerTimes>},
    {"Hydrometers", plain<TUserDefinedHydrometerForm>},
    {"Specifications", withWorkspace<TSpecForm>},
    {"Plot Results", withWorkspace<TPlotSieveForm>},
    {"Legend Options", plain<TLegendOptionsForm>},
    {"Header Options", withWorkspace<THeaderOptionsForm>},
};

QTableView* firstGrid(QDialog& dialog) {
    for (QTableView* v : dialog.findChildren<QTableView*>())
        if (v->isVisible()) return v;
    return nullptr;
}

QAbstractButton* helpButton(QDialog& dialog) {
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->text().remove('&') == "Help") return b;
    return nullptr;
}

} // namespace

namespace {

// The cell after the current one that Tab reaches, or none: for the column
// grid the next one it lets be selected, for a plain table the next cell.
bool nextCell(QTableView* grid, std::pair<int, int>& cell) {
    if (auto* g = dynamic_cast<TColumnGrid*>(grid)) {
        int col = -1, row = -1;
        if (!g->NextSelectableCell(true, col, row)) return false;
        cell = {col, row - g->FixedRows()};
        return true;
    }
    const QModelIndex cur = grid->currentIndex();
    if (!cur.isValid()) return false; // no rows
    const int cols = grid->model()->columnCount();
    const int pos = cur.row() * cols + cur.column() + 1;
    if (pos >= grid->model()->rowCount() * cols) return false;
    cell = {pos % cols, pos / cols};
    return true;
}

void toFirstCell(QTableView* grid) {
    if (auto* g = dynamic_cast<TColumnGrid*>(grid)) {
        g->setCurrentIndex(QModelIndex());
        int col = -1, row = -1;
        if (g->NextSelectableCell(true, col, row)) g->SetCurrent(col, row);
        return;
    }
    grid->setCurrentIndex(grid->model()->index(0, 0));
}

std::pair<int, int> currentCell(const QTableView* grid) {
    return {grid->currentIndex().column(), grid->currentIndex().row()};
}

} // namespace

// Every dialog with a grid: Enter then Esc in an editable grid leaves the
// dialog open. In a grid whose cells are typed into, Tab goes from cell to
// cell and leaves the grid from its last cell, Shift+Tab from its first; a
// list to choose from is left at once.
TEST(DialogKeys, EveryGridDialogKeepsEscInItsGridAndTabLeavesItFromItsEnds) {
    TMainForm main;
    main.Workspace->SieveSizeList = {{4.75, "No. 4"}, {2, "No. 10"}};
    main.Workspace->HydrometerTimeList = {{1}, {2}, {5}};
    int cellsWalked = 0;
    for (const GridDialog& d : kGridDialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dialog = d.make(main);
        showActive(*dialog);
        QTableView* grid = firstGrid(*dialog);
        ASSERT_NE(grid, nullptr);
        const bool editable = grid->editTriggers() != QAbstractItemView::NoEditTriggers;
        grid->setFocus();
        ASSERT_TRUE(inside(grid, QApplication::focusWidget()));
        // A list to choose from keeps Enter for OK.
        if (editable) {
            key_input::key(grid, Qt::Key_Return);
            key_input::key(grid, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_TRUE(dialog->isVisible());
            if (!dialog->isVisible()) continue;
        }
        // From the first cell: Shift+Tab leaves.
        toFirstCell(grid);
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(inside(grid, QApplication::focusWidget()));
        tab(QApplication::focusWidget(), true);
        EXPECT_FALSE(inside(grid, QApplication::focusWidget()));
        EXPECT_TRUE(inside(dialog.get(), QApplication::focusWidget()));
        // The legend's cells are typed into through editors laid over its
        // current row; their walk is LegendOptionsKeys'.
        if (QString(d.name) == "Legend Options") {
            dialog->hide();
            continue;
        }
        // From the first cell again: Tab walks every cell in order and leaves
        // from the last one.
        toFirstCell(grid);
        grid->setFocus(Qt::TabFocusReason);
        int steps = 0;
        std::pair<int, int> expected;
        while (inside(grid, QApplication::focusWidget()) && steps++ < 1000) {
            const bool more = editable && nextCell(grid, expected);
            tab(QApplication::focusWidget());
            if (!more) break;
            ASSERT_TRUE(inside(grid, QApplication::focusWidget())) << steps;
            EXPECT_EQ(currentCell(grid), expected) << steps;
            ++cellsWalked;
        }
        EXPECT_FALSE(inside(grid, QApplication::focusWidget()));
        EXPECT_TRUE(inside(dialog.get(), QApplication::focusWidget()));
        dialog->hide();
    }
    // The sieve sizes (4 cells), times (3) and the hydrometer row (5), less
    // the first cell of each.
    EXPECT_GE(cellsWalked, 3 + 2 + 4);
    // (The lists without a project say so when filled: that is no question.)
    EXPECT_FALSE(answers().messageTexts().contains(kCancelQuestion));
}

// F1 anywhere in a dialog opens the page its Help button opens.
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the page from a
// field and from a grid alike; in a dry analysis the hidden "Washed Sieve"
// page is reached by none of them, nor by the arrows or the wheel on the
// page tabs.
TEST(DialogKeys, PageKeysWorkFromAGridAndNeverReachAHiddenPage) {
    TDataEntryForm f;
    f.Sieve = twoSieves();
    showActive(f);
    ASSERT_FALSE(f.WashedSheetVisible());
    QTabWidget* pages = f.PageControl1;
    const auto fromSieveData = [&](QWidget* w) {
        pages->setCurrentWidget(f.SieveSheet);
        w->setFocus();
        QCoreApplication::processEvents();
    };
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
                {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier},
                {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier}};
    for (const auto& k : keys)
        for (QWidget* w : {static_cast<QWidget*>(f.TestedBy), static_cast<QWidget*>(f.SieveGrid)}) {
            SCOPED_TRACE(std::string(k.name) + " from " + w->metaObject()->className());
            fromSieveData(w);
            key_input::key(w, k.key, k.mods);
            QCoreApplication::processEvents();
            // Two pages shown: forward and back alike lead to the other one.
            EXPECT_EQ(pages->currentWidget(), f.Hydrometer);
        }
    // The page tabs: Right from the first shown page goes on to the next
    // shown one; the wheel likewise.
    fromSieveData(pages->tabBar());
    key_input::key(pages->tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages->currentWidget(), f.Hydrometer);
    key_input::key(pages->tabBar(), Qt::Key_Left);
    EXPECT_EQ(pages->currentWidget(), f.SieveSheet);
    QWheelEvent wheel(QPointF(5, 5), pages->tabBar()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pages->tabBar(), &wheel);
    EXPECT_NE(pages->currentWidget(), f.WashedSieve1);
    // Nor can Tab reach a field of the hidden page.
    for (int i = 0; i < 60; ++i) {
        key_input::key(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(f.WashedSieve1->isAncestorOf(QApplication::focusWidget()));
    }
}

// Tab leaves the test date as it leaves every field, whichever of the
// date's day, month and year has the caret: the next text typed lands in
// Tested By. Shift+Tab comes back to the date.
TEST(DialogKeys, TabLeavesTheTestDateForTheNextField) {
    TDataEntryForm f;
    f.Sieve = twoSieves();
    showActive(f);
    f.DateTimePicker1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    key_input::key(f.DateTimePicker1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.TestedBy);
    key_input::type(QApplication::focusWidget(), "Walker");
    EXPECT_EQ(f.TestedBy->text(), "Walker");
    tab(QApplication::focusWidget(), true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inside(f.DateTimePicker1, QApplication::focusWidget()));
    // From the year as well: the caret's section makes no difference.
    key_input::key(QApplication::focusWidget(), Qt::Key_End);
    tab(QApplication::focusWidget());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.TestedBy);
    f.OK->click();
    EXPECT_EQ(f.Sieve.TestedBy, "Walker");
}

// A dialog of a graph window: the main window's area of windows takes
// Ctrl+Tab for itself (the next window), and must not take it from the
// dialog's pages.
TEST(DialogKeys, CtrlTabTurnsTheDialogsPageOverAGraphWindow) {
    QMdiArea area;
    auto* graph = new QWidget;
    area.addSubWindow(graph);
    area.show();
    graph->show();
    TDataEntryForm f(graph);
    f.Sieve = twoSieves();
    showActive(f);
    for (QWidget* w : {static_cast<QWidget*>(f.TestedBy), static_cast<QWidget*>(f.SieveGrid)}) {
        SCOPED_TRACE(w->metaObject()->className());
        f.PageControl1->setCurrentWidget(f.SieveSheet);
        w->setFocus();
        key_input::key(w, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.PageControl1->currentWidget(), f.Hydrometer);
    }
    f.hide();
}

TEST(DialogKeys, F1OpensTheDialogsHelpPage) {
    TMainForm main;
    for (const GridDialog& d : kGridDialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dialog = d.make(main);
        showActive(*dialog);
        QAbstractButton* help = helpButton(*dialog);
        ASSERT_NE(help, nullptr);
        // The Hydrometers dialog's Help button does nothing: nor does its F1.
        HelpViewer()->ShowPage(QString::fromLatin1(kHelpOnHelpPage));
        help->click();
        const QString page = HelpViewer()->CurrentPage();
        if (QString(d.name) != "Hydrometers") {
            EXPECT_NE(page, QString::fromLatin1(kHelpOnHelpPage));
        }
        HelpViewer()->ShowPage(QString::fromLatin1(kHelpOnHelpPage));
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
        key_input::key(focus, Qt::Key_F1);
        EXPECT_EQ(HelpViewer()->CurrentPage(), page);
        EXPECT_TRUE(dialog->isVisible());
        HelpViewer()->hide();
        dialog->hide();
    }
}
