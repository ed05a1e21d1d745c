// The legend options dialog on a copy of a template: the grid of columns with
// its three editors, the type lists of the systems, the "DXX" percentage, the
// width check, and what OK writes back (columns, width, font by the
// minus-points rule); the Line and Shading buttons.
#include "graphs/LegendOptionsForm.h"
#include "graphs/PenStyleForm.h"
#include "graphs/PercentageForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "widgets/FloatEdit.h"
#include "widgets/FontButton.h"
#include "widgets/Panel.h"
#include "widgets/UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using testing_support::answers;
using F = TLegendOptionsForm;

// Unified system, three filled columns, with a leftover entry at index 5 so OK can be shown to
// leave entries past the count alone. The height 9 is positive, so OK must turn it negative.
TTemplate legendTemplate() {
    TTemplate t;
    t.Classification = clsUnified;
    t.LegendWidth = 0;
    t.nColumns = 3;
    t.ColumnContents[0] = "Symbol";
    t.ColumnContents[1] = "% Sand";
    t.ColumnContents[2] = "D60";
    t.ColumnPercentage = {10, 30, 60};
    t.ColumnTitles[0] = "";
    t.ColumnTitles[1] = "Sand";
    t.ColumnTitles[2] = "D60 (mm)";
    t.ColumnContents[5] = "old";
    t.ColumnPercentage[5] = 7;
    t.LegendFont.setFaceName("Liberation Sans");
    t.LegendFont.lfHeight = 9;
    t.LegendFont.lfWeight = 700;
    t.LegendFont.Color = clMaroon;
    t.LegendPenStyle = psDashCode;
    t.LegendPenColor = clGray;
    t.LegendShadeColor = clSilver;
    return t;
}

// Answers the percentage dialog with a value, pressing its OK.
void answerPercentage(double value) {
    // The dialog must open at 0. After its OK, result() is Accepted only for a value the dialog
    // took; a refused value keeps it open, and the non-accepted result returned makes the caller
    // treat it as closed without a percentage.
    answers().modalAnswers.push_back([value](QDialog& d) {
        auto& form = dynamic_cast<TPercentageForm&>(d);
        EXPECT_EQ(form.Percent->Value, 0);
        form.Percent->WriteValue(value);
        form.OkBtnClick();
        return form.result();
    });
}

class LegendOptions : public ::testing::Test {
protected:
    // Each call builds a new form, so a test can reopen on another template. WorkTemplate is set
    // before show() because showing fills the grid from it.
    void open(const TTemplate& t = legendTemplate()) {
        form = std::make_unique<TLegendOptionsForm>();
        form->WorkTemplate = t;
        form->show();
    }
    // The editors follow the current row, so making a row current in column 0 lays them over that
    // row.
    void select(int row) { form->StringGrid1->setCurrentCell(row, 0); }
    QStringList typeList() const {
        QStringList out;
        for (int i = 0; i < form->ColumnTypeCombo->count(); ++i)
            out << form->ColumnTypeCombo->itemText(i);
        return out;
    }
    std::unique_ptr<TLegendOptionsForm> form;
};

TEST_F(LegendOptions, FillShowsTheColumns) {
    open();
    EXPECT_TRUE(form->GraphWidth->isChecked());
    EXPECT_EQ(form->Cell(F::kTypeColumn, 1), "% Sand");
    EXPECT_EQ(form->Cell(F::kWidthColumn, 2), "60");
    EXPECT_EQ(form->Cell(F::kTitleColumn, 2), "D60 (mm)");
    EXPECT_EQ(form->Cell(F::kTypeColumn, 3), "");
    EXPECT_EQ(form->StringGrid1->horizontalHeaderItem(1)->text(), "Width");
    EXPECT_FALSE(form->ColumnTypeCombo->isVisible());
    EXPECT_FALSE(form->Title->isVisible());
    EXPECT_EQ(form->FontBtn->ButtonFont().pointSize(), 9);
    EXPECT_TRUE(form->FontBtn->ButtonFont().bold());
}

