/*
 * Edits one sieve test record, `Sieve`, in a three-tab dialog: sieve data, washed sieve and
 * hydrometer readings. FormActivate copies the record into the fields and grids once per showing
 * while `Filling` is set, and places each sieve row in either the sieve grid or the washed grid by
 * comparing its size with the split sieve. Field and grid handlers then call the calculation
 * functions with the form, which recompute the shaded, read-only fields and columns. OKClick reads
 * every control back into `Sieve`, builds the results and refuses the close when two sieve rows
 * share a size or label. The static SelectedRow and SelectedCol are written by the select-cell
 * handlers and read by the click handlers.
 */
#include "analysis/DataEntryForm.h"

#include "analysis/HydrometerCalculations.h"
#include "analysis/Recalculation.h"
#include "analysis/SieveCalculations.h"
#include "analysis/UserHydrometers.h"
#include "graphs/FloatEdit.h"
#include "platform/ColumnGrid.h"
#include "platform/CommandGuard.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/FixedLayout.h"
#include "platform/Help.h"
#include "platform/NumberText.h"
#include "platform/SpinEdit.h"
#include "records/ProgramState.h"
#include "shell/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// Static, so shared by every instance of the form; FormActivate resets both to 0. The select-cell
// handlers write them before deciding whether the cell may be selected, so a refused cell is still
// recorded here.
int TDataEntryForm::SelectedRow = 0;
int TDataEntryForm::SelectedCol = 0;

namespace {

// Column indices shared by the sieve grid and the washed grid; ColPlot holds an "X" when the row
// is plotted.
enum SieveColumn { ColPlot, ColLabel, ColSize, ColRetained, ColCumulative, ColPercent };

const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);

// Read-only fields and cells are shaded in the tooltip background colour.
QColor shadeColor() {
    // Read from the application palette at each call, so a control or cell takes the colour in
    // force when it is made or drawn.
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, int w = 130) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 17);
    return label;
}

// A label over each grid column, its lines centred.
void addHeaderLabels(QWidget* parent, int x, int bottom, const QList<int>& widths,
                     const QStringList& texts) {
    // Labels are laid out left to right, each as wide as its grid column and 48 pixels tall,
    // ending at `bottom`. With x = 236 and widths 28, 60, …, the second label starts at 264.
    // `widths` needs at least as many entries as `texts`.
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QLabel(texts[i], parent);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont f = parent->font();
        f.setPointSize(7);
        label->setFont(f);
        label->setGeometry(x, bottom - 48, widths[i], 48);
        x += widths[i];
    }
}

QString twoDecimals(double value) {
    return numtext::formatFloat(QStringLiteral("0.00"), value);
}

// A grid that holds no rows still shows one blank row; that row is no data.
bool sieveGridEmpty(const TColumnGrid* grid) {
    // Only a grid of exactly one row with an empty label and an empty size counts as empty;
    // weights in that row are ignored.
    return grid->RowCount() == 1 && grid->Cell(ColLabel, 0).isEmpty() &&
           grid->Cell(ColSize, 0).isEmpty();
}

bool hydrometerGridEmpty(const TColumnGrid* grid) {
    // The same test on the first three hydrometer columns: time, reading and temperature.
    return grid->RowCount() == 1 && grid->Cell(0, 0).isEmpty() && grid->Cell(1, 0).isEmpty() &&
           grid->Cell(2, 0).isEmpty();
}

// Cuts a grid to the rows placed in it; with none it keeps one blank row.
void cutGrid(TColumnGrid* grid, int placed) {
    if (placed == 0) {
        // Cutting to one row may leave that row's old text in place, so it is cleared to match the
        // blank row that sieveGridEmpty and hydrometerGridEmpty look for.
        grid->SetRowCount(1);
        grid->ClearRow(0);
    } else {
        grid->SetRowCount(placed);
    }
}

// The sieve rows of a grid as the record holds them, with each row's percent text.
void readSieveRows(const TColumnGrid* grid, QList<TSieveSizeData>& rows, QStringList& percents) {
    // Appends to `rows` and `percents` without clearing them, so two grids can be read into one
    // list in grid order. An empty grid adds nothing. Each row's plot flag comes from
    // GridRowPlotted, and each number goes through StrToFloatOrZero.
    if (sieveGridEmpty(grid)) return;
    for (int r = 0; r < grid->RowCount(); ++r) {
        TSieveSizeData row;
        row.Checked = GridRowPlotted(grid, r) ? kSievePlotted : kSieveNotPlotted;
        row.SieveLabel = grid->Cell(ColLabel, r);
        row.SieveSize = StrToFloatOrZero(grid->Cell(ColSize, r));
        row.WeightRetained = StrToFloatOrZero(grid->Cell(ColRetained, r));
        row.CumulativeWeight = StrToFloatOrZero(grid->Cell(ColCumulative, r));
        rows.append(row);
        percents.append(grid->Cell(ColPercent, r));
    }
}

bool includeSplitSieve() {
    // Without a main window (tests, tools) the preference has its default, on.
    return MainForm ? MainForm->IncludeSplitSieve : true;
}

void showError(const QString& text, const QString& caption) {
    // A message box with only an Ok button and no icon, used for the duplicate-row errors.
    dlg::messageBox(text, caption, dlg::Ok, dlg::Icon::None);
}

} // namespace

// ---- construction

TDataEntryForm::TDataEntryForm(QWidget* owner) : QDialog(owner) {
    // The pages are built in tab order: sieve, washed, hydrometer. The washed tab is hidden or
    // shown later by the split check box.
    setWindowTitle(QStringLiteral("Data Entry"));
    setFixedSize(590, 435);
    // The compact 8-point face the form's fixed layout is drawn for.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 590, 393);
    CreateSievePage();
    CreateWashedPage();
    CreateHydrometerPage();
    PageControl1->setCurrentIndex(0);

    OK = new QPushButton(QStringLiteral("Ok"), this);
    OK->setGeometry(339, 402, 75, 25);
    OK->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(422, 402, 75, 25);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setGeometry(505, 402, 75, 25);
    HelpBtn->setAutoDefault(false);
    // ModalResult is set to Accepted before OKClick so that the duplicate check can reset it to 0.
    // The dialog closes only if it is still Accepted afterwards; otherwise it stays open with the
    // values already written to `Sieve`.
    connect(OK, &QPushButton::clicked, this, platform::guarded([this] {
                ModalResult = QDialog::Accepted;
                OKClick();
                if (ModalResult == QDialog::Accepted) accept();
            }));
    // Cancel closes without OKClick. Changes that handlers such as SplitSampleClick,
    // SplitSieveComboChange and HydrometerTypeListChange have already written to `Sieve` remain in
    // it.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
    // Drawn for the 8-point face at 96 dpi; grown as a whole where the face
    // shown needs more room.
    FitFixedLayoutToText(this);
}

