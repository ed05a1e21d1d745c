// The header options dialog on a copy of a template: what it shows, the
// layout pictures, the box contents with their file and text prompts, and
// what OK writes back (shares, contents, font by the minus-points rule, pen).
#include "graphs/HeaderOptionsForm.h"
#include "graphs/PenStyleForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "widgets/FontButton.h"
#include "widgets/InputBox.h"
#include "widgets/Panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using testing_support::answers;

TTemplate sampleTemplate() {
    TTemplate t;
    t.HeaderSelection = 2;
    t.HeaderWidth = 1;
    t.HeaderRow = {40, 30, 30};
    t.HeaderColumn = {25, 50, 25};
    for (int i = 0; i < kHeaderCells; ++i)
        t.HeaderContent[i] = QStringLiteral("Content %1").arg(i + 1);
    t.HeaderContent[2] = "Text: hello";
    t.HeaderFont.setFaceName("Liberation Sans");
    t.HeaderFont.lfHeight = -10;
    t.HeaderFont.lfWeight = 400;
    t.HeaderFont.lfUnderline = 1;
    t.HeaderFont.Color = clNavy;
    t.HeaderPenStyle = 0;
    t.HeaderPenWidth = 2;
    t.HeaderPenColor = clRed;
    return t;
}

class HeaderOptions : public ::testing::Test {
protected:
    void SetUp() override {
        form.WorkTemplate = sampleTemplate();
        form.show();
        QApplication::setActiveWindow(&form); // keys and focus reach it
    }
    // Chooses a box type from the list of the combo of grid row `row`, as a
    // user does: the list opened, the entry marked, Enter.
    void choose(int row, const QString& type) {
        form.StringGrid1->setCurrentCell(row, 0);
        QComboBox* combo = form.HeaderTypeCombo;
        const int index = combo->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(index, 0));
        key_input::key(combo->view(), Qt::Key_Return);
    }
    // Types a text into the combo of grid row `row`, key by key.
    void typeIn(int row, const QString& text) {
        form.StringGrid1->setCurrentCell(row, 0);
        QLineEdit* edit = form.HeaderTypeCombo->lineEdit();
        edit->setFocus();
        edit->selectAll();
        key_input::key(edit, Qt::Key_Delete);
        key_input::type(edit, text);
    }
    THeaderOptionsForm form{nullptr, nullptr};
};

TEST_F(HeaderOptions, OpensOnTheDataTabFilledFromTheTemplate) {
    EXPECT_EQ(form.PageControl->currentIndex(), 1);
    EXPECT_EQ(form.LayoutChoice, 2);
    EXPECT_EQ(form.Header2->Color(), clBlue);
    EXPECT_EQ(form.Header1->Color(), clBtnFace);
    EXPECT_TRUE(form.PageWidth->isChecked());
    EXPECT_EQ(form.Row1->text(), "40");
    EXPECT_EQ(form.Column2->text(), "50");
    EXPECT_EQ(form.Cell(0), "Content 1");
    EXPECT_EQ(form.Cell(8), "Content 9");
    EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(0)->text(), "Header Type");
    EXPECT_EQ(form.StringGrid1->verticalHeaderItem(4)->text(), "Box 5");
    EXPECT_FALSE(form.HeaderTypeCombo->isVisible());
    // The stored height is the point size of the font shown.
    EXPECT_EQ(form.FontBtn->ButtonFont().pointSize(), 10);
    EXPECT_EQ(form.FontBtn->FontColor(), clNavy);
}

