// The line, point and shading dialogs: the codes shown and read back by
// their names, the thickness rule of the line dialog, and the colour buttons.
#include "graphs/PenStyleForm.h"
#include "graphs/PointStyleForm.h"
#include "graphs/ShadeStyleForm.h"
#include "tests/TestSupport.h"
#include "widgets/Panel.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using testing_support::answers;

// The dialog's list order differs from the code order; translation goes by name.
TEST(PenStyleForm, StylesTranslateByName) {
    // Each case pairs a stored pen code with the name the combo shows and its place in the list.
    // Dash and Dot swap places between the two orders, so code 1 sits at list index 2 and code 2
    // at index 1.
    const struct {
        uint8_t code;
        const char* name;
        int listIndex;
    } cases[] = {
        {0, "Solid", 0},    {1, "Dash", 2},         {2, "Dot", 1},
        {3, "Dash Dot", 3}, {4, "Dash Dot Dot", 4}, {5, "None", 5},
    };
    // One form serves every case, so each SetPenStyleForm call must replace the selection the
    // previous case left behind.
    TPenStyleForm form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPenStyleForm(&form, clRed, 0, c.code);
        EXPECT_EQ(form.LineStyle->currentText(), c.name);
        EXPECT_EQ(form.LineStyle->currentIndex(), c.listIndex);
        TColor color;
        int32_t width;
        // 99 is no pen code, so the check below fails if GetPenStyleForm leaves style unwritten.
        uint8_t style = 99;
        GetPenStyleForm(&form, color, width, style);
        EXPECT_EQ(style, c.code);
    }
    // Codes past the last named style read as "None", both just past the range (6) and far beyond
    // it (200).
    EXPECT_EQ(PenStyleText(6), "None");
    EXPECT_EQ(PenStyleText(200), "None");
    // 5 is the code that reads as "None", so a name that matches nothing falls back to the same
    // code as an unknown number.
    EXPECT_EQ(PenStyleFromText("dash"), 5); // names are compared exactly
}

TEST(PenStyleForm, OnlySolidLinesHaveAThickness) {
    TPenStyleForm form;
    // Solid (code 0) with width 3 lies inside the 0..5 range and is shown as stored.
    SetPenStyleForm(&form, clBlue, 3, 0);
    EXPECT_EQ(form.Thickness->maximum(), 5);
    EXPECT_EQ(form.Thickness->value(), 3);

    // A dotted pen shows (and gives back) width 0 whatever it stored.
    SetPenStyleForm(&form, clBlue, 3, 2);
    // A non-solid style drops the slider's maximum to 0, which also pulls its value down to 0.
    EXPECT_EQ(form.Thickness->maximum(), 0);
    EXPECT_EQ(form.Thickness->value(), 0);

    // Choosing "Solid" again allows up to 5; another style forces 0.
    form.LineStyle->setCurrentText("Solid");
    EXPECT_EQ(form.Thickness->maximum(), 5);
    form.Thickness->setValue(4);
    // The change of style in the combo itself clears the width, with no Set call involved, so the
    // 4 set just before is lost.
    form.LineStyle->setCurrentText("Dash Dot");
    EXPECT_EQ(form.Thickness->value(), 0);
}