TDataEntryForm::~TDataEntryForm() {
    // The controls outlive this part of the form while they are destroyed;
    // no handler may reach it from them then.
    for (TFloatEdit* edit :
         {WetSampleWeight, DrySampleWeight, PanWeight, WeightAfterWash, WashedPanWeight, AirDried,
          OvenDried, HydrometerWgt, HydrometerPanWgt, HydrometerWgtRetained})
        edit->SavedOnChange = nullptr;
    // The grid callbacks are cleared for the same reason. OnCellChanging is set only on the
    // hydrometer grid, and clearing it on the other two has no effect.
    for (TColumnGrid* grid : {SieveGrid, WashedGrid, HydrometerGrid}) {
        grid->OnExit = nullptr;
        grid->OnKeyUp = nullptr;
        grid->OnCellChanging = nullptr;
        grid->OnSelectCell = nullptr;
        grid->OnClick = nullptr;
        grid->OnDrawCell = nullptr;
    }
}

namespace {

TFloatEdit* addNumber(QWidget* parent, const QString& label, int labelX, int x, int y,
                      const QString& hint, int labelWidth = 130) {
    // The label is at least `labelWidth` wide, and wider when the gap up to the edit is larger.
    addLabel(parent, label, labelX, y + 3, std::max(labelWidth, x - labelX - 2));
    auto* edit = new TFloatEdit(parent);
    // The edit is 80 pixels wide but never extends past x = 232. At x = 156 it is 76 wide, at x =
    // 160 it is 72, and at x = 136 the full 80.
    edit->setGeometry(x, y, std::min(80, 232 - x), 21);
    edit->setToolTip(hint);
    return edit;
}

void makeReadOnly(TFloatEdit* edit) {
    edit->setReadOnly(true);
    // Read-only fields keep click focus so their text can still be selected and copied.
    edit->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, shadeColor());
    edit->setPalette(p);
}

// One header text per SieveColumn, in the same order.
const QStringList kSieveHeaders = {
    QStringLiteral("Plot"),
    QStringLiteral("Sieve\nNo."),
    QStringLiteral("Sieve\nSize\n(mm)"),
    QStringLiteral("Weight\nRetained\n(g)"),
    QStringLiteral("Cumulative\nWeight\nRetained"),
    QStringLiteral("Cumulative\n%\nPassing"),
};

} // namespace

// Builds the layout shared by the sieve and washed pages. Every column starts with no editor, and
// only the two weight columns are then given number editors, so label, size and percent cannot be
// typed into. All columns start 60 wide; FormActivate later narrows the plot column to 28, which
// matches the 28 used by the header labels here.
TColumnGrid* TDataEntryForm::CreateSieveGrid(QWidget* page) {
    addHeaderLabels(page, 236, 56, {28, 60, 60, 60, 60, 60}, kSieveHeaders);
    auto* grid = new TColumnGrid(page);
    grid->setGeometry(236, 58, 347, 300);
    grid->SetColCount(6);
    for (int c = 0; c < 6; ++c) {
        grid->SetColWidth(c, 60);
        grid->SetColumnEditor(c, TCellEditor::None);
    }
    // Weights take only numbers, as the hydrometer readings do.
    grid->SetColumnEditor(ColRetained, TCellEditor::Float);
    grid->SetColumnEditor(ColCumulative, TCellEditor::Float);
    grid->SetDefaultRowHeight(18);
    return grid;
}

void TDataEntryForm::CreateSievePage() {
    SieveSheet = new QWidget;
    PageControl1->addTab(SieveSheet, QStringLiteral("Sieve Data"));
    QWidget* p = SieveSheet;

    addLabel(p, QStringLiteral("Test Date:"), 8, 11);
    DateTimePicker1 = new QDateEdit(p);
    DateTimePicker1->setGeometry(100, 8, 130, 21);
    DateTimePicker1->setCalendarPopup(true);
    // The regional short date, always with a four-digit year.
    QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    // A short format such as "M/d/yy" becomes "M/d/yyyy"; a format that already has "yyyy" is left
    // as it is.
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    DateTimePicker1->setDisplayFormat(dateFormat);
    DateTimePicker1->setToolTip(QStringLiteral("Date test was conducted."));
    addLabel(p, QStringLiteral("Tested By:"), 8, 39);
    TestedBy = new QLineEdit(p);
    TestedBy->setGeometry(100, 36, 130, 21);
    TestedBy->setToolTip(QStringLiteral("Person that conducted the test"));
    addLabel(p, QStringLiteral("User Defined:"), 8, 67);
    UserDefined = new QLineEdit(p);
    UserDefined->setGeometry(100, 64, 130, 21);
    UserDefined->setToolTip(QStringLiteral("Any extra information"));

    SplitSample = new QCheckBox(QStringLiteral("Sample Split for Washing"), p);
    SplitSample->setGeometry(8, 98, 220, 17);
    SplitSample->setToolTip(QStringLiteral("Check if sample was split"));
    // `clicked` is emitted only by user action, not by setChecked, so FormActivate can set the box
    // without running SplitSampleClick.
    connect(SplitSample, &QCheckBox::clicked, this,
            platform::guarded([this] { SplitSampleClick(); }));
    addLabel(p, QStringLiteral("Sieve Used for Split:"), 8, 127);
    SplitSieveCombo = new QComboBox(p);
    SplitSieveCombo->setGeometry(130, 124, 100, 21);
    SplitSieveCombo->setMaxVisibleItems(12);
    SplitSieveCombo->setToolTip(QStringLiteral("Select the sieve that was used for the split"));
    // `activated` fires only when the user picks an entry, so the setCurrentIndex calls made
    // during filling do not reach SplitSieveComboChange.
    connect(SplitSieveCombo, &QComboBox::activated, this,
            platform::guarded([this] { SplitSieveComboChange(); }));

    WetSampleWeight = addNumber(p, QStringLiteral("Wet Sample & Pan Wt. (g):"), 8, 156, 164,
                                QStringLiteral("Weight of the wet sample and pan"), 140);
    // The moisture defaults follow the wet weight as well.
    WetSampleWeight->SetOnChange([this](TNumericEdit*) { WetSampleWeightChange(); });
    DrySampleWeight = addNumber(p, QStringLiteral("Dry Sample & Pan Wt. (g):"), 8, 156, 192,
                                QStringLiteral("Weight of the dry sample and pan"), 140);
    DrySampleWeight->SetOnChange([this](TNumericEdit*) { DrySampleWeightChange(); });
    PanWeight = addNumber(p, QStringLiteral("Weight of Pan (g):"), 8, 156, 220,
                          QStringLiteral("Weight of the pan"), 140);
    PanWeight->SetOnChange([this](TNumericEdit*) { PanWeightChange(); });
    CalcWeight = addNumber(p, QStringLiteral("Dry Sample Weight (g):"), 8, 156, 248,
                           QStringLiteral("Calculated dry sample weight"), 140);
    makeReadOnly(CalcWeight);

    SieveGrid = CreateSieveGrid(p);
    // The callbacks route to the member handlers; the destructor clears them again.
    SieveGrid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect) {
        SieveGridDrawCell(painter, col, row, rect);
    };
    SieveGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        SieveGridSelectCell(col, row, canSelect);
    };
    SieveGrid->OnClick = [this] { SieveGridClick(); };
    SieveGrid->OnKeyUp = [this](int key) { SieveGridKeyUp(key); };
    SieveGrid->OnExit = [this] { SieveGridExit(); };
}

