// The graph options dialog over a small program database: the fill from a
// template copy, OK's write-back (numbers by the dialog's own rule, the
// classification codes, fonts by the pixel-height rule), the specification
// list with its envelope, the series page and the style buttons.
#include "graphs/GraphPropForm.h"
#include "graphs/PenStyleForm.h"
#include "graphs/PointStyleForm.h"
#include "platform/Chart.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "widgets/FontButton.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::answers;

// One SpecData row for addSpec: its sieve label, opening size, and lower and upper percentage
// limits.
struct SpecRow {
    const char* label;
    double size, lower, upper;
};

class GraphProp : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works on its own copy of the shipped database in a fresh directory, emptied of
        // specifications, so only the rows a test adds with addSpec are listed.
        const QString dir = testing_support::freshDir(QStringLiteral("graphprop"));
        main = std::make_unique<TMainForm>();
        main->Workspace->VelastraDB.SetDatabaseName(
            testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir));
        main->Workspace->VelastraDB.Execute(QStringLiteral("DELETE FROM Specs"));
        main->Workspace->VelastraDB.Execute(QStringLiteral("DELETE FROM SpecData"));
    }
    // Values go in through named parameters. SieveIndex is the negated size, so larger openings
    // get smaller indexes.
    void addSpec(const QString& id, const QString& name, const std::vector<SpecRow>& rows = {}) {
        main->Workspace->VelastraDB.Execute(
            QStringLiteral("INSERT INTO Specs (SpecID, SpecName) VALUES (:id, :name)"),
            {{"id", id}, {"name", name}});
        for (const SpecRow& r : rows)
            main->Workspace->VelastraDB.Execute(
                QStringLiteral("INSERT INTO SpecData (SpecID, SieveLabel, SieveIndex, SieveSize, "
                               "LowerLimit, UpperLimit) VALUES (:id, :label, :index, :size, "
                               ":lower, :upper)"),
                {{"id", id},
                 {"label", QString::fromLatin1(r.label)},
                 {"index", -r.size},
                 {"size", r.size},
                 {"lower", r.lower},
                 {"upper", r.upper}});
    }
    // Five series are set up, so CurveDegree, ShowLabel and PtColor each hold one entry per
    // series. Only series 2 has its labels shown.
    static TTemplate sample() {
        TTemplate t;
        t.Classification = clsUSDA;
        t.nLimits = 6;
        t.MinX = 0.001f;
        t.MaxX = 1000;
        t.MinY = 0;
        t.MaxY = 100;
        t.XTitle = "Grain Size (mm)";
        t.LeftTitle = "Percent Finer";
        t.RightTitle = "Percent Coarser";
        t.SieveSizeTitle = "Sieve";
        t.ShowSieve = true;
        t.NoUSstandard = false;
        t.CurveDegree = {3, 2, 4, 5, 1};
        t.ShowLabel = {false, true, false, false, false};
        t.PtColor = {clRed, clBlue, clGreen, clBlack, clGray};
        t.SpecName = "Sand";
        t.SpecId = "S";
        t.ShowSpec = true;
        t.TitleJustify = 2;
        t.SpecPos = 1;
        // All five fonts get a negative lfHeight, a character height in pixels, before ClassFont
        // is switched to a positive one. FontsByThePixelHeightRule relies on both kinds.
        for (TTemplateFont* f :
             {&t.LabelFont, &t.SieveSizeFont, &t.XTitleFont, &t.YTitleFont, &t.ClassFont}) {
            f->setFaceName("Liberation Sans");
            f->lfHeight = -13;
            f->lfWeight = 400;
            f->Color = clNavy;
        }
        t.ClassFont.lfHeight = 15; // a cell height
        t.ClassFont.Color = clBtnText;
        return t;
    }
    // A dialog on the sample template, shown (filled).
    std::unique_ptr<TGraphPropForm> open(const TTemplate& t = sample()) {
        // WorkTemplate and Envelope are set before show(), which fills the controls from them. The
        // caller owns the returned dialog.
        auto form = std::make_unique<TGraphPropForm>(nullptr, main->Workspace.get());
        form->WorkTemplate = t;
        form->Envelope = windowEnvelope;
        form->show();
        return form;
    }
    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    std::unique_ptr<TMainForm> main;
    // The envelope the window shows, handed to the dialog.
    TEnvelope windowEnvelope;
};