TEST_F(LegendOptions, TypeListsFollowTheSystem) {
    // Each classification code from 1 to 8 gives a type list of a fixed length. It starts with
    // "Symbol", ends with "Kurtosis", and has its first fraction at index 9.
    const struct {
        int32_t code;
        int count;
        const char* firstFraction;
    } cases[] = {{1, 32, "% Clay"},         {2, 38, "% Clay"}, {3, 28, "% Clay"},
                 {4, 31, "% Clay"},         {5, 27, "% Clay"}, {6, 33, "% Clay"},
                 {7, 51, "% V. Fine Clay"}, {8, 36, "% Clay"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TTemplate t = legendTemplate();
        t.Classification = c.code;
        open(t);
        const QStringList list = typeList();
        EXPECT_EQ(list.size(), c.count);
        EXPECT_EQ(list.value(0), "Symbol");
        EXPECT_EQ(list.value(9), c.firstFraction);
        EXPECT_EQ(list.last(), "Kurtosis");
        // Detailed Wentworth puts "% Loss" after "Cc"; the others end their fractions with it.
        const int loss = list.indexOf("% Loss");
        const int cc = list.indexOf("Cc");
        if (c.code == 7)
            EXPECT_EQ(loss, cc + 1);
        else
            EXPECT_EQ(list.value(list.indexOf("D10") - 1), "% Loss");
    }
    // Code 0 is no system, so the type list is empty.
    TTemplate none = legendTemplate();
    none.Classification = 0;
    open(none);
    EXPECT_EQ(form->ColumnTypeCombo->count(), 0);
}

TEST_F(LegendOptions, SelectingARowLaysTheEditorsOverIt) {
    open();
    select(1);
    EXPECT_EQ(form->EditRow, 1);
    EXPECT_TRUE(form->ColumnTypeCombo->isVisible());
    EXPECT_TRUE(form->UpDown1->isVisible());
    EXPECT_EQ(form->ColumnTypeCombo->currentText(), "% Sand");
    EXPECT_EQ(form->Percentage->text(), "30");
    EXPECT_EQ(form->Title->text(), "Sand");
    // Column 2 is the title column; the Title editor sits exactly on its cell.
    const QRect cell = form->StringGrid1->visualRect(form->StringGrid1->model()->index(1, 2));
    EXPECT_EQ(form->Title->geometry(), cell);
    select(4);
    // An empty row shows the prompt text in the combo, but the cell stays empty.
    EXPECT_EQ(form->ColumnTypeCombo->currentText(), "Select Column Type");
    EXPECT_EQ(form->Cell(F::kTypeColumn, 4), ""); // the prompt is not a type
}

// The first click on a cell opens its editor for typing, and keys typed
// while the grid has the focus go into the editor of the current cell.
TEST_F(LegendOptions, AClickedCellTakesTheKeysTyped) {
    open();
    // Makes the form the active window, so the clicks and keys below reach it.
    QApplication::setActiveWindow(form.get());
    QTableWidget* grid = form->StringGrid1;
    auto clickCell = [grid](int row, int column) {
        key_input::click(grid->viewport(),
                         grid->visualRect(grid->model()->index(row, column)).center());
    };
    clickCell(1, F::kTitleColumn);
    key_input::type(QApplication::focusWidget(), "Q");
    EXPECT_EQ(form->EditRow, 1);
    EXPECT_EQ(form->Title->text(), "Q");
    // Clicking another cell commits the first editor: row 1 keeps "Q" in its title cell.
    clickCell(0, F::kWidthColumn);
    key_input::type(QApplication::focusWidget(), "5");
    EXPECT_EQ(form->EditRow, 0);
    EXPECT_EQ(form->Percentage->text(), "5");
    EXPECT_EQ(form->Cell(F::kTitleColumn, 1), "Q");

    grid->setFocus();
    grid->setCurrentCell(2, F::kTitleColumn);
    // "Z" is typed into the grid itself and goes to the Title editor of the current cell.
    key_input::type(grid, "Z");
    EXPECT_EQ(form->EditRow, 2);
    EXPECT_EQ(form->Title->text(), "Z");
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.ColumnPercentage[0], 5);
    EXPECT_EQ(form->WorkTemplate.ColumnTitles[1], "Q");
    EXPECT_EQ(form->WorkTemplate.ColumnTitles[2], "Z");
}

