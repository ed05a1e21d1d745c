// A user who works with the keyboard alone: every field and every cell a
// test needs is reached and filled by keys, and what OK stores is what the
// same test stores when each value is put into its control directly.
#include "forms/DataEntryForm.h"
#include "forms/FormControls.h"
#include "forms/SieveSizesForm.h"
#include "platform/IniFile.h"
#include "records/SieveExchange.h"
#include "records/Workspace.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using namespace data_entry_test;
using testing_support::answers;

QWidget* focused() {
    return QApplication::focusWidget();
}

bool focusIn(const QWidget* target) {
    QWidget* f = focused();
    return f && (f == target || target->isAncestorOf(f));
}

void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(focused(), nullptr);
    key_input::key(focused(), key, mods);
    QCoreApplication::processEvents();
}

// Each character to the control that has the focus as it is typed: a grid
// opens its cell editor at the first one.
void typeKeys(const QString& text) {
    for (QChar c : text) {
        ASSERT_NE(focused(), nullptr);
        key_input::press(focused(), key_input::keyOf(c), QString(c));
        key_input::release(focused(), key_input::keyOf(c), QString(c));
    }
    QCoreApplication::processEvents();
}

// Tab until the control has the focus.
void tabTo(const QWidget* target) {
    for (int i = 0; i < 80 && !focusIn(target); ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(focusIn(target)) << target->metaObject()->className();
}

// A field reached with Tab, its text selected (Ctrl+A: a page shown with
// Ctrl+Tab gives its first field the focus without selecting) and typed over.
void fill(const QWidget* field, const QString& text) {
    tabTo(field);
    press(Qt::Key_A, Qt::ControlModifier);
    typeKeys(text);
}

// A new analysis as New Sieve Analysis makes it: one plotted row per standard
// sieve, one reading per standard time.
TSieve newAnalysis() {
    TSieve s;
    s.BoreholeNumber = "BH1";
    s.SampleNumber = "S1";
    s.TestNumber = "1";
    ResetSieve(s);
    s.SieveRows = sieveRows({{75, "3 in", 0},
                             {50, "2 in", 0},
                             {25, "1 in", 0},
                             {9.5, "3/8 in", 0},
                             {4.75, "No. 4", 0},
                             {2, "No. 10", 0},
                             {0.85, "No. 20", 0},
                             {0.425, "No. 40", 0},
                             {0.075, "No. 200", 0}});
    s.HydrometerRows = readings(
        {{2, 0, 0}, {5, 0, 0}, {15, 0, 0}, {30, 0, 0}, {60, 0, 0}, {250, 0, 0}, {1440, 0, 0}});
    return s;
}

// The test as the lab sheet gives it: dry sieving down to No. 10, where the
// sample was split; the fines washed and sieved; a moisture sample; a 152H
// hydrometer test.
const QStringList kDryWeights = {"", "", "35.5", "60.25", "44.25", "40"};
const QStringList kWashedWeights = {"5.2", "4.1", "6.3"};
const QList<QStringList> kReadings = {{"33", "20"}, {"28", "20"}, {"22", "21"}, {"18", "21.5"},
                                      {"14", "22"}, {"10", "22"}, {"7", "21"}};

// Row by row: Tab from the plot mark to the weight retained, the weight, Tab
// over the cumulative weight to the next row's plot mark; Tab from the last
// cell leaves the grid.
void typeGridWeights(TColumnGrid* grid, const QStringList& weights) {
    for (int r = 0; r < weights.size(); ++r) {
        ASSERT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(0, r));
        press(Qt::Key_Tab);
        ASSERT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(3, r));
        typeKeys(weights[r]);
        press(Qt::Key_Tab);
        ASSERT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(4, r));
        press(Qt::Key_Tab);
    }
    EXPECT_FALSE(focusIn(grid));
}