// A lower limit of 1% at 1 mm: an envelope no specification below gives.
const TEnvelope kOwnEnvelope{{{1, 1}}, {}};

TEST_F(GraphProp, FillShowsTheTemplate) {
    addSpec("G", "Gravel");
    addSpec("S", "Sand", {{"No. 4", 4.75, 95, 100}, {"No. 200", 0.075, 0, 5}});
    auto form = open();
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    // Single-precision values show the shortest text that reads back as them.
    EXPECT_EQ(form->MinX->text(), "0.001");
    EXPECT_EQ(form->MaxX->text(), "1000");
    EXPECT_EQ(form->MaxY->text(), "100");
    EXPECT_EQ(form->GrainSize->text(), "Grain Size (mm)");
    EXPECT_EQ(form->PercentCoarser->text(), "Percent Coarser");
    EXPECT_TRUE(form->USDABtn->isChecked());
    EXPECT_TRUE(form->UseUSstandard->isChecked());
    EXPECT_FALSE(form->UseUSstandard->isHidden());
    EXPECT_TRUE(form->SieveSizeTitle->isHidden()); // US standard openings replace it
    EXPECT_EQ(form->CurveDegree->value(), 3);
    EXPECT_FALSE(form->LabelPoints->isChecked());
    EXPECT_TRUE(form->ShowSpec->isChecked());
    EXPECT_EQ(items(form->Spec1), QStringList({"Gravel", "Sand"}));
    // Sand is the second name listed, so index 1 selects the template's SpecName. The grid shows
    // its two rows, with the label, lower limit and upper limit in columns 0, 1 and 2.
    EXPECT_EQ(form->Spec1->currentIndex(), 1);
    ASSERT_EQ(form->DBGrid->rowCount(), 2);
    EXPECT_EQ(form->DBGrid->item(0, 0)->text(), "No. 4");
    EXPECT_EQ(form->DBGrid->item(1, 1)->text(), "0");
    EXPECT_EQ(form->DBGrid->item(1, 2)->text(), "5");
    EXPECT_EQ(form->TitleJustification->ItemIndex(), 2);
    EXPECT_EQ(form->SpecPosition->ItemIndex(), 1);
    // Fonts by the pixel-height rule: -13 is a character height of 13 pixels.
    EXPECT_EQ(form->LabelFontBtn->ButtonFont().pixelSize(), 13);
    EXPECT_EQ(form->LabelFontBtn->FontColor(), clNavy);
}

TEST_F(GraphProp, SieveTitleShowsOnlyWithSizesAndWithoutUsOpenings) {
    auto form = open();
    // The sieve title is offered only while sizes are shown and US standard openings are not used.
    // Unticking ShowSizes hides the US standard box as well.
    form->UseUSstandard->setChecked(false);
    EXPECT_FALSE(form->SieveSizeTitle->isHidden());
    EXPECT_FALSE(form->SieveSizeTitleLabel->isHidden());
    form->ShowSizes->setChecked(false);
    EXPECT_TRUE(form->UseUSstandard->isHidden());
    EXPECT_TRUE(form->SieveSizeTitle->isHidden());
    form->ShowSizes->setChecked(true);
    EXPECT_FALSE(form->SieveSizeTitle->isHidden());

    // A template with ShowSieve off hides both from the first fill.
    TTemplate t = sample();
    t.ShowSieve = false;
    auto hidden = open(t);
    EXPECT_TRUE(hidden->UseUSstandard->isHidden());
    EXPECT_TRUE(hidden->SieveSizeTitle->isHidden());
}

