// The edits of a number with a range (widths and heights in percent, page
// margins, the percentage of a "DXX" column) take the whole number typed, or
// refuse it with a message naming the range: no digit is cut off (1000 is
// not 100) and no number is brought into the range without a word.
#include "graphs/HeaderOptionsForm.h"
#include "graphs/LegendOptionsForm.h"
#include "graphs/PageSetupForm.h"
#include "graphs/PercentageForm.h"
#include "graphs/SelectLayoutForm.h"
#include "graphs/SieveForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "widgets/FloatEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::answers;

const QString kAbove = "Percentage must be less than or equal to 100.";
const QString kBelow = "Percentage must be greater than or equal to 0.";

void typeOver(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    key_input::type(edit, text);
}

struct Case {
    const char* name;
    const char* typed;
    QString message;
};

} // namespace

TEST(RangedEdits, AWidthOrHeightTypedBeyondItsRangeIsRefusedWholeNeverCut) {
    const Case cases[] = {{"1000", "1000", kAbove}, {"-100", "-100", kBelow}, {"100", "100", ""}};
    TSieveForm window;
    ResetSieveForm(&window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The legend's column width, left with Tab.
        answers().clear();
        TLegendOptionsForm legend;
        legend.WorkTemplate.nColumns = 1;
        legend.WorkTemplate.ColumnContents[0] = "Symbol";
        legend.WorkTemplate.ColumnPercentage[0] = 10;
        legend.show();
        QApplication::setActiveWindow(&legend);
        legend.StringGrid1->setCurrentCell(0, TLegendOptionsForm::kWidthColumn);
        typeOver(legend.Percentage, c.typed);
        EXPECT_EQ(legend.Percentage->text(), c.typed);
        legend.OkBtnClick();
        EXPECT_EQ(answers().messageTexts(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(legend.WorkTemplate.ColumnPercentage[0], c.message.isEmpty() ? 100 : 10);

        // The header's row height, the layout's graph height and a page
        // margin, each read at OK.
        answers().clear();
        THeaderOptionsForm header(nullptr, nullptr);
        header.WorkTemplate.HeaderRow = {30, 30, 40};
        header.show();
        QApplication::setActiveWindow(&header);
        typeOver(header.Row1, c.typed);
        EXPECT_EQ(header.Row1->text(), c.typed);
        header.OkBtnClick();
        EXPECT_EQ(answers().messageTexts(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(header.WorkTemplate.HeaderRow[0], c.message.isEmpty() ? 100 : 30);

        answers().clear();
        TSelectLayoutForm layout(&window);
        layout.show();
        QApplication::setActiveWindow(&layout);
        typeOver(layout.Graph, c.typed);
        EXPECT_EQ(layout.Graph->text(), c.typed);
        layout.OkBtn->click();
        EXPECT_EQ(answers().messageTexts(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(layout.result() == QDialog::Accepted, c.message.isEmpty());

        answers().clear();
        window.Page.Margins = {3, 3, 3, 3};
        TPageSetupForm setup(&window);
        setup.show();
        QApplication::setActiveWindow(&setup);
        typeOver(setup.LeftEdit, c.typed);
        setup.Ok->click();
        EXPECT_EQ(answers().messageTexts(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(setup.result() == QDialog::Accepted, c.message.isEmpty());
        if (setup.result() == QDialog::Accepted) {
            ApplyPageSetupForm(&setup, &window);
            EXPECT_EQ(window.Page.Margins.Left, 100);
        }
    }
    answers().clear();
}

// The percentage of a "DXX" column: above 100 or below 0 it is refused at
// OK, and the dialog stays open with what was typed.
TEST(RangedEdits, ADxxPercentageBeyond0To100IsRefused) {
    const Case cases[] = {{"150", "150", kAbove}, {"-3", "-3", kBelow}, {"15,78", "15.78", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers().clear();
        TPercentageForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        form.Percent->setFocus();
        form.Percent->selectAll();
        key_input::type(form.Percent, c.name);
        form.OkBtn->click();
        EXPECT_EQ(answers().messageTexts(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(form.result() == QDialog::Accepted, c.message.isEmpty());
        EXPECT_EQ(form.Percent->text(), c.typed);
    }
    answers().clear();
}
