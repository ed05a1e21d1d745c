#include "forms/DataEntryForm.h"
#include "analysis/SieveCalculations.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"
#include "widgets/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace data_entry_test;
using testing_support::answers;

// A whole test: dry sieving down to No. 10, where the sample was split; the
// fines washed and sieved; a moisture sample; a 152H hydrometer test.
TSieve wholeTest() {
    TSieve s;
    s.BoreholeNumber = "BH1";
    s.TestedBy = "JS";
    s.WetSampleWeight = 612.5;
    s.DrySampleWeight = 598.3;
    s.PanWeight = 98.3;
    s.SplitSample = true;
    s.SplitSieve = 2;
    s.WeightAfterWash = 115.7;
    s.WashedPanWeight = 100;
    s.AirDriedWeight = 105.2;
    s.OvenDriedWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerWeightRetained = 0.5; // of the hydrometer sample
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    s.SieveRows = sieveRows({{75, "3 in", 0},
                             {50, "2 in", 0},
                             {25, "1 in", 35.5},
                             {9.5, "3/8 in", 60.25},
                             {4.75, "No. 4", 44.25},
                             {2, "No. 10", 40},
                             {0.85, "No. 20", 5.2},
                             {0.425, "No. 40", 4.1},
                             {0.075, "No. 200", 6.3}});
    s.HydrometerRows = readings({{2, 33, 20},
                                 {5, 28, 20},
                                 {15, 22, 21},
                                 {30, 18, 21.5},
                                 {60, 14, 22},
                                 {250, 10, 22},
                                 {1440, 7, 21}});
    return s;
}

// The points worked out by hand: sieve rows of the whole dry sample
// (CalcWeight 500), washed rows from the fraction passing the split (0.64) and
// the corrected weight (47.05 g, moisture 5.2 %), then the readings.
const QList<TSieveResults> kWholeTestPoints = {
    {75, 100},      {50, 100},      {25, 92.9},     {9.5, 80.85},   {4.75, 72},     {2, 64},
    {0.85, 52.9},   {0.425, 44.2},  {0.075, 30.8},  {0.0318, 70.1}, {0.0208, 59.5}, {0.0124, 46.7},
    {0.0089, 38.2}, {0.0064, 29.7}, {0.0032, 21.2}, {0.0013, 14.8},
};

void expectPoints(const QList<TSieveResults>& points) {
    ASSERT_EQ(points.size(), kWholeTestPoints.size());
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].Size, kWholeTestPoints[i].Size) << i;
        EXPECT_EQ(points[i].PercentPassing, kWholeTestPoints[i].PercentPassing) << i;
    }
}

TEST(DataEntryForm, WholeTestGivesThePointsWorkedOutByHand) {
    auto f = filled(wholeTest());
    EXPECT_EQ(f->CalcWeight->text(), "500");
    EXPECT_EQ(f->CorFactor->text(), "5.2");
    EXPECT_EQ(f->HydrometerSampleWgt->text(), "50");
    EXPECT_EQ(f->CorWeight->text(), "47.05");
    EXPECT_EQ(f->CalcWashedWeight->text(), "15.6");
    EXPECT_EQ(f->WashedSampleWeight->text(), "15.7");
    EXPECT_EQ(f->Accuracy->text(), "0.64");
    EXPECT_EQ(columnTexts(f->SieveGrid, Label),
              QStringList({"3 in", "2 in", "1 in", "3/8 in", "No. 4", "No. 10"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Cumulative), QStringList({"5.2", "9.3", "15.6"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Percent), QStringList({"52.90", "44.20", "30.80"}));
    EXPECT_TRUE(f->WashedSheetVisible());
    EXPECT_TRUE(answers().messages.empty());

    f->OKClick();
    expectPoints(f->Sieve.Results[0]);
    const TSieve& s = f->Sieve;
    ASSERT_EQ(s.SieveRows.size(), 9);
    EXPECT_EQ(s.SieveRows[5].SieveLabel, "No. 10");
    EXPECT_EQ(s.SieveRows[5].CumulativeWeight, 180);
    EXPECT_EQ(s.SieveRows[6].CumulativeWeight, 5.2);
    EXPECT_EQ(s.SieveRows[0].Checked, kSievePlotted);
    ASSERT_EQ(s.HydrometerRows.size(), 7);
    EXPECT_EQ(s.HydrometerRows[3].Temperature, 21.5);
    EXPECT_EQ(s.HydrometerRows[0].SoilDiameter, "0.0318");
    EXPECT_EQ(s.HydrometerWeightRetained, 0.5);
    EXPECT_EQ(s.HydrometerType, 152);
    EXPECT_EQ(s.SpecificGravity, 2.65);
    EXPECT_EQ(s.TestedBy, "JS");
    EXPECT_EQ(s.BoreholeNumber, "BH1");
}

TEST(DataEntryForm, CommaDecimalSeparatorGivesTheSameNumbers) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto f = filled(wholeTest());
    EXPECT_EQ(f->CorWeight->text(), "47,05");
    EXPECT_EQ(f->SieveGrid->Cell(Percent, 3), "80,85");
    EXPECT_EQ(f->HydrometerGrid->Cell(3, 0), "0,0318");
    f->OKClick();
    expectPoints(f->Sieve.Results[0]);
    EXPECT_EQ(f->Sieve.SieveRows[3].CumulativeWeight, 95.75);
}

TEST(DataEntryForm, HiddenRecalculationOfItsOwnResultIsStable) {
    // A stored analysis recomputed twice gives the same record.
    TSieve s = wholeTest();
    auto first = filled(s);
    first->OKClick();
    auto second = filled(first->Sieve);
    // The stored percentages come back into the grids before they are recomputed.
    EXPECT_EQ(second->SieveGrid->Cell(Percent, 2), "92.90");
    second->OKClick();
    expectPoints(second->Sieve.Results[0]);
    EXPECT_EQ(second->Sieve.SieveRows.size(), 9);
}

TEST(DataEntryForm, PercentagesNotComputedAreEmptiedAndNotPlotted) {
    auto f = filled(wholeTest());
    ASSERT_EQ(columnTexts(f->WashedGrid, Percent), QStringList({"52.90", "44.20", "30.80"}));
    // The whole hydrometer sample retained: no corrected weight, so no washed
    // percentage can be computed, and none of the earlier ones may stay.
    f->HydrometerWgtRetained->WriteValue(50);
    ASSERT_EQ(f->CorWeight->text(), "0");
    EXPECT_EQ(columnTexts(f->WashedGrid, Percent), QStringList({"", "", ""}));
    // A sieve row pushed past the total loses its percentage with the message.
    f->SieveGrid->SetCell(Retained, 2, "400");
    answers().clear();
    CalculateSieveData(f->Sheet);
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Weight Retained must be less than or equal to Total Weight."}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent),
              QStringList({"100.00", "100.00", "20.00", "7.95", "", ""}));
    f->OKClick();
    QList<double> sizes;
    for (const TSieveResults& p : f->Sieve.Results[0])
        sizes << p.Size;
    EXPECT_EQ(sizes, QList<double>({75, 50, 25, 9.5}));
}