TEST_F(LegendOptions, ChoosingATypeResetsItsTitle) {
    open();
    select(2);
    // Setting the text fires the change handler. The type cell and the title both become "% Sand";
    // the width stays 60.
    form->ColumnTypeCombo->setCurrentText("% Sand");
    EXPECT_EQ(form->Cell(F::kTypeColumn, 2), "% Sand");
    EXPECT_EQ(form->Cell(F::kTitleColumn, 2), "% Sand");
    EXPECT_EQ(form->Cell(F::kWidthColumn, 2), "60");
}

TEST_F(LegendOptions, DxxAsksForThePercentage) {
    open();
    // 15.78 is kept as typed, giving "D15.78". 150 and -3 fall outside 0 to 100 and are refused.
    const struct {
        double typed;
        const char* title;
    } cases[] = {{50, "D50"}, {15.78, "D15.78"}, {150, "Symbol"}, {-3, "Symbol"}};
    // 150 and -3 are refused (the dialog stays open); it is closed then
    // without a percentage, and the title stays.
    for (const auto& c : cases) {
        select(0);
        // Resetting to "Symbol" first makes each DXX choice a real change. It also resets the
        // title to "Symbol", which is why the refused cases read "Symbol".
        form->ColumnTypeCombo->setCurrentText("Symbol");
        // The answer is queued before choosing DXX because the change opens the percentage dialog
        // at once.
        answerPercentage(c.typed);
        form->ColumnTypeCombo->setCurrentText("DXX");
        EXPECT_EQ(form->Cell(F::kTypeColumn, 0), "DXX");
        EXPECT_EQ(form->Cell(F::kTitleColumn, 0), c.title);
    }
    // Cancelled: the type reads DXX, the title stays.
    select(1);
    form->ColumnTypeCombo->setCurrentText("DXX");
    EXPECT_EQ(form->Cell(F::kTypeColumn, 1), "DXX");
    EXPECT_EQ(form->Cell(F::kTitleColumn, 1), "Sand");
}

TEST_F(LegendOptions, WidthOutside0To100IsRefused) {
    open();
    select(1);
    form->Percentage->setText("120");
    // Leaving the edit checks its value: 120 brings one error message and leaves the cell at 30.
    form->PercentageExit();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text, "Percentage must be less than or equal to 100.");
    EXPECT_EQ(answers().messages[0].caption, "Error");
    EXPECT_EQ(form->Cell(F::kWidthColumn, 1), "30");
    // OK with the refused width still in its edit keeps the dialog open.
    form->OkBtnClick();
    EXPECT_NE(form->result(), QDialog::Accepted);
    // OK shows no second message for the same refused value.
    EXPECT_EQ(answers().messages.size(), 1u);

    // A negative width is refused the same way: no import would take it.
    answers().clear();
    form->Percentage->setText("-5");
    form->PercentageExit();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Percentage must be greater than or equal to 0."}));
    EXPECT_EQ(form->Cell(F::kWidthColumn, 1), "30");
    form->Percentage->setText("0");
    form->PercentageExit();
    select(2);
    // A width that is no number reads as 0 and passes, as does 0 itself.
    form->Percentage->setText("ab");
    form->PercentageExit();
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->WorkTemplate.ColumnPercentage[1], 0);
    EXPECT_EQ(form->WorkTemplate.ColumnPercentage[2], 0);
}

TEST_F(LegendOptions, UpDownWritesTheWidthCell) {
    open();
    select(0);
    // The up-down steps by 5: 10 becomes 15.
    form->UpDown1->Click(true);
    EXPECT_EQ(form->Cell(F::kWidthColumn, 0), "15");
}

