/*
 * Exercises TColumnGrid, whose texts sit in Cells indexed column first and then row, and are read
 * back through Cell(col, row). The tests cover resizing, inserting and removing rows, the fixed
 * title row that feeds the model's header, the order in which the two move events are asked,
 * in-place editing with a per-column editor, and painting through OnDrawCell.
 */
#include "widgets/ColumnGrid.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Reads one column from top to bottom, fixed rows included, so the expected lists show the rows in
// order.
QStringList column(const TColumnGrid& grid, int col) {
    QStringList out;
    for (int r = 0; r < grid.RowCount(); ++r)
        out << grid.Cell(col, r);
    return out;
}

TEST(ColumnGrid, RowsKeepTheirTextsAndAtLeastOneRowStays) {
    TColumnGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    for (int r = 0; r < 3; ++r)
        grid.Cells[0][r] = QString::number(r);
    grid.SetRowCount(2); // the third row's texts are dropped
    grid.SetRowCount(4);
    EXPECT_EQ(column(grid, 0), QStringList({"0", "1", "", ""}));
    // A count below one is raised to one, and the surviving row keeps its text.
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(QString(grid.Cells[0][0]), "0");

    grid.SetRowCount(3);
    grid.Cells[0][1] = "a";
    grid.Cells[0][2] = "b";
    // The new empty row takes index 1 and pushes "a" and "b" down one place.
    grid.InsertRow(1);
    EXPECT_EQ(column(grid, 0), QStringList({"0", "", "a", "b"}));
    grid.RemoveRow(2);
    EXPECT_EQ(column(grid, 0), QStringList({"0", "", "b"}));
    grid.SetRowCount(1);
    grid.RemoveRow(0); // the last row is emptied, not removed
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_TRUE(grid.Cells[0][0].isEmpty());
    // Out-of-range cells read empty and ignore writes.
    grid.Cells[7][9] = "x";
    EXPECT_EQ(grid.Cell(7, 9), "");
}

TEST(ColumnGrid, FixedRowHoldsTheColumnTitles) {
    TColumnGrid grid;
    grid.SetColCount(2);
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.RowCount(), 2);
    grid.Cells[0][0] = "Name";
    grid.show();
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Name");
    // The count cannot drop below the fixed rows plus one data row.
    grid.SetRowCount(1); // the header and one data row stay
    EXPECT_EQ(grid.RowCount(), 2);
    grid.Cells[1][1] = "x";
    // The fixed row serves as the header, so row 0 of the model is row 1 of the grid.
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "x");
}

TEST(ColumnGrid, MovesAskTheCellChangingAndSelectEvents) {
    TColumnGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    grid.SetCurrent(0, 0);
    QStringList asked;
    bool allowLeave = false;
    // The change event takes the row before the column, unlike the select event and TryMoveTo; the
    // logged text puts the column first in both.
    grid.OnCellChanging = [&](int oldRow, int oldCol, int newRow, int newCol, bool& allow) {
        asked << QString("change %1,%2>%3,%4").arg(oldCol).arg(oldRow).arg(newCol).arg(newRow);
        allow = allowLeave;
    };
    grid.OnSelectCell = [&](int col, int row, bool& canSelect) {
        asked << QString("select %1,%2").arg(col).arg(row);
        canSelect = col != 1;
    };
    EXPECT_FALSE(grid.TryMoveTo(2, 1));
    EXPECT_EQ(asked, QStringList({"change 0,0>2,1"}));
    EXPECT_EQ(grid.Row(), 0);
    allowLeave = true;
    asked.clear();
    // The change is allowed, but the select event refuses column 1, so the current cell stays at
    // 0,0; the log shows that the change is asked before the select.
    EXPECT_FALSE(grid.TryMoveTo(1, 0)); // refused by the select event
    EXPECT_TRUE(grid.TryMoveTo(2, 1));
    EXPECT_EQ(asked, QStringList({"change 0,0>1,0", "select 1,0", "change 0,0>2,1", "select 2,1"}));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
    // Tab and the arrows go on to the next cell the select event allows.
    grid.SetCurrent(0, 0);
    // From 0,0 a Tab would reach column 1, which the select event refuses, so it lands on column
    // 2; the next Tab wraps to column 0 of row 1.
    key_input::key(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 0);
    key_input::key(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.Row(), 1);
    key_input::key(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 2);
    key_input::key(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 0);
}

TEST(ColumnGrid, TypingWritesTheCellOnEveryKeyAndEscapePutsItBack) {
    QWidget window;
    auto* grid = new TColumnGrid(&window);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->SetColumnEditor(1, TCellEditor::Float);
    grid->Cells[1][0] = "7";
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    grid->SetCurrent(1, 0);
    QStringList seen;
    grid->OnKeyUp = [&](int) { seen << grid->Cell(1, 0); };
    int exits = 0;
    grid->OnExit = [&] { ++exits; };

    // The typed key both opens the editor and becomes its first text, so the cell already holds
    // "1" by the time the key comes up.
    key_input::press(grid, Qt::Key_1, "1"); // starts editing with the key typed
    QWidget* editor = grid->Editor();
    ASSERT_NE(editor, nullptr);
    key_input::release(editor, Qt::Key_1, "1");
    key_input::type(editor, "2.5");
    // OnKeyUp runs after each key has been written to the cell, which is why every step of the
    // number is seen.
    EXPECT_EQ(seen, QStringList({"1", "12", "12.", "12.5"}));
    // A key that went down elsewhere (in a message box) comes up in the editor.
    key_input::release(editor, Qt::Key_Return);
    // Such a release raises no OnKeyUp.
    EXPECT_EQ(seen.size(), 4);
    // The real-number editor takes no letters.
    key_input::type(editor, "x");
    EXPECT_EQ(grid->Cell(1, 0), "12.5");

    key_input::key(editor, Qt::Key_Escape);
    // Escape drops the edit and restores the text the cell held when editing began.
    EXPECT_EQ(grid->Cell(1, 0), "7");
    EXPECT_EQ(grid->Editor(), nullptr);

    // Code writing the cell being edited updates the editor.
    auto* edit = qobject_cast<QLineEdit*>(grid->EditCurrent());
    ASSERT_NE(edit, nullptr);
    grid->Cells[1][0] = "9";
    EXPECT_EQ(edit->text(), "9");

    // Enter is the grid's own: it does not reach a dialog's default button.
    key_input::key(edit, Qt::Key_Return);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    EXPECT_TRUE(enter.isAccepted());

    // Moving the focus to the line edit leaves the grid and raises OnExit exactly once.
    other->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST(ColumnGrid, CellsAreDrawnByDefaultThenByTheHandler) {
    TColumnGrid grid;
    grid.resize(200, 100);
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetColWidth(0, 40);
    grid.SetColumnColor(1, QColor(0, 0, 255));
    grid.OnDrawCell = [](QPainter& painter, int col, int, const QRect& rect) {
        if (col == 0) painter.fillRect(rect.adjusted(5, 5, -5, -5), Qt::red);
    };
    const QImage image = grid.RenderCells();
    // Column 0 spans x 0 to 39 and the handler fills it inset by 5, so x 20 is red; x 60 lies in
    // column 1, which the handler leaves alone, so it shows the column colour.
    EXPECT_EQ(image.pixelColor(20, 9), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 9), QColor(0, 0, 255));
    // The last pixel of the 40-pixel column 0 is taken by the grey grid line.
    EXPECT_EQ(image.pixelColor(39, 9), QColor(192, 192, 192)); // grid line
}

} // namespace
