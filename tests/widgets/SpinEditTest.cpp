#include "widgets/SpinEdit.h"
#include "platform/NumberText.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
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

// A typed value outside the range is refused when the edit is left, with a
// message that names the range: the value stays, the text shows it again and
// the edit takes the focus back. The arrows still stop at the ends.
TEST(RealSpinEdit, ATypedValueOutsideTheRangeIsRefusedNotClamped) {
    using testing_support::answers;
    const struct {
        const char* typed;
        bool byEnter;
        double value;
        bool refused;
    } cases[] = {{"2.86", false, 2.65, true},
                 {"2.85", false, 2.85, false},
                 {"2.44", true, 2.65, true},
                 {"2.45", true, 2.45, false},
                 {"265", false, 2.65, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answers().clear();
        QWidget window;
        auto* e = gravityEdit(&window);
        auto* next = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(e);
        layout->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
        e->SetFloatValue(2.65);
        e->setFocus();
        e->selectAll();
        key_input::type(e, c.typed);
        key_input::key(e, c.byEnter ? Qt::Key_Return : Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(e->FloatValue(), c.value);
        EXPECT_EQ(e->text(), numtext::formatFloat("0.00", c.value));
        if (c.refused) {
            EXPECT_EQ(answers().messageTexts(),
                      QStringList({"The value must be between 2.45 and 2.85."}));
            EXPECT_EQ(QApplication::focusWidget(), e);
        } else {
            EXPECT_TRUE(answers().messages.empty());
        }
    }
}

} // namespace