TEST_F(LegendOptions, OkPacksTheFilledRows) {
    open();
    select(1);
    // The change handler is called by hand after emptying the type, so row 1 becomes an unused
    // row.
    form->ColumnTypeCombo->setEditText("");
    form->ColumnTypeComboChange();
    select(2);
    form->Title->setText("D60 mm");
    form->TitleExit();
    form->PageWidth->setChecked(true);
    form->OkBtnClick();
    const TTemplate& t = form->WorkTemplate;
    // OK packs only the rows with a type. Rows 0 and 2 remain, so the count is 2 and row 2's type,
    // title and width move to index 1.
    EXPECT_EQ(t.nColumns, 2);
    EXPECT_EQ(t.ColumnContents[1], "D60");
    EXPECT_EQ(t.ColumnTitles[1], "D60 mm");
    EXPECT_EQ(t.ColumnPercentage[1], 60);
    EXPECT_EQ(t.LegendWidth, 1);
    // Entries past the count keep what they held.
    EXPECT_EQ(t.ColumnContents[2], "D60");
    EXPECT_EQ(t.ColumnContents[5], "old");
    EXPECT_EQ(t.ColumnPercentage[5], 7);
}

TEST_F(LegendOptions, OnlyFifteenColumnsShow) {
    TTemplate t = legendTemplate();
    // 18 columns are stored, but the grid shows only 15 rows, so OK writes a count of 15.
    t.nColumns = 18;
    for (int i = 0; i < 18; ++i)
        t.ColumnContents[i] = QStringLiteral("D%1").arg(i);
    open(t);
    EXPECT_EQ(form->Cell(F::kTypeColumn, 14), "D14");
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.nColumns, 15);
}

TEST_F(LegendOptions, FontIsStoredAsMinusItsPointSize) {
    open();
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.LegendFont.lfHeight, -9); // a positive height turns negative
    EXPECT_EQ(form->WorkTemplate.LegendFont.Color, clMaroon);

    // Reopened on a fresh form, so the font change below starts from the template again.
    open();
    answers().fontAnswers.push_back([](dlg::FontChoice& c) {
        c.font = QFont("Liberation Sans", 14);
        c.color = QColor(0, 128, 0);
        return true;
    });
    form->FontBtnClick();
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.LegendFont.lfHeight, -14);
    // The chosen font is not bold, so weight 400 is stored in place of the template's 700.
    EXPECT_EQ(form->WorkTemplate.LegendFont.lfWeight, 400);
    EXPECT_EQ(form->WorkTemplate.LegendFont.Color, clGreen);
}

TEST_F(LegendOptions, LineAndShadingEditTheCopy) {
    open();
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& pen = dynamic_cast<TPenStyleForm&>(d);
        EXPECT_EQ(pen.LineStyle->currentText(), "Dash");
        pen.LineStyle->setCurrentText("Dash Dot Dot");
        pen.ColorRect->SetColor(clTeal);
        return int(QDialog::Accepted);
    });
    // The pen dialog opens on the template's dash style. Accepted, it writes both the style and
    // the colour into WorkTemplate.
    form->LineBtnClick();
    EXPECT_EQ(form->WorkTemplate.LegendPenStyle, psDashDotDotCode);
    EXPECT_EQ(form->WorkTemplate.LegendPenColor, clTeal);

    answers().modalAnswers.push_back([](QDialog& d) {
        dynamic_cast<TPenStyleForm&>(d).LineStyle->setCurrentText("Solid");
        return int(QDialog::Rejected);
    });
    // A rejected pen dialog leaves the style that the first call stored.
    form->LineBtnClick();
    EXPECT_EQ(form->WorkTemplate.LegendPenStyle, psDashDotDotCode);

    // The colour dialog opens on the current shade colour.
    answers().colorAnswers.push_back([](QColor& c) {
        EXPECT_EQ(c, colorToQColor(clSilver));
        c = QColor(255, 255, 0);
        return true;
    });
    form->ShadingBtnClick();
    EXPECT_EQ(form->WorkTemplate.LegendShadeColor, clYellow);
    // No answer is queued, so the colour dialog counts as cancelled and the shade stays yellow.
    form->ShadingBtnClick(); // cancelled
    EXPECT_EQ(form->WorkTemplate.LegendShadeColor, clYellow);
}

} // namespace