// ---- the same test typed in, as a user enters it

void typeInto(TFloatEdit* edit, const QString& text) {
    edit->selectAll();
    key_input::type(edit, text);
}

// Types a cell's text and leaves the cell with Enter.
void typeCell(TColumnGrid* grid, int col, int row, const QString& text) {
    grid->SetCurrent(col, row);
    key_input::press(grid, key_input::keyOf(text[0]), text.left(1));
    QWidget* editor = grid->Editor();
    ASSERT_NE(editor, nullptr) << col << "," << row;
    key_input::release(editor, key_input::keyOf(text[0]), text.left(1));
    key_input::type(editor, text.mid(1));
    key_input::key(editor, Qt::Key_Return);
}

TEST(DataEntryForm, TypedTestGivesTheSamePoints) {
    TSieve blank;
    blank.SpecificGravity = 2.65;
    blank.HydrometerType = 152;
    blank.SieveRows = wholeTest().SieveRows;
    for (TSieveSizeData& row : blank.SieveRows) {
        row.WeightRetained = 0;
        row.Checked = kSievePlotted;
    }
    TDataEntryForm f;
    f.Sieve = blank;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_FALSE(f.WashedSheetVisible());

    f.SplitSample->click();
    EXPECT_TRUE(f.WashedSheetVisible());
    f.SplitSieveCombo->setCurrentIndex(f.SplitSieveCombo->findText("No. 10"));
    emit f.SplitSieveCombo->activated(f.SplitSieveCombo->currentIndex());
    EXPECT_EQ(f.Sieve.SplitSieve, 2);
    ASSERT_EQ(f.SieveGrid->RowCount(), 6);
    ASSERT_EQ(f.WashedGrid->RowCount(), 3);

    typeInto(f.WetSampleWeight, "612.5");
    typeInto(f.PanWeight, "98.3");
    typeInto(f.DrySampleWeight, "598.3");
    const QStringList weights = {"35.5", "60.25", "44.25", "40"};
    for (int i = 0; i < weights.size(); ++i)
        typeCell(f.SieveGrid, Retained, i + 2, weights[i]);
    EXPECT_EQ(columnTexts(f.SieveGrid, Percent).mid(2),
              QStringList({"92.90", "80.85", "72.00", "64.00"}));

    f.PageControl1->setCurrentWidget(f.WashedSieve1);
    typeInto(f.WeightAfterWash, "115.7");
    typeInto(f.WashedPanWeight, "100");
    const QStringList washed = {"5.2", "4.1", "6.3"};
    for (int i = 0; i < washed.size(); ++i)
        typeCell(f.WashedGrid, Retained, i, washed[i]);

    f.PageControl1->setCurrentWidget(f.Hydrometer);
    typeInto(f.AirDried, "105.2");
    typeInto(f.OvenDried, "100");
    typeInto(f.HydrometerWgt, "150");
    typeInto(f.HydrometerPanWgt, "100");
    typeInto(f.HydrometerWgtRetained, "0.5");
    f.PercentHydro->click();
    EXPECT_EQ(f.CorWeight->text(), "47.05");

    const QList<QStringList> rows = {{"2", "33", "20"},    {"5", "28", "20"},  {"15", "22", "21"},
                                     {"30", "18", "21.5"}, {"60", "14", "22"}, {"250", "10", "22"},
                                     {"1440", "7", "21"}};
    TColumnGrid* grid = f.HydrometerGrid;
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0) {
            grid->SetCurrent(0, r - 1);
            f.InsertBtn->click(); // on the last row: a new row at the end
            ASSERT_EQ(grid->Row(), r);
        }
        for (int c = 0; c < 3; ++c) {
            typeCell(grid, c, r, rows[r][c]);
            // Leaving the cell checks it and recalculates.
            EXPECT_TRUE(grid->TryMoveTo(c < 2 ? c + 1 : 0, r)) << r << "," << c;
        }
    }
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();

    f.OK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    expectPoints(f.Sieve.Results[0]);
    EXPECT_EQ(f.Sieve.WetSampleWeight, 612.5);
    EXPECT_EQ(f.Sieve.HydrometerWeightRetained, 0.5);
    EXPECT_TRUE(f.Sieve.SplitSample);
}