void TDataEntryForm::CreateWashedPage() {
    WashedSieve1 = new QWidget;
    PageControl1->addTab(WashedSieve1, QStringLiteral("Washed Sieve"));
    auto* group = new QGroupBox(QStringLiteral("After Wash Weights"), WashedSieve1);
    group->setGeometry(6, 6, 224, 170);
    WeightAfterWash =
        addNumber(group, QStringLiteral("Dry Sample and Pan (g): "), 8, 136, 24,
                  QStringLiteral("Weight of dry sample and pan used for washed sieve"));
    WeightAfterWash->SetOnChange([this](TNumericEdit*) { WeightAfterWashChange(); });
    WashedPanWeight = addNumber(group, QStringLiteral("Weight of Pan (g):"), 8, 136, 52,
                                QStringLiteral("Weight of the pan used for the washed sieve"));
    WashedPanWeight->SetOnChange([this](TNumericEdit*) { WashedPanWeightChange(); });
    WashedSampleWeight = addNumber(group, QStringLiteral("Dry Sample Weight (g):"), 8, 136, 80,
                                   QStringLiteral("Calculated weight of the dry sample"));
    makeReadOnly(WashedSampleWeight);
    CalcWashedWeight = addNumber(group, QStringLiteral("Weight after sieving (g):"), 8, 136, 108,
                                 QStringLiteral("Calculated weight after sieving"));
    makeReadOnly(CalcWashedWeight);
    Accuracy = addNumber(group, QStringLiteral("% Accuracy:"), 8, 136, 136,
                         QStringLiteral("Calculated accuracy of the sieve analysis"));
    makeReadOnly(Accuracy);

    // The washed page reuses the sieve grid layout and columns; its handlers pass WashedGrid and
    // WashedCumulativeMode instead.
    WashedGrid = CreateSieveGrid(WashedSieve1);
    WashedGrid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect) {
        WashedGridDrawCell(painter, col, row, rect);
    };
    WashedGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        WashedGridSelectCell(col, row, canSelect);
    };
    WashedGrid->OnClick = [this] { WashedGridClick(); };
    WashedGrid->OnKeyUp = [this](int key) { WashedGridKeyUp(key); };
    WashedGrid->OnExit = [this] { WashedGridExit(); };
}

