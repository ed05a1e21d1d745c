/*
 * A modal dialog of three tab pages (sieve data, washed sieve, hydrometer) built at fixed
 * positions, whose fields, choices and grids are all bound to one sheet object, Sheet, that holds
 * the analysis and runs its calculations. Each control's change is pushed into Sheet, and Sheet
 * calls back through its OnShow to ShowControls, which writes its state into the controls with
 * their signals blocked so nothing echoes back. FormActivate fills the sheet once per showing. OK
 * first looks for a refused entry, then asks the sheet to accept, and done runs Accepting. A
 * weight is judged by its edit, a grid cell when it is left and again just after the grid loses
 * focus; the destructor detaches every handler before the controls go.
 */
#include "forms/DataEntryForm.h"

#include "analysis/EntryChecks.h"
#include "analysis/HydrometerCalculations.h"
#include "analysis/SieveCalculations.h"
#include "analysis/SieveGrids.h"
#include "analysis/WashedCalculations.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "records/EntryLimits.h"
#include "widgets/ColumnGrid.h"
#include "widgets/CommandGuard.h"
#include "widgets/FixedLayout.h"
#include "widgets/FloatEdit.h"
#include "widgets/Help.h"
#include "widgets/SpinEdit.h"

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
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <utility>

// Shared by every instance of the dialog: each select-cell handler stores the cell it was asked
// about, the plot-mark click handlers read it, and FormActivate sets both back to 0.
int TDataEntryForm::SelectedRow = 0;
int TDataEntryForm::SelectedCol = 0;

namespace {

// White backs the plot mark and plotted rows, grey outlines the mark's box, and red draws its
// cross.
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);

// Read-only fields and cells are shaded in the tooltip background colour.
QColor shadeColor() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

// The label belongs to its parent and is always 17 pixels high; its width defaults to 130.
QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, int w = 130) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 17);
    return label;
}

// A label over each grid column, its lines centred.
void addHeaderLabels(QWidget* parent, int x, int bottom, const QList<int>& widths,
                     const QStringList& texts) {
    // texts and widths are read at the same index, so widths needs at least as many entries as
    // texts. Each label is 48 pixels high and ends at bottom, and x moves on by each width: at x
    // 236 with widths 28, 60, the second label starts at 264.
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

} // namespace

// ---- construction

