// Entries no test can have are refused where they are typed, with a message,
// and never stored: leaving the field or cell, or pressing OK (with the mouse
// or with Enter from the field just typed into), leaves the record as it was.
#include "forms/DataEntryForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

using namespace data_entry_test;
using testing_support::answers;

const QString kDry = "Dry Sample Weight must be greater than 0: the pan cannot weigh as much as "
                     "the dry sample and pan.";
const QString kWashed = "Dry Sample Weight of the washed sample must be greater than 0: the pan "
                        "cannot weigh as much as the dry sample and pan.";
const QString kHydrometer = "Sample Weight of the hydrometer sample must be greater than 0: the "
                            "pan cannot weigh as much as the sample and pan.";
const QString kNegative = "Weights cannot be negative. Please change the input.";

// Sieving of 200 g (295 g with its 95 g pan), split for washing; a 152H test.
TSieve splitTest() {
    TSieve s;
    s.WetSampleWeight = 300;
    s.DrySampleWeight = 295;
    s.PanWeight = 95;
    s.SplitSample = true;
    s.SplitSieve = 2;
    s.WeightAfterWash = 150;
    s.WashedPanWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    s.SieveRows = sieveRows(
        {{9.5, "3/8 in", 50}, {4.75, "No. 4", 40}, {2, "No. 10", 30}, {0.075, "No. 200", 20}});
    s.HydrometerRows = readings({{2, 30, 20}, {5, 25, 20}});
    return s;
}

std::unique_ptr<TDataEntryForm> shownWithRefusals(const TSieve& s) {
    auto f = std::make_unique<TDataEntryForm>();
    f->Sieve = s;
    f->show();
    QApplication::setActiveWindow(f.get());
    QCoreApplication::processEvents();
    answers().clear();
    return f;
}

void typeIntoControl(QWidget* w, const QString& text) {
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    key_input::type(w, text);
}

// A weight typed into a field, then the field left with Tab (true) or OK
// pressed with Enter from it (false).
struct FieldCase {
    const char* name;
    TFloatEdit* TDataEntryForm::*field;
    const char* typed;
    QString message; // empty: taken
    const char* shownAfter;
};

} // namespace

TEST(ImpossibleEntries, AFieldGivesBackItsWeightWhenTheEntryIsRefused) {
    const FieldCase cases[] = {
        {"dry sample and pan as heavy as the pan", &TDataEntryForm::DrySampleWeight, "95", kDry,
         "295"},
        {"dry sample and pan lighter than the pan", &TDataEntryForm::DrySampleWeight, "94.9", kDry,
         "295"},
        {"dry sample and pan heavier", &TDataEntryForm::DrySampleWeight, "250", "", "250"},
        {"dry sample and pan cleared to 0", &TDataEntryForm::DrySampleWeight, "0", kDry, "295"},
        {"dry sample and pan negative", &TDataEntryForm::DrySampleWeight, "-5", kNegative, "295"},
        {"pan as heavy as the sample and pan", &TDataEntryForm::PanWeight, "295", kDry, "95"},
        {"pan lighter", &TDataEntryForm::PanWeight, "100", "", "100"},
        {"no pan", &TDataEntryForm::PanWeight, "0", "", "0"},
        {"wet sample negative", &TDataEntryForm::WetSampleWeight, "-1", kNegative, "300"},
        {"washed pan too heavy", &TDataEntryForm::WashedPanWeight, "150", kWashed, "100"},
        {"washed sample and pan too light", &TDataEntryForm::WeightAfterWash, "60", kWashed, "150"},
        {"hydrometer pan too heavy", &TDataEntryForm::HydrometerPanWgt, "151", kHydrometer, "100"},
        {"moisture weight negative", &TDataEntryForm::OvenDried, "-0.5", kNegative, "200"},
        {"weight retained on No. 10 negative", &TDataEntryForm::HydrometerWgtRetained, "-2",
         kNegative, "0"},
    };
    for (bool byEnter : {false, true})
        for (const FieldCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byEnter ? ", Enter" : ", Tab"));
            auto f = shownWithRefusals(splitTest());
            TFloatEdit* field = (*f).*(c.field);
            for (QWidget* page = field; page; page = page->parentWidget())
                f->PageControl1->setCurrentWidget(page);
            typeIntoControl(field, c.typed);
            EXPECT_TRUE(answers().messages.empty()); // nothing while typing
            if (byEnter) {
                key_input::key(field, Qt::Key_Return);
            } else {
                key_input::key(field, Qt::Key_Tab);
            }
            QCoreApplication::processEvents();
            if (c.message.isEmpty()) {
                EXPECT_TRUE(answers().messages.empty());
                EXPECT_EQ(field->text(), c.shownAfter);
                continue;
            }
            EXPECT_EQ(answers().messageTexts(), QStringList({c.message}));
            EXPECT_EQ(field->text(), c.shownAfter);
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_TRUE(f->isVisible());
            // OK with what stands now stores the weight that came back.
            answers().clear();
            f->OK->click();
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(f->Sieve.DrySampleWeight, 295);
            EXPECT_EQ(f->Sieve.PanWeight, 95);
            EXPECT_EQ(f->Sieve.WashedPanWeight, 100);
            EXPECT_EQ(f->Sieve.HydrometerPanWeight, 100);
            EXPECT_GE(f->Sieve.OvenDriedWeight, 0);
            EXPECT_EQ(f->Sieve.WetSampleWeight, 300);
        }
}