void TDataEntryForm::CreateHydrometerPage() {
    Hydrometer = new QWidget;
    PageControl1->addTab(Hydrometer, QStringLiteral("Hydrometer"));

    auto* moisture = new QGroupBox(QStringLiteral("Hydroscopic Moisture"), Hydrometer);
    moisture->setGeometry(6, 2, 250, 104);
    AirDried = addNumber(
        moisture, QStringLiteral("Wet Sample Weight (g):"), 8, 160, 20,
        QStringLiteral("Weight of the wet sample used for calculating the hydroscopic moisture"),
        150);
    AirDried->SetOnChange([this](TNumericEdit*) { AirDriedChange(); });
    // `textEdited` is raised only by typing, not by WriteValue, so these flags mark moisture
    // weights the user entered, as opposed to the defaults the calculations fill in.
    connect(AirDried, &QLineEdit::textEdited, this, [this] { AirDriedEntered = true; });
    OvenDried = addNumber(
        moisture, QStringLiteral("Dry Sampled Weight (g):"), 8, 160, 48,
        QStringLiteral("Weight of the dry sample used for calculating the hydroscopic moisture"),
        150);
    OvenDried->SetOnChange([this](TNumericEdit*) { OvenDriedChange(); });
    connect(OvenDried, &QLineEdit::textEdited, this, [this] { OvenDriedEntered = true; });
    CorFactor = addNumber(moisture, QStringLiteral("Moisture Percentage:"), 8, 160, 76,
                          QStringLiteral("Calculated hydroscopic moisture"), 150);
    makeReadOnly(CorFactor);

    auto* sample = new QGroupBox(Hydrometer);
    sample->setGeometry(6, 108, 250, 252);
    HydrometerWgt =
        addNumber(sample, QStringLiteral("Sample & Pan Weight (g):"), 8, 160, 10,
                  QStringLiteral("Weight of the sample and pan used for the hydrometer test"), 150);
    HydrometerWgt->SetOnChange([this](TNumericEdit*) { HydrometerWgtChange(); });
    HydrometerPanWgt =
        addNumber(sample, QStringLiteral("Weight of Pan (g):"), 8, 160, 36,
                  QStringLiteral("Weight of the pan used for the hydrometer test"), 150);
    HydrometerPanWgt->SetOnChange([this](TNumericEdit*) { HydrometerPanWgtChange(); });
    HydrometerSampleWgt = addNumber(sample, QStringLiteral("Sample Weight (g):"), 8, 160, 62,
                                    QStringLiteral("Calculated weight of the sample"), 150);
    makeReadOnly(HydrometerSampleWgt);
    HydrometerWgtRetained = addNumber(
        sample, QStringLiteral("Wt. Retained on No. 10 (g):"), 8, 160, 88,
        QStringLiteral("Weight of the sample retained on the sieve used for washing"), 150);
    HydrometerWgtRetained->SetOnChange([this](TNumericEdit*) { HydrometerWgtRetainedChange(); });
    // The choice between these two buttons is stored as the sign of HydrometerWeightRetained in
    // OKClick; see FormActivate for the decoding.
    PercentTotal = new QRadioButton(QStringLiteral("of Total Sample"), sample);
    PercentTotal->setGeometry(16, 112, 200, 17);
    PercentTotal->setToolTip(QStringLiteral("Check if % of total sample weight"));
    PercentTotal->setChecked(true);
    PercentHydro = new QRadioButton(QStringLiteral("of Hydrometer Sample"), sample);
    PercentHydro->setGeometry(16, 132, 200, 17);
    PercentHydro->setToolTip(QStringLiteral("Check if % of hydrometer weight"));
    // Both buttons go to the same handler, which only recalculates the hydrometer weights.
    connect(PercentTotal, &QRadioButton::clicked, this,
            platform::guarded([this] { PercentTotalClick(); }));
    connect(PercentHydro, &QRadioButton::clicked, this,
            platform::guarded([this] { PercentTotalClick(); }));
    CorWeight = addNumber(sample, QStringLiteral("Corrected Weight (g):"), 8, 160, 156,
                          QStringLiteral("Calculated corrected weight of the sample"), 150);
    makeReadOnly(CorWeight);
    addLabel(sample, QStringLiteral("Specific Gravity:"), 8, 187, 150);
    SpecificGravity = new TRealSpinEdit(sample);
    SpecificGravity->setGeometry(160, 184, 80, 21);
    // Specific gravity is limited to 2.45–2.85 in steps of 0.01, shown with two decimals. The 2.65
    // is replaced by the record's value at each fill.
    SpecificGravity->MinFloatValue = 2.45;
    SpecificGravity->MaxFloatValue = 2.85;
    SpecificGravity->FloatIncrement = 0.01;
    SpecificGravity->Precision = 2;
    SpecificGravity->SetFloatValue(2.65);
    addLabel(sample, QStringLiteral("Hydrometer Type:"), 8, 215, 150);
    HydrometerTypeList = new QComboBox(sample);
    HydrometerTypeList->setGeometry(160, 212, 80, 21);
    connect(HydrometerTypeList, &QComboBox::activated, this,
            platform::guarded([this] { HydrometerTypeListChange(); }));

    // These widths are used both for the header labels and for the grid columns, so the two stay
    // aligned.
    const QList<int> widths = {61, 60, 61, 61, 61};
    addHeaderLabels(Hydrometer, 262, 56, widths,
                    {QStringLiteral("Time\n(min)"), QStringLiteral("Corrected\nReading"),
                     QStringLiteral("Temp.\n(Celcius)"), QStringLiteral("Soil\nDiameter\n(mm)"),
                     QStringLiteral("%\nPassing")});
    HydrometerGrid = new TColumnGrid(Hydrometer);
    HydrometerGrid->setGeometry(262, 58, 321, 270);
    HydrometerGrid->SetColCount(5);
    // Column names, one per column, in the order of the header labels.
    const QStringList names = {QStringLiteral("Time"), QStringLiteral("CorrectedReading"),
                               QStringLiteral("Tempature"), QStringLiteral("SoilDiameter"),
                               QStringLiteral("PercentPassing")};
    for (int c = 0; c < 5; ++c) {
        HydrometerGrid->SetColumnName(c, names[c]);
        HydrometerGrid->SetColWidth(c, widths[c]);
        HydrometerGrid->SetColumnEditor(c, TCellEditor::Float);
    }
    // Soil diameter and percent passing are computed, so they are read-only and shaded like the
    // read-only fields.
    for (int c : {3, 4}) {
        HydrometerGrid->SetColumnReadOnly(c, true);
        HydrometerGrid->SetColumnColor(c, shadeColor());
    }
    HydrometerGrid->SetDefaultRowHeight(18);
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPointSize(8);
    HydrometerGrid->setFont(gridFont);
    HydrometerGrid->GridLineColor = QColor(192, 192, 192);
    HydrometerGrid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect) {
        HydrometerGridDrawCell(painter, col, row, rect);
    };
    HydrometerGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        HydrometerGridSelectCell(col, row, canSelect);
    };
    HydrometerGrid->OnCellChanging = [this](int oldRow, int oldCol, int newRow, int newCol,
                                            bool& allow) {
        HydrometerGridCellChanging(oldRow, oldCol, newRow, newCol, allow);
    };
    HydrometerGrid->OnExit = [this] { HydrometerGridExit(); };

    // Insert and Delete act only on the hydrometer grid.
    InsertBtn = new QPushButton(QStringLiteral("Insert"), Hydrometer);
    InsertBtn->setGeometry(262, 334, 75, 25);
    InsertBtn->setToolTip(QStringLiteral("Insert a sieve size"));
    InsertBtn->setAutoDefault(false);
    connect(InsertBtn, &QPushButton::clicked, this,
            platform::guarded([this] { InsertBtnClick(); }));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), Hydrometer);
    DeleteBtn->setGeometry(343, 334, 75, 25);
    DeleteBtn->setToolTip(QStringLiteral("Delete this sieve size"));
    DeleteBtn->setAutoDefault(false);
    connect(DeleteBtn, &QPushButton::clicked, this,
            platform::guarded([this] { DeleteBtnClick(); }));
}

// ---- showing

void TDataEntryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The set-up runs once per showing: focus coming back from a message box
    // must not fill the dialog again.
    if (!filledForShowing_) platform::runGuarded([this] { FormActivate(); });
}

void TDataEntryForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Cleared on hiding so that the next showing fills the dialog again from `Sieve`.
    filledForShowing_ = false;
}

bool TDataEntryForm::WashedSheetVisible() const {
    // The washed page is never removed from the tab widget; only its tab is hidden, so the index
    // lookup always finds it.
    return PageControl1->isTabVisible(PageControl1->indexOf(WashedSieve1));
}

void TDataEntryForm::SetWashedSheetVisible(bool visible) {
    PageControl1->setTabVisible(PageControl1->indexOf(WashedSieve1), visible);
}

// ---- fill

bool SieveRowInSieveGrid(const TSieve& sieve, double size) {
    // Without a split every row goes to the sieve grid. With a split, larger sizes go to the sieve
    // grid and smaller ones to the washed grid; the split size itself goes to the sieve grid only
    // while includeSplitSieve() is true. For example, with a split at 2.0, a 4.75 row is in the
    // sieve grid, a 0.425 row is in the washed grid, and a 2.0 row follows the preference.
    return !sieve.SplitSample || size > sieve.SplitSieve ||
           (size == sieve.SplitSieve && includeSplitSieve());
}

