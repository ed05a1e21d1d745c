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

// ---- a dry analysis and a 151H hydrometer part, by keys alone

namespace {

// Eight sieves sieved dry, five readings of a 151H hydrometer at the
// standard times.
TSieve newDryAnalysis() {
    TSieve s;
    s.BoreholeNumber = "BH2";
    s.SampleNumber = "S4";
    s.TestNumber = "1";
    ResetSieve(s);
    s.SieveRows = sieveRows({{19, "3/4 in", 0},
                             {9.5, "3/8 in", 0},
                             {4.75, "No. 4", 0},
                             {2, "No. 10", 0},
                             {0.85, "No. 20", 0},
                             {0.425, "No. 40", 0},
                             {0.15, "No. 100", 0},
                             {0.075, "No. 200", 0}});
    s.HydrometerRows = readings({{2, 0, 0}, {5, 0, 0}, {15, 0, 0}, {30, 0, 0}, {60, 0, 0}});
    return s;
}

} // namespace

// The lab sheet, typed with decimal commas where the regional separator is
// a point. The figures are worked by hand from ASTM D422:
//  - dry sample 612.4 - 112.4 = 500.0 g; the weights retained add up to
//    0, 12.5, 36.3, 77.5, 133.1, 196.5, 268.4 and 307.1 g, passing
//    (1 - c / 500) x 100 = 100, 97.5, 92.74, 84.5, 73.38, 60.7, 46.32, 38.58 %;
//  - hygroscopic moisture of the whole sample: wet 625.9 - 112.4 = 513.5 g,
//    dry 500 g, (513.5 - 500) / 500 = 2.7 %;
//  - hydrometer sample 160.25 - 110.25 = 50 g, of the total sample with
//    77.5 g retained on No. 10: W = 50 x 500 / 513.5 / (1 - 77.5 / 500)
//    = 57.6159.. g, truncated to 57.61 g;
//  - each reading, Gs 2.70: P = (100000 / W) x Gs / (Gs - 1) x (R - 1)
//    truncated to 0.1 %, L = 16.295 - 264.5 (R - 1) cm, K from Table 3 at
//    the whole degree (20: 0.01344, 21: 0.01328, 22: 0.01312) and
//    D = K sqrt(L / T) truncated to 0.0001 mm:
//      2 min  1.013  20   P 35.839 -> 35.8   L 12.8565  D 0.034076 -> 0.034
//      5 min  1.011  20   P 30.326 -> 30.3   L 13.3855  D 0.021990 -> 0.0219
//     15 min  1.0085 21   P 23.433 -> 23.4   L 14.0468  D 0.012851 -> 0.0128
//     30 min  1.007  21.5 P 19.298 -> 19.2   L 14.4435  D 0.009215 -> 0.0092
//     60 min  1.0055 22   P 15.163 -> 15.1   L 14.8403  D 0.006525 -> 0.0065
TEST(KeyboardEntry, ADryAnalysisWithA151HPartIsEnteredByKeysWithDecimalCommas) {
    TDataEntryForm f;
    f.Sieve = newDryAnalysis();
    f.show();
    QApplication::setActiveWindow(&f);
    QCoreApplication::processEvents();
    ASSERT_FALSE(f.WashedSheetVisible());

    // From the test date, Tab leaves for Tested By.
    f.DateTimePicker1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    typeKeys("Walker");
    fill(f.WetSampleWeight, "625,9");
    fill(f.DrySampleWeight, "612,4");
    fill(f.PanWeight, "112,4");
    tabTo(f.SieveGrid);
    typeGridWeights(f.SieveGrid, {"0", "12,5", "23,8", "41,2", "55,6", "63,4", "71,9", "38,7"});
    EXPECT_EQ(f.CalcWeight->text(), "500");
    EXPECT_EQ(columnTexts(f.SieveGrid, Percent), QStringList({"100.00", "97.50", "92.74", "84.50",
                                                              "73.38", "60.70", "46.32", "38.58"}));

    // The hidden washed page is passed over: Ctrl+Tab goes to the hydrometer.
    tabTo(f.WetSampleWeight);
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.PageControl1->currentWidget(), f.Hydrometer);
    EXPECT_EQ(f.CorFactor->text(), "2.7");
    fill(f.HydrometerWgt, "160,25");
    fill(f.HydrometerPanWgt, "110,25");
    fill(f.HydrometerWgtRetained, "77,5");
    ASSERT_TRUE(f.PercentTotal->isChecked());
    fill(f.SpecificGravity, "2,7");
    tabTo(f.HydrometerTypeList);
    ASSERT_EQ(f.HydrometerTypeList->currentText(), "151H");
    const QList<QStringList> sheet = {
        {"1,013", "20"}, {"1,011", "20"}, {"1,0085", "21"}, {"1,007", "21,5"}, {"1,0055", "22"}};
    tabTo(f.HydrometerGrid);
    TColumnGrid* grid = f.HydrometerGrid;
    for (int r = 0; r < sheet.size(); ++r) {
        ASSERT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(0, r));
        press(Qt::Key_Tab);
        typeKeys(sheet[r][0]);
        press(Qt::Key_Tab);
        typeKeys(sheet[r][1]);
        press(Qt::Key_Tab);
    }
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();
    EXPECT_EQ(f.HydrometerSampleWgt->text(), "50");
    EXPECT_EQ(f.CorWeight->text(), "57.61");
    EXPECT_EQ(f.SpecificGravity->text(), "2.70");
    EXPECT_EQ(columnTexts(grid, 3), QStringList({"0.034", "0.0219", "0.0128", "0.0092", "0.0065"}));
    EXPECT_EQ(columnTexts(grid, 4), QStringList({"35.8", "30.3", "23.4", "19.2", "15.1"}));
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"20", "20", "21", "21.5", "22"}));

    tabTo(f.HydrometerWgt);
    press(Qt::Key_Return); // OK
    ASSERT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(answers().messages.empty()) << answers().messageTexts().join("\n").toStdString();
    const TSieve& s = f.Sieve;
    EXPECT_EQ(s.TestedBy, "Walker");
    EXPECT_EQ(s.WetSampleWeight, 625.9);
    EXPECT_EQ(s.DrySampleWeight, 612.4);
    EXPECT_EQ(s.PanWeight, 112.4);
    EXPECT_FALSE(s.SplitSample);
    EXPECT_EQ(s.HydrometerSampleWeight, 160.25);
    EXPECT_EQ(s.HydrometerPanWeight, 110.25);
    EXPECT_EQ(s.HydrometerWeightRetained, -77.5); // of the total sample
    EXPECT_EQ(s.SpecificGravity, 2.7);
    EXPECT_EQ(s.HydrometerType, 151);
    ASSERT_EQ(s.SieveRows.size(), 8);
    EXPECT_EQ(s.SieveRows[7].WeightRetained, 38.7);
    EXPECT_EQ(s.HydrometerRows[3].Temperature, 21.5);
    EXPECT_EQ(s.HydrometerRows[2].Reading, 1.0085);
    const QList<TSieveResults> expected = {
        {19, 100},      {9.5, 97.5},    {4.75, 92.74},  {2, 84.5},     {0.85, 73.38},
        {0.425, 60.7},  {0.15, 46.32},  {0.075, 38.58}, {0.034, 35.8}, {0.0219, 30.3},
        {0.0128, 23.4}, {0.0092, 19.2}, {0.0065, 15.1}};
    ASSERT_EQ(s.Results[0].size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.Results[0][i].Size, expected[i].Size) << i;
        EXPECT_EQ(s.Results[0][i].PercentPassing, expected[i].PercentPassing) << i;
    }
}
