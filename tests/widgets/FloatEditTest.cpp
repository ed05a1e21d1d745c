#include "widgets/FloatEdit.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"

#include "widgets/ColumnGrid.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using key_input::type;

struct TypingCase {
    const char* typed;
    const char* text; // text after typing
    double value;     // Value after typing
    int refused;      // inputs refused
};

TEST(FloatEdit, TypingKeepsTheLastValidNumber) {
    const TypingCase cases[] = {
        {"1.5", "1.5", 1.5, 0},
        {"1x", "1", 1, 1},  // a letter puts the number back
        {"-", "-", 0, 0},   // a sign alone is a number being typed
        {"1e", "1e", 1, 0}, // so is an exponent without digits
        {"1e5", "1e5", 100000, 0},
        {"2..", "2.", 2, 1}, // a second point right after the first
        {"-2.5e-1", "-2.5e-1", -0.25, 0},
    };
    for (const auto& c : cases) {
        TFloatEdit edit;
        edit.setText(QString());
        int refused = 0;
        edit.OnInvalidData = [&](TNumericEdit*) { ++refused; };
        type(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.text) << c.typed;
        EXPECT_DOUBLE_EQ(edit.Value, c.value) << c.typed;
        EXPECT_EQ(refused, c.refused) << c.typed;
    }
}

TEST(FloatEdit, RefusedCharacterPutsCaretBackAfterTheNumber) {
    TFloatEdit edit;
    edit.setText(QString());
    type(&edit, "1");
    type(&edit, "a");
    EXPECT_EQ(edit.text(), "1");
    EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST(FloatEdit, ExitTurnsAnUnfinishedNumberIntoZeroAndKeepsEmptyText) {
    TFloatEdit edit;
    int changes = 0, exits = 0, refused = 0;
    edit.SetOnChange([&](TNumericEdit*) { ++changes; });
    edit.SetOnExit([&](TNumericEdit*) { ++exits; });
    edit.OnInvalidData = [&](TNumericEdit*) { ++refused; };
    edit.setText("-");
    edit.InternalExit();
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.Value, 0);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(exits, 1);

    edit.setText(QString());
    edit.InternalExit();
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(edit.Value, 0);
    EXPECT_EQ(exits, 2);
    EXPECT_GT(changes, 0);
}

TEST(FloatEdit, WriteValueRaisesTheChangeEventEvenForTheSameText) {
    TFloatEdit edit;
    int changes = 0;
    edit.SetOnChange([&](TNumericEdit*) { ++changes; });
    edit.WriteValue(12.5);
    edit.WriteValue(12.5);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(edit.text(), "12.5");
    EXPECT_EQ(edit.LastValidText, "12.5");
    // The value is the number its text shows.
    edit.WriteValue(523.7 - 100.3);
    EXPECT_EQ(edit.text(), "423.4");
    EXPECT_EQ(edit.Value, 423.4);
}

TEST(FloatEdit, CommaSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFloatEdit edit;
    edit.setText(QString());
    type(&edit, "1,5");
    EXPECT_DOUBLE_EQ(edit.Value, 1.5);
    edit.WriteValue(2.25);
    EXPECT_EQ(edit.text(), "2,25");
    // A point typed here is taken as the separator (DecimalSeparatorTest).
    edit.setText(QString());
    type(&edit, "1.5");
    EXPECT_EQ(edit.text(), "1,5");
    EXPECT_DOUBLE_EQ(edit.Value, 1.5);
    // A text with a point set from elsewhere does not convert: 0 when left.
    edit.setText("1.5");
    edit.InternalExit();
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.Value, 0);
}