TEST_F(HeaderOptions, ABoxClickChoosesItsLayout) {
    form.Box(3, 5)->Click();
    EXPECT_EQ(form.LayoutChoice, 3);
    EXPECT_EQ(form.Header3->Color(), clBlue);
    for (TPanel* other : {form.Header1, form.Header2, form.Header4})
        EXPECT_EQ(other->Color(), clBtnFace);
    form.Header4->Click();
    EXPECT_EQ(form.LayoutChoice, 4);
    // Layout 2 has nine boxes, the others seven.
    EXPECT_NE(form.Box(2, 9), nullptr);
    EXPECT_EQ(form.Box(1, 8), nullptr);
    form.OkBtnClick();
    EXPECT_EQ(form.WorkTemplate.HeaderSelection, 4);
}

TEST_F(HeaderOptions, BitmapBoxesAskForAFile) {
    answers().fileAnswers.push_back(QString());
    choose(0, "Bitmap");
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].caption, "Select Bitmap File");
    // Cancelled: the box stays as it was.
    EXPECT_EQ(form.Cell(0), "Content 1");
    EXPECT_EQ(form.HeaderTypeCombo->currentText(), "Content 1");

    answers().fileAnswers.push_back("/pictures/logo.bmp");
    choose(1, "Stretched Bitmap");
    EXPECT_EQ(form.Cell(1), "Stretched Bitmap: /pictures/logo.bmp");

    // Leaving the box does not overwrite the chosen file.
    form.HeaderTypeComboExit();
    EXPECT_EQ(form.Cell(1), "Stretched Bitmap: /pictures/logo.bmp");
}

TEST_F(HeaderOptions, TextBoxesAskForTheirText) {
    QString offered;
    answers().modalAnswers.push_back([&](QDialog& d) {
        auto& box = dynamic_cast<TInputBoxForm&>(d);
        EXPECT_EQ(box.windowTitle(), "Header Text");
        EXPECT_EQ(box.Prompt->text(), "Enter Text:");
        offered = box.Edit->text();
        return int(QDialog::Accepted);
    });
    choose(2, "Text");
    // Confirmed unchanged, the text keeps one prefix.
    EXPECT_EQ(offered, "hello");
    EXPECT_EQ(form.Cell(2), "Text: hello");

    answers().modalAnswers.push_back([](QDialog& d) {
        dynamic_cast<TInputBoxForm&>(d).Edit->setText("Laboratory report");
        return int(QDialog::Accepted);
    });
    choose(3, "Text");
    EXPECT_EQ(form.Cell(3), "Text: Laboratory report");

    choose(4, "Text"); // cancelled: the box stays as it was
    EXPECT_EQ(form.Cell(4), "Content 5");
}

TEST_F(HeaderOptions, LeavingTheTypeBoxWritesItsTextAndOkKeepsEmptiedBoxes) {
    choose(5, "Project Name:");
    EXPECT_EQ(form.Cell(5), "Content 6"); // a plain type is written on leaving
    form.HeaderTypeComboExit();
    EXPECT_EQ(form.Cell(5), "Project Name:");

    typeIn(6, "");
    form.HeaderTypeComboExit();
    EXPECT_EQ(form.Cell(6), "");

    form.OkBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.WorkTemplate.HeaderContent[5], "Project Name:");
    EXPECT_EQ(form.WorkTemplate.HeaderContent[6], "Content 7");
}

// Typing a content that begins like a keyword stays typing: the list does
// not complete it into "Text" and open the text box halfway through.
TEST_F(HeaderOptions, TypingAContentNeverOpensTheTextBox) {
    for (const QString typed : {"Text: NORTH QUAY SOILS LAB", "Te", "Bit", "Stretched"}) {
        answers().clear();
        typeIn(7, typed);
        EXPECT_TRUE(answers().modalForms.empty()) << typed.toStdString();
        EXPECT_TRUE(answers().files.empty()) << typed.toStdString();
        EXPECT_EQ(form.HeaderTypeCombo->currentText(), typed);
        form.HeaderTypeComboExit();
        EXPECT_EQ(form.Cell(7), typed);
    }
}