// Writes the rows in their given order, counting each grid's next index separately, then trims
// both grids to what they received. The callers first set both grids to rows.size() rows, so every
// index written exists. `percents` is used only when not filling and is indexed by position in
// `rows`.
void TDataEntryForm::PlaceSieveRows(const QList<TSieveSizeData>& rows, const QStringList* percents,
                                    bool fromFill) {
    // Result points are matched to rows by their sizes in "0.000".
    QStringList resultSizes;
    if (fromFill)
        for (const TSieveResults& point : Sieve.Results[0])
            resultSizes.append(numtext::formatFloat(QStringLiteral("0.000"), point.Size));
    int placedSieve = 0, placedWashed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TSieveSizeData& row = rows[i];
        const bool inSieveGrid = SieveRowInSieveGrid(Sieve, row.SieveSize);
        TColumnGrid* grid = inSieveGrid ? SieveGrid : WashedGrid;
        const int r = inSieveGrid ? placedSieve++ : placedWashed++;
        // While filling, the plot flag comes from SieveRowPlotted on the stored row. On a
        // re-placing it comes from the Checked flag that readSieveRows took from the grid.
        const bool plotted = fromFill ? SieveRowPlotted(row) : row.Checked == kSievePlotted;
        grid->SetCell(ColPlot, r, plotted ? QStringLiteral("X") : QString());
        grid->SetCell(ColLabel, r, row.SieveLabel);
        grid->SetCell(ColSize, r, numtext::formatGeneral(row.SieveSize));
        // The retained weight gets two decimals only when filling from the record; re-placing
        // keeps the general format so typed values are not rounded.
        grid->SetCell(ColRetained, r,
                      fromFill ? twoDecimals(row.WeightRetained)
                               : numtext::formatGeneral(row.WeightRetained));
        grid->SetCell(ColCumulative, r, numtext::formatGeneral(row.CumulativeWeight));
        if (fromFill) {
            // The sieve grid takes the first matching point, the washed grid the last.
            const QString size = numtext::formatFloat(QStringLiteral("0.000"), row.SieveSize);
            const qsizetype at =
                inSieveGrid ? resultSizes.indexOf(size) : resultSizes.lastIndexOf(size);
            if (at >= 0)
                grid->SetCell(ColPercent, r, twoDecimals(Sieve.Results[0][at].PercentPassing));
        } else if (percents) {
            // A row keeps its own percentage until the calculations recompute it.
            grid->SetCell(ColPercent, r, percents->value(i));
        }
    }
    // A grid that received no rows is left with one cleared blank row.
    cutGrid(SieveGrid, placedSieve);
    cutGrid(WashedGrid, placedWashed);
}

void TDataEntryForm::FormActivate() {
    // The fill runs the calculations many times over: one recalculation.
    TRecalculation run(this);
    // Set at the start, so a message box raised during the fill cannot make showEvent start it
    // again.
    filledForShowing_ = true;
    SieveGrid->SetRowCount(1);
    SelectedRow = 0;
    SelectedCol = 0;
    // While Filling is set, SplitSampleClick and SplitSieveComboChange return at once. It is
    // cleared only after the final calculations.
    Filling = true;
    SpecificGravity->SetFloatValue(Sieve.SpecificGravity);

    HydrometerTypeList->clear();
    HydrometerTypeList->addItem(QStringLiteral("151H"));
    HydrometerTypeList->addItem(QStringLiteral("152H"));
    if (UserHydrometerList)
        for (const SUserDefHydro& e : UserHydrometerList->Entries)
            HydrometerTypeList->addItem(e.Name);
    // No hydrometer type is selected until the stored type is matched further down.
    HydrometerTypeList->setCurrentIndex(-1);

    InitHydrometerTables(this);
    // CreateSieveGrid gave every column 60; the plot column is narrowed here to match its header.
    SieveGrid->SetColWidth(ColPlot, 28);
    WashedGrid->SetColWidth(ColPlot, 28);
    PassingAtSplit = 0;

    TestedBy->setText(Sieve.TestedBy);
    UserDefined->setText(Sieve.UserDefined);
    DateTimePicker1->setDate(dates::toDate(Sieve.TestDate));
    // Each write raises the field's handler; what those compute on the partly
    // filled dialog is computed again at the end.
    WetSampleWeight->WriteValue(Sieve.WetSampleWeight);
    DrySampleWeight->WriteValue(Sieve.DrySampleWeight);
    PanWeight->WriteValue(Sieve.PanWeight);
    WeightAfterWash->WriteValue(Sieve.WeightAfterWash);
    WashedPanWeight->WriteValue(Sieve.WashedPanWeight);

    // setChecked does not emit `clicked`, so the page visibility and combo state are set directly
    // here instead.
    SplitSample->setChecked(Sieve.SplitSample);
    SplitSieveCombo->setEnabled(Sieve.SplitSample);
    if (!Sieve.SplitSample) SplitSieveCombo->setCurrentIndex(-1);
    SetWashedSheetVisible(Sieve.SplitSample);

    const int n = static_cast<int>(Sieve.SieveRows.size());
    // Both grids are sized to hold every row; PlaceSieveRows then trims each to the rows it
    // received.
    SieveGrid->SetRowCount(n);
    WashedGrid->SetRowCount(n);
    SplitSieveCombo->clear();
    QString splitLabel;
    // The split combo lists every row's label, from both sides of the split. The split label is
    // found by exact equality of sizes, and the last matching row wins.
    for (const TSieveSizeData& row : Sieve.SieveRows) {
        SplitSieveCombo->addItem(row.SieveLabel);
        if (Sieve.SplitSample && row.SieveSize == Sieve.SplitSieve) splitLabel = row.SieveLabel;
    }
    PlaceSieveRows(Sieve.SieveRows, nullptr, true);
    // The combo shows no entry when the sample is not split or no row has the split size.
    SplitSieveCombo->setCurrentIndex(splitLabel.isEmpty() ? -1
                                                          : SplitSieveCombo->findText(splitLabel));

    AirDried->WriteValue(Sieve.AirDriedWeight);
    OvenDried->WriteValue(Sieve.OvenDriedWeight);
    // Stored moisture weights that are the defaults keep following the sample
    // weights; others were a separate moisture sample.
    double airDefault = 0, ovenDefault = 0;
    const bool defaults = MoistureDefaults(this, airDefault, ovenDefault);
    // A weight counts as entered only when it is non-zero and not equal to its default. A stored 0
    // is never treated as entered, so the calculations may replace it.
    AirDriedEntered =
        AirDried->Value != 0 && !(defaults && IsMoistureDefault(AirDried, airDefault));
    OvenDriedEntered =
        OvenDried->Value != 0 && !(defaults && IsMoistureDefault(OvenDried, ovenDefault));
    HydrometerWgt->WriteValue(Sieve.HydrometerSampleWeight);
    HydrometerPanWgt->WriteValue(Sieve.HydrometerPanWeight);

    // The sign of the weight retained carries its basis.
    if (Sieve.HydrometerWeightRetained > 0) {
        PercentHydro->setChecked(true);
        HydrometerWgtRetained->WriteValue(Sieve.HydrometerWeightRetained);
    } else {
        PercentTotal->setChecked(true);
        // A stored -25 selects PercentTotal and shows 25, while a stored 25 selects PercentHydro.
        // A stored 0 also selects PercentTotal and shows 0.
        HydrometerWgtRetained->WriteValue(-Sieve.HydrometerWeightRetained);
    }
    SpecificGravity->SetFloatValue(Sieve.SpecificGravity);
    QString typeName;
    // The built-in numbers map to their names; any other type takes the name of the last user
    // entry with that index. A name found in the list is selected; otherwise the list keeps no
    // selection.
    if (Sieve.HydrometerType == 151)
        typeName = QStringLiteral("151H");
    else if (Sieve.HydrometerType == 152)
        typeName = QStringLiteral("152H");
    else if (UserHydrometerList)
        for (const SUserDefHydro& e : UserHydrometerList->Entries)
            if (e.Indx == Sieve.HydrometerType) typeName = e.Name;
    const int typeIndex = HydrometerTypeList->findText(typeName);
    if (typeIndex >= 0) HydrometerTypeList->setCurrentIndex(typeIndex);

    const int readings = static_cast<int>(Sieve.HydrometerRows.size());
    // Zero stored readings leave one blank row. Soil diameter and percent passing are blanked
    // because the calculations recompute them.
    cutGrid(HydrometerGrid, readings);
    for (int r = 0; r < readings; ++r) {
        const THydrometer& h = Sieve.HydrometerRows[r];
        HydrometerGrid->SetCell(0, r, numtext::formatGeneral(h.Time));
        HydrometerGrid->SetCell(1, r, numtext::formatGeneral(h.Reading));
        HydrometerGrid->SetCell(2, r, numtext::formatGeneral(h.Temperature));
        HydrometerGrid->SetCell(3, r, QString());
        HydrometerGrid->SetCell(4, r, QString());
    }

    // The calculations run once on the completely filled dialog, in order, before Filling is
    // cleared.
    CalculateSieveData(this);
    CalculateWashedData(this);
    CalculateHydrometerWeights(this);
    Filling = false;
}

