// The legend options grid by keyboard: a width typed into a row's width and
// left with Tab (or a title left with Shift+Tab) is what the row keeps, and
// Tab leaves the grid as it does every grid.
#include "graphs/LegendOptionsForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
    // Tab left the grid for the controls below it.
    EXPECT_FALSE(form->StringGrid1->isAncestorOf(QApplication::focusWidget()));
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