void enterByKeys(TDataEntryForm& f) {
    fill(f.TestedBy, "JS");
    tabTo(f.SplitSample);
    press(Qt::Key_Space);
    ASSERT_TRUE(f.WashedSheetVisible());
    tabTo(f.SplitSieveCombo);
    press(Qt::Key_Up); // No. 4
    press(Qt::Key_Down);
    ASSERT_EQ(f.SplitSieveCombo->currentText(), "No. 10");
    fill(f.WetSampleWeight, "612.5");
    press(Qt::Key_Tab);
    typeKeys("598.3");
    press(Qt::Key_Tab);
    typeKeys("98.3");
    tabTo(f.SieveGrid);
    typeGridWeights(f.SieveGrid, kDryWeights);

    // On to the washed sieve page, from a field of the page.
    tabTo(f.WetSampleWeight);
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.PageControl1->currentWidget(), f.WashedSieve1);
    fill(f.WeightAfterWash, "115.7");
    fill(f.WashedPanWeight, "100");
    tabTo(f.WashedGrid);
    typeGridWeights(f.WashedGrid, kWashedWeights);

    tabTo(f.WeightAfterWash);
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.PageControl1->currentWidget(), f.Hydrometer);
    fill(f.AirDried, "105.2");
    fill(f.OvenDried, "100");
    fill(f.HydrometerWgt, "150");
    fill(f.HydrometerPanWgt, "100");
    fill(f.HydrometerWgtRetained, "0.5");
    tabTo(f.PercentTotal);
    press(Qt::Key_Down); // "of Hydrometer Sample"
    press(Qt::Key_Space);
    ASSERT_TRUE(f.PercentHydro->isChecked());
    fill(f.SpecificGravity, "2.65");
    tabTo(f.HydrometerTypeList);
    press(Qt::Key_Down);
    ASSERT_EQ(f.HydrometerTypeList->currentText(), "152H");

    // Readings and temperatures beside the standard times: Tab goes from the
    // time to the reading, the temperature and the next time.
    tabTo(f.HydrometerGrid);
    TColumnGrid* grid = f.HydrometerGrid;
    for (int r = 0; r < kReadings.size(); ++r) {
        ASSERT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(0, r));
        press(Qt::Key_Tab);
        typeKeys(kReadings[r][0]);
        press(Qt::Key_Tab);
        typeKeys(kReadings[r][1]);
        press(Qt::Key_Tab);
    }
    EXPECT_FALSE(focusIn(grid));

    // Enter in a field presses OK.
    tabTo(f.HydrometerWgt);
    press(Qt::Key_Return);
}

// The same values put into each control and cell directly, each field left
// as Tab leaves it.
void enterCellByCell(TDataEntryForm& f) {
    const auto field = [](TFloatEdit* e, const QString& text) {
        e->setText(text);
        e->InternalExit();
    };
    f.TestedBy->setText("JS");
    f.SplitSample->click();
    field(f.WetSampleWeight, "612.5");
    field(f.DrySampleWeight, "598.3");
    field(f.PanWeight, "98.3");
    for (int r = 0; r < kDryWeights.size(); ++r)
        if (!kDryWeights[r].isEmpty()) f.SieveGrid->SetCell(3, r, kDryWeights[r]);
    f.SieveGridExit();
    field(f.WeightAfterWash, "115.7");
    field(f.WashedPanWeight, "100");
    for (int r = 0; r < kWashedWeights.size(); ++r)
        f.WashedGrid->SetCell(3, r, kWashedWeights[r]);
    f.WashedGridExit();
    field(f.AirDried, "105.2");
    field(f.OvenDried, "100");
    field(f.HydrometerWgt, "150");
    field(f.HydrometerPanWgt, "100");
    field(f.HydrometerWgtRetained, "0.5");
    f.PercentHydro->click();
    f.SpecificGravity->SetFloatValue(2.65);
    f.HydrometerTypeList->setCurrentIndex(1);
    f.HydrometerTypeListChange();
    for (int r = 0; r < kReadings.size(); ++r) {
        f.HydrometerGrid->SetCell(1, r, kReadings[r][0]);
        f.HydrometerGrid->SetCell(2, r, kReadings[r][1]);
    }
    f.HydrometerGridExit();
    f.OK->click();
}

