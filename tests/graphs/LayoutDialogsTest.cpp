// The layout and page set-up dialogs over a graph window: what they show when
// they open, the layout clicks, and what the caller writes back after OK.
#include "graphs/PageSetupForm.h"
#include "graphs/SelectLayoutForm.h"
#include "graphs/SieveForm.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDown.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a new sieve window put through ResetSieveForm, so every test starts from the same
// page and template values. Tests that need other values write them into the window before
// building a dialog over it.
class LayoutDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TSieveForm>();
        ResetSieveForm(window.get());
    }
    std::unique_ptr<TSieveForm> window;
};

TEST_F(LayoutDialogs, LayoutOpensOnTheWindowsLayoutAndHeights) {
    TTemplate& t = window->Page.GraphTemplate;
    t.LayoutSelection = 3;
    t.GraphHeight = 55;
    t.LegendHeight = 25;
    t.HeaderHeight = 20;
    // The dialog is built only after the template fields are set, because it reads the layout and
    // the three heights from the window when it is set up.
    TSelectLayoutForm form(window.get());
    form.show();
    EXPECT_EQ(form.SelectedLayout, 3);
    EXPECT_EQ(form.Layout3->Color(), clBlue);
    EXPECT_EQ(form.Layout1->Color(), clBtnFace);
    EXPECT_EQ(form.Layout2->Color(), clBtnFace);
    EXPECT_EQ(form.Graph->text(), "55");
    EXPECT_EQ(form.Legend->text(), "25");
    EXPECT_EQ(form.Header->text(), "20");

    // Set-up runs once: a window change after opening does not reach it.
    t.LayoutSelection = 1;
    // Hiding and showing again checks that set-up is not repeated: SelectedLayout stays 3 although
    // the window now holds 1.
    form.hide();
    form.show();
    EXPECT_EQ(form.SelectedLayout, 3);
}

TEST_F(LayoutDialogs, ClickOnAPictureOrItsAreasChoosesThatLayout) {
    TSelectLayoutForm form(window.get());
    form.show();
    const struct {
        TPanel* panel;
        int layout;
    } clicks[] = {{form.Legend2, 2}, {form.Layout1, 1}, {form.Header3, 3},
                  {form.Graph1, 1},  {form.Layout2, 2}, {form.Graph3, 3}};
    for (const auto& c : clicks) {
        c.panel->Click();
        EXPECT_EQ(form.SelectedLayout, c.layout);
        EXPECT_EQ(form.Layout1->Color(), c.layout == 1 ? clBlue : clBtnFace);
        EXPECT_EQ(form.Layout2->Color(), c.layout == 2 ? clBlue : clBtnFace);
        EXPECT_EQ(form.Layout3->Color(), c.layout == 3 ? clBlue : clBtnFace);
    }
    // The dialog itself never writes the window: a cancelled one changes nothing.
    EXPECT_EQ(window->Page.GraphTemplate.LayoutSelection, 1);
}

TEST_F(LayoutDialogs, LayoutReadBackTakesWholeNumbersWithDefaults) {
    TSelectLayoutForm form(window.get());
    form.show();
    form.Layout2->Click();
    form.UpDownR1->Click(true); // 65 -> 70
    form.Legend->setText("abc");
    form.Header->setText("");
    TTemplate t = window->Page.GraphTemplate;
    // ApplySelectLayoutForm writes into the template it is given, here a copy. "abc" in Legend and
    // an empty Header both fall back to 20.
    ApplySelectLayoutForm(&form, t);
    EXPECT_EQ(t.LayoutSelection, 2);
    EXPECT_EQ(t.GraphHeight, 70);
    EXPECT_EQ(t.LegendHeight, 20);
    EXPECT_EQ(t.HeaderHeight, 20);

    form.Graph->setText("x");
    form.Legend->setText("150"); // typed values are not clamped
    ApplySelectLayoutForm(&form, t);
    // A Graph edit that is no number falls back to 60, not to the 20 used for Legend and Header.
    EXPECT_EQ(t.GraphHeight, 60);
    EXPECT_EQ(t.LegendHeight, 150);
}

TEST_F(LayoutDialogs, UpDownFollowsTheEditWithinItsRange) {
    TSelectLayoutForm form(window.get());
    form.show();
    form.Graph->setText("98");
    // The up-down steps by 5 and stops at its range: 98 goes up to 100, not 103, and 3 goes down
    // to 0, not -2.
    form.UpDownR1->Click(true);
    EXPECT_EQ(form.Graph->text(), "100");
    form.Legend->setText("3");
    form.UpDownR2->Click(false);
    EXPECT_EQ(form.Legend->text(), "0");
}

TEST_F(LayoutDialogs, PageSetupShowsAndGivesBackTheWindowsSettings) {
    window->Page.Orientation = 1;
    window->Page.Resolution = 70;
    window->Page.Margins = {1, 2, 4, 8};
    TPageSetupForm form(window.get());
    form.show();
    EXPECT_EQ(form.Orientation->ItemIndex(), 1);
    // Item 1 of the orientation group is portrait, item 0 landscape, as the landscape test below
    // confirms.
    EXPECT_EQ(form.Orientation->Button(1)->text(), "Portrait");
    EXPECT_EQ(form.Resolution->value(), 70);
    EXPECT_EQ(form.LeftEdit->text(), "1");
    EXPECT_EQ(form.TopEdit->text(), "2");
    EXPECT_EQ(form.RightEdit->text(), "4");
    EXPECT_EQ(form.BottomEdit->text(), "8");

    form.Orientation->SetItemIndex(0);
    form.Resolution->setValue(20);
    // The left margin spin steps by 1 here: 1 becomes 2.
    form.LeftSpin->Click(true);
    form.BottomEdit->setText("12");
    // Unlike the layout read-back, this call writes straight into the window's page.
    ApplyPageSetupForm(&form, window.get());
    EXPECT_EQ(window->Page.Orientation, 0);
    EXPECT_EQ(window->Page.Resolution, 20);
    EXPECT_EQ(window->Page.Margins.Left, 2);
    EXPECT_EQ(window->Page.Margins.Top, 2);
    EXPECT_EQ(window->Page.Margins.Right, 4);
    EXPECT_EQ(window->Page.Margins.Bottom, 12);

    // No item checked reads as portrait.
    form.Orientation->SetItemIndex(-1);
    ApplyPageSetupForm(&form, window.get());
    EXPECT_EQ(window->Page.Orientation, 1);
}

TEST_F(LayoutDialogs, PageSetupOnALandscapeWindow) {
    window->Page.Orientation = 0;
    TPageSetupForm form(window.get());
    form.show();
    EXPECT_EQ(form.Orientation->ItemIndex(), 0);
}

} // namespace