// ---- moisture defaults

// A blank test shown for typing, 152H on the total-sample basis.
std::unique_ptr<TDataEntryForm> shownBlank(const TSieve& s = TSieve()) {
    auto f = std::make_unique<TDataEntryForm>();
    f->Sieve = s;
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
}

TEST(DataEntryForm, MoistureDefaultsFollowTheWeightsAsFinallyTyped) {
    // The fields in the order typed: w(et), d(ry), p(an). Whatever the order, 1850, 1700 and 200
    // give a moisture sample of 1650 and 1500 g: 10 %.
    for (const char* order : {"wdp", "wpd", "pwd", "dpw", "pdw"}) {
        auto f = shownBlank();
        for (const char* c = order; *c; ++c) {
            if (*c == 'w') typeInto(f->WetSampleWeight, "1850");
            if (*c == 'd') typeInto(f->DrySampleWeight, "1700");
            if (*c == 'p') typeInto(f->PanWeight, "200");
        }
        EXPECT_EQ(f->AirDried->text(), "1650") << order;
        EXPECT_EQ(f->OvenDried->text(), "1500") << order;
        EXPECT_EQ(f->CorFactor->text(), "10") << order;
    }
}

TEST(DataEntryForm, TypedMoistureWeightsStayWhenTheSampleWeightsChange) {
    auto f = shownBlank();
    typeInto(f->WetSampleWeight, "1850");
    typeInto(f->DrySampleWeight, "1700");
    typeInto(f->PanWeight, "200");
    typeInto(f->AirDried, "105.2");
    typeInto(f->PanWeight, "300");
    EXPECT_EQ(f->AirDried->text(), "105.2"); // the user's own
    EXPECT_EQ(f->OvenDried->text(), "1400"); // still the default
    typeInto(f->OvenDried, "100");
    typeInto(f->DrySampleWeight, "1710");
    EXPECT_EQ(f->OvenDried->text(), "100");
    EXPECT_EQ(f->CorFactor->text(), "5.2");
    // A moisture field emptied by the user takes the default again.
    f->AirDried->selectAll();
    key_input::key(f->AirDried, Qt::Key_Delete);
    typeInto(f->PanWeight, "200");
    EXPECT_EQ(f->AirDried->text(), "1650");
}

TEST(DataEntryForm, StoredMoistureWeightsFollowOnlyWhenTheyAreTheDefaults) {
    TSieve s;
    s.WetSampleWeight = 1850;
    s.DrySampleWeight = 1700;
    s.PanWeight = 200;
    // Stored as defaulted: they follow a corrected pan weight.
    s.AirDriedWeight = 1650;
    s.OvenDriedWeight = 1500;
    {
        auto f = shownBlank(s);
        typeInto(f->PanWeight, "300");
        EXPECT_EQ(f->AirDried->text(), "1550");
        EXPECT_EQ(f->OvenDried->text(), "1400");
    }
    // Defaults as the field shows them: 598.3 - 98.3 is 499.999... in binary.
    s.WetSampleWeight = 612.5;
    s.DrySampleWeight = 598.3;
    s.PanWeight = 98.3;
    s.AirDriedWeight = 514.2;
    s.OvenDriedWeight = 500;
    {
        auto f = shownBlank(s);
        typeInto(f->PanWeight, "100");
        EXPECT_EQ(f->AirDried->text(), "512.5");
        EXPECT_EQ(f->OvenDried->text(), "498.3");
    }
    // A separate moisture sample stays.
    s.AirDriedWeight = 105.2;
    s.OvenDriedWeight = 100;
    auto f = shownBlank(s);
    typeInto(f->PanWeight, "300");
    EXPECT_EQ(f->AirDried->text(), "105.2");
    EXPECT_EQ(f->OvenDried->text(), "100");
    EXPECT_EQ(f->CorFactor->text(), "5.2");
}