// A negative weight retained or cumulative weight is refused when its cell
// is left: the cell stays current with what was typed, to be put right; OK
// is refused while it stands, from either grid.
TEST(ImpossibleEntries, ANegativeWeightInAGridIsRefusedWhereTyped) {
    for (bool washed : {false, true})
        for (int col : {int(Retained), int(Cumulative)}) {
            SCOPED_TRACE(std::string(washed ? "washed" : "sieve") + " column " +
                         std::to_string(col));
            TSieve s = splitTest();
            // Cumulative weights are typed above the first weight retained.
            if (col == Cumulative)
                for (TSieveSizeData& row : s.SieveRows)
                    row.WeightRetained = 0;
            auto f = shownWithRefusals(s);
            TColumnGrid* grid = washed ? f->WashedGrid : f->SieveGrid;
            f->PageControl1->setCurrentWidget(washed ? f->WashedSieve1 : f->SieveSheet);
            grid->setFocus();
            grid->SetCurrent(col, 0);
            key_input::press(grid, Qt::Key_Minus, "-");
            ASSERT_NE(grid->Editor(), nullptr);
            key_input::release(grid->Editor(), Qt::Key_Minus, "-");
            key_input::type(grid->Editor(), "5");
            key_input::key(grid->Editor(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            // (A negative cumulative weight also gives a percentage above 100,
            // told as every such percentage is.)
            ASSERT_FALSE(answers().messages.empty());
            EXPECT_EQ(answers().messageTexts().last(), kNegative);
            EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(col, 0));
            EXPECT_EQ(grid->Cell(col, 0), "-5");
            // A click on another cell is refused the same way.
            answers().clear();
            EXPECT_FALSE(grid->TryMoveTo(ColPlot, 0));
            QCoreApplication::processEvents();
            EXPECT_EQ(answers().messageTexts(), QStringList({kNegative}));
            // OK, from another control: the message, the grid's page and cell.
            answers().clear();
            f->PageControl1->setCurrentWidget(f->Hydrometer);
            f->HydrometerWgt->setFocus();
            QCoreApplication::processEvents();
            answers().clear();
            const TSieve before = f->Sieve;
            f->OK->click();
            EXPECT_EQ(answers().messageTexts(), QStringList({kNegative}));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->PageControl1->currentWidget(), washed ? f->WashedSieve1 : f->SieveSheet);
            EXPECT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(col, 0));
            EXPECT_EQ(f->Sieve.SieveRows.size(), before.SieveRows.size());
            const int stored = washed ? 3 : 0;
            EXPECT_EQ(f->Sieve.SieveRows[stored].WeightRetained,
                      before.SieveRows[stored].WeightRetained);
            EXPECT_EQ(f->Sieve.SieveRows[stored].CumulativeWeight,
                      before.SieveRows[stored].CumulativeWeight);
            // Put right, it is stored.
            answers().clear();
            grid->SetCell(col, 0, "5");
            f->OK->click();
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_FALSE(f->isVisible());
        }
}