TEST_F(GraphProp, ClassificationCodesBothWays) {
    // Each case opens a template with the code, checks which radio button it selects, and reads
    // back the code OK stores. The unknown 42 selects NoClass and is stored as 0.
    const struct {
        int32_t code;
        QRadioButton* TGraphPropForm::*button;
        int32_t stored;
    } cases[] = {
        {1, &TGraphPropForm::Unified, 1},           {2, &TGraphPropForm::USDABtn, 2},
        {3, &TGraphPropForm::International, 3},     {4, &TGraphPropForm::AASHTOBtn, 4},
        {5, &TGraphPropForm::Wentworth, 5},         {6, &TGraphPropForm::Australian, 6},
        {7, &TGraphPropForm::DetailedWentworth, 7}, {8, &TGraphPropForm::BritishStandardBtn, 8},
        {0, &TGraphPropForm::NoClass, 0},           {42, &TGraphPropForm::NoClass, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TTemplate t = sample();
        t.Classification = c.code;
        auto form = open(t);
        // Member pointers let one table name the button for each case.
        EXPECT_TRUE(((*form).*c.button)->isChecked());
        form->OkBtnClick();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->WorkTemplate.Classification, c.stored);
        // "None" also forgets the band's boundary sizes.
        EXPECT_EQ(form->WorkTemplate.nLimits, c.stored == 0 ? 0 : 6);
    }
}

TEST_F(GraphProp, NumbersAreReadFromTheStartOfTheText) {
    // LeadingNumber reads the longest number at the start of the text and ignores the rest. "1e"
    // stops before an exponent with no digits, "3,5" stops at the comma in the default locale, and
    // an overflowing value such as 1e999, or text with no number at all, gives 0.
    const struct {
        const char* typed;
        float stored;
    } cases[] = {
        {"12abc", 12}, {"abc", 0},   {"", 0},    {"  -1.5e2x", -150},
        {"1e", 1},     {".5", 0.5f}, {"+7.", 7}, {"0.075", 0.075f},
        {"1e999", 0},  {"-", 0},     {"3,5", 3},
    };
    auto form = open();
    form->OkBtnClick(); // what is shown reads back to the very single stored
    EXPECT_EQ(form->WorkTemplate.MinX, 0.001f);
    // Compared as float because the template stores single precision.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<float>(LeadingNumber(c.typed)), c.stored) << c.typed;
    // OK reads them so.
    form->MinX->setText("0.075mm");
    form->MaxY->setText(" 95.5%");
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.MinX, 0.075f);
    EXPECT_EQ(form->WorkTemplate.MaxY, 95.5f);
    // A number shown with the regional separator reads back as shown.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(LeadingNumber("3,5"), 3.5);
    EXPECT_EQ(LeadingNumber("3.5"), 3.5);
}

// An axis no graph can show is refused on OK, at the edit to put right: a
// logarithmic size axis from 0 or below, a minimum not below its maximum
// (which would draw the curves and the envelope upside down).
TEST_F(GraphProp, AxisRangesNoGraphCanShowAreRefused) {
    // Each case types all four limits and presses OK. It then expects either acceptance with no
    // message, or one message with the template unchanged, the focus in the field named by at, and
    // the Axes page shown.
    const struct {
        const char *minX, *maxX, *minY, *maxY;
        const char* message; // empty: taken
        QLineEdit* TGraphPropForm::*at;
    } cases[] = {
        {"0.001", "1000", "0", "100", "", nullptr},
        {"1e-6", "1e4", "-5", "105", "", nullptr},
        {"0", "1000", "0", "100", "Grain Size Min must be greater than 0.", &TGraphPropForm::MinX},
        {"-1", "1000", "0", "100", "Grain Size Min must be greater than 0.", &TGraphPropForm::MinX},
        {"abc", "1000", "0", "100", "Grain Size Min must be greater than 0.",
         &TGraphPropForm::MinX},
        {"10", "10", "0", "100", "Grain Size Min must be less than Max.", &TGraphPropForm::MaxX},
        {"100", "0.1", "0", "100", "Grain Size Min must be less than Max.", &TGraphPropForm::MaxX},
        {"0.001", "1000", "50", "50", "Percentage Min must be less than Max.",
         &TGraphPropForm::MaxY},
        {"0.001", "1000", "100", "0", "Percentage Min must be less than Max.",
         &TGraphPropForm::MaxY},
        {"0.001", "1e39", "0", "100", "Grain Size Min must be less than Max.",
         &TGraphPropForm::MaxX}, // beyond single precision: 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minX) + " " + c.maxX + " " + c.minY + " " + c.maxY);
        answers().clear();
        auto form = open();
        form->show();
        // QApplication::focusWidget reports only the active window's focus, so the dialog is made
        // active before the focus check.
        QApplication::setActiveWindow(form.get());
        form->PageControl1->setCurrentIndex(0);
        form->MinX->setText(c.minX);
        form->MaxX->setText(c.maxX);
        form->MinY->setText(c.minY);
        form->MaxY->setText(c.maxY);
        // Copied before OK so that a refused OK can be shown to leave the template as it was.
        const TTemplate before = form->WorkTemplate;
        form->OkBtn->click();
        if (!*c.message) {
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_EQ(form->result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(answers().messageTexts(), QStringList({c.message}));
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->WorkTemplate.MinX, before.MinX);
        EXPECT_EQ(form->WorkTemplate.MaxY, before.MaxY);
        EXPECT_EQ(QApplication::focusWidget(), (*form).*(c.at));
        EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->currentIndex()), "Axes");
        form->hide();
    }
}

