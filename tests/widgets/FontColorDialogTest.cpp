// The font dialog with its colour choice: what it starts from and gives back.
#include "widgets/FontColorDialog.h"

#include <QComboBox>
#include <gtest/gtest.h>

TEST(FontColorDialog, StartsFromTheFontAndColourAndGivesThemBack) {
    TFontColorDialog dialog;
    QFont font("Liberation Sans");
    font.setPixelSize(16); // pixels of the 96-dpi screen become points
    dialog.SetCurrentFont(font);
    EXPECT_EQ(dialog.CurrentFont().pointSizeF(), 12.0);

    dialog.SetCurrentColor(QColor(255, 0, 0));
    EXPECT_EQ(dialog.ColorCombo->currentText(), "Red");
    EXPECT_EQ(dialog.CurrentColor(), QColor(255, 0, 0));
    EXPECT_EQ(dialog.ColorCombo->count(), 16);

    // A colour that is none of the sixteen stays on offer as it was.
    dialog.SetCurrentColor(QColor(1, 2, 3));
    EXPECT_EQ(dialog.CurrentColor(), QColor(1, 2, 3));
    EXPECT_EQ(dialog.ColorCombo->count(), 17);
    dialog.SetCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(dialog.ColorCombo->count(), 16);
    EXPECT_EQ(dialog.CurrentColor(), QColor(0, 0, 255));
}