namespace {

// The test date: Tab and Shift+Tab leave it as they leave every field,
// rather than step through its day, month and year (the arrows and the
// keys typed still move between those).
class TDateField : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    // Calling QWidget's version skips QDateTimeEdit's own override, which is the one that moves
    // between the date's sections.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

// Order matters: the pages and buttons must all exist before BindSheet and BindEntryChecks reach
// them. BindEntryChecks must follow the page builders, because it wraps the OnExit handlers they
// set.
TDataEntryForm::TDataEntryForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Data Entry"));
    // 393 pixels for the tabs leave a strip at the foot, from y 402, for the three buttons.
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
    // With auto-default off, Enter still presses OK while Help has the focus; the Insert and
    // Delete buttons do the same.
    HelpBtn->setAutoDefault(false);
    // ShowRefusedEntry runs first, so nothing is handed to the sheet while an entry stands
    // refused. OKClick can then set ModalResult back to 0, and the dialog only closes while it is
    // still Accepted.
    connect(OK, &QPushButton::clicked, this, platform::guarded([this] {
                // Nothing impossible is stored: the dialog stays open at it.
                if (ShowRefusedEntry()) return;
                ModalResult = QDialog::Accepted;
                OKClick();
                if (ModalResult == QDialog::Accepted) accept();
            }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
    // Drawn for the 8-point face at 96 dpi; grown as a whole where the face
    // shown needs more room.
    FitFixedLayoutToText(this);
    BindSheet();
    BindEntryChecks();
}

TDataEntryForm::~TDataEntryForm() {
    // The controls outlive this part of the form, and the sheet, while they
    // are destroyed; no handler may reach either from them then.
    for (TFloatEdit* edit :
         {WetSampleWeight, DrySampleWeight, PanWeight, CalcWeight, WeightAfterWash, WashedPanWeight,
          WashedSampleWeight, CalcWashedWeight, Accuracy, AirDried, OvenDried, CorFactor,
          HydrometerWgt, HydrometerPanWgt, HydrometerSampleWgt, HydrometerWgtRetained, CorWeight}) {
        // Clearing these cuts the path from each number edit back into the sheet fields bound in
        // BindSheet and BindEntryChecks.
        edit->SavedOnChange = nullptr;
        edit->RefuseEntry = nullptr;
        edit->disconnect(this);
    }
    for (QObject* control :
         std::initializer_list<QObject*>{TestedBy, UserDefined, DateTimePicker1, SplitSample,
                                         SplitSieveCombo, PercentHydro, HydrometerTypeList})
        control->disconnect(this);
    SpecificGravity->OnValueSet = nullptr;
    SpecificGravity->RefuseEntry = nullptr;
    // Each grid lets go of the sheet's table and drops every callback set by the page builders and
    // BindEntryChecks.
    for (TColumnGrid* grid : {SieveGrid, WashedGrid, HydrometerGrid}) {
        grid->BindCells(nullptr);
        grid->OnExit = nullptr;
        grid->OnKeyUp = nullptr;
        grid->OnCellChanging = nullptr;
        grid->OnSelectCell = nullptr;
        grid->OnClick = nullptr;
        grid->OnDrawCell = nullptr;
    }
}

namespace {

// The label runs from labelX to 2 pixels short of the edit, but is never narrower than labelWidth.
// The edit is 80 wide at most and ends by x 232. At x 156 it is 76 wide (232 − 156), at 160 it is
// 72, and at 136 it gets the full 80.
TFloatEdit* addNumber(QWidget* parent, const QString& label, int labelX, int x, int y,
                      const QString& hint, int labelWidth = 130) {
    addLabel(parent, label, labelX, y + 3, std::max(labelWidth, x - labelX - 2));
    auto* edit = new TFloatEdit(parent);
    edit->setGeometry(x, y, std::min(80, 232 - x), 21);
    edit->setToolTip(hint);
    return edit;
}

// ClickFocus keeps the field out of the Tab order while it can still be clicked to select and
// copy.
void makeReadOnly(TFloatEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, shadeColor());
    edit->setPalette(p);
}

// One header for each of the six columns made in CreateSieveGrid, in the same order.
const QStringList kSieveHeaders = {
    QStringLiteral("Plot"),
    QStringLiteral("Sieve\nNo."),
    QStringLiteral("Sieve\nSize\n(mm)"),
    QStringLiteral("Weight\nRetained\n(g)"),
    QStringLiteral("Cumulative\nWeight\nRetained"),
    QStringLiteral("Cumulative\n%\nPassing"),
};

} // namespace

// Used for both the sieve page and the washed page. The headers assume a 28-pixel plot column,
// while the grid sets all six columns to 60; FormActivate narrows the plot column to 28 before
// each fill.
TColumnGrid* TDataEntryForm::CreateSieveGrid(QWidget* page) {
    addHeaderLabels(page, 236, 56, {28, 60, 60, 60, 60, 60}, kSieveHeaders);
    auto* grid = new TColumnGrid(page);
    grid->setGeometry(236, 58, 347, 300);
    grid->SetColCount(6);
    // Every cell starts with no editor, so only the two weight columns set below can be typed
    // into.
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
    DateTimePicker1 = new TDateField(p);
    DateTimePicker1->setGeometry(100, 8, 130, 21);
    DateTimePicker1->setCalendarPopup(true);
    // The regional short date, always with a four-digit year.
    QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    // For example, a short format "M/d/yy" becomes "M/d/yyyy", while one already holding "yyyy" is
    // left alone.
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
    // QCheckBox emits toggled before clicked, so the toggled connection made in BindSheet has
    // already stored the new state in the sheet when SplitSampleClick runs. clicked fires only on
    // a user action, never on the blocked setChecked in ShowControls.
    connect(SplitSample, &QCheckBox::clicked, this,
            platform::guarded([this] { SplitSampleClick(); }));
    addLabel(p, QStringLiteral("Sieve Used for Split:"), 8, 127);
    SplitSieveCombo = new QComboBox(p);
    SplitSieveCombo->setGeometry(130, 124, 100, 21);
    SplitSieveCombo->setMaxVisibleItems(12);
    SplitSieveCombo->setToolTip(QStringLiteral("Select the sieve that was used for the split"));
    // activated fires only for a user's pick, after currentIndexChanged has already stored the
    // index in the sheet through BindSheet.
    connect(SplitSieveCombo, &QComboBox::activated, this,
            platform::guarded([this] { SplitSieveComboChange(); }));

    WetSampleWeight = addNumber(p, QStringLiteral("Wet Sample & Pan Wt. (g):"), 8, 156, 164,
                                QStringLiteral("Weight of the wet sample and pan"), 140);
    DrySampleWeight = addNumber(p, QStringLiteral("Dry Sample & Pan Wt. (g):"), 8, 156, 192,
                                QStringLiteral("Weight of the dry sample and pan"), 140);
    PanWeight = addNumber(p, QStringLiteral("Weight of Pan (g):"), 8, 156, 220,
                          QStringLiteral("Weight of the pan"), 140);
    CalcWeight = addNumber(p, QStringLiteral("Dry Sample Weight (g):"), 8, 156, 248,
                           QStringLiteral("Calculated dry sample weight"), 140);
    makeReadOnly(CalcWeight);

    SieveGrid = CreateSieveGrid(p);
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
    WashedPanWeight = addNumber(group, QStringLiteral("Weight of Pan (g):"), 8, 136, 52,
                                QStringLiteral("Weight of the pan used for the washed sieve"));
    WashedSampleWeight = addNumber(group, QStringLiteral("Dry Sample Weight (g):"), 8, 136, 80,
                                   QStringLiteral("Calculated weight of the dry sample"));
    makeReadOnly(WashedSampleWeight);
    CalcWashedWeight = addNumber(group, QStringLiteral("Weight after sieving (g):"), 8, 136, 108,
                                 QStringLiteral("Calculated weight after sieving"));
    makeReadOnly(CalcWashedWeight);
    Accuracy = addNumber(group, QStringLiteral("% Accuracy:"), 8, 136, 136,
                         QStringLiteral("Calculated accuracy of the sieve analysis"));
    makeReadOnly(Accuracy);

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
    // textEdited fires only when the user types, never on setText, so the flag records that the
    // user entered the weight themselves.
    connect(AirDried, &QLineEdit::textEdited, this, [this] { Sheet.AirDriedEntered = true; });
    OvenDried = addNumber(
        moisture, QStringLiteral("Dry Sampled Weight (g):"), 8, 160, 48,
        QStringLiteral("Weight of the dry sample used for calculating the hydroscopic moisture"),
        150);
    connect(OvenDried, &QLineEdit::textEdited, this, [this] { Sheet.OvenDriedEntered = true; });
    CorFactor = addNumber(moisture, QStringLiteral("Moisture Percentage:"), 8, 160, 76,
                          QStringLiteral("Calculated hydroscopic moisture"), 150);
    makeReadOnly(CorFactor);

    auto* sample = new QGroupBox(Hydrometer);
    sample->setGeometry(6, 108, 250, 252);
    HydrometerWgt =
        addNumber(sample, QStringLiteral("Sample & Pan Weight (g):"), 8, 160, 10,
                  QStringLiteral("Weight of the sample and pan used for the hydrometer test"), 150);
    HydrometerPanWgt =
        addNumber(sample, QStringLiteral("Weight of Pan (g):"), 8, 160, 36,
                  QStringLiteral("Weight of the pan used for the hydrometer test"), 150);
    HydrometerSampleWgt = addNumber(sample, QStringLiteral("Sample Weight (g):"), 8, 160, 62,
                                    QStringLiteral("Calculated weight of the sample"), 150);
    makeReadOnly(HydrometerSampleWgt);
    HydrometerWgtRetained = addNumber(
        sample, QStringLiteral("Wt. Retained on No. 10 (g):"), 8, 160, 88,
        QStringLiteral("Weight of the sample retained on the sieve used for washing"), 150);
    // Both radio buttons share one parent, so they are mutually exclusive. Either click
    // recalculates the hydrometer weights, and PercentHydro's toggled handler in BindSheet stores
    // the choice.
    PercentTotal = new QRadioButton(QStringLiteral("of Total Sample"), sample);
    PercentTotal->setGeometry(16, 112, 200, 17);
    PercentTotal->setToolTip(QStringLiteral("Check if % of total sample weight"));
    PercentTotal->setChecked(true);
    PercentHydro = new QRadioButton(QStringLiteral("of Hydrometer Sample"), sample);
    PercentHydro->setGeometry(16, 132, 200, 17);
    PercentHydro->setToolTip(QStringLiteral("Check if % of hydrometer weight"));
    connect(PercentTotal, &QRadioButton::clicked, this,
            platform::guarded([this] { PercentTotalClick(); }));
    connect(PercentHydro, &QRadioButton::clicked, this,
            platform::guarded([this] { PercentTotalClick(); }));
    CorWeight = addNumber(sample, QStringLiteral("Corrected Weight (g):"), 8, 160, 156,
                          QStringLiteral("Calculated corrected weight of the sample"), 150);
    makeReadOnly(CorWeight);
    addLabel(sample, QStringLiteral("Specific Gravity:"), 8, 187, 150);
    // The 2.65 set here is replaced by the sheet's value as soon as BindSheet calls ShowControls.
    SpecificGravity = new TRealSpinEdit(sample);
    SpecificGravity->setGeometry(160, 184, 80, 21);
    SpecificGravity->MinFloatValue = kMinSpecificGravity;
    SpecificGravity->MaxFloatValue = kMaxSpecificGravity;
    SpecificGravity->RefuseEntry = [](double value) { return SpecificGravityRefusal(value); };
    SpecificGravity->FloatIncrement = 0.01;
    SpecificGravity->Precision = 2;
    SpecificGravity->SetFloatValue(2.65);
    addLabel(sample, QStringLiteral("Hydrometer Type:"), 8, 215, 150);
    HydrometerTypeList = new QComboBox(sample);
    HydrometerTypeList->setGeometry(160, 212, 80, 21);
    connect(HydrometerTypeList, &QComboBox::activated, this,
            platform::guarded([this] { HydrometerTypeListChange(); }));

    // The same widths are used for the header labels and the grid columns, so each label sits over
    // its column: 61 + 60 + 61 + 61 + 61 = 304 pixels from x 262.
    const QList<int> widths = {61, 60, 61, 61, 61};
    addHeaderLabels(Hydrometer, 262, 56, widths,
                    {QStringLiteral("Time\n(min)"), QStringLiteral("Corrected\nReading"),
                     QStringLiteral("Temp.\n(Celcius)"), QStringLiteral("Soil\nDiameter\n(mm)"),
                     QStringLiteral("%\nPassing")});
    HydrometerGrid = new TColumnGrid(Hydrometer);
    HydrometerGrid->setGeometry(262, 58, 321, 270);
    HydrometerGrid->SetColCount(5);
    const QStringList names = {QStringLiteral("Time"), QStringLiteral("CorrectedReading"),
                               QStringLiteral("Tempature"), QStringLiteral("SoilDiameter"),
                               QStringLiteral("PercentPassing")};
    for (int c = 0; c < 5; ++c) {
        HydrometerGrid->SetColumnName(c, names[c]);
        HydrometerGrid->SetColWidth(c, widths[c]);
        HydrometerGrid->SetColumnEditor(c, TCellEditor::Float);
    }
    // The diameter and percent-passing columns can't be edited. HydrometerGridSelectCell also
    // refuses to select them, and they are drawn shaded.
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

    // Insert and Delete act on the hydrometer grid's current row.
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

// Clearing the flag lets the next showing fill the dialog again.
void TDataEntryForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    filledForShowing_ = false;
}

// The washed page counts as shown exactly when its tab is visible.
bool TDataEntryForm::WashedSheetVisible() const {
    return PageControl1->isTabVisible(PageControl1->indexOf(WashedSieve1));
}

// A hidden page is disabled too: no key, click or wheel on the page tabs
// reaches it, and none of its fields takes the focus.
void TDataEntryForm::SetWashedSheetVisible(bool visible) {
    const int page = PageControl1->indexOf(WashedSieve1);
    PageControl1->setTabEnabled(page, visible);
    PageControl1->setTabVisible(page, visible);
}

// ---- the sheet

void TDataEntryForm::BindNumber(TFloatEdit* edit, TSheetNumber& field) {
    // Sheet calls OnShow to push a field's text, value and last accepted text into its edit. Both
    // lambdas hold a reference to a member of Sheet, which the destructor's clean-up keeps from
    // being reached after teardown.
    field.OnShow = [edit, &field] {
        edit->ShowChecked(field.Text, field.Value, field.LastValidText);
    };
    // The edit checks what is typed; the sheet takes each text the edit takes
    // and runs the field's change handler. A number still being typed shows
    // in the sheet as it stands.
    edit->SetOnChange([this, &field](TNumericEdit* e) {
        if (e->Typing())
            Sheet.TypeInto(field, e->text());
        else
            field.TakeText(e->text());
    });
    // This keeps field.Text equal to the edit on every change, including ones made by code, and
    // does so apart from the change handler.
    connect(edit, &QLineEdit::textChanged, this, [edit, &field] { field.Text = edit->text(); });
}

void TDataEntryForm::BindSheet() {
    BindNumber(WetSampleWeight, Sheet.WetSampleWeight);
    BindNumber(DrySampleWeight, Sheet.DrySampleWeight);
    BindNumber(PanWeight, Sheet.PanWeight);
    BindNumber(CalcWeight, Sheet.CalcWeight);
    BindNumber(WeightAfterWash, Sheet.WeightAfterWash);
    BindNumber(WashedPanWeight, Sheet.WashedPanWeight);
    BindNumber(WashedSampleWeight, Sheet.WashedSampleWeight);
    BindNumber(CalcWashedWeight, Sheet.CalcWashedWeight);
    BindNumber(Accuracy, Sheet.Accuracy);
    BindNumber(AirDried, Sheet.AirDried);
    BindNumber(OvenDried, Sheet.OvenDried);
    BindNumber(CorFactor, Sheet.CorFactor);
    BindNumber(HydrometerWgt, Sheet.HydrometerWgt);
    BindNumber(HydrometerPanWgt, Sheet.HydrometerPanWgt);
    BindNumber(HydrometerSampleWgt, Sheet.HydrometerSampleWgt);
    BindNumber(HydrometerWgtRetained, Sheet.HydrometerWgtRetained);
    BindNumber(CorWeight, Sheet.CorWeight);
    // Only the weights that feed a calculation get a change handler. WetSampleWeight and the
    // read-only results get none here.
    const std::pair<TSheetNumber*, void (TDataEntryForm::*)()> changes[] = {
        {&Sheet.DrySampleWeight, &TDataEntryForm::DrySampleWeightChange},
        {&Sheet.PanWeight, &TDataEntryForm::PanWeightChange},
        {&Sheet.WeightAfterWash, &TDataEntryForm::WeightAfterWashChange},
        {&Sheet.WashedPanWeight, &TDataEntryForm::WashedPanWeightChange},
        {&Sheet.AirDried, &TDataEntryForm::AirDriedChange},
        {&Sheet.OvenDried, &TDataEntryForm::OvenDriedChange},
        {&Sheet.HydrometerWgt, &TDataEntryForm::HydrometerWgtChange},
        {&Sheet.HydrometerPanWgt, &TDataEntryForm::HydrometerPanWgtChange},
        {&Sheet.HydrometerWgtRetained, &TDataEntryForm::HydrometerWgtRetainedChange}};
    for (const auto& [field, handler] : changes)
        field->OnChange = [this, handler] { (this->*handler)(); };
    // The grids show and edit the sheet's own tables; their cells are not copied into the sheet.
    SieveGrid->BindCells(&Sheet.SieveGrid);
    WashedGrid->BindCells(&Sheet.WashedGrid);
    HydrometerGrid->BindCells(&Sheet.HydrometerGrid);

    connect(TestedBy, &QLineEdit::textChanged, this, [this] { Sheet.TestedBy = TestedBy->text(); });
    connect(UserDefined, &QLineEdit::textChanged, this,
            [this] { Sheet.UserDefined = UserDefined->text(); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this,
            [this] { Sheet.TestDate = DateTimePicker1->date(); });
    connect(SplitSample, &QCheckBox::toggled, this,
            [this] { Sheet.SplitSample = SplitSample->isChecked(); });
    connect(SplitSieveCombo, &QComboBox::currentIndexChanged, this,
            [this] { Sheet.SplitSieve.Index = SplitSieveCombo->currentIndex(); });
    connect(PercentHydro, &QRadioButton::toggled, this,
            [this] { Sheet.PercentHydro = PercentHydro->isChecked(); });
    connect(HydrometerTypeList, &QComboBox::currentIndexChanged, this,
            [this] { Sheet.HydrometerType.Index = HydrometerTypeList->currentIndex(); });
    // The spin edit's value goes to the sheet through ChangeSpecificGravity rather than a plain
    // assignment.
    SpecificGravity->OnValueSet = [this] {
        Sheet.ChangeSpecificGravity(SpecificGravity->FloatValue());
    };
    // Called once at once, so the controls match the sheet from construction on, before any Fill.
    Sheet.OnShow = [this] { ShowControls(); };
    ShowControls();
}

namespace {

void showChoice(QComboBox* combo, const TSheetChoice& choice) {
    // Blocking signals keeps setCurrentIndex from firing BindSheet's currentIndexChanged handler
    // and writing the index back into the sheet.
    const QSignalBlocker blocker(combo);
    bool same = combo->count() == choice.Items.size();
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == choice.Items[i];
    // Items are rebuilt only when the list differs, because clear() would reset the selection even
    // for an unchanged list.
    if (!same) {
        combo->clear();
        combo->addItems(choice.Items);
    }
    combo->setCurrentIndex(choice.Index);
}

} // namespace

void TDataEntryForm::ShowControls() {
    {
        // With these signals blocked, writing the sheet's values into the controls doesn't run the
        // BindSheet handlers. The texts and date are set only when they differ, so an unchanged
        // field keeps its cursor.
        const QSignalBlocker a(TestedBy), b(UserDefined), c(DateTimePicker1), d(SplitSample);
        if (TestedBy->text() != Sheet.TestedBy) TestedBy->setText(Sheet.TestedBy);
        if (UserDefined->text() != Sheet.UserDefined) UserDefined->setText(Sheet.UserDefined);
        if (DateTimePicker1->date() != Sheet.TestDate) DateTimePicker1->setDate(Sheet.TestDate);
        SplitSample->setChecked(Sheet.SplitSample);
    }
    showChoice(SplitSieveCombo, Sheet.SplitSieve);
    SplitSieveCombo->setEnabled(Sheet.SplitSieveEnabled);
    // The page is shown or hidden only when the sheet's wish differs from what is on screen.
    if (WashedSheetVisible() != Sheet.WashedSheetVisible)
        SetWashedSheetVisible(Sheet.WashedSheetVisible);
    {
        const QSignalBlocker a(PercentHydro), b(PercentTotal);
        (Sheet.PercentHydro ? PercentHydro : PercentTotal)->setChecked(true);
    }
    SpecificGravity->SetFloatValue(Sheet.SpecificGravity());
    showChoice(HydrometerTypeList, Sheet.HydrometerType);
}

// ---- fill

void TDataEntryForm::FormActivate() {
    // The flag is set first, so a showEvent that arrives during the fill (focus coming back from a
    // message box) does not start another fill.
    filledForShowing_ = true;
    SelectedRow = 0;
    SelectedCol = 0;
    // The plot column is narrowed to 28 pixels to match its header label.
    SieveGrid->SetColWidth(ColPlot, 28);
    WashedGrid->SetColWidth(ColPlot, 28);
    Sheet.Fill();
}

// ---- OK

void TDataEntryForm::OKClick() {
    // A refusal from the sheet sets ModalResult to 0, and the OK handler then leaves the dialog
    // open.
    if (!Sheet.OK()) ModalResult = 0;
}

// ---- split

void TDataEntryForm::SplitSampleClick() {
    Sheet.SplitSampleClick();
}

void TDataEntryForm::SplitSieveComboChange() {
    Sheet.SplitSieveChange();
}

// ---- field changes

void TDataEntryForm::DrySampleWeightChange() {
    // The dry weight and the pan weight both feed the sieve calculation, so each reruns it as a
    // whole.
    CalculateSieveData(Sheet);
}

void TDataEntryForm::PanWeightChange() {
    CalculateSieveData(Sheet);
}

void TDataEntryForm::WeightAfterWashChange() {
    // Both washed weights rerun the washed-sieve calculation.
    CalculateWashedData(Sheet);
}

void TDataEntryForm::WashedPanWeightChange() {
    CalculateWashedData(Sheet);
}

void TDataEntryForm::AirDriedChange() {
    // Either moisture weight reruns the moisture percentage.
    CalculateMoisture(Sheet);
}

void TDataEntryForm::OvenDriedChange() {
    CalculateMoisture(Sheet);
}

void TDataEntryForm::HydrometerWgtChange() {
    // The three hydrometer weights, and the percent choice in PercentTotalClick, all rerun the
    // same weight calculation.
    CalculateHydrometerWeights(Sheet);
}

void TDataEntryForm::HydrometerPanWgtChange() {
    CalculateHydrometerWeights(Sheet);
}

void TDataEntryForm::HydrometerWgtRetainedChange() {
    CalculateHydrometerWeights(Sheet);
}

// ---- grid exits

// What the grid left stands wrong is told by the check of its cell.
void TDataEntryForm::SieveGridExit() {
    Sheet.RecalculateWhileTyping();
}

// Leaving the washed grid reruns the washed-sieve calculation, and leaving the hydrometer grid
// reruns the hydrometer calculation.
void TDataEntryForm::WashedGridExit() {
    CalculateWashedData(Sheet);
}

void TDataEntryForm::HydrometerGridExit() {
    CalculateHydrometer(Sheet);
}

// ---- sieve grids

void TDataEntryForm::DrawSieveCell(TColumnGrid* grid, bool cumulativeMode, QPainter& painter,
                                   int col, int row, const QRect& rect) {
    // Whether a row counts as plotted comes from the grid's table, not from the text drawn in its
    // plot cell.
    const bool plotted = GridRowPlotted(grid->Table(), row);
    const auto text = [&] {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         grid->Cell(col, row));
    };
    if (col == ColPlot) {
        painter.fillRect(rect, kWhite);
        const QPoint c = rect.center();
        // The box is 12 pixels square around the cell's centre: a centre of (14, 9) gives corners
        // (8, 3) and (20, 15). The cross is inset a pixel or two inside the box.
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
    // Weight cells are white in plotted rows and shaded otherwise. An empty weight reads as 0, so
    // it counts as non-negative and its (empty) text is drawn.
    const QColor background = plotted ? kWhite : shadeColor();
    const double retained = numtext::toFloatOrZero(grid->Cell(ColRetained, row));
    switch (col) {
    // Percent passing is always shaded, and its text is shown only in plotted rows.
    case ColPercent:
        painter.fillRect(rect, shadeColor());
        if (plotted) text();
        break;
    case ColCumulative:
        painter.fillRect(rect, background);
        // The cumulative weight is shown in a plotted row when the retained weight is not
        // negative, or, in cumulative mode, when the cumulative weight itself is not negative.
        if (plotted &&
            ((cumulativeMode && numtext::toFloatOrZero(grid->Cell(ColCumulative, row)) >= 0) ||
             retained >= 0))
            text();
        break;
    case ColRetained:
        painter.fillRect(rect, background);
        // The retained weight is drawn in unplotted rows too, unless it is negative.
        if (retained >= 0) text();
        break;
    // Sieve number and size are always shaded and always drawn.
    default:
        painter.fillRect(rect, shadeColor());
        text();
        break;
    }
}

void TDataEntryForm::SieveGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    DrawSieveCell(SieveGrid, Sheet.SieveCumulativeMode, painter, col, row, rect);
}

void TDataEntryForm::WashedGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    DrawSieveCell(WashedGrid, Sheet.WashedCumulativeMode, painter, col, row, rect);
}