QStringList exchangeText(const TSieve& s) {
    TIniFile ini;
    WriteSieveExchange(ini, s, QStringLiteral("T"), QStringLiteral("P1"));
    return QString::fromUtf8(ini.Text()).split(QStringLiteral("\r\n"));
}

} // namespace

TEST(KeyboardEntry, AWholeWashedTestWithAHydrometerPartIsEnteredByKeysAlone) {
    const TSieve blank = newAnalysis();
    TDataEntryForm byKeys;
    byKeys.Sieve = blank;
    byKeys.show();
    QApplication::setActiveWindow(&byKeys);
    QCoreApplication::processEvents();
    enterByKeys(byKeys);
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();
    ASSERT_FALSE(byKeys.isVisible());
    EXPECT_EQ(byKeys.result(), QDialog::Accepted);

    TDataEntryForm byCells;
    byCells.Sieve = blank;
    byCells.show();
    QApplication::setActiveWindow(&byCells);
    enterCellByCell(byCells);
    ASSERT_EQ(byCells.result(), QDialog::Accepted);

    EXPECT_EQ(exchangeText(byKeys.Sieve), exchangeText(byCells.Sieve));
    // The points worked out by hand: the dry rows of the whole 500 g sample,
    // the washed rows from the 64 % that passed No. 10, the first reading.
    const QList<TSieveResults>& points = byKeys.Sieve.Results[0];
    ASSERT_EQ(points.size(), 16);
    EXPECT_EQ(points[2].Size, 25);
    EXPECT_EQ(points[2].PercentPassing, 92.9);
    EXPECT_EQ(points[5].PercentPassing, 64);
    EXPECT_EQ(points[8].Size, 0.075);
    EXPECT_EQ(points[8].PercentPassing, 30.8);
    EXPECT_EQ(points[9].Size, 0.0318);
    EXPECT_EQ(points[9].PercentPassing, 70.1);
    EXPECT_EQ(byKeys.Sieve.HydrometerType, 152);
    EXPECT_EQ(byKeys.Sieve.SpecificGravity, 2.65);
    EXPECT_EQ(byKeys.Sieve.HydrometerWeightRetained, 0.5);
    EXPECT_EQ(byKeys.Sieve.TestedBy, "JS");
}

// In the Sieve Sizes editor Tab goes from a sieve's number to its size: a
// sieve added by keys is stored with the size typed.
TEST(KeyboardEntry, ASieveSizeIsTypedAfterItsNumberWithTab) {
    TWorkspace workspace;
    workspace.SieveSizeList = {{4.75, "No. 4"}, {2, "No. 10"}};
    TSieveSizeForm f(nullptr, &workspace);
    f.show();
    QApplication::setActiveWindow(&f);
    QCoreApplication::processEvents();
    tabTo(f.InsertBtn);
    press(Qt::Key_Space); // an empty row below No. 4
    tabTo(f.SizeGrid);
    ASSERT_EQ(f.SizeGrid->currentRow(), 1);
    ASSERT_EQ(f.SizeGrid->currentColumn(), 0);
    typeKeys("No. 40");
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIn(f.SizeGrid));
    EXPECT_EQ(f.SizeGrid->currentColumn(), 1);
    typeKeys("0.425");
    tabTo(f.OkBtn); // through No. 10's cells and out of the grid

    press(Qt::Key_Space);
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(workspace.SieveSizeList.size(), 3);
    EXPECT_EQ(workspace.SieveSizeList[1].Label, "No. 10");
    EXPECT_EQ(workspace.SieveSizeList[2].Label, "No. 40"); // sorted by size
    EXPECT_EQ(workspace.SieveSizeList[2].Size, 0.425);
}