// An axis range no graph can show is refused when its field is left, as OK
// refuses it: a grain-size Max equal to Min as well as one below it. The
// field gets back the text it had, with the message, and keeps the focus.
TEST_F(GraphProp, AnAxisRangeNoGraphCanShowIsRefusedWhenItsFieldIsLeft) {
    // Each case selects a field's text, types over it, tabs away, and checks the message, the text
    // left in the field and where the focus ends up.
    const struct {
        QLineEdit* TGraphPropForm::*field;
        const char* typed;
        const char* message; // empty: taken
        const char* shown;
    } cases[] = {
        {&TGraphPropForm::MaxX, "0.001", "Grain Size Min must be less than Max.", "1000"},
        {&TGraphPropForm::MaxX, "0.0009", "Grain Size Min must be less than Max.", "1000"},
        {&TGraphPropForm::MaxX, "0,0011", "", "0.0011"}, // a decimal comma as every field
        {&TGraphPropForm::MinX, "1000", "Grain Size Min must be less than Max.", "0.001"},
        {&TGraphPropForm::MinX, "0", "Grain Size Min must be greater than 0.", "0.001"},
        {&TGraphPropForm::MinX, "999", "", "999"},
        {&TGraphPropForm::MaxY, "0", "Percentage Min must be less than Max.", "100"},
        {&TGraphPropForm::MinY, "100", "Percentage Min must be less than Max.", "0"},
        {&TGraphPropForm::MinY, "99.9", "", "99.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto form = open();
        QApplication::setActiveWindow(form.get());
        form->PageControl1->setCurrentIndex(1);
        QLineEdit* field = (*form).*(c.field);
        field->setFocus();
        field->selectAll();
        answers().clear();
        key_input::type(field, c.typed);
        key_input::key(field, Qt::Key_Tab);
        // Lets pending events, such as the focus change from Tab, run before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(answers().messageTexts(), *c.message ? QStringList{c.message} : QStringList());
        // A refused entry gets back the old text (1000, 0.001, 100 or 0). An accepted "0,0011" is
        // shown as 0.0011.
        EXPECT_EQ(field->text(), c.shown);
        // Focus stays in the field only when a message was given; otherwise Tab moves it on.
        EXPECT_EQ(QApplication::focusWidget() == field, *c.message != 0);
        // Cancel judges nothing.
        if (*c.message) {
            answers().clear();
            // The same bad text is typed again and Cancel is clicked with the mouse while the
            // field still has focus. No message appears and the dialog closes.
            key_input::type(field, c.typed);
            key_input::click(form->CancelBtn, form->CancelBtn->rect().center());
            QCoreApplication::processEvents();
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_FALSE(form->isVisible());
        }
    }
}

TEST_F(GraphProp, OkWritesTitlesFlagsAndSpecification) {
    addSpec("G1", "Gravel");
    addSpec("S", "Sand");
    auto form = open();
    form->GrainSize->setText("Size");
    // An empty title is stored as empty, not left at the old text.
    form->PercentFiner->setText("");
    // Unticking US standard is stored inverted, as NoUSstandard true.
    form->UseUSstandard->setChecked(false);
    form->SieveSizeTitle->setText("Openings");
    form->ShowSizes->setChecked(false);
    form->TitleJustification->SetItemIndex(0);
    form->SpecPosition->SetItemIndex(0);
    form->Spec1->setCurrentText("Gravel");
    EXPECT_EQ(form->WorkTemplate.SpecId, "G1"); // taken at once
    form->ShowSpec->setChecked(false);
    form->OkBtnClick();
    const TTemplate& t = form->WorkTemplate;
    EXPECT_EQ(t.XTitle, "Size");
    EXPECT_EQ(t.LeftTitle, "");
    EXPECT_TRUE(t.NoUSstandard);
    EXPECT_EQ(t.SieveSizeTitle, "Openings");
    EXPECT_FALSE(t.ShowSieve);
    EXPECT_FALSE(t.ShowSpec);
    EXPECT_EQ(t.SpecName, "Gravel");
    EXPECT_EQ(t.SpecId, "G1");
    EXPECT_EQ(t.TitleJustify, 0);
    EXPECT_EQ(t.SpecPos, 0);
}

TEST_F(GraphProp, OkRefillsTheEnvelopeWhenShown) {
    // Of the four rows only 3/8 in and No. 4 reach the envelope. No. 100 (0 and 0) and No. 200 (−1
    // and 0) add to neither list.
    addSpec("S", "Sand",
            {{"3/8 in", 9.5, 100, 100},
             {"No. 4", 4.75, 0, 40},
             {"No. 100", 0.15, 0, 0},
             {"No. 200", 0.075, -1, 0}});
    // kOwnEnvelope is handed to the dialog first, so the expected lists show that OK replaced it
    // rather than adding to it.
    windowEnvelope = kOwnEnvelope;
    auto form = open();
    form->OkBtnClick();
    // A row with a lower limit of 0 still adds its point; rows without a limit do not.
    EXPECT_EQ(form->Envelope.Lower, (QList<TEnvelopePoint>{{9.5, 100}, {4.75, 0}}));
    EXPECT_EQ(form->Envelope.Upper, (QList<TEnvelopePoint>{{9.5, 100}, {4.75, 40}}));
}

TEST_F(GraphProp, CancelLeavesTheEnvelope) {
    addSpec("S", "Sand", {{"No. 4", 4.75, 10, 40}});
    windowEnvelope = kOwnEnvelope;
    auto form = open();
    // Cancel leaves the handed-in envelope even though Sand has a row that OK would have read.
    form->CancelBtnClick();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->Envelope, kOwnEnvelope);
}

