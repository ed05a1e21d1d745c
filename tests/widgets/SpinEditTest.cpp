#include "widgets/SpinEdit.h"
#include "tests/TestSupport.h"

#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

TRealSpinEdit* gravityEdit(QWidget* parent = nullptr) {
    auto* e = new TRealSpinEdit(parent);
    e->MinFloatValue = 2.45;
    e->MaxFloatValue = 2.85;
    e->FloatIncrement = 0.01;
    e->Precision = 2;
    return e;
}

TEST(RealSpinEdit, ValueFromCodeIsShownRoundedButNotClamped) {
    std::unique_ptr<TRealSpinEdit> e(gravityEdit());
    e->SetFloatValue(2.654);
    EXPECT_EQ(e->text(), "2.65");
    EXPECT_EQ(e->FloatValue(), 2.65);
    e->SetFloatValue(3.1); // a record may bring a value outside the range
    EXPECT_EQ(e->FloatValue(), 3.1);
    // The arrows keep to the range.
    e->stepBy(1);
    EXPECT_EQ(e->FloatValue(), 2.85);
    e->stepBy(-2);
    EXPECT_EQ(e->FloatValue(), 2.83);
    e->SetFloatValue(0);
    e->stepBy(1);
    EXPECT_EQ(e->FloatValue(), 2.45);
}

TEST(RealSpinEdit, RegionalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::unique_ptr<TRealSpinEdit> e(gravityEdit());
    e->SetFloatValue(2.7);
    EXPECT_EQ(e->text(), "2,70");
    EXPECT_EQ(e->FloatValue(), 2.7);
    QString typed = "2,6";
    int pos = 3;
    EXPECT_EQ(e->validate(typed, pos), QValidator::Acceptable);
    typed = "2.6";
    EXPECT_EQ(e->validate(typed, pos), QValidator::Invalid);
}

} // namespace