// ---- OK

int32_t HydrometerTypeFromText(const TDataEntryForm* form, const QString& text, int32_t current) {
    // The built-in names map to 151 and 152. Any other text takes the index of the last user entry
    // with that name, and text that matches nothing returns `current` unchanged, so an empty
    // selection keeps the stored type.
    if (text == QLatin1String("151H")) return 151;
    if (text == QLatin1String("152H")) return 152;
    int32_t type = current;
    if (form->UserHydrometerList)
        for (const SUserDefHydro& e : form->UserHydrometerList->Entries)
            if (e.Name == text) type = e.Indx;
    return type;
}

void TDataEntryForm::OKClick() {
    Sieve.TestedBy = TestedBy->text();
    Sieve.UserDefined = UserDefined->text();
    // The picker shows a date; an unchanged date keeps the stored time of day.
    if (DateTimePicker1->date() != dates::toDate(Sieve.TestDate))
        Sieve.TestDate = dates::fromDate(DateTimePicker1->date());
    Sieve.WetSampleWeight = WetSampleWeight->Value;
    Sieve.DrySampleWeight = DrySampleWeight->Value;
    Sieve.PanWeight = PanWeight->Value;
    Sieve.WeightAfterWash = WeightAfterWash->Value;
    Sieve.WashedPanWeight = WashedPanWeight->Value;
    // Read before the rows: without a split, every row sits in the sieve grid
    // (SieveRowInSieveGrid), so the washed grid is read only when the sample is split.
    Sieve.SplitSample = SplitSample->isChecked();

    QList<TSieveSizeData> rows;
    QStringList percents;
    readSieveRows(SieveGrid, rows, percents);
    if (Sieve.SplitSample) readSieveRows(WashedGrid, rows, percents);
    Sieve.SieveRows = rows;

    Sieve.AirDriedWeight = AirDried->Value;
    Sieve.OvenDriedWeight = OvenDried->Value;
    Sieve.HydrometerSampleWeight = HydrometerWgt->Value;
    Sieve.HydrometerPanWeight = HydrometerPanWgt->Value;
    const double retained = HydrometerWgtRetained->Value;
    // A percentage of the total sample is stored as a negative weight, and a hydrometer-sample
    // basis as a positive one. 25 g becomes -25 with PercentTotal and 25 with PercentHydro. Zero
    // stays 0, which reloads as PercentTotal.
    Sieve.HydrometerWeightRetained =
        PercentTotal->isChecked() && retained != 0 ? -retained : retained;
    Sieve.SpecificGravity = SpecificGravity->FloatValue();
    Sieve.HydrometerType =
        HydrometerTypeFromText(this, HydrometerTypeList->currentText(), Sieve.HydrometerType);

    // The readings are rebuilt from the grid. A single blank row adds none, and the soil diameter
    // is kept as its cell text.
    Sieve.HydrometerRows.clear();
    if (!hydrometerGridEmpty(HydrometerGrid))
        for (int r = 0; r < HydrometerGrid->RowCount(); ++r) {
            THydrometer h;
            h.Time = StrToFloatOrZero(HydrometerGrid->Cell(0, r));
            h.Reading = StrToFloatOrZero(HydrometerGrid->Cell(1, r));
            h.Temperature = StrToFloatOrZero(HydrometerGrid->Cell(2, r));
            h.SoilDiameter = HydrometerGrid->Cell(3, r);
            Sieve.HydrometerRows.append(h);
        }

    // The results are built even when the duplicate check then fails. Setting ModalResult to 0
    // keeps the dialog open for a correction.
    BuildSieveResults(this);
    if (!CheckDuplicateSieveRows(this)) ModalResult = 0;
}