TEST_F(GraphProp, EnvelopeLeftAloneWhenNotShown) {
    addSpec("S", "Sand", {{"No. 4", 4.75, 10, 40}});
    windowEnvelope = kOwnEnvelope;
    TTemplate t = sample();
    // With ShowSpec off, OK neither reads Sand's row into the envelope nor clears the stored
    // SpecId.
    t.ShowSpec = false;
    auto form = open(t);
    form->OkBtnClick();
    EXPECT_EQ(form->Envelope, kOwnEnvelope);
    EXPECT_EQ(form->WorkTemplate.SpecId, "S");
}

TEST_F(GraphProp, StoredNameMissingFromTheList) {
    addSpec("G", "Gravel", {{"No. 4", 4.75, 10, 40}});
    windowEnvelope = kOwnEnvelope;
    TTemplate t = sample();
    // No specification is named Retired, so the list selects nothing and shows the stored name as
    // text.
    t.SpecName = "Retired";
    t.SpecId = "R";
    auto form = open(t);
    EXPECT_EQ(form->Spec1->currentIndex(), -1);
    EXPECT_EQ(form->Spec1->currentText(), "Retired");
    // OK keeps the name but finds no id for it. With ShowSpec on, the envelope becomes empty,
    // dropping kOwnEnvelope.
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.SpecName, "Retired");
    EXPECT_EQ(form->WorkTemplate.SpecId, "");
    EXPECT_EQ(form->Envelope, TEnvelope{});
}