// ---- a number being typed into a field

TEST(DataEntryForm, NoMessageWhileANumberIsTypedAndOneWhenTheFieldIsLeft) {
    const QString above = "Percent Passing must be less than or equal to 100. Check the readings "
                          "and the corrected weight.";
    TSieve s = wholeTest();
    s.HydrometerSampleWeight = 151.7; // 51.7 g of hydrometer sample
    auto f = shownBlank(s);
    f->PageControl1->setCurrentWidget(f->Hydrometer);
    TFloatEdit* retained = f->HydrometerWgtRetained;
    retained->setFocus();
    answers().clear();
    // At "51" the corrected weight is 0.66 g and every reading is far above
    // 100 %: no box may take the keys that follow.
    typeInto(retained, "51.7");
    EXPECT_EQ(retained->text(), "51.7");
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();
    retained->InternalExit();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(f->CorWeight->text(), "0");

    // A weight that still gives them when the field is left is told once, then.
    typeInto(retained, "51");
    EXPECT_TRUE(answers().messages.empty());
    retained->InternalExit();
    EXPECT_EQ(answers().messageTexts(), QStringList({above}));
    EXPECT_EQ(columnTexts(f->HydrometerGrid, 4), QStringList(7, QString()));
    answers().clear();
}

// A weight retained above the hydrometer sample gives no corrected weight:
// the results of the weight before it must not stay, nor be stored.
TEST(DataEntryForm, ARetainedWeightAboveTheSampleLeavesNoResultsBehind) {
    TSieve s = wholeTest(); // 50 g of hydrometer sample, moisture 5.2 %
    auto f = shownBlank(s);
    f->PageControl1->setCurrentWidget(f->Hydrometer);
    TFloatEdit* retained = f->HydrometerWgtRetained;
    retained->setFocus();
    answers().clear();
    typeInto(retained, "51.7");
    retained->InternalExit();
    EXPECT_EQ(f->CorWeight->text(), "-1.61"); // (50 - 51.7) / 1.052
    EXPECT_EQ(columnTexts(f->HydrometerGrid, 4), QStringList(7, QString()));
    f->OKClick();
    for (const TSieveResults& p : f->Sieve.Results[0])
        EXPECT_GE(p.Size, 0.075) << "a reading's point at " << p.Size;
    answers().clear();
}

// A new specific gravity takes effect at once: OK stores the results of the
// gravity it stores, as a fresh recalculation gives them.
TEST(DataEntryForm, ANewSpecificGravityRecomputesTheHydrometerResults) {
    TSieve s = wholeTest();
    auto f = filled(s);
    f->SpecificGravity->SetFloatValue(2.80);
    f->OKClick();
    s.SpecificGravity = 2.80;
    auto fresh = filled(s);
    fresh->OKClick();
    EXPECT_EQ(f->Sieve.SpecificGravity, 2.8);
    ASSERT_EQ(f->Sieve.Results[0].size(), fresh->Sieve.Results[0].size());
    for (int i = 0; i < f->Sieve.Results[0].size(); ++i) {
        EXPECT_EQ(f->Sieve.Results[0][i].Size, fresh->Sieve.Results[0][i].Size) << i;
        EXPECT_EQ(f->Sieve.Results[0][i].PercentPassing, fresh->Sieve.Results[0][i].PercentPassing)
            << i;
    }
    EXPECT_NE(f->Sieve.Results[0].constLast().PercentPassing, 14.8); // 2.65's
}

// ---- a typing mistake in a grid

TEST(DataEntryForm, AGridWeightIsToldWhenItsCellIsLeftAndTheWorkStays) {
    // What an earlier test's windows left (a closed help window's activation)
    // settles first: arriving while the test types, it would end the cell's
    // editor between two keys.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    TSieve s;
    s.DrySampleWeight = 1600;
    s.PanWeight = 100;
    s.SieveRows = sieveRows({{9.5, "3/8 in", 0}, {4.75, "No. 4", 0}});
    TDataEntryForm f;
    f.Sieve = s;
    f.show();
    QApplication::setActiveWindow(&f);
    TColumnGrid* grid = f.SieveGrid;
    grid->setFocus();
    grid->SetCurrent(Retained, 0);

    bool inKeyEvent = false;
    int duringKeyEvent = 0;
    answers().onMessage = [&](const dlg::MessageRequest& request) {
        duringKeyEvent += inKeyEvent;
        showRealBox(request);
    };
    // 2000 g retained on the first sieve of a 1500 g test, key by key.
    const QString typed = "2000";
    for (int i = 0; i < typed.size(); ++i) {
        const QString c = typed.mid(i, 1);
        QWidget* target = i == 0 ? static_cast<QWidget*>(grid) : grid->Editor();
        ASSERT_TRUE(target) << i;
        key_input::press(target, key_input::keyOf(c[0]), c);
        QPointer<QWidget> editor = grid->Editor();
        ASSERT_TRUE(editor) << i;
        inKeyEvent = true;
        key_input::release(editor, key_input::keyOf(c[0]), c);
        inKeyEvent = false;
        QCoreApplication::processEvents();
    }
    // Nothing is told while the weight is typed: a box would take the keys
    // that follow. It is told when the cell is left.
    EXPECT_EQ(duringKeyEvent, 0);
    EXPECT_TRUE(answers().messages.empty());
    key_input::key(grid->Editor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Weight Retained must be less than or equal to Total Weight."}));
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(int(Retained), 0));
    // The Return that closed the box comes up in the grid: no second box.
    key_input::release(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers().messages.size(), 1u);
    // Nothing typed is lost, and the weight can be put right.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(grid->Cell(Retained, 0), "2000");
    grid->SetCurrent(Retained, 0);
    typeCell(grid, Retained, 0, "200");
    EXPECT_EQ(grid->Cell(Percent, 0), "86.67");
}