// Sizes are compared as formatGeneral text, so two values that print alike count as equal. Each
// ordered pair is checked for size first, then label, and only the first duplicate found is
// reported. Rows of sizes 2, 1 and 2 stop at the pair (0, 2) with the size message.
bool CheckDuplicateSieveRows(TDataEntryForm* form) {
    const QList<TSieveSizeData>& rows = form->Sieve.SieveRows;
    QStringList sizes;
    for (const TSieveSizeData& row : rows)
        sizes.append(numtext::formatGeneral(row.SieveSize));
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows.size(); ++j) {
            if (i == j) continue;
            if (sizes[i] == sizes[j]) {
                showError(QStringLiteral("You have entered two sieves with a size of '") +
                              sizes[i] +
                              QStringLiteral("' , please change the size of one and then click OK"),
                          QStringLiteral("ERROR -> Trying to add duplicate sieve sizes."));
                return false;
            }
            if (rows[i].SieveLabel == rows[j].SieveLabel) {
                showError(QStringLiteral("You have entered two sieves with a Label of '") +
                              rows[i].SieveLabel +
                              QStringLiteral("' , please remove (or rename) one of then and then "
                                             "click OK"),
                          QStringLiteral("ERROR -> Trying to add duplicate labels"));
                return false;
            }
        }
    return true;
}

// ---- split

void TDataEntryForm::SplitSampleClick() {
    // Ignored during the fill, where FormActivate sets the split state itself.
    if (Filling) return;
    const bool split = SplitSample->isChecked();
    SplitSieveCombo->setEnabled(split);
    SetWashedSheetVisible(split);
    // The record's flag changes at once because PlaceSieveRows reads `Sieve` through
    // SieveRowInSieveGrid to decide where each row goes.
    Sieve.SplitSample = split;
    SplitSieveComboChange();
}

void TDataEntryForm::SplitSieveComboChange() {
    if (Filling) return;
    // With no split sieve yet, the last row's size is used. A combo label that matches a row then
    // replaces it, and a later matching row overrides an earlier one.
    if (Sieve.SplitSieve == 0 && !Sieve.SieveRows.isEmpty())
        Sieve.SplitSieve = Sieve.SieveRows.last().SieveSize;
    const QString label = SplitSieveCombo->currentText();
    for (const TSieveSizeData& row : Sieve.SieveRows)
        if (row.SieveLabel == label) Sieve.SplitSieve = row.SieveSize;

    // The rows of both grids, each with its own percent text; rows that stood
    // in the washed grid go back to the sieve grid when the split is removed.
    QList<TSieveSizeData> rows;
    QStringList percents;
    // Both grids are read whatever the split state, so rows leave the washed grid when the split
    // is removed. Each row keeps its plot mark and its percent text.
    readSieveRows(SieveGrid, rows, percents);
    readSieveRows(WashedGrid, rows, percents);
    Sieve.SieveRows = rows;
    // Both grids are resized to the total and then refilled; PlaceSieveRows trims each one
    // afterwards.
    const int n = static_cast<int>(rows.size());
    SieveGrid->SetRowCount(n);
    WashedGrid->SetRowCount(n);
    PlaceSieveRows(rows, &percents, false);
    CalculateSieveData(this);
}

// ---- field handlers

void TDataEntryForm::WetSampleWeightChange() {
    // Each sieve-page weight change recalculates only the sieve data. The washed-page weights
    // recalculate the washed data, the moisture weights the moisture, and the hydrometer weights
    // the hydrometer weights.
    CalculateSieveData(this);
}

void TDataEntryForm::DrySampleWeightChange() {
    CalculateSieveData(this);
}

void TDataEntryForm::PanWeightChange() {
    CalculateSieveData(this);
}

void TDataEntryForm::SieveGridExit() {
    CalculateSieveData(this);
}

void TDataEntryForm::WeightAfterWashChange() {
    CalculateWashedData(this);
}

void TDataEntryForm::WashedPanWeightChange() {
    CalculateWashedData(this);
}

void TDataEntryForm::WashedGridExit() {
    CalculateWashedData(this);
}

void TDataEntryForm::AirDriedChange() {
    CalculateMoisture(this);
}

void TDataEntryForm::OvenDriedChange() {
    CalculateMoisture(this);
}

void TDataEntryForm::HydrometerWgtChange() {
    CalculateHydrometerWeights(this);
}

void TDataEntryForm::HydrometerPanWgtChange() {
    CalculateHydrometerWeights(this);
}

void TDataEntryForm::HydrometerWgtRetainedChange() {
    CalculateHydrometerWeights(this);
}

void TDataEntryForm::HydrometerGridExit() {
    // Leaving the hydrometer grid runs the full hydrometer calculation, not only the weights.
    CalculateHydrometer(this);
}

// ---- sieve grids

void TDataEntryForm::DrawSieveCell(TColumnGrid* grid, bool cumulativeMode, QPainter& painter,
                                   int col, int row, const QRect& rect) {
    // The plot cell draws a 12-pixel grey box around the cell centre, with a red X inside when the
    // cell contains 'X'. Rows that are not plotted have a shaded background. A retained weight
    // below 0 hides its text, so a "-1" in an unplotted row shows as an empty shaded cell.
    const bool plotted = GridRowPlotted(grid, row);
    const auto text = [&] {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         grid->Cell(col, row));
    };
    if (col == ColPlot) {
        painter.fillRect(rect, kWhite);
        const QPoint c = rect.center();
        const int L = c.x() - 6, R = c.x() + 6, T = c.y() - 6, B = c.y() + 6;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kGrey, 2));
        painter.drawRect(QRect(QPoint(L, T), QPoint(R, B)));
        if (grid->Cell(ColPlot, row).contains(QLatin1Char('X'))) {
            painter.setPen(QPen(kRed, 2));
            painter.drawLine(L + 1, B - 2, R - 2, T + 1);
            painter.drawLine(R - 2, B - 2, L + 1, T + 1);
        }
        return;
    }
    // Label and size cells fall to the default branch: always shaded, with text always drawn.
    const QColor background = plotted ? kWhite : shadeColor();
    const double retained = StrToFloatOrZero(grid->Cell(ColRetained, row));
    switch (col) {
    case ColPercent:
        painter.fillRect(rect, shadeColor());
        if (plotted) text();
        break;
    case ColCumulative:
        painter.fillRect(rect, background);
        // Cumulative text appears only in plotted rows, and then when the retained weight is at
        // least 0, or in cumulative mode when the cumulative weight is at least 0.
        if (plotted && ((cumulativeMode && StrToFloatOrZero(grid->Cell(ColCumulative, row)) >= 0) ||
                        retained >= 0))
            text();
        break;
    case ColRetained:
        painter.fillRect(rect, background);
        // The retained text depends on its sign only, not on whether the row is plotted.
        if (retained >= 0) text();
        break;
    default:
        painter.fillRect(rect, shadeColor());
        text();
        break;
    }
}