TEST_F(GraphProp, DuplicateNamesTakeTheFirstInTableOrder) {
    // Two specifications share the name Sand, and only FIRST has a row.
    addSpec("FIRST", "Sand", {{"No. 4", 4.75, 1, 2}});
    addSpec("SECOND", "Sand");
    TTemplate t = sample();
    t.SpecId = "SECOND";
    auto form = open(t);
    // SpecIdForName matches names exactly and takes the first row in table order.
    EXPECT_EQ(SpecIdForName(form.get(), "Sand"), "FIRST");
    EXPECT_EQ(SpecIdForName(form.get(), "sand"), ""); // case counts
    // The stored SpecId, SECOND, chooses the grid's rows, and it has none.
    EXPECT_EQ(form->DBGrid->rowCount(), 0);
    // Choosing the second Sand entry still resolves by name to FIRST, whose single row then fills
    // the grid.
    form->Spec1->setCurrentIndex(1);
    form->Spec1Change();
    EXPECT_EQ(form->WorkTemplate.SpecId, "FIRST");
    EXPECT_EQ(form->DBGrid->rowCount(), 1);
}

TEST_F(GraphProp, NoSpecificationsLeaveTheListEmpty) {
    auto form = open();
    EXPECT_EQ(form->Spec1->count(), 0);
    EXPECT_EQ(form->Spec1->currentText(), "");
    EXPECT_EQ(form->DBGrid->rowCount(), 0);
    // With nothing listed, OK replaces the sample's Sand and S with empty text.
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.SpecName, "");
    EXPECT_EQ(form->WorkTemplate.SpecId, "");
}

TEST_F(GraphProp, SpecificationValuesAreBoundNotSpliced) {
    // Quotes in the id and name would break a query built by pasting text. Here the grid, the id
    // and the envelope all come through.
    addSpec("O'B", "O'Brien's Mix", {{"No. 4", 4.75, 10, 40}});
    TTemplate t = sample();
    t.SpecName = "O'Brien's Mix";
    t.SpecId = "O'B";
    auto form = open(t);
    EXPECT_EQ(form->DBGrid->rowCount(), 1);
    form->OkBtnClick();
    EXPECT_EQ(form->WorkTemplate.SpecId, "O'B");
    EXPECT_EQ(form->Envelope.Lower, (QList<TEnvelopePoint>{{4.75, 10}}));
}

TEST_F(GraphProp, SeriesPage) {
    auto form = open();
    // Changing the series shows its stored degree and label flag: series 2 has degree 2 and labels
    // on.
    form->SeriesNumber->setCurrentText("Series 2");
    EXPECT_EQ(form->CurveDegree->value(), 2);
    EXPECT_TRUE(form->LabelPoints->isChecked());
    form->CurveDegree->setValue(5); // written at once
    EXPECT_EQ(form->WorkTemplate.CurveDegree[1], 5);
    // This unticking is never stored. LabelPoints is read only at OK, for the series shown then,
    // so ShowLabel[1] keeps the sample's true while series 3 gets true.
    form->LabelPoints->setChecked(false);
    // Only the series shown at OK gets its label flag.
    form->SeriesNumber->setCurrentText("Series 3");
    EXPECT_FALSE(form->LabelPoints->isChecked());
    form->LabelPoints->setChecked(true);
    form->OkBtnClick();
    EXPECT_TRUE(form->WorkTemplate.ShowLabel[1]);
    EXPECT_TRUE(form->WorkTemplate.ShowLabel[2]);
    EXPECT_EQ(form->WorkTemplate.CurveDegree[1], 5);
}