namespace {

// Only the plot mark, and in a plotted row the weight and cumulative weight,
// can be selected.
bool sieveCellSelectable(const TColumnGrid* grid, int col, int row) {
    return col == ColPlot ||
           (GridRowPlotted(grid->Table(), row) && (col == ColRetained || col == ColCumulative));
}

} // namespace

void TDataEntryForm::SieveGridSelectCell(int col, int row, bool& canSelect) {
    // The position is stored even when the selection is refused, so SelectedCol always holds the
    // last cell asked about.
    SelectedRow = row;
    SelectedCol = col;
    canSelect = sieveCellSelectable(SieveGrid, col, row);
}

void TDataEntryForm::WashedGridSelectCell(int col, int row, bool& canSelect) {
    SelectedRow = row;
    SelectedCol = col;
    canSelect = sieveCellSelectable(WashedGrid, col, row);
}

void TDataEntryForm::SieveGridClick() {
    // The toggle needs both the last cell asked about and the grid's current column to be the plot
    // column, and it acts on the current row.
    if (SelectedCol != ColPlot || SieveGrid->Col() != ColPlot) return;
    Sheet.TogglePlotMark(Sheet.SieveGrid, SieveGrid->Row());
    // The viewport is repainted so the mark's cross appears or disappears at once.
    SieveGrid->viewport()->update();
}