TEST(PenStyleForm, EditGivesValuesBackOnOkOnly) {
    TColor color = clRed;
    int32_t width = 2;
    uint8_t style = 0;
    // The queued answer plays the user: it gets the dialog exec would show, edits it and returns
    // the result exec hands back.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& form = dynamic_cast<TPenStyleForm&>(d);
        EXPECT_EQ(form.windowTitle(), "Line Properties");
        form.LineStyle->setCurrentText("Dash");
        form.ColorRect->SetColor(clGreen);
        // The form was edited, but Rejected means EditPenStyle must copy none of it back.
        return int(QDialog::Rejected);
    });
    // False reports the cancel, and color, width and style keep the caller's values.
    EXPECT_FALSE(EditPenStyle(nullptr, color, width, style));
    EXPECT_EQ(color, clRed);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(style, 0);

    answers().modalAnswers.push_back([](QDialog& d) {
        auto& form = dynamic_cast<TPenStyleForm&>(d);
        // The style is still Solid (0) from the caller's values, so the maximum is 5 and width 5
        // is kept.
        form.Thickness->setValue(5);
        form.ColorRect->SetColor(clGreen);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(EditPenStyle(nullptr, color, width, style));
    EXPECT_EQ(color, clGreen);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(style, 0);
}

TEST(StyleDialogs, ColorButtonTakesTheChosenColorAndKeepsItsOwnOnCancel) {
    TPenStyleForm pen;
    TPointStyleForm point;
    TShadeStyleForm shade;
    // Each swatch is paired with its own form's click handler, so the same checks run over all
    // three dialogs.
    const std::vector<std::pair<TPanel*, std::function<void()>>> buttons{
        {pen.ColorRect, [&] { pen.EditColorClick(); }},
        {point.ColorRect, [&] { point.EditColorClick(); }},
        {shade.ColorRect, [&] { shade.EditColorClick(); }},
    };
    for (const auto& [swatch, click] : buttons) {
        swatch->SetColor(clBtnFace); // a system colour survives a cancelled dialog
        // Records the colour the picker is opened with, so the check below can compare it to the
        // swatch's converted colour.
        QColor offered;
        answers().colorAnswers.push_back([&](QColor& c) {
            offered = c;
            // Returning false acts as a cancelled colour picker.
            return false;
        });
        click();
        EXPECT_EQ(swatch->Color(), clBtnFace);
        EXPECT_EQ(offered, colorToQColor(clBtnFace));

        answers().colorAnswers.push_back([](QColor& c) {
            // Writing into the reference is how an accepted picker hands back its choice.
            c = QColor(10, 20, 30);
            return true;
        });
        click();
        // The TColor holds red in the low byte: red 10 = 0x0A, green 20 = 0x14, blue 30 = 0x1E
        // give 0x1E140A.
        EXPECT_EQ(swatch->Color(), 0x1E140Au);
    }
}

TEST(PointStyleForm, TypesTranslateByName) {
    // readBack differs from code only for 9, which is out of range: it shows "None" and reads back
    // as 5, the code of None.
    const struct {
        uint8_t code;
        const char* name;
        uint8_t readBack;
    } cases[] = {
        {0, "Square", 0}, {1, "Circle", 1}, {2, "Triangle", 2}, {3, "Inverted Triangle", 3},
        {4, "Cross", 4},  {5, "None", 5},   {6, "Star", 6},     {7, "Diamond", 7},
        {9, "None", 5},
    };
    TPointStyleForm form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Size 3 goes in with every type and must come back unchanged.
        SetPointStyleForm(&form, clBlack, 3, c.code);
        EXPECT_EQ(form.PtType->currentText(), c.name);
        TColor color;
        int32_t size;
        uint8_t type = 99;
        GetPointStyleForm(&form, color, size, type);
        EXPECT_EQ(type, c.readBack);
        EXPECT_EQ(size, 3);
    }
    // "None" has no item of its own.
    EXPECT_EQ(form.PtType->findText("None"), -1);
    EXPECT_EQ(form.PtType->count(), 7);
}

// A point type typed in must be one of the list (in any letter case) or the
// "None" the dialog shows for a point without a symbol; anything else keeps
// the dialog open with a message, never a silent "None".
TEST(PointStyleForm, ATypeTypedInThatIsNotInTheListIsRefused) {
    // An empty message marks typed text that must be taken with the given code; for refused text
    // the code is not checked.
    const struct {
        const char* typed;
        const char* message; // empty: taken
        uint8_t code;
    } cases[] = {
        {"Diamond", "", 7},
        {"inverted triangle", "", 3},
        {"None", "", 5},
        {"Dimond", "'Dimond' is not a point type. Please choose one from the list.", 0},
        {"", "'' is not a point type. Please choose one from the list.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages from the previous case are cleared, so each case counts only its own.
        testing_support::answers().clear();
        TPointStyleForm form;
        SetPointStyleForm(&form, clBlack, 3, 0);
        form.show();
        // A shown and active window is needed for hasFocus to report true when a refusal returns
        // focus to the type box.
        QApplication::setActiveWindow(&form);
        form.PtType->setEditText(c.typed);
        // Clicking the real OK button runs the dialog's own check on the typed text, not a direct
        // accept.
        form.OkBtn->click();
        if (!*c.message) {
            EXPECT_TRUE(testing_support::answers().messages.empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(testing_support::answers().messageTexts(), QStringList({c.message}));
            EXPECT_NE(form.result(), QDialog::Accepted);
            // A refusal puts focus back in the type box so the entry can be corrected.
            EXPECT_TRUE(form.PtType->hasFocus());
        }
        TColor color;
        int32_t size;
        uint8_t type = 99;
        GetPointStyleForm(&form, color, size, type);
        if (!*c.message) {
            EXPECT_EQ(type, c.code);
        }
    }
}

TEST(ShadeStyleForm, ShadeStylesAndColor) {
    const struct {
        int32_t style;
        // Pointer to member naming the radio button each case expects checked; it is applied to
        // that case's form through .*.
        QRadioButton* TShadeStyleForm::*checked;
        int32_t readBack;
    } cases[] = {
        {0, &TShadeStyleForm::None, 0},
        {1, &TShadeStyleForm::Inside, 1},
        {2, &TShadeStyleForm::Outside, 2},
        {7, &TShadeStyleForm::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // A fresh form per case keeps radio state from earlier cases out.
        TShadeStyleForm form;
        SetShadeStyleForm(&form, clYellow, c.style);
        EXPECT_TRUE((form.*c.checked)->isChecked());
        TColor color;
        int32_t style;
        GetShadeStyleForm(&form, color, style);
        EXPECT_EQ(style, c.readBack);
        EXPECT_EQ(color, clYellow);
    }
    TColor color = clRed;
    int32_t style = 0;
    // Only the Outside button changes, so the colour passes through and stays clRed.
    answers().modalAnswers.push_back([](QDialog& d) {
        dynamic_cast<TShadeStyleForm&>(d).Outside->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(EditShadeStyle(nullptr, color, style));
    EXPECT_EQ(style, 2);
    EXPECT_EQ(color, clRed);
}

} // namespace