TEST(DataEntryForm, WeightCellsTakeOnlyNumbers) {
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.SieveRows = sieveRows({{4.75, "No. 4", 0}, {2, "No. 10", 0}, {0.425, "No. 40", 0}});
    s.SplitSample = true;
    s.SplitSieve = 2;
    TDataEntryForm f;
    f.Sieve = s;
    f.show();
    QApplication::setActiveWindow(&f);
    // A typed cumulative weight above the first weight retained stands as typed.
    for (TColumnGrid* grid : {f.SieveGrid, f.WashedGrid}) {
        typeCell(grid, Cumulative, 0, "1a2b.5c");
        EXPECT_EQ(grid->Cell(Cumulative, 0), "12.5");
        typeCell(grid, Retained, grid->RowCount() - 1, "3x0");
        EXPECT_EQ(grid->Cell(Retained, grid->RowCount() - 1), "30");
    }
}

// ---- split

TEST(DataEntryForm, SplitSieveRowGoesWhereThePreferenceSays) {
    TSieve s;
    s.SieveRows = sieveRows({{4.75, "No. 4", 10}, {2, "No. 10", 10}, {0.425, "No. 40", 10}});
    auto labels = [](const TColumnGrid* g) { return columnTexts(g, Label); };
    {
        auto f = filled(s); // not split: every row in the sieve grid
        EXPECT_EQ(labels(f->SieveGrid), QStringList({"No. 4", "No. 10", "No. 40"}));
        EXPECT_EQ(labels(f->WashedGrid), QStringList({""}));
        EXPECT_FALSE(f->WashedSheetVisible());
        EXPECT_FALSE(f->SplitSieveCombo->isEnabled());
    }
    s.SplitSample = true;
    s.SplitSieve = 2.0;
    for (bool include : {true, false}) {
        auto f = filled(s, nullptr, include);
        EXPECT_EQ(f->SplitSieveCombo->currentText(), "No. 10");
        EXPECT_EQ(labels(f->SieveGrid),
                  include ? QStringList({"No. 4", "No. 10"}) : QStringList({"No. 4"}));
        EXPECT_EQ(labels(f->WashedGrid),
                  include ? QStringList({"No. 40"}) : QStringList({"No. 10", "No. 40"}));
    }
}