// The keys of a grid move between the boxes: Down and Up from a box that was
// typed into go to the next and previous box with the text kept, and never
// step the closed list to "Stretched Bitmap" and its file dialog; nor does
// the wheel. The file and text prompts come only from a choice made in the
// opened list, and their Cancel leaves the box as it was.
TEST_F(HeaderOptions, ArrowsMoveBetweenBoxesAndOnlyAChoiceFromTheListAsksForAFile) {
    typeIn(0, "Text: WALK TEST SHEET");
    QLineEdit* edit = form.HeaderTypeCombo->lineEdit();
    key_input::key(edit, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().files.empty());
    EXPECT_TRUE(answers().modalForms.empty());
    EXPECT_EQ(form.Cell(0), "Text: WALK TEST SHEET");
    EXPECT_EQ(form.EditRow, 1);
    EXPECT_EQ(form.HeaderTypeCombo->currentText(), "Content 2");
    EXPECT_TRUE(form.HeaderTypeCombo->isAncestorOf(QApplication::focusWidget()));
    key_input::key(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(form.EditRow, 0);
    EXPECT_EQ(form.HeaderTypeCombo->currentText(), "Text: WALK TEST SHEET");
    QWheelEvent wheel(QPointF(5, 5), form.HeaderTypeCombo->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.HeaderTypeCombo, &wheel);
    EXPECT_TRUE(answers().files.empty());
    EXPECT_EQ(form.HeaderTypeCombo->currentText(), "Text: WALK TEST SHEET");

    // Chosen from the opened list, then cancelled: the typed text stays.
    form.StringGrid1->setCurrentCell(0, 0);
    QComboBox* combo = form.HeaderTypeCombo;
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(combo->findText("Stretched Bitmap"), 0));
    key_input::key(combo->view(), Qt::Key_Return);
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(form.Cell(0), "Text: WALK TEST SHEET");
    EXPECT_EQ(combo->currentText(), "Text: WALK TEST SHEET");
    form.OkBtnClick();
    EXPECT_EQ(form.WorkTemplate.HeaderContent[0], "Text: WALK TEST SHEET");
    EXPECT_EQ(form.WorkTemplate.HeaderContent[1], "Content 2");
}

// Tab from the type box leaves the grid for the next control, as Tab leaves
// every grid; what was typed stays in the box it was typed into.
TEST_F(HeaderOptions, TabKeepsTheTypedContentAndLeavesTheGrid) {
    typeIn(7, "NORTH QUAY SOILS LAB");
    key_input::key(form.HeaderTypeCombo->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(form.Cell(7), "NORTH QUAY SOILS LAB");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && focus != form.StringGrid1 && !form.StringGrid1->isAncestorOf(focus));
    form.OkBtnClick();
    EXPECT_EQ(form.WorkTemplate.HeaderContent[7], "NORTH QUAY SOILS LAB");
}

// The first click on a box opens it for typing, and keys typed while the
// grid has the focus go into the box: none moves the grid elsewhere.
TEST_F(HeaderOptions, AClickedBoxTakesTheKeysTyped) {
    QTableWidget* grid = form.StringGrid1;
    key_input::click(grid->viewport(), grid->visualRect(grid->model()->index(3, 0)).center());
    key_input::type(QApplication::focusWidget(), "T");
    EXPECT_EQ(form.EditRow, 3);
    EXPECT_EQ(form.HeaderTypeCombo->currentText(), "T");

    grid->setFocus();
    grid->setCurrentCell(5, 0);
    key_input::type(grid, "T");
    key_input::type(QApplication::focusWidget(), "e");
    EXPECT_EQ(form.EditRow, 5);
    EXPECT_EQ(form.HeaderTypeCombo->currentText(), "Te");
    EXPECT_EQ(form.Cell(3), "T");
    form.OkBtnClick();
    EXPECT_EQ(form.WorkTemplate.HeaderContent[5], "Te");
    EXPECT_TRUE(answers().modalForms.empty());
}