// Leaving a grid (by a click elsewhere) with a negative weight in its cell:
// the message, and the grid takes the focus back.
TEST(ImpossibleEntries, LeavingTheGridWithANegativeWeightTakesTheFocusBack) {
    auto f = shownWithRefusals(splitTest());
    TColumnGrid* grid = f->SieveGrid;
    grid->setFocus();
    grid->SetCurrent(Retained, 1);
    key_input::press(grid, Qt::Key_Minus, "-");
    key_input::release(grid->Editor(), Qt::Key_Minus, "-");
    key_input::type(grid->Editor(), "1");
    f->TestedBy->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(), QStringList({kNegative}));
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(int(Retained), 1));

    // Cancel clicked from there closes the dialog, with no word of the cell
    // it throws away.
    answers().clear();
    key_input::click(f->CancelBtn, f->CancelBtn->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(answers().messages.empty());
}

// A hydrometer cell: a negative time is refused as a reading out of range
// is; and OK pressed while such a cell is still being typed into, or after
// the hydrometer was changed under the readings, is refused too.
// OK pressed on another page than the refused entry's (readings stored under
// the other hydrometer type): the dialog shows that page, with the cell
// current and the focus in it.
TEST(ImpossibleEntries, OkShowsThePageOfTheRefusedEntry) {
    TSieve s = splitTest();
    s.HydrometerType = 151; // its readings 30 and 25 are 152H readings
    auto f = shownWithRefusals(s);
    f->PageControl1->setCurrentWidget(f->SieveSheet);
    f->WetSampleWeight->setFocus();
    QCoreApplication::processEvents();
    answers().clear();
    f->OK->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Readings for 151H Hydrometers must be between 1.000 and 1.038. Please "
                           "change the input"}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PageControl1->currentWidget(), f->Hydrometer);
    EXPECT_EQ(QApplication::focusWidget(), f->HydrometerGrid);
    EXPECT_EQ(std::pair(f->HydrometerGrid->Col(), f->HydrometerGrid->Row()),
              std::pair(int(ColReading), 0));
}

TEST(ImpossibleEntries, HydrometerReadingsOutOfRangeAreNeverStored) {
    auto f = shownWithRefusals(splitTest());
    f->PageControl1->setCurrentWidget(f->Hydrometer);
    TColumnGrid* grid = f->HydrometerGrid;
    grid->setFocus();
    grid->SetCurrent(ColTime, 1);
    key_input::press(grid, Qt::Key_Minus, "-");
    key_input::release(grid->Editor(), Qt::Key_Minus, "-");
    key_input::type(grid->Editor(), "5");
    key_input::key(grid->Editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Times cannot be negative. Please change the input."}));
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(int(ColTime), 1));
    grid->SetCell(ColTime, 1, "5");

    // A reading of 75 typed, and OK pressed at once.
    answers().clear();
    grid->SetCurrent(ColReading, 0);
    grid->SetCell(ColReading, 0, "75");
    f->OK->click();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Readings for 152H Hydrometers must be between 0 and 60."}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Sieve.HydrometerRows[0].Reading, 30);
    grid->SetCell(ColReading, 0, "30");

    // 152H readings kept when the hydrometer becomes a 151H.
    answers().clear();
    f->HydrometerTypeList->setCurrentIndex(0);
    f->HydrometerTypeListChange();
    answers().clear();
    f->OK->click();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Readings for 151H Hydrometers must be between 1.000 and 1.038. Please "
                           "change the input"}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Sieve.HydrometerRows[0].Reading, 30);
}

