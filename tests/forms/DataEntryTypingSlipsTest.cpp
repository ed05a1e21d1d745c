#include "forms/DataEntryForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace data_entry_test;
using testing_support::answers;

TSieve drySieving() {
    TSieve s;
    s.DrySampleWeight = 295;
    s.PanWeight = 95;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.SieveRows = sieveRows({{9.5, "3/8 in", 50}, {4.75, "No. 4", 40}, {2, "No. 10", 30}});
    return s;
}

std::unique_ptr<TDataEntryForm> shown(const TSieve& s) {
    auto f = std::make_unique<TDataEntryForm>();
    f->Sieve = s;
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

void focusAndType(TFloatEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    key_input::type(edit, text);
}

// "200,5" typed where the separator is "." is 200.5 g, not 2005 g.
TEST(DataEntryTypingSlips, ACommaTypedIntoAWeightIsItsDecimalSeparator) {
    auto f = shown(drySieving());
    focusAndType(f->DrySampleWeight, "400,5");
    focusAndType(f->PanWeight, "200,5");
    EXPECT_EQ(f->PanWeight->text(), "200.5");
    EXPECT_EQ(f->CalcWeight->text(), "200");
    // A weight retained typed the same way into the grid.
    TColumnGrid* grid = f->SieveGrid;
    grid->setFocus();
    grid->SetCurrent(Retained, 0);
    key_input::press(grid, Qt::Key_5, "5");
    key_input::release(grid->Editor(), Qt::Key_5, "5");
    key_input::type(grid->Editor(), "0,5");
    key_input::key(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->Cell(Retained, 0), "50.5");
    EXPECT_EQ(grid->Cell(Percent, 0), "74.75");
    answers().clear();
}

// A pan heavier than the sample and pan is refused once the field is left:
// the message says why, the pan weighed before comes back with every
// percentage from it, and OK stores that.
TEST(DataEntryTypingSlips, APanHeavierThanTheSampleIsRefusedWhenTheFieldIsLeft) {
    auto f = shown(drySieving());
    ASSERT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.00", "55.00", "40.00"}));
    answers().clear();
    focusAndType(f->PanWeight, "1000");
    EXPECT_TRUE(answers().messages.empty());
    f->WetSampleWeight->setFocus(); // Tab to the next field
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Dry Sample Weight must be greater than 0: the pan cannot weigh as much "
                           "as the dry sample and pan."}));
    EXPECT_EQ(f->PanWeight->text(), "95");
    EXPECT_EQ(f->CalcWeight->text(), "200");
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.00", "55.00", "40.00"}));
    QCoreApplication::processEvents(); // the field takes the focus back
    EXPECT_EQ(QApplication::focusWidget(), f->PanWeight);
    f->OK->click();
    EXPECT_EQ(f->Sieve.PanWeight, 95);
    EXPECT_EQ(f->Sieve.Results[0].size(), 3);
    EXPECT_EQ(answers().messages.size(), 1u);
    answers().clear();
}

} // namespace