// Ticking the split shows the sieve the rows are split at, as opening a
// split test does: a new test splits at 2 mm, one without a split sieve at
// its last row; a size that no row has shows no sieve.
TEST(DataEntryForm, TickingTheSplitShowsTheSieveItSplitsAt) {
    TSieve s;
    s.SieveRows = sieveRows({{4.75, "No. 4", 10}, {2, "No. 10", 10}, {0.425, "No. 40", 10}});
    const struct {
        double splitSieve;
        QString shown;
        QStringList sieveGrid;
    } cases[] = {{2.0, "No. 10", {"No. 4", "No. 10"}},
                 {0, "No. 40", {"No. 4", "No. 10", "No. 40"}},
                 {3.3, "", {"No. 4"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitSieve);
        s.SplitSieve = c.splitSieve;
        auto f = filled(s);
        EXPECT_EQ(f->SplitSieveCombo->currentText(), "");
        f->SplitSample->click();
        EXPECT_EQ(f->SplitSieveCombo->currentText(), c.shown);
        EXPECT_EQ(columnTexts(f->SieveGrid, Label), c.sieveGrid);
    }
}

TEST(DataEntryForm, SplittingAndUnsplittingMovesRowsWithTheirPercentages) {
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.SieveRows = sieveRows(
        {{4.75, "No. 4", 100}, {2, "No. 10", 100}, {0.425, "No. 40", 50}, {0.075, "No. 200", 50}});
    auto f = filled(s);
    ASSERT_EQ(columnTexts(f->SieveGrid, Percent),
              QStringList({"80.00", "60.00", "50.00", "40.00"}));
    // Ticking the split with no sieve chosen splits at the last row.
    f->SplitSample->click();
    EXPECT_EQ(f->Sieve.SplitSieve, 0.075);
    EXPECT_EQ(f->SieveGrid->RowCount(), 4);
    // Splitting at No. 10: the washed rows have no corrected weight to
    // compute their percentages with, and keep none of the dry-sieve ones.
    f->SplitSieveCombo->setCurrentIndex(1);
    f->SplitSieveComboChange();
    EXPECT_EQ(columnTexts(f->SieveGrid, Label), QStringList({"No. 4", "No. 10"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Label), QStringList({"No. 40", "No. 200"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Percent), QStringList({"", ""}));
    EXPECT_DOUBLE_EQ(f->Sheet.PassingAtSplit, 0.6);
    // Unticking brings the washed rows back into the sieve grid.
    f->SplitSample->click();
    EXPECT_FALSE(f->WashedSheetVisible());
    EXPECT_EQ(columnTexts(f->SieveGrid, Label),
              QStringList({"No. 4", "No. 10", "No. 40", "No. 200"}));
    EXPECT_EQ(columnTexts(f->WashedGrid, Label), QStringList({""}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative),
              QStringList({"100.00", "200.00", "250.00", "300.00"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent),
              QStringList({"80.00", "60.00", "50.00", "40.00"}));
    f->OKClick();
    EXPECT_EQ(f->Sieve.SieveRows.size(), 4);
    EXPECT_EQ(f->Sieve.Results[0].size(), 4);
}

// ---- fill and OK details

TEST(DataEntryForm, WeightRetainedSignCarriesItsBasis) {
    struct Case {
        double stored;
        bool ofHydrometerSample;
        const char* shown;
        double back; // stored again on OK
    };
    const Case cases[] = {
        {12.5, true, "12.5", 12.5},
        {-12.5, false, "12.5", -12.5},
        {0, false, "0", 0},
    };
    for (const Case& c : cases) {
        TSieve s;
        s.HydrometerWeightRetained = c.stored;
        auto f = filled(s);
        EXPECT_EQ(f->PercentHydro->isChecked(), c.ofHydrometerSample) << c.stored;
        EXPECT_EQ(f->HydrometerWgtRetained->text(), c.shown);
        f->OKClick();
        EXPECT_EQ(f->Sieve.HydrometerWeightRetained, c.back);
    }
}

TEST(DataEntryForm, HydrometerTypeListNamesTheUserHydrometers) {
    THydrometerClass list;
    SUserDefHydro a, b, c;
    a.Name = "A";
    a.Indx = 153;
    b.Name = "B";
    b.Indx = 154;
    c.Name = "A";
    c.Indx = 155;
    list.Entries = {a, b, c};
    TSieve s;
    s.HydrometerType = 154;
    auto f = filled(s, &list);
    QStringList items;
    for (int i = 0; i < f->HydrometerTypeList->count(); ++i)
        items << f->HydrometerTypeList->itemText(i);
    EXPECT_EQ(items, QStringList({"151H", "152H", "A", "B", "A"}));
    EXPECT_EQ(f->HydrometerTypeList->currentText(), "B");
    // A name that is not unique takes the number of its last entry.
    f->HydrometerTypeList->setCurrentIndex(2);
    f->HydrometerTypeListChange();
    EXPECT_EQ(f->Sieve.HydrometerType, 155);

    // A deleted hydrometer leaves no selection, and OK keeps the stored type.
    s.HydrometerType = 170;
    auto g = filled(s, &list);
    EXPECT_EQ(g->HydrometerTypeList->currentIndex(), -1);
    g->OKClick();
    EXPECT_EQ(g->Sieve.HydrometerType, 170);
}

TEST(DataEntryForm, DuplicateSievesKeepTheDialogOpen) {
    struct Case {
        QList<TSieveSizeData> rows;
        const char* message; // "" for none
        const char* caption;
    };
    const Case cases[] = {
        {sieveRows({{2, "No. 10", 1}, {2.0, "No. 10b", 1}}),
         "You have entered two sieves with a size of '2' , please change the size of one and "
         "then click OK",
         "ERROR -> Trying to add duplicate sieve sizes."},
        {sieveRows({{2, "No. 10", 1}, {1, "No. 10", 1}}),
         "You have entered two sieves with a Label of 'No. 10' , please remove (or rename) one "
         "of then and then click OK",
         "ERROR -> Trying to add duplicate labels"},
        {sieveRows({{2, "No. 10", 1}, {1, "No. 10 ", 1}}), "", ""},
    };
    for (const Case& c : cases) {
        answers().clear();
        TSieve s;
        s.SieveRows = c.rows;
        TDataEntryForm f;
        f.Sieve = s;
        f.FormActivate();
        f.OK->click();
        if (*c.message) {
            ASSERT_EQ(answers().messages.size(), 1u);
            EXPECT_EQ(answers().messages[0].text, c.message);
            EXPECT_EQ(answers().messages[0].caption, c.caption);
            EXPECT_EQ(f.result(), 0);               // still open
            EXPECT_EQ(f.Sieve.SieveRows.size(), 2); // already written back
        } else {
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_EQ(f.result(), QDialog::Accepted);
        }
    }
}

TEST(DataEntryForm, EmptyGridsStoreNoRows) {
    auto f = filled(TSieve());
    EXPECT_EQ(f->SieveGrid->RowCount(), 1);
    EXPECT_EQ(f->HydrometerGrid->RowCount(), 1);
    f->OKClick();
    EXPECT_TRUE(f->Sieve.SieveRows.isEmpty());
    EXPECT_TRUE(f->Sieve.HydrometerRows.isEmpty());
    EXPECT_TRUE(f->Sieve.Results[0].isEmpty());
}

TEST(DataEntryForm, PlotCodesAndStoredPercentagesFillTheGrid) {
    TSieve s;
    s.SieveRows = sieveRows({{9.5, "a", 0, 0, 0},  // no code, no weight
                             {4.75, "b", 5, 0, 0}, // no code, a weight
                             {2, "c", 0, 0, kSieveNotPlotted},
                             {0.425, "d", 0, 0, kSievePlotted}});
    s.Results[0] = {{4.75, 61.234}, {0.4251, 12}, {0.425, 13}};
    auto f = filled(s);
    EXPECT_EQ(columnTexts(f->SieveGrid, Plot), QStringList({"", "X", "", "X"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Retained), QStringList({"0.00", "5.00", "0.00", "0.00"}));
    // Points are matched by their sizes in "0.000": the first one for the sieve grid.
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"", "61.23", "", "12.00"}));
    f->OKClick();
    EXPECT_EQ(f->Sieve.SieveRows[0].Checked, kSieveNotPlotted);
    EXPECT_EQ(f->Sieve.SieveRows[1].Checked, kSievePlotted);
}

TEST(DataEntryForm, ShowingFillsOnceAndKeepsAnEarlierFill) {
    TSieve s;
    s.TestedBy = "first";
    TDataEntryForm f;
    f.Sieve = s;
    f.FormActivate(); // a caller may fill before showing
    f.TestedBy->setText("typed");
    f.show();
    EXPECT_EQ(f.TestedBy->text(), "typed");
    f.hide();
    f.show(); // a new showing fills again
    EXPECT_EQ(f.TestedBy->text(), "first");
}

// ---- hydrometer grid

TEST(DataEntryForm, LeavingAHydrometerCellChecksItsRange) {
    struct Case {
        const char* type;
        int col;
        const char* text;
        const char* message; // "" when the move is allowed
    };
    const QString reading151 =
        "Readings for 151H Hydrometers must be between 1.000 and 1.038. Please change the input";
    const Case cases[] = {
        {"151H", 1, "1.0385", "151"},
        {"151H", 1, "1.038", ""},
        {"151H", 1, "", "151"}, // an empty reading reads as 0
        {"151H", 1, "0", ""},   // "0" passes unchecked
        {"152H", 1, "60.5", "Readings for 152H Hydrometers must be between 0 and 60."},
        {"152H", 1, "60", ""},
        {"152H", 2, "31", "Temperature must be between 16 and 30 degrees."},
        {"152H", 2, "16", ""},
        {"152H", 2, "0", ""},
    };
    for (const Case& c : cases) {
        answers().clear();
        TSieve s;
        s.HydrometerType = QString(c.type) == "151H" ? 151 : 152;
        s.HydrometerRows = readings({{2, 0, 0}, {5, 0, 0}});
        auto f = filled(s);
        TColumnGrid* grid = f->HydrometerGrid;
        grid->SetCell(c.col, 0, c.text);
        grid->SetCurrent(c.col, 0);
        const bool moved = grid->TryMoveTo(0, 1);
        QCoreApplication::processEvents(); // its message comes after the move
        const QString expected = QString(c.message) == "151" ? reading151 : QString(c.message);
        EXPECT_EQ(moved, expected.isEmpty()) << c.type << " " << c.text;
        // The recalculation that follows may add the temperature message of its own.
        if (expected.isEmpty()) {
            EXPECT_TRUE(answers().messages.empty()) << c.type << " " << c.text;
        } else {
            ASSERT_FALSE(answers().messages.empty()) << c.type << " " << c.text;
            EXPECT_EQ(answers().messages[0].text, expected);
            EXPECT_EQ(answers().messages[0].caption, "Error");
        }
    }
}

TEST(DataEntryForm, InsertAndDeleteHydrometerRows) {
    TSieve s;
    s.HydrometerRows = readings({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    auto f = filled(s);
    TColumnGrid* grid = f->HydrometerGrid;
    auto times = [&] { return columnTexts(grid, 0); };
    grid->SetCurrent(0, 2);
    f->DeleteBtnClick(); // third row: removed
    EXPECT_EQ(times(), QStringList({"1", "2"}));
    grid->SetCurrent(0, 1);
    f->DeleteBtnClick(); // second row: emptied
    EXPECT_EQ(times(), QStringList({"1", ""}));
    grid->SetCurrent(0, 0);
    f->DeleteBtnClick(); // first row: nothing
    EXPECT_EQ(times(), QStringList({"1", ""}));
    f->InsertBtnClick(); // on a row that is not the last: an empty row in its place
    EXPECT_EQ(times(), QStringList({"", "1", ""}));
    EXPECT_EQ(grid->Row(), 0);
    grid->SetCurrent(0, 2);
    f->InsertBtnClick(); // on the last row: a new row at the end
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Row(), 3);
    // Read-only columns cannot be selected.
    bool canSelect = true;
    f->HydrometerGridSelectCell(3, 0, canSelect);
    EXPECT_FALSE(canSelect);
}

TEST(DataEntryForm, GridsShowWhatCounts) {
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.SieveRows = sieveRows({{9.5, "a", 100}, {4.75, "b", -1}, {2, "c", 50, 0, kSieveNotPlotted}});
    s.HydrometerType = 152;
    s.HydrometerRows = readings({{2, 0, 20}});
    auto f = filled(s);
    f->SieveGrid->resize(400, 200);
    const QImage image = f->SieveGrid->RenderCells();
    const auto cell = [&](int col, int row) { return f->SieveGrid->CellRect(col, row); };
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    // Red is the plot mark's exact colour; text is any dark pixel.
    const auto hasInk = [&](const QRect& r, QRgb ink) {
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right() - 1; ++x) {
                const QRgb p = image.pixel(x, y);
                if (ink == red ? p == red : qGray(p) < 128) return true;
            }
        return false;
    };
    EXPECT_TRUE(hasInk(cell(Plot, 0), red));  // a cross in the plot mark
    EXPECT_FALSE(hasInk(cell(Plot, 2), red)); // none for a row not plotted
    EXPECT_TRUE(hasInk(cell(Retained, 0), black));
    EXPECT_FALSE(hasInk(cell(Retained, 1), black));   // a negative weight is hidden
    EXPECT_FALSE(hasInk(cell(Cumulative, 1), black)); // and so is its cumulative weight
    EXPECT_FALSE(hasInk(cell(Cumulative, 2), black)); // not plotted: hidden
    EXPECT_TRUE(hasInk(cell(Retained, 2), black));    // its weight still shows
    EXPECT_TRUE(hasInk(cell(Label, 2), black));
    // The hydrometer grid shows a reading of 0 as an empty cell.
    f->HydrometerGrid->resize(400, 100);
    const QImage h = f->HydrometerGrid->RenderCells();
    const QRect reading = f->HydrometerGrid->CellRect(1, 0);
    const QRect temperature = f->HydrometerGrid->CellRect(2, 0);
    bool readingInk = false, temperatureInk = false;
    for (int y = reading.top(); y < reading.bottom(); ++y)
        for (int x = reading.left(); x < reading.right() - 1; ++x) {
            readingInk |= qGray(h.pixel(x, y)) < 100;
            temperatureInk |= qGray(h.pixel(x + temperature.left() - reading.left(), y)) < 100;
        }
    EXPECT_FALSE(readingInk);
    EXPECT_TRUE(temperatureInk);
}

// A click on a plot mark of the sieve grid recomputes the rows below it.
TEST(DataEntryForm, RemovingThePlotMarkDropsTheRowAndKeepsItsTexts) {
    TSieve s;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    s.SieveRows = sieveRows({{9.5, "3/8 in", 120.5}, {4.75, "No. 4", 80}});
    s.HydrometerType = 152;
    s.SpecificGravity = 2.65;
    auto f = filled(s);
    ASSERT_EQ(columnTexts(f->SieveGrid, Cumulative), QStringList({"120.50", "200.50"}));
    // A click on the first row's plot mark.
    bool canSelect = false;
    f->SieveGrid->SetCurrent(Plot, 0);
    f->SieveGridSelectCell(Plot, 0, canSelect);
    EXPECT_TRUE(canSelect);
    f->SieveGridClick();
    EXPECT_EQ(f->SieveGrid->Cell(Plot, 0), "");
    EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative), QStringList({"120.50", "80.00"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.90", "84.00"}));
    // Weights of a row that is not plotted cannot be selected.
    f->SieveGridSelectCell(Retained, 0, canSelect);
    EXPECT_FALSE(canSelect);
    f->SieveGridClick(); // not on the plot mark: nothing
    EXPECT_EQ(f->SieveGrid->Cell(Plot, 0), "");
    f->SieveGridSelectCell(Plot, 0, canSelect);
    EXPECT_TRUE(canSelect);
    f->SieveGridClick();
    EXPECT_EQ(columnTexts(f->SieveGrid, Cumulative), QStringList({"120.50", "200.50"}));
    EXPECT_EQ(columnTexts(f->SieveGrid, Percent), QStringList({"75.90", "59.90"}));
}

} // namespace