// OK clicked while the grid holds a refused weight: one message, not one for
// leaving the grid and another from OK. The window system hands the press and
// the release over as two events: a box that the press brings up is up when
// the release reaches the button that took the press.
TEST(ImpossibleEntries, OkClickedFromARefusedCellTellsItOnce) {
    auto f = shownWithRefusals(splitTest());
    std::function<void()> pendingRelease;
    answers().onMessage = [&pendingRelease](const dlg::MessageRequest& request) {
        showRealBox(request, [&pendingRelease] {
            if (pendingRelease) std::exchange(pendingRelease, nullptr)();
        });
    };
    TColumnGrid* grid = f->SieveGrid;
    grid->setFocus();
    grid->SetCurrent(Retained, 1);
    key_input::press(grid, Qt::Key_Minus, "-");
    key_input::release(grid->Editor(), Qt::Key_Minus, "-");
    key_input::type(grid->Editor(), "5");
    key_input::key(grid->Editor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(answers().messageTexts(), QStringList({kNegative}));
    // The box gone, the dialog is active again with the cell current.
    QApplication::setActiveWindow(f.get());
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(int(Retained), 1));

    // The release while a box the press brought up is still up, or handled
    // with the press before anything the press queued.
    for (bool releaseWithPress : {false, true}) {
        SCOPED_TRACE(releaseWithPress ? "release with the press" : "release during a box");
        answers().messages.clear();
        const TSieve before = f->Sieve;
        QPushButton* ok = f->OK;
        const QPointF at(ok->rect().center()), global(ok->mapToGlobal(ok->rect().center()));
        ok->setFocus(Qt::MouseFocusReason);
        QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        pendingRelease = [&] { QApplication::sendEvent(ok, &up); };
        QApplication::sendEvent(ok, &down);
        if (releaseWithPress) std::exchange(pendingRelease, nullptr)();
        QCoreApplication::processEvents();
        if (pendingRelease) std::exchange(pendingRelease, nullptr)();
        QCoreApplication::processEvents();
        EXPECT_EQ(answers().messageTexts(), QStringList({kNegative}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Sieve.SieveRows[1].WeightRetained, before.SieveRows[1].WeightRetained);
        QApplication::setActiveWindow(f.get());
        grid->setFocus();
        QCoreApplication::processEvents();
    }
}

// Weights retained whose running sum passes the dry sample weight are
// refused like the other impossible entries: where the weight is typed, and
// by OK, which keeps the dialog open at the sieve whose cumulative weight
// passes it. Nothing is stored with percentages left blank.
TEST(ImpossibleEntries, WeightsRetainedBeyondTheDrySampleKeepTheDialogOpenAtTheirCell) {
    const QString kRetained = "Weight Retained must be less than or equal to Total Weight.";
    // 200 g of dry sample; 50, 40 and 30 g retained: 120.01 g on the second
    // sieve brings the sum to 200.01 g.
    auto f = shownWithRefusals(splitTest());
    const TSieve before = f->Sieve;
    TColumnGrid* grid = f->SieveGrid;
    grid->setFocus();
    grid->SetCurrent(Retained, 1);
    key_input::press(grid, Qt::Key_1, "1");
    key_input::release(grid->Editor(), Qt::Key_1, "1");
    key_input::type(grid->Editor(), "20.01");
    EXPECT_TRUE(answers().messages.empty());
    key_input::key(grid->Editor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(), QStringList({kRetained}));
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(int(Retained), 1));
    answers().clear();
    f->OK->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(), QStringList({kRetained}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(f->Sieve.SieveRows[1].WeightRetained, before.SieveRows[1].WeightRetained);

    // A pan weighed afterwards that leaves 115 g of dry sample: said when the
    // pan is left, and OK stays at the last sieve, whose 120 g passes it.
    auto g = shownWithRefusals(splitTest());
    typeIntoControl(g->PanWeight, "180");
    key_input::key(g->PanWeight, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(), QStringList({kRetained}));
    answers().clear();
    g->OK->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(), QStringList({kRetained}));
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(std::pair(g->SieveGrid->Col(), g->SieveGrid->Row()), std::pair(int(Retained), 2));
    EXPECT_EQ(g->Sieve.PanWeight, 95);
    answers().clear();
}