// A number field takes the whole text or refuses it with a word: a key that
// cannot belong to a number is kept out with a note beside the field (no box,
// which would take the keys that follow), in a field, a grid's number cell
// and the spin edit alike; a field left with no number says what it took.
TEST(FloatEdit, ARefusedKeyIsToldBesideTheField) {
    const QString kOnlyNumbers = "Only a number can be typed here.";
    QToolTip::hideText();
    TFloatEdit edit;
    edit.show();
    edit.setFocus();
    edit.setText(QString());
    key_input::type(&edit, "1x");
    EXPECT_EQ(edit.text(), "1");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kOnlyNumbers);

    QToolTip::hideText();
    edit.setText(QString());
    key_input::type(&edit, "-"); // a number still being typed
    EXPECT_EQ(edit.text(), "-");
    edit.InternalExit();
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(QToolTip::text(), "\"-\" is no number: 0 was taken.");

    QToolTip::hideText();
    TColumnGrid grid;
    grid.SetColCount(1);
    grid.SetColumnEditor(0, TCellEditor::Float);
    grid.show();
    grid.SetCurrent(0, 0);
    key_input::press(&grid, Qt::Key_3, "3");
    ASSERT_NE(grid.Editor(), nullptr);
    key_input::type(grid.Editor(), "x");
    EXPECT_EQ(grid.Cell(0, 0), "3");
    EXPECT_EQ(QToolTip::text(), kOnlyNumbers);

    QToolTip::hideText();
    TRealSpinEdit spin;
    spin.show();
    spin.setFocus();
    spin.selectAll();
    key_input::type(&spin, "2x");
    EXPECT_EQ(spin.text(), "2");
    EXPECT_EQ(QToolTip::text(), kOnlyNumbers);
    QToolTip::hideText();
}

TEST(IntegerEdit, AcceptsWholeNumbersOnly) {
    TIntegerEdit edit;
    edit.setText(QString());
    type(&edit, "12x");
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(edit.Value, 12);
    type(&edit, ".");
    EXPECT_EQ(edit.text(), "12");
    edit.setText(QString());
    type(&edit, "-");
    EXPECT_EQ(edit.text(), "-");
    edit.InternalExit();
    EXPECT_EQ(edit.text(), "0");
    edit.WriteValue(-42);
    EXPECT_EQ(edit.text(), "-42");
    EXPECT_EQ(edit.Value, -42);
}

// The x ranges of the dark pixels on one image row.
QList<QPair<int, int>> runs(const QImage& image, int y) {
    QList<QPair<int, int>> out;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 128;
        if (dark && start < 0) start = x;
        if (!dark && start >= 0) {
            out.append({start, x});
            start = -1;
        }
    }
    return out;
}

TEST(PenSample, DashesOfWidthTwoAreCutAtTheEnd) {
    QImage image(60, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TPenCanvas canvas(painter);
        canvas.Pen.Width = 2;
        canvas.MoveTo(0, 5);
        DrawPenSample(canvas, 40, 5, 1);
        EXPECT_EQ(canvas.PenPos, QPoint(40, 5));
    }
    const QList<QPair<int, int>> expected = {{0, 10}, {18, 28}, {36, 40}};
    EXPECT_EQ(runs(image, 5), expected);
}

TEST(PenSample, ApplyPenDrawsWidePensSolidButThePreviewKeepsThePattern) {
    TMorvanePen canvasPen;
    ApplyPen(TMorvanePen{0x0000FF, 2, 3}, canvasPen);
    EXPECT_EQ(canvasPen.Style, 0);
    EXPECT_EQ(canvasPen.Width, 3);
    EXPECT_EQ(canvasPen.Color, 0x0000FFu);

    TPenPreview preview;
    preview.SetPen(TMorvanePen{0, 2, 3}); // black dots, width 3
    EXPECT_EQ(preview.CanvasPen().Style, 0);
    QImage image(preview.size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        preview.Paint(painter);
    }
    // Dots of 3 pixels, gaps of 12: still a pattern, not one solid line.
    const auto dots = runs(image, preview.height() / 2 - 2);
    ASSERT_GE(dots.size(), 5);
    EXPECT_EQ(dots[0], qMakePair(0, 3));
    EXPECT_EQ(dots[1], qMakePair(15, 18));
}

} // namespace