TEST_F(GraphProp, StyleButtonsEditTheCopyOnOk) {
    TTemplate t = sample();
    t.XStyle = psDotCode;
    t.XWidth = 3;
    t.SpecPtType = 4;
    t.PtType[3] = 5;
    auto form = open(t);

    // A dotted pen shows width 0, and OK stores 0.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& pen = dynamic_cast<TPenStyleForm&>(d);
        EXPECT_EQ(pen.LineStyle->currentText(), "Dot");
        EXPECT_EQ(pen.Thickness->value(), 0);
        return int(QDialog::Accepted);
    });
    // The dotted style keeps its code, but the width of 3 becomes 0.
    form->EditGrainAxisPenClick();
    EXPECT_EQ(form->WorkTemplate.XStyle, psDotCode);
    EXPECT_EQ(form->WorkTemplate.XWidth, 0);

    answers().modalAnswers.push_back([](QDialog& d) {
        // SpecPtType 4 is shown as Cross and stays 4 after the dialog is accepted unchanged.
        EXPECT_EQ(dynamic_cast<TPointStyleForm&>(d).PtType->currentText(), "Cross");
        return int(QDialog::Accepted);
    });
    form->SpecPointBtnClick();
    EXPECT_EQ(form->WorkTemplate.SpecPtType, 4);

    // Series 4 is index 3 of the per-series arrays, and its PtType of 5 shows as None.
    form->SeriesNumber->setCurrentText("Series 4");
    answers().modalAnswers.push_back([](QDialog& d) {
        EXPECT_EQ(dynamic_cast<TPointStyleForm&>(d).PtType->currentText(), "None");
        return int(QDialog::Accepted);
    });
    form->PointBtnClick();
    EXPECT_EQ(form->WorkTemplate.PtType[3], 5);

    // A cancelled style dialog changes nothing.
    answers().modalAnswers.push_back([](QDialog& d) {
        // The change to Dash is made and then rejected, so PtLineStyle[3] stays 0.
        dynamic_cast<TPenStyleForm&>(d).LineStyle->setCurrentText("Dash");
        return int(QDialog::Rejected);
    });
    form->PointLineBtnClick();
    EXPECT_EQ(form->WorkTemplate.PtLineStyle[3], 0);

    // colorAnswers answers the colour dialog. Pure blue is stored as clBlue in series 4's label
    // background.
    answers().colorAnswers.push_back([](QColor& c) {
        c = QColor(0, 0, 255);
        return true;
    });
    form->LabelBgrdBtnClick();
    EXPECT_EQ(form->WorkTemplate.LabelBackground[3], clBlue);
}

TEST_F(GraphProp, FontsByThePixelHeightRule) {
    auto form = open();
    // The font dialog's answer: a 12-point italic serif font in red.
    answers().fontAnswers.push_back([](dlg::FontChoice& c) {
        c.font = QFont("Liberation Serif", 12);
        c.font.setItalic(true);
        c.color = QColor(255, 0, 0);
        return true;
    });
    form->EditGrainAxisFontClick();
    form->OkBtnClick();
    const TTemplate& t = form->WorkTemplate;
    // Stored by the pixel-height rule as −16, a character height of 16 pixels for the 12-point
    // choice. The face, italic flag, character set and colour come from the choice.
    EXPECT_EQ(t.XTitleFont.lfHeight, -16);
    EXPECT_EQ(t.XTitleFont.lfFaceName, "Liberation Serif");
    EXPECT_EQ(t.XTitleFont.lfItalic, 1);
    EXPECT_EQ(t.XTitleFont.lfCharSet, 1);
    EXPECT_EQ(t.XTitleFont.Color, clRed);
    // Fonts left alone keep their height, positive or negative, and colour.
    EXPECT_EQ(t.LabelFont.lfHeight, -13);
    EXPECT_EQ(t.LabelFont.Color, clNavy);
    EXPECT_EQ(t.ClassFont.lfHeight, 15);
    EXPECT_EQ(t.ClassFont.Color, clBtnText);
    // ClassFont's weight also stays 400, so OK does not rewrite fonts that were not edited.
    EXPECT_EQ(t.ClassFont.lfWeight, 400);
}

} // namespace
