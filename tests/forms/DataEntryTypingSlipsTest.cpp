#include "forms/DataEntryForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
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

// The specific gravity typed with a decimal comma is that number: "2,6"
// computes the 152H reading with 2.6 (a = 1.53 - 0.2 x 2.6 = 1.01: 30 x 1.01
// / 50 g = 60.6 %; K 0.01386 at 20 degrees and L 11.4 cm at 30: 0.01386 x
// sqrt(11.4 / 2) = 0.0330 mm), not with 265 brought down to 2.85. A value
// outside 2.45 to 2.85 is refused with the range, and 2.6 stays.
TEST(DataEntryTypingSlips, ASpecificGravityTypedWithACommaIsThatNumberOrRefused) {
    TSieve s = drySieving();
    s.WetSampleWeight = 0;
    s.AirDriedWeight = 100;
    s.OvenDriedWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerRows = readings({{2, 30, 20}});
    auto f = shown(s);
    ASSERT_EQ(f->CorWeight->text(), "50");
    ASSERT_EQ(f->HydrometerGrid->Cell(4, 0), "60");
    f->PageControl1->setCurrentWidget(f->Hydrometer);
    answers().clear();
    f->SpecificGravity->setFocus();
    f->SpecificGravity->selectAll();
    key_input::type(f->SpecificGravity, "2,6");
    key_input::key(f->SpecificGravity, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(f->SpecificGravity->text(), "2.60");
    EXPECT_EQ(f->HydrometerGrid->Cell(4, 0), "60.6");
    EXPECT_EQ(f->HydrometerGrid->Cell(3, 0), "0.033");

    f->SpecificGravity->setFocus();
    f->SpecificGravity->selectAll();
    key_input::type(f->SpecificGravity, "2,9");
    key_input::key(f->SpecificGravity, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Specific Gravity must be between 2.45 and 2.85."}));
    EXPECT_EQ(f->SpecificGravity->text(), "2.60");
    EXPECT_EQ(QApplication::focusWidget(), f->SpecificGravity);
    EXPECT_EQ(f->HydrometerGrid->Cell(4, 0), "60.6");
    f->OK->click();
    EXPECT_EQ(f->Sieve.SpecificGravity, 2.6);
    answers().clear();
}

// "1e30" typed into a weight cell stays "1e30": no message comes up between
// two keys (a box would take the "0" and leave "1e3", 1000 g). Leaving the
// cell tells why it cannot stand, once, and the cell stays current with
// every key typed.
TEST(DataEntryTypingSlips, AWeightTypedIntoACellKeepsEveryKeyAndIsJudgedWhenLeft) {
    auto f = shown(drySieving());
    int whileTyping = 0;
    bool typing = false;
    answers().clear();
    answers().onMessage = [&](const dlg::MessageRequest& request) {
        whileTyping += typing;
        showRealBox(request);
    };
    TColumnGrid* grid = f->SieveGrid;
    grid->setFocus();
    grid->SetCurrent(Retained, 0);
    typing = true;
    for (QChar c : QString("1e30")) {
        QWidget* target = QApplication::focusWidget(); // a box would take the key
        ASSERT_NE(target, nullptr);
        key_input::press(target, key_input::keyOf(c), QString(c));
        key_input::release(QApplication::focusWidget(), key_input::keyOf(c), QString(c));
        QCoreApplication::processEvents();
    }
    typing = false;
    EXPECT_EQ(whileTyping, 0);
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(grid->Cell(Retained, 0), "1e30");
    key_input::key(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Weight Retained must be less than or equal to Total Weight."}));
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(int(Retained), 0));
    EXPECT_EQ(grid->Cell(Retained, 0), "1e30");
    answers().onMessage = nullptr;
    answers().clear();
}

} // namespace
