// The legend options grid by keyboard: a width typed into a row's width and
// left with Tab (or a title left with Shift+Tab) is what the row keeps, and
// Tab leaves the grid as it does every grid.
#include "graphs/LegendOptionsForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using F = TLegendOptionsForm;

class LegendOptionsKeys : public ::testing::Test {
protected:
    void SetUp() override {
        TTemplate t;
        t.Classification = clsUnified;
        t.nColumns = 1;
        t.ColumnContents[0] = "Symbol";
        t.ColumnPercentage[0] = 10;
        form = std::make_unique<TLegendOptionsForm>();
        form->WorkTemplate = t;
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void clickCell(int row, int column) {
        QTableWidget* grid = form->StringGrid1;
        key_input::click(grid->viewport(),
                         grid->visualRect(grid->model()->index(row, column)).center());
    }
    // A key to the focused control, and the queued exit handlers run.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        key_input::key(QApplication::focusWidget(), key, mods);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TLegendOptionsForm> form;
};

} // namespace

TEST_F(LegendOptionsKeys, TabKeepsTheTypedWidth) {
    // A new column: its type chosen, then its width typed and left with Tab.
    clickCell(1, F::kTypeColumn);
    form->ColumnTypeCombo->setCurrentText("% Sand");
    ASSERT_EQ(form->Cell(F::kWidthColumn, 1), "0");
    clickCell(1, F::kWidthColumn);
    ASSERT_EQ(QApplication::focusWidget(), form->Percentage);
    key_input::type(form->Percentage, "25");
    press(Qt::Key_Tab);
    EXPECT_EQ(form->Cell(F::kWidthColumn, 1), "25");
    EXPECT_EQ(form->EditRow, 1);
    // Tab went on to the row's title.
    EXPECT_EQ(QApplication::focusWidget(), form->Title);
    // A title typed into its cell and left with Shift+Tab is kept too, and
    // the width edit shows the kept width.
    clickCell(1, F::kTitleColumn);
    ASSERT_EQ(QApplication::focusWidget(), form->Title);
    form->Title->selectAll();
    key_input::type(form->Title, "Sand");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form->Cell(F::kTitleColumn, 1), "Sand");
    EXPECT_EQ(form->Cell(F::kWidthColumn, 1), "25");
    EXPECT_EQ(form->Percentage->text(), "25");

    // The first row's width by Tab as well.
    clickCell(0, F::kWidthColumn);
    key_input::type(QApplication::focusWidget(), "40");
    press(Qt::Key_Tab);
    EXPECT_EQ(form->Cell(F::kWidthColumn, 0), "40");

    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.nColumns, 2);
    EXPECT_EQ(form->WorkTemplate.ColumnPercentage[0], 40);
    EXPECT_EQ(form->WorkTemplate.ColumnPercentage[1], 25);
    EXPECT_EQ(form->WorkTemplate.ColumnTitles[1], "Sand");
}

// Tab goes from cell to cell as in the other grids: Column Type, Width,
// Title, then the next row's Column Type; Shift+Tab back. It leaves the grid
// only from its ends, for the controls around it.
TEST_F(LegendOptionsKeys, TabGoesFromCellToCellAndLeavesTheGridAtItsEnds) {
    clickCell(0, F::kTypeColumn);
    ASSERT_TRUE(form->ColumnTypeCombo->isAncestorOf(QApplication::focusWidget()));
    const struct {
        int row;
        QWidget* editor;
    } forward[] = {
        {0, form->Percentage}, {0, form->Title}, {1, form->ColumnTypeCombo}, {1, form->Percentage}};
    for (const auto& step : forward) {
        press(Qt::Key_Tab);
        EXPECT_EQ(form->EditRow, step.row);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == step.editor || step.editor->isAncestorOf(focus))
            << step.row << " " << step.editor->metaObject()->className();
    }
    for (int back = 0; back < 2; ++back)
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form->EditRow, 0);
    EXPECT_EQ(QApplication::focusWidget(), form->Title);

    // From the first row's type back out of the grid, from the last row's
    // title on to the controls below.
    clickCell(0, F::kTypeColumn);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(form->StringGrid1->isAncestorOf(QApplication::focusWidget()));
    clickCell(F::kRows - 1, F::kTitleColumn);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->GraphWidth);
    // Tab into the grid from the control before it starts at a type cell.
    form->StringGrid1->setCurrentCell(2, 0);
    press(Qt::Key_Backtab, Qt::ShiftModifier); // back into the grid: the title
    EXPECT_EQ(QApplication::focusWidget(), form->Title);
    EXPECT_EQ(form->EditRow, 2);
    // With the grid itself focused, as the dialog opens, Tab starts at the
    // current row's type; Shift+Tab leaves.
    form->StringGrid1->setFocus();
    form->StringGrid1->setCurrentCell(3, 0);
    press(Qt::Key_Tab);
    EXPECT_TRUE(form->ColumnTypeCombo->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form->ColumnTypeCombo);
    EXPECT_EQ(form->EditRow, 3);
    form->StringGrid1->setFocus();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(form->StringGrid1->isAncestorOf(QApplication::focusWidget()));
    EXPECT_NE(QApplication::focusWidget(), form->StringGrid1);
}

// A width typed into its edit after Shift+Tab from the title (and the caret
// moved with Right) is what the row keeps.
TEST_F(LegendOptionsKeys, AWidthTypedAfterShiftTabAndRightIsKept) {
    clickCell(1, F::kTitleColumn);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), form->Percentage);
    press(Qt::Key_Right);
    key_input::type(QApplication::focusWidget(), "25");
    press(Qt::Key_Tab);
    EXPECT_EQ(form->Cell(F::kWidthColumn, 1), "25");
    EXPECT_EQ(QApplication::focusWidget(), form->Title);
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.ColumnPercentage[0], 10);
}