// Shares are whole percentages from 0 to 100 (a text that is no number is
// 0); one outside keeps the dialog open at its edit, as an import would not
// take it.
TEST_F(HeaderOptions, OkReadsSharesAsWholeNumbersFrom0To100) {
    const struct {
        const char* typed;
        int32_t stored;
        const char* message; // empty: taken
    } cases[] = {{"100", 100, ""},
                 {"abc", 0, ""},
                 {"", 0, ""},
                 {"35", 35, ""},
                 {"0", 0, ""},
                 {"101", 0, "Percentage must be less than or equal to 100."},
                 {"-5", 0, "Percentage must be greater than or equal to 0."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answers().clear();
        form.Row2->setText(c.typed);
        form.Column3->setText(c.typed);
        form.GraphWidth->setChecked(true);
        const TTemplate before = form.WorkTemplate;
        form.OkBtnClick();
        if (*c.message) {
            EXPECT_EQ(answers().messageTexts(), QStringList({c.message}));
            EXPECT_EQ(form.WorkTemplate.HeaderRow[1], before.HeaderRow[1]);
            EXPECT_EQ(form.WorkTemplate.HeaderColumn[2], before.HeaderColumn[2]);
            continue;
        }
        EXPECT_TRUE(answers().messages.empty());
        EXPECT_EQ(form.WorkTemplate.HeaderRow[1], c.stored);
        EXPECT_EQ(form.WorkTemplate.HeaderColumn[2], c.stored);
        EXPECT_EQ(form.WorkTemplate.HeaderWidth, 0);
    }
}

TEST_F(HeaderOptions, FontIsStoredAsMinusItsPointSize) {
    form.OkBtnClick(); // a font left alone keeps its height and colour
    EXPECT_EQ(form.WorkTemplate.HeaderFont.lfHeight, -10);
    EXPECT_EQ(form.WorkTemplate.HeaderFont.Color, clNavy);

    answers().fontAnswers.push_back([](dlg::FontChoice& c) {
        EXPECT_EQ(c.font.pointSize(), 10);
        c.font = QFont("Liberation Serif", 12);
        c.font.setBold(true);
        c.font.setItalic(true);
        c.color = QColor(255, 0, 0);
        return true;
    });
    form.FontBtnClick();
    form.OkBtnClick();
    const TTemplateFont& f = form.WorkTemplate.HeaderFont;
    EXPECT_EQ(f.lfHeight, -12);
    EXPECT_EQ(f.lfFaceName, "Liberation Serif");
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfUnderline, 1); // left as it was
    EXPECT_EQ(f.Color, clRed);

    // A cancelled font dialog changes nothing.
    form.FontBtnClick();
    EXPECT_EQ(form.FontBtn->ButtonFont().pointSize(), 12);
}

TEST_F(HeaderOptions, LineButtonEditsThePenOfTheCopy) {
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& pen = dynamic_cast<TPenStyleForm&>(d);
        EXPECT_EQ(pen.LineStyle->currentText(), "Solid");
        EXPECT_EQ(pen.Thickness->value(), 2);
        pen.LineStyle->setCurrentText("Dash");
        return int(QDialog::Accepted);
    });
    form.LineBtnClick();
    EXPECT_EQ(form.WorkTemplate.HeaderPenStyle, 1);
    EXPECT_EQ(form.WorkTemplate.HeaderPenWidth, 0);

    // Opened again it shows the new style; a cancelled pen dialog changes nothing.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& pen = dynamic_cast<TPenStyleForm&>(d);
        EXPECT_EQ(pen.LineStyle->currentText(), "Dash");
        pen.LineStyle->setCurrentText("Dot");
        pen.ColorRect->SetColor(clLime);
        return int(QDialog::Rejected);
    });
    form.LineBtnClick();
    EXPECT_EQ(form.WorkTemplate.HeaderPenStyle, 1);
    EXPECT_EQ(form.WorkTemplate.HeaderPenColor, clRed);
}

} // namespace