void TDataEntryForm::SieveGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    DrawSieveCell(SieveGrid, SieveCumulativeMode, painter, col, row, rect);
}

void TDataEntryForm::WashedGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    DrawSieveCell(WashedGrid, WashedCumulativeMode, painter, col, row, rect);
}

namespace {

// Only the plot mark, and in a plotted row the weight and cumulative weight,
// can be selected.
bool sieveCellSelectable(const TColumnGrid* grid, int col, int row) {
    return col == ColPlot ||
           (GridRowPlotted(grid, row) && (col == ColRetained || col == ColCumulative));
}

void togglePlotMark(TColumnGrid* grid, int col, int row) {
    // Toggles between "X" and empty; any text containing 'X' counts as marked.
    const bool marked = grid->Cell(col, row).contains(QLatin1Char('X'));
    grid->SetCell(col, row, marked ? QString() : QStringLiteral("X"));
}

} // namespace

void TDataEntryForm::SieveGridSelectCell(int col, int row, bool& canSelect) {
    SelectedRow = row;
    SelectedCol = col;
    // The cell is recorded before the decision, so a refused cell still becomes SelectedRow and
    // SelectedCol.
    canSelect = sieveCellSelectable(SieveGrid, col, row);
}

void TDataEntryForm::WashedGridSelectCell(int col, int row, bool& canSelect) {
    SelectedRow = row;
    SelectedCol = col;
    canSelect = sieveCellSelectable(WashedGrid, col, row);
}

void TDataEntryForm::SieveGridClick() {
    // The mark toggles only when both the last selected column and the grid's current column are
    // the plot column. The row used is the grid's current row.
    if (SelectedCol != ColPlot || SieveGrid->Col() != ColPlot) return;
    togglePlotMark(SieveGrid, SieveGrid->Col(), SieveGrid->Row());
    // The sieve data is recalculated before the repaint, so the redrawn cells show the new
    // percentages.
    CalculateSieveData(this);
    SieveGrid->viewport()->update();
}

void TDataEntryForm::WashedGridClick() {
    // The washed grid relies on the recorded selection alone, for both column and row.
    if (SelectedCol != ColPlot) return;
    togglePlotMark(WashedGrid, SelectedCol, SelectedRow);
    CalculateSieveData(this);
    WashedGrid->viewport()->update();
}

// Every key release in either sieve grid recalculates, whatever the key.
void TDataEntryForm::SieveGridKeyUp(int) {
    CalculateSieveData(this);
}

void TDataEntryForm::WashedGridKeyUp(int) {
    CalculateSieveData(this);
}

// ---- hydrometer grid

void TDataEntryForm::HydrometerGridDrawCell(QPainter& painter, int col, int row,
                                            const QRect& rect) {
    const QString text = HydrometerGrid->Cell(col, row);
    const auto draw = [&] {
        painter.setPen(Qt::black);
        painter.drawText(rect.adjusted(2, 2, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    // Columns 3 and 4 are always shaded and drawn. Readings and temperatures are drawn only when
    // above 0, and column 0 gets nothing from this handler.
    if (col == 3 || col == 4) {
        painter.fillRect(rect, shadeColor());
        draw();
    } else if (col == 1 || col == 2) {
        // A reading or temperature of 0 shows as an empty cell.
        painter.fillRect(rect, kWhite);
        if (StrToFloatOrZero(text) > 0) draw();
    }
}

void TDataEntryForm::HydrometerGridSelectCell(int col, int, bool& canSelect) {
    // The computed columns, soil diameter and percent passing, cannot be selected.
    canSelect = col != 3 && col != 4;
}

// Checks the cell being left. A text of exactly "0" skips both the checks and the recalculation. A
// 151H reading must lie in 1–1.038 and a 152H reading in 0–60; other hydrometer types and column 0
// are not checked, and a temperature must lie in 16–30. A failure reports the message and keeps
// the cursor in the cell, but the weights are recalculated anyway.
void TDataEntryForm::HydrometerGridCellChanging(int oldRow, int oldCol, int, int, bool& allow) {
    TRecalculation run(this);
    const QString text = HydrometerGrid->Cell(oldCol, oldRow);
    if (text == QLatin1String("0")) return;
    const double v = static_cast<float>(StrToFloatOrZero(text));
    QString message;
    if (oldCol == 1) {
        const QString type = HydrometerTypeList->currentText();
        if (type == QLatin1String("151H") && (v < 1 || v > 1.038))
            message = QStringLiteral("Readings for 151H Hydrometers must be between 1.000 and "
                                     "1.038. Please change the input");
        else if (type == QLatin1String("152H") && (v < 0 || v > 60))
            message = QStringLiteral("Readings for 152H Hydrometers must be between 0 and 60.");
    } else if (oldCol == 2 && (v < 16 || v > 30)) {
        message = QStringLiteral("Temperature must be between 16 and 30 degrees.");
    }
    if (!message.isEmpty()) {
        ReportCalculationError(this, message);
        allow = false;
    }
    CalculateHydrometerWeights(this);
}

void TDataEntryForm::InsertBtnClick() {
    TColumnGrid* grid = HydrometerGrid;
    // With no current cell, row and column are clamped to 0. On the last row a new row is appended
    // and becomes current; otherwise a row is inserted at index r and r becomes current, keeping
    // the column.
    const int r = std::max(0, grid->Row());
    const int col = std::max(0, grid->Col());
    if (r == grid->RowCount() - 1) {
        grid->SetRowCount(grid->RowCount() + 1);
        grid->SetCurrent(col, grid->RowCount() - 1);
    } else {
        grid->InsertRow(r);
        grid->SetCurrent(col, r);
    }
}

void TDataEntryForm::DeleteBtnClick() {
    TColumnGrid* grid = HydrometerGrid;
    // Rows from index 2 on are removed. Row 1 is only cleared, and row 0 is left as it is.
    const int r = grid->Row();
    if (r >= 2)
        grid->RemoveRow(r);
    else if (r == 1)
        grid->ClearRow(1);
}

void TDataEntryForm::HydrometerTypeListChange() {
    // Stored in `Sieve` at once so the weight calculation uses the newly chosen type. Text that
    // matches no hydrometer keeps the previous type.
    Sieve.HydrometerType =
        HydrometerTypeFromText(this, HydrometerTypeList->currentText(), Sieve.HydrometerType);
    CalculateHydrometerWeights(this);
}

void TDataEntryForm::PercentTotalClick() {
    CalculateHydrometerWeights(this);
}

void TDataEntryForm::HelpBtnClick() {
    ShowHelpContext(246);
}
