#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "widgets/ColumnGrid.h"
#include "widgets/FloatEdit.h"
#include "widgets/SpinEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using key_input::type;

// The separator key of the other convention is taken as the regional one
// while the number holds none yet; it is never dropped without a word.
struct SeparatorCase {
    const char* locale;
    const char* before; // text in the edit, all of it selected when `replace`
    bool replace;
    const char* typed;
    const char* text;
    double value;
    int refused;
};

const SeparatorCase kCases[] = {
    {"C", "", false, "200,5", "200.5", 200.5, 0},     {"C", "", false, ",5", ".5", 0.5, 0},
    {"C", "", false, "2.5,", "2.5", 2.5, 1},  // a second separator is refused
    {"C", "1.5", true, "2,5", "2.5", 2.5, 0}, // the selection it replaces held one
    {"de_DE", "", false, "200.5", "200,5", 200.5, 0}, {"de_DE", "", false, "1,5.", "1,5", 1.5, 1},
};

TEST(DecimalSeparator, FloatEditTakesEitherSeparatorOnce) {
    for (const SeparatorCase& c : kCases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TFloatEdit edit;
        edit.setText(QString::fromLatin1(c.before));
        if (c.replace) edit.selectAll();
        int refused = 0;
        edit.OnInvalidData = [&](TNumericEdit*) { ++refused; };
        type(&edit, c.typed);
        const std::string name = std::string(c.locale) + " " + c.typed;
        EXPECT_EQ(edit.text(), c.text) << name;
        EXPECT_DOUBLE_EQ(edit.Value, c.value) << name;
        EXPECT_EQ(refused, c.refused) << name;
        edit.InternalExit();
        EXPECT_DOUBLE_EQ(edit.Value, c.value) << name;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(DecimalSeparator, IntegerEditTakesNoSeparator) {
    TIntegerEdit edit;
    edit.setText(QString());
    int refused = 0;
    edit.OnInvalidData = [&](TNumericEdit*) { ++refused; };
    type(&edit, "2,5");
    EXPECT_EQ(edit.text(), "25");
    EXPECT_EQ(refused, 1);
}

// The number cells of a grid take the separator as the fields do.
TEST(DecimalSeparator, NumberCellsTakeEitherSeparatorOnce) {
    for (const SeparatorCase& c : kCases) {
        if (c.replace || QString::fromLatin1(c.before) != "") continue;
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TColumnGrid grid;
        grid.SetColCount(1);
        grid.SetColumnEditor(0, TCellEditor::Float);
        grid.SetRowCount(1);
        grid.show();
        grid.SetCurrent(0, 0);
        const QString typed = QString::fromLatin1(c.typed);
        key_input::press(&grid, key_input::keyOf(typed[0]), typed.left(1));
        QWidget* editor = grid.Editor();
        ASSERT_NE(editor, nullptr) << c.typed;
        type(editor, typed.mid(1));
        EXPECT_EQ(grid.Cell(0, 0), c.text) << c.locale << " " << c.typed;
    }
    QLocale::setDefault(QLocale::c());
}

// The spin edit of a real number (the specific gravity) takes the separator
// as the fields do: "2,65" is 2.65, never 265 brought down to the maximum.
TEST(DecimalSeparator, RealSpinEditTakesEitherSeparatorOnce) {
    const struct {
        const char* locale;
        const char* typed;
        const char* text;
        double value;
    } cases[] = {{"C", "2,65", "2.65", 2.65},
                 {"C", "2.7", "2.70", 2.7},
                 {"de_DE", "2.55", "2,55", 2.55},
                 {"de_DE", "2,8", "2,80", 2.8}};
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TRealSpinEdit edit;
        edit.MinFloatValue = 2.45;
        edit.MaxFloatValue = 2.85;
        edit.SetFloatValue(2.5);
        edit.selectAll();
        type(&edit, c.typed);
        key_input::key(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), c.text) << c.locale << " " << c.typed;
        EXPECT_DOUBLE_EQ(edit.FloatValue(), c.value) << c.locale << " " << c.typed;
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