// Cancel is Cancel: after a weight the program refused (typed, Enter, then
// Down, the error answered), the first click on Cancel closes the dialog
// with nothing judged and nothing told again, from the grid as from a field.
TEST(ImpossibleEntries, CancelClosesAtTheFirstClickAfterARefusedWeight) {
    for (bool inGrid : {true, false}) {
        SCOPED_TRACE(inGrid ? "grid" : "field");
        auto f = shownWithRefusals(splitTest());
        const TSieve before = f->Sieve;
        answers().onMessage = [](const dlg::MessageRequest& request) { showRealBox(request); };
        if (inGrid) {
            TColumnGrid* grid = f->SieveGrid;
            grid->setFocus();
            grid->SetCurrent(Retained, 0);
            key_input::press(grid, Qt::Key_2, "2");
            key_input::release(grid->Editor(), Qt::Key_2, "2");
            key_input::type(grid->Editor(), "000");
            key_input::key(grid->Editor(), Qt::Key_Return);
            key_input::key(grid, Qt::Key_Down);
        } else {
            typeIntoControl(f->PanWeight, "1000");
            key_input::key(f->PanWeight, Qt::Key_Return); // OK, refused
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(answers().messages.size(), 1u);
        QApplication::setActiveWindow(f.get());
        QCoreApplication::processEvents();
        answers().clear();
        key_input::click(f->CancelBtn, f->CancelBtn->rect().center());
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join('|').toStdString();
        answers().onMessage = nullptr;
        EXPECT_EQ(f->Sieve.SieveRows[0].WeightRetained, before.SieveRows[0].WeightRetained);
    }
    answers().clear();
}

// "Wt. Retained on No. 10" typed beyond what there is is refused when the
// field is left, and no figure of an earlier key stays meanwhile: 20000 g
// shows no corrected weight (not the one of 2000 g) until it is refused.
// Of the hydrometer sample (50 g) 60 g would give a negative corrected
// weight; of the total sample (200 g) 200 g would leave nothing to pass.
TEST(ImpossibleEntries, AWeightRetainedOnNo10BeyondItsSampleIsRefusedWhereTyped) {
    const struct {
        bool ofHydrometerSample;
        const char* typed;
        QString message;
    } cases[] = {
        {false, "20000", "Wt. Retained on No. 10 cannot be more than 10000 g."},
        {true, "60",
         "Wt. Retained on No. 10 cannot be more than the Sample Weight of the hydrometer sample."},
        {false, "200", "Wt. Retained on No. 10 must be less than the Dry Sample Weight."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = shownWithRefusals(splitTest());
        f->PageControl1->setCurrentWidget(f->Hydrometer);
        (c.ofHydrometerSample ? f->PercentHydro : f->PercentTotal)->click();
        const QString corrected = f->CorWeight->text();
        const QString passing = f->HydrometerGrid->Cell(ColPassing, 0);
        ASSERT_NE(corrected, "0");
        answers().clear();
        typeIntoControl(f->HydrometerWgtRetained, c.typed);
        EXPECT_TRUE(answers().messages.empty());
        if (QString(c.typed) == "20000") {
            EXPECT_EQ(f->CorWeight->text(), "0");
            EXPECT_EQ(f->HydrometerGrid->Cell(ColPassing, 0), "");
        }
        key_input::key(f->HydrometerWgtRetained, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers().messageTexts(), QStringList({c.message}));
        EXPECT_EQ(f->HydrometerWgtRetained->text(), "0");
        EXPECT_EQ(f->CorWeight->text(), corrected);
        EXPECT_EQ(f->HydrometerGrid->Cell(ColPassing, 0), passing);
        EXPECT_EQ(QApplication::focusWidget(), f->HydrometerWgtRetained);
    }
    answers().clear();
}