void TDataEntryForm::WashedGridClick() {
    // This grid goes only by the last cell the selection handler saw, and toggles that cell's row.
    if (SelectedCol != ColPlot) return;
    Sheet.TogglePlotMark(Sheet.WashedGrid, SelectedRow);
    WashedGrid->viewport()->update();
}

// Every key released in a sieve grid recalculates, so the cumulative figures follow the typing.
void TDataEntryForm::SieveGridKeyUp(int) {
    Sheet.RecalculateWhileTyping();
}

void TDataEntryForm::WashedGridKeyUp(int) {
    Sheet.RecalculateWhileTyping();
}

// ---- hydrometer grid

void TDataEntryForm::HydrometerGridDrawCell(QPainter& painter, int col, int row,
                                            const QRect& rect) {
    const QString text = HydrometerGrid->Cell(col, row);
    const auto draw = [&] {
        painter.setPen(Qt::black);
        // The text is inset 2 pixels from the cell's top-left corner.
        painter.drawText(rect.adjusted(2, 2, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    if (col == 3 || col == 4) {
        painter.fillRect(rect, shadeColor());
        draw();
    } else if (col == 1 || col == 2) {
        // A reading or temperature of 0 shows as an empty cell.
        painter.fillRect(rect, kWhite);
        // Negative values are hidden too, since only values above 0 are drawn.
        if (numtext::toFloatOrZero(text) > 0) draw();
    }
}

void TDataEntryForm::HydrometerGridSelectCell(int col, int, bool& canSelect) {
    canSelect = col != 3 && col != 4;
}

void TDataEntryForm::HydrometerGridCellChanging(int oldRow, int oldCol, int, int, bool& allow) {
    // The sheet can keep the focus in the cell being left, when its entry is refused, by turning
    // the move down.
    if (!Sheet.HydrometerCellLeaving(oldRow, oldCol)) allow = false;
}

void TDataEntryForm::InsertBtnClick() {
    // Column -1 (no current cell) is clamped to 0. The sheet returns the row the new reading
    // landed in, and that row becomes current.
    const int col = std::max(0, HydrometerGrid->Col());
    HydrometerGrid->SetCurrent(col, Sheet.InsertReading(HydrometerGrid->Row()));
}

void TDataEntryForm::DeleteBtnClick() {
    Sheet.DeleteReading(HydrometerGrid->Row());
}

void TDataEntryForm::HydrometerTypeListChange() {
    Sheet.HydrometerTypeChange();
}

void TDataEntryForm::PercentTotalClick() {
    CalculateHydrometerWeights(Sheet);
}

void TDataEntryForm::HelpBtnClick() {
    ShowHelpContext(246);
}

void TDataEntryForm::done(int result) {
    // Accepting runs only on acceptance, before QDialog::done closes the dialog. It runs on any
    // path that accepts, not only the OK button's.
    if (result == QDialog::Accepted && Accepting) Accepting();
    QDialog::done(result);
}

// ---- impossible entries

void TDataEntryForm::BindEntryChecks() {
    // Focus on Cancel is exempt from the deferred cell check in KeepRefusedCell.
    SetDiscardsEntries(CancelBtn);
    // These are the ten weights a user types. typedFields_ maps each sheet field back to its edit,
    // so ShowRefusedEntry can focus the edit for a refused field.
    const std::pair<TFloatEdit*, TSheetNumber*> typed[] = {
        {WetSampleWeight, &Sheet.WetSampleWeight},
        {DrySampleWeight, &Sheet.DrySampleWeight},
        {PanWeight, &Sheet.PanWeight},
        {WeightAfterWash, &Sheet.WeightAfterWash},
        {WashedPanWeight, &Sheet.WashedPanWeight},
        {AirDried, &Sheet.AirDried},
        {OvenDried, &Sheet.OvenDried},
        {HydrometerWgt, &Sheet.HydrometerWgt},
        {HydrometerPanWgt, &Sheet.HydrometerPanWgt},
        {HydrometerWgtRetained, &Sheet.HydrometerWgtRetained}};
    for (const auto& [edit, field] : typed) {
        typedFields_.insert(field, edit);
        edit->RefuseEntry = [this, field](const QString& text) {
            return FieldEntryRefusal(Sheet, *field, text);
        };
    }
    for (TColumnGrid* grid : {SieveGrid, WashedGrid}) {
        // The sieve grids get their cell-leaving check here; the hydrometer grid's was set on its
        // page.
        grid->OnCellChanging = [this, grid](int oldRow, int oldCol, int, int, bool& allow) {
            if (!Sheet.SieveCellLeaving(grid->Table(), oldRow, oldCol)) allow = false;
        };
    }
    for (TColumnGrid* grid : {SieveGrid, WashedGrid, HydrometerGrid}) {
        // The page's own exit handler is copied before it is replaced and runs first, so calling
        // this twice would wrap it twice.
        std::function<void()> exit = grid->OnExit;
        grid->OnExit = [this, grid, exit] {
            if (exit) exit();
            KeepRefusedCell(grid);
        };
    }
}

// A grid is found by the address of its table; a refused entry that names a field rather than a
// grid gets nullptr.
TColumnGrid* TDataEntryForm::GridOf(const TCellTable* table) const {
    for (TColumnGrid* grid : {SieveGrid, WashedGrid, HydrometerGrid})
        if (&grid->Table() == table) return grid;
    return nullptr;
}

void TDataEntryForm::KeepRefusedCell(TColumnGrid* grid) {
    // Judged once the click or key that left the grid is over: Cancel closes
    // the dialog with the cell as it is, and OK tells of it itself, whether
    // its click comes before this check (a press and release handled at
    // once) or after it (OK still held down).
    const int checksByOk = refusalChecksByOk_;
    // With the grid as context, Qt drops the call if the grid is destroyed first.
    QTimer::singleShot(0, grid, [this, grid, checksByOk] {
        if (!isVisible() || grid->hasFocus() || grid->Editor() ||
            DiscardsEntries(QApplication::focusWidget()) || OK->isDown() ||
            refusalChecksByOk_ != checksByOk)
            return;
        const int col = grid->Col(), row = grid->Row();
        // Having no current cell, or an empty one, is not judged here.
        if (col < 0 || row < 0 || grid->Cell(col, row).trimmed().isEmpty()) return;
        const QString why = CellEntryRefusal(Sheet, grid->Table(), col, row);
        if (why.isEmpty()) return;
        dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
        // The tab holding the grid is brought forward before focusing it, since a widget on a
        // hidden page can't take the focus.
        for (QWidget* page : {SieveSheet, WashedSieve1, Hydrometer})
            if (page->isAncestorOf(grid)) PageControl1->setCurrentWidget(page);
        grid->setFocus(Qt::OtherFocusReason);
    });
}

bool TDataEntryForm::ShowRefusedEntry() {
    // The counter is raised first, so any deferred cell check already queued gives way to this
    // one.
    ++refusalChecksByOk_;
    // A weight just typed is judged as leaving its field would judge it
    // (Enter presses OK without leaving the field).
    if (auto* edit = dynamic_cast<TNumericEdit*>(focusWidget()); edit && !edit->CheckEntry())
        return true;
    // FirstRefusedEntry converts to false when nothing is refused, and OK then goes ahead.
    const TRefusedEntry entry = FirstRefusedEntry(Sheet);
    if (!entry) return false;
    dlg::messageBox(entry.Message, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
    QWidget* control = nullptr;
    if (TColumnGrid* grid = GridOf(entry.Grid)) {
        grid->SetCurrent(entry.Col, entry.Row);
        control = grid;
    } else {
        control = typedFields_.value(entry.Field);
    }
    // With no control found, the dialog still stays open, but the focus is left where it is.
    if (!control) return true;
    for (QWidget* page : {SieveSheet, WashedSieve1, Hydrometer})
        if (page->isAncestorOf(control)) PageControl1->setCurrentWidget(page);
    control->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text lets the user's next keys replace the refused weight outright.
    if (auto* edit = dynamic_cast<QLineEdit*>(control)) edit->selectAll();
    return true;
}
