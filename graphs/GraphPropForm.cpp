/*
 * Runs the Graph Options dialog, which edits the window's working template, WorkTemplate, across
 * four tabs. FormActivate fills the controls from WorkTemplate and the program database on the
 * first show only. The style buttons, the label background, the curve-degree slider and the
 * specification list act on WorkTemplate's fields as they are used. Texts, check boxes, radio
 * choices and fonts reach it only when OkBtnClick copies them, after AxisRangeRefusal has passed
 * the axis limits. Each limit pair is also judged when one of its edits loses the focus, against
 * the texts kept in acceptedAxisTexts_.
 */
#include "graphs/GraphPropForm.h"

#include "graphs/DialogParts.h"
#include "graphs/PenStyleForm.h"
#include "graphs/PointStyleForm.h"
#include "graphs/ShadeStyleForm.h"
#include "platform/Colors.h"
#include "platform/NumberText.h"
#include "records/EntryLimits.h"
#include "records/GradingSpecifications.h"
#include "records/Workspace.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"
#include "widgets/FocusExit.h"
#include "widgets/FontButton.h"
#include "widgets/Help.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

namespace {

QPushButton* styleButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    return button;
}

TFontButton* fontButton(const QString& hint, QWidget* parent) {
    auto* button = new TFontButton(QStringLiteral("Font"), parent);
    button->setToolTip(hint);
    button->setMinimumWidth(72);
    return button;
}

QLineEdit* lineEdit(const QString& hint, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setToolTip(hint);
    return edit;
}

} // namespace

TGraphPropForm::TGraphPropForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("GraphPropForm"));
    setWindowTitle(QStringLiteral("Graph Options"));
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops its minimize,
    // maximize and close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setToolTip(QStringLiteral("Edit graph properties"));

    // ---- "Classification"
    auto* classTab = new QWidget;
    System = new QGroupBox(QStringLiteral("System"), classTab);
    System->setToolTip(QStringLiteral("Select classification system to use"));
    Unified = new QRadioButton(QStringLiteral("Unified Soil Classification System"), System);
    International = new QRadioButton(QStringLiteral("International"), System);
    AASHTOBtn = new QRadioButton(QStringLiteral("AASHTO"), System);
    USDABtn = new QRadioButton(QStringLiteral("USDA"), System);
    Wentworth = new QRadioButton(QStringLiteral("Modified Wentworth"), System);
    Australian = new QRadioButton(QStringLiteral("Australian"), System);
    DetailedWentworth = new QRadioButton(QStringLiteral("Detailed Wentworth"), System);
    BritishStandardBtn = new QRadioButton(QStringLiteral("BS 5930 : 1999"), System);
    NoClass = new QRadioButton(QStringLiteral("None"), System);
    auto* systems = new QGridLayout(System);
    systems->addWidget(Unified, 0, 0, 1, 2);
    // The eight other systems fill two columns under Unified, at row 1 + i / 2 and column i % 2:
    // DetailedWentworth, i = 5, lands in row 3, column 1. The array holds const pointers, hence
    // the cast back for addWidget.
    const QRadioButton* grid[] = {International,      AASHTOBtn,  USDABtn,
                                  Wentworth,          Australian, DetailedWentworth,
                                  BritishStandardBtn, NoClass};
    for (int i = 0; i < 8; ++i)
        systems->addWidget(const_cast<QRadioButton*>(grid[i]), 1 + i / 2, i % 2);

    EditClassFont =
        fontButton(QStringLiteral("Edit text font for classification system"), classTab);
    LegendLines = new QGroupBox(QStringLiteral("Lines"), classTab);
    EditClassPen =
        styleButton(QStringLiteral("Line"),
                    QStringLiteral("Edit line style for classification system"), LegendLines);
    EditClassGraphPen = styleButton(QStringLiteral("Line"),
                                    QStringLiteral("Edit line style for graph"), LegendLines);
    auto* lines = new QFormLayout(LegendLines);
    lines->addRow(QStringLiteral("Classification"), EditClassPen);
    lines->addRow(QStringLiteral("Graph"), EditClassGraphPen);

    // This group's ItemIndex is stored as SpecPos, 0 above the graph and 1 below;
    // TitleJustification's gives TitleJustify 0 Left, 1 Center, 2 Right.
    SpecPosition =
        new TRadioGroup(QStringLiteral("Position"),
                        {QStringLiteral("Above Graph"), QStringLiteral("Below Graph")}, classTab);
    TitleJustification = new TRadioGroup(
        QStringLiteral("Title Justification"),
        {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, classTab);

    auto* textBox = new QGroupBox(QStringLiteral("Text"), classTab);
    (new QVBoxLayout(textBox))->addWidget(EditClassFont);
    auto* classRight = new QVBoxLayout;
    classRight->addWidget(textBox);
    classRight->addWidget(LegendLines);
    classRight->addStretch();
    auto* classTop = new QHBoxLayout;
    classTop->addWidget(System, 1);
    classTop->addLayout(classRight);
    auto* classBottom = new QHBoxLayout;
    classBottom->addWidget(SpecPosition, 1);
    classBottom->addWidget(TitleJustification, 1);
    auto* classColumn = new QVBoxLayout(classTab);
    classColumn->addLayout(classTop);
    classColumn->addLayout(classBottom);
    classColumn->addStretch();
    PageControl1->addTab(classTab, QStringLiteral("Classification"));
    PageControl1->setTabToolTip(0, QStringLiteral("Edit classification system"));

    // ---- "Axes"
    auto* axesTab = new QWidget;
    SieveSizes = new QGroupBox(QStringLiteral("Sieve Sizes/Numbers"), axesTab);
    SieveSizes->setToolTip(QStringLiteral("Edit sieve size axis properties"));
    ShowSizes = new QCheckBox(QStringLiteral("Show Sieve Size Labels"), SieveSizes);
    ShowSizes->setToolTip(QStringLiteral("Check to show sieve sizes and numbers at top of graph"));
    EditSieveFont = fontButton(QStringLiteral("Edit text font for sieve sizes"), SieveSizes);
    UseUSstandard = new QCheckBox(QStringLiteral("Show US Standard Sieve Openings"), SieveSizes);
    UseUSstandard->setToolTip(QStringLiteral("Check to use US Standard Sieve Openings for title"));
    SieveSizeTitleLabel = new QLabel(QStringLiteral("Sieve Size Title:"), SieveSizes);
    SieveSizeTitle = lineEdit(
        QStringLiteral("Enter the title to display above the sieve size labels"), SieveSizes);
    SieveSizeTitleLabel->setBuddy(SieveSizeTitle);
    auto* sieveGrid = new QGridLayout(SieveSizes);
    sieveGrid->addWidget(ShowSizes, 0, 0, 1, 2);
    sieveGrid->addWidget(EditSieveFont, 0, 2);
    sieveGrid->addWidget(UseUSstandard, 1, 0, 1, 3);
    sieveGrid->addWidget(SieveSizeTitleLabel, 2, 0);
    sieveGrid->addWidget(SieveSizeTitle, 2, 1, 1, 2);
    sieveGrid->setColumnStretch(1, 1);

    auto* grainBox = new QGroupBox(QStringLiteral("Grain Size"), axesTab);
    grainBox->setToolTip(QStringLiteral("Edit grain size axis properties"));
    GrainSize = lineEdit(QStringLiteral("Enter title of grain size axis"), grainBox);
    MinX = lineEdit(QStringLiteral("Enter minimum grain size in mm"), grainBox);
    MaxX = lineEdit(QStringLiteral("Enter maximum grain size in mm"), grainBox);
    EditGrainAxisFont = fontButton(QStringLiteral("Edit text font for axis title"), grainBox);
    EditGrainAxisPen =
        styleButton(QStringLiteral("Line"), QStringLiteral("Edit line style for axis"), grainBox);
    auto* grainGrid = new QGridLayout(grainBox);
    grainGrid->addWidget(new QLabel(QStringLiteral("Title:"), grainBox), 0, 0);
    grainGrid->addWidget(GrainSize, 0, 1, 1, 3);
    grainGrid->addWidget(EditGrainAxisFont, 0, 4);
    grainGrid->addWidget(new QLabel(QStringLiteral("Min:"), grainBox), 1, 0);
    grainGrid->addWidget(MinX, 1, 1);
    grainGrid->addWidget(new QLabel(QStringLiteral("Max:"), grainBox), 1, 2);
    grainGrid->addWidget(MaxX, 1, 3);
    grainGrid->addWidget(EditGrainAxisPen, 1, 4);

    YAxis = new QGroupBox(QStringLiteral("Percentage"), axesTab);
    YAxis->setToolTip(QStringLiteral("Edit percentage axis propertis"));
    PercentFiner = lineEdit(QStringLiteral("Enter title for percent finer than axis"), YAxis);
    PercentCoarser = lineEdit(QStringLiteral("Enter title for percent coarser than axis"), YAxis);
    MinY = lineEdit(QStringLiteral("Enter minimium percentage to display"), YAxis);
    MaxY = lineEdit(QStringLiteral("Enter maximum percentage to display"), YAxis);
    EditPercentAxisFont = fontButton(QStringLiteral("Edit text font for axis"), YAxis);
    EditPercentAxisPen =
        styleButton(QStringLiteral("Line"), QStringLiteral("Edit line style for axis"), YAxis);
    auto* yGrid = new QGridLayout(YAxis);
    yGrid->addWidget(new QLabel(QStringLiteral("Percent Finer:"), YAxis), 0, 0);
    yGrid->addWidget(PercentFiner, 0, 1, 1, 3);
    yGrid->addWidget(EditPercentAxisFont, 0, 4);
    yGrid->addWidget(new QLabel(QStringLiteral("Percent Coarser:"), YAxis), 1, 0);
    yGrid->addWidget(PercentCoarser, 1, 1, 1, 3);
    yGrid->addWidget(EditPercentAxisPen, 1, 4);
    yGrid->addWidget(new QLabel(QStringLiteral("Min:"), YAxis), 2, 0);
    yGrid->addWidget(MinY, 2, 1);
    yGrid->addWidget(new QLabel(QStringLiteral("Max:"), YAxis), 2, 2);
    yGrid->addWidget(MaxY, 2, 3);
    for (QLineEdit* e : {MinX, MaxX, MinY, MaxY})
        e->setMinimumWidth(70);

    auto* axesColumn = new QVBoxLayout(axesTab);
    axesColumn->addWidget(SieveSizes);
    axesColumn->addWidget(grainBox);
    axesColumn->addWidget(YAxis);
    axesColumn->addStretch();
    PageControl1->addTab(axesTab, QStringLiteral("Axes"));
    PageControl1->setTabToolTip(1, QStringLiteral("Edit axis properties"));

    // ---- "Data Series"
    auto* seriesTab = new QWidget;
    SeriesNumber = new QComboBox(seriesTab);
    SeriesNumber->setToolTip(QStringLiteral("Select series to modify"));
    // The items read Series 1 to Series kCurves. SeriesIndex matches these exact texts back to a
    // 0-based index, so a caption changed here must change there too.
    for (int i = 1; i <= kCurves; ++i)
        SeriesNumber->addItem(QStringLiteral("Series %1").arg(i));
    CurveDegree = new QSlider(Qt::Horizontal, seriesTab);
    // The range matches the end labels 1 and 5 given below; a stored degree outside it shows
    // clamped.
    CurveDegree->setRange(1, 5);
    CurveDegree->setPageStep(1);
    CurveDegree->setTickPosition(QSlider::TicksBelow);
    CurveDegree->setTickInterval(1);
    CurveDegree->setToolTip(QStringLiteral("Enter Degree of Polynomial to Use for Curve"));
    PointBtn = styleButton(QStringLiteral("Points"), QStringLiteral("Edit point type for series"),
                           seriesTab);
    LineBtn = styleButton(QStringLiteral("Line"), QStringLiteral("Edit line style for series"),
                          seriesTab);
    LabelPoints = new QCheckBox(QStringLiteral("Label Points"), seriesTab);
    LabelPoints->setToolTip(QStringLiteral("Check to label points"));
    LabelFrameBtn = styleButton(QStringLiteral("Frame"),
                                QStringLiteral("Edit type of frame around labels"), seriesTab);
    LabelBgrdBtn = styleButton(QStringLiteral("Background"),
                               QStringLiteral("Edit background color of labels"), seriesTab);
    LabelFontBtn = fontButton(QStringLiteral("Edit text font for labels"), seriesTab);

    auto* seriesRow = new QHBoxLayout;
    seriesRow->addWidget(new QLabel(QStringLiteral("Series No.:"), seriesTab));
    seriesRow->addWidget(SeriesNumber);
    seriesRow->addStretch();
    auto* curveBox = new QGroupBox(QStringLiteral("Curve"), seriesTab);
    auto* curveGrid = new QGridLayout(curveBox);
    curveGrid->addWidget(new QLabel(QStringLiteral("Degree of Curvature"), curveBox), 0, 0, 1, 3);
    curveGrid->addLayout(dialogparts::sliderWithEnds(CurveDegree, "1", "5"), 1, 0, 1, 3);
    curveGrid->addWidget(PointBtn, 2, 0);
    curveGrid->addWidget(LineBtn, 2, 1);
    auto* labelBox = new QGroupBox(QStringLiteral("Labels"), seriesTab);
    auto* labelGrid = new QGridLayout(labelBox);
    labelGrid->addWidget(LabelPoints, 0, 0, 1, 3);
    labelGrid->addWidget(LabelFrameBtn, 1, 0);
    labelGrid->addWidget(LabelBgrdBtn, 1, 1);
    labelGrid->addWidget(LabelFontBtn, 1, 2);
    auto* seriesColumn = new QVBoxLayout(seriesTab);
    seriesColumn->addLayout(seriesRow);
    seriesColumn->addWidget(curveBox);
    seriesColumn->addWidget(labelBox);
    seriesColumn->addStretch();
    PageControl1->addTab(seriesTab, QStringLiteral("Data Series"));

    // ---- "Specifications"
    auto* specTab = new QWidget;
    ShowSpec = new QCheckBox(QStringLiteral("Show Specification"), specTab);
    ShowSpec->setToolTip(QStringLiteral("Check to show a specification on the graph"));
    Spec1 = new QComboBox(specTab);
    Spec1->setEditable(true);
    Spec1->setInsertPolicy(QComboBox::NoInsert);
    DBGrid = new QTableWidget(0, 3, specTab);
    DBGrid->setHorizontalHeaderLabels({QStringLiteral("Sieve Label"), QStringLiteral("Lower Limit"),
                                       QStringLiteral("Upper Limit")});
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid->verticalHeader()->setDefaultSectionSize(22);
    // The grid only displays the chosen specification's rows: no editing, selection or focus, on
    // the info-tip background colour.
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionMode(QAbstractItemView::NoSelection);
    DBGrid->setFocusPolicy(Qt::NoFocus);
    {
        QPalette palette = DBGrid->palette();
        palette.setColor(QPalette::Base, colorToQColor(clInfoBk));
        DBGrid->setPalette(palette);
    }
    SpecShadeBtn = styleButton(QStringLiteral("Shading"),
                               QStringLiteral("Edit type of shading for specification"), specTab);
    SpecPointBtn = styleButton(QStringLiteral("Points"),
                               QStringLiteral("Edit point style for specification"), specTab);
    SpecLineBtn = styleButton(QStringLiteral("Line"),
                              QStringLiteral("Edit line style for specification"), specTab);
    auto* specButtons = new QHBoxLayout;
    specButtons->addWidget(SpecShadeBtn);
    specButtons->addWidget(SpecPointBtn);
    specButtons->addWidget(SpecLineBtn);
    specButtons->addStretch();
    auto* specColumn = new QVBoxLayout(specTab);
    specColumn->addWidget(ShowSpec);
    specColumn->addWidget(Spec1);
    specColumn->addWidget(DBGrid, 1);
    specColumn->addLayout(specButtons);
    PageControl1->addTab(specTab, QStringLiteral("Specifications"));

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setToolTip(QStringLiteral("Select OK to save changes and exit the form."));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(
        QStringLiteral("Select Cancel to exit the form and not save any changes."));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Select Help for additional information on the form."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, HelpBtn));
    // The size is fixed at the layout's natural size, widened to at least 460 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    using platform::guarded;
    // OK and the specification change go through platform::guarded, and FormActivate through
    // runGuarded: these are the handlers that read the program database. The rest are connected
    // directly.
    connect(OkBtn, &QPushButton::clicked, this, guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    connect(SeriesNumber, &QComboBox::currentTextChanged, this, [this] { SeriesNumberChange(); });
    // Each move of the slider writes the selected series' degree into WorkTemplate at once.
    connect(CurveDegree, &QSlider::valueChanged, this, [this] { CurveDegreeChange(); });
    connect(ShowSizes, &QCheckBox::toggled, this, [this] { ShowSizesClick(); });
    connect(UseUSstandard, &QCheckBox::toggled, this, [this] { UseUSstandardClick(); });
    connect(Spec1, &QComboBox::currentTextChanged, this, guarded([this] { Spec1Change(); }));
    TitleJustification->OnClick = [this] { TitleJustificationClick(); };
    for (QLineEdit* limit : {MinX, MaxX, MinY, MaxY}) {
        TakeEitherSeparator(limit);
        // OK judges the limits itself; Cancel and Help judge nothing.
        OnExitThenFocus(limit, {OkBtn, CancelBtn, HelpBtn},
                        [this, limit] { AxisLimitExit(limit); });
    }
    // Buttons paired with their handlers as member pointers. Each lambda copies its handler
    // through an init-capture, because a structured binding cannot be captured directly before
    // C++20.
    const std::pair<QPushButton*, void (TGraphPropForm::*)()> clicks[] = {
        {EditClassFont, &TGraphPropForm::EditClassFontClick},
        {EditSieveFont, &TGraphPropForm::EditSieveFontClick},
        {EditGrainAxisFont, &TGraphPropForm::EditGrainAxisFontClick},
        {EditPercentAxisFont, &TGraphPropForm::EditPercentAxisFontClick},
        {LabelFontBtn, &TGraphPropForm::LabelFontBtnClick},
        {EditClassPen, &TGraphPropForm::EditClassPenClick},
        {EditClassGraphPen, &TGraphPropForm::EditClassGraphPenClick},
        {EditGrainAxisPen, &TGraphPropForm::EditGrainAxisPenClick},
        {EditPercentAxisPen, &TGraphPropForm::EditPercentAxisPenClick},
        {LineBtn, &TGraphPropForm::PointLineBtnClick},
        {LabelFrameBtn, &TGraphPropForm::LabelFrameBtnClick},
        {SpecLineBtn, &TGraphPropForm::SpecLineBtnClick},
        {PointBtn, &TGraphPropForm::PointBtnClick},
        {SpecPointBtn, &TGraphPropForm::SpecPointBtnClick},
        {SpecShadeBtn, &TGraphPropForm::SpecShadeBtnClick},
        {LabelBgrdBtn, &TGraphPropForm::LabelBgrdBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
}

void TGraphPropForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activated_ limits the centring and the fill to the first show, so a dialog hidden and shown
    // again keeps its edits.
    if (activated_) return;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    platform::runGuarded([this] { FormActivate(); });
}

int TGraphPropForm::SeriesIndex() const {
    const QString text = SeriesNumber->currentText();
    for (int i = 0; i < kCurves; ++i)
        if (text == QStringLiteral("Series %1").arg(i + 1)) return i;
    // -1 when the text matches none of the items, as with an empty list; callers then skip or fall
    // back to series 0.
    return -1;
}

// FormActivate and OkBtnClick both walk this array by index, with shownFonts_ in the same order,
// so an entry's position ties its button to its remembered font.
std::array<std::pair<TFontButton*, TTemplateFont TTemplate::*>, 5>
TGraphPropForm::FontButtons() const {
    return {{{LabelFontBtn, &TTemplate::LabelFont},
             {EditSieveFont, &TTemplate::SieveSizeFont},
             {EditGrainAxisFont, &TTemplate::XTitleFont},
             {EditPercentAxisFont, &TTemplate::YTitleFont},
             {EditClassFont, &TTemplate::ClassFont}}};
}

void TGraphPropForm::FormActivate() {
    activated_ = true;
    TTemplate& t = WorkTemplate;
    SpecList.clear();

    {
        // The toggles' handlers are blocked while the values go in, so none runs with only one of
        // the two boxes set; ShowSizesClick then runs once on the final state.
        const QSignalBlocker blockSizes(ShowSizes);
        const QSignalBlocker blockUs(UseUSstandard);
        ShowSizes->setChecked(t.ShowSieve);
        MinX->setText(numtext::formatSingle(t.MinX));
        MaxX->setText(numtext::formatSingle(t.MaxX));
        MinY->setText(numtext::formatSingle(t.MinY));
        MaxY->setText(numtext::formatSingle(t.MaxY));
        // The shown limits become the accepted texts that AxisLimitExit compares with and
        // restores.
        for (const QLineEdit* limit : {MinX, MaxX, MinY, MaxY})
            acceptedAxisTexts_[limit] = limit->text();
        GrainSize->setText(t.XTitle);
        PercentFiner->setText(t.LeftTitle);
        PercentCoarser->setText(t.RightTitle);
        UseUSstandard->setChecked(!t.NoUSstandard);
        SieveSizeTitle->setText(t.SieveSizeTitle);
    }
    // The fill shows the sieve-scale title as the two check boxes' clicks would.
    ShowSizesClick();

    // Any code not listed, clsNone included, checks None; OK would then store clsNone and set
    // nLimits to 0.
    QRadioButton* system = NoClass;
    switch (t.Classification) {
    case clsUnified:
        system = Unified;
        break;
    case clsInternational:
        system = International;
        break;
    case clsUSDA:
        system = USDABtn;
        break;
    case clsAASHTO:
        system = AASHTOBtn;
        break;
    case clsModifiedWentworth:
        system = Wentworth;
        break;
    case clsDetailedWentworth:
        system = DetailedWentworth;
        break;
    case clsAustralian:
        system = Australian;
        break;
    case clsBS5930:
        system = BritishStandardBtn;
        break;
    default:
        break;
    }
    system->setChecked(true);

    // Loads the slider and check box for the series shown in SeriesNumber, which is Series 1 on a
    // new dialog.
    SeriesNumberChange();
    ShowSpec->setChecked(t.ShowSpec);

    {
        // Blocked so that filling the list does not run Spec1Change, which would write
        // WorkTemplate.SpecId; OpenSpecData below loads the stored specification instead.
        const QSignalBlocker block(Spec1);
        Spec1->clear();
        for (const TSpecification& stored : ListSpecifications(ProgramDatabase())) {
            const TSpec spec{stored.SpecID.trimmed(), stored.SpecName.trimmed()};
            SpecList.append(spec);
            // The list keeps itself in alphabetical order.
            int at = 0;
            while (at < Spec1->count() &&
                   Spec1->itemText(at).compare(spec.SpecName, Qt::CaseInsensitive) <= 0)
                ++at;
            Spec1->insertItem(at, spec.SpecName);
        }
        if (!SpecList.isEmpty()) {
            // The trimmed stored name is looked up case-sensitively. With no match the index is -1
            // and nothing is selected, but setEditText still shows the stored name as it is.
            Spec1->setCurrentIndex(
                Spec1->findText(t.SpecName.trimmed(), Qt::MatchExactly | Qt::MatchCaseSensitive));
            Spec1->setEditText(t.SpecName);
        }
    }
    // The grid shows the rows of WorkTemplate.SpecId, not of the name shown, so an id and a name
    // that disagree show the id's data.
    OpenSpecData(t.SpecId);

    PageControl1->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) {
        const auto [button, field] = FontButtons()[i];
        // Each font is kept as loaded so that OK can tell an untouched button from an edited one.
        shownFonts_[i] = t.*field;
        button->SetButtonFont(pixelFontFromLogFont(t.*field), (t.*field).Color);
    }
    TitleJustification->SetItemIndex(t.TitleJustify);
    SpecPosition->SetItemIndex(t.SpecPos);
}

// The row count follows the rows read, so surplus rows from an earlier specification go. Each cell
// gets a new item: the sieve label and the two limits in general format.
void TGraphPropForm::OpenSpecData(const QString& specId) {
    const QList<TSpecData> rows = ReadSpecRows(ProgramDatabase(), specId);
    DBGrid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QString cells[] = {
            rows[row].SieveLabel,
            numtext::formatGeneral(rows[row].LowerLimit),
            numtext::formatGeneral(rows[row].UpperLimit),
        };
        for (int c = 0; c < 3; ++c)
            DBGrid->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

// Judges the limit edits as numbers, only the pair that holds `only` when it is given. It returns
// the first refusal with `at` set to the refused edit, or an empty text and a null `at` when all
// pass.
QString TGraphPropForm::AxisRangeRefusal(QLineEdit*& at, const QLineEdit* only) const {
    // As the template holds them: in single precision (a number beyond it
    // reads as 0).
    const auto number = [](const QLineEdit* edit) {
        return static_cast<float>(LeadingNumber(edit->text()));
    };
    const float minX = number(MinX), maxX = number(MaxX);
    const float minY = number(MinY), maxY = number(MaxY);
    const bool grain = !only || only == MinX || only == MaxX;
    const bool percent = !only || only == MinY || only == MaxY;
    QString why;
    at = nullptr;
    // refuse keeps only the first failure, so a later check that also fails neither moves `at` nor
    // replaces the message.
    const auto refuse = [&](QLineEdit* edit, const char* text) {
        if (at) return;
        at = edit;
        why = QString::fromLatin1(text);
    };
    // The size axis is logarithmic; an axis drawn from its maximum to its
    // minimum would turn the curves and the envelope upside down.
    if (grain && !GrainAxisMinimumFits(minX))
        refuse(MinX, "Grain Size Min must be greater than 0.");
    if (grain && !AxisRangeFits(minX, maxX)) refuse(MaxX, "Grain Size Min must be less than Max.");
    if (percent && !AxisRangeFits(minY, maxY))
        refuse(MaxY, "Percentage Min must be less than Max.");
    return why;
}

void TGraphPropForm::AxisLimitExit(QLineEdit* edit) {
    const QString before = acceptedAxisTexts_.value(edit);
    // An unchanged text is not judged again, so leaving an untouched edit never reports.
    if (edit->text() == before) return;
    QLineEdit* at = nullptr;
    // Only this edit's axis is judged, with the other limit's current text. A refused edit goes
    // back to its last accepted text, and an accepted one becomes the new baseline.
    const QString why = AxisRangeRefusal(at, edit);
    if (why.isEmpty()) {
        acceptedAxisTexts_[edit] = edit->text();
        return;
    }
    // The text is restored before the message box, so the refused value is already gone while the
    // box shows.
    edit->setText(before);
    dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// Judges all four limits for OK. On a refusal it shows the message and brings the tab holding the
// refused edit to the front by walking up its parents. It then focuses that edit with its text
// selected.
bool TGraphPropForm::RefuseAxisRange() {
    QLineEdit* at = nullptr;
    const QString why = AxisRangeRefusal(at);
    if (!at) return false;
    dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
    for (QWidget* page = at; page; page = page->parentWidget())
        if (PageControl1->indexOf(page) >= 0) PageControl1->setCurrentWidget(page);
    at->setFocus(Qt::OtherFocusReason);
    at->selectAll();
    return true;
}

void TGraphPropForm::OkBtnClick() {
    if (RefuseAxisRange()) return;
    TTemplate& t = WorkTemplate;
    // Read the same way AxisRangeRefusal read them, so the values stored are the ones that passed.
    t.MinX = static_cast<float>(LeadingNumber(MinX->text()));
    t.MaxX = static_cast<float>(LeadingNumber(MaxX->text()));
    t.MinY = static_cast<float>(LeadingNumber(MinY->text()));
    t.MaxY = static_cast<float>(LeadingNumber(MaxY->text()));
    t.XTitle = GrainSize->text();
    t.LeftTitle = PercentFiner->text();
    t.RightTitle = PercentCoarser->text();
    t.NoUSstandard = !UseUSstandard->isChecked();
    t.SieveSizeTitle = SieveSizeTitle->text();

    const std::pair<QRadioButton*, int32_t> systems[] = {
        {Unified, clsUnified},
        {International, clsInternational},
        {USDABtn, clsUSDA},
        {AASHTOBtn, clsAASHTO},
        {Wentworth, clsModifiedWentworth},
        {DetailedWentworth, clsDetailedWentworth},
        {Australian, clsAustralian},
        {BritishStandardBtn, clsBS5930},
        {NoClass, clsNone},
    };
    // The first checked button sets the code; with none checked the classification stays as it
    // was.
    for (const auto& [button, code] : systems)
        if (button->isChecked()) {
            t.Classification = code;
            if (code == clsNone) t.nLimits = 0;
            break;
        }

    // Only the series selected at OK takes the check box's state. SeriesNumberChange reloads the
    // box from WorkTemplate on each switch, so a tick given to another series before switching is
    // not kept.
    if (const int i = SeriesIndex(); i >= 0) t.ShowLabel[i] = LabelPoints->isChecked();
    t.ShowSieve = ShowSizes->isChecked();
    t.ShowSpec = ShowSpec->isChecked();
    t.SpecName = Spec1->currentText();
    // An empty id when the name matches no listed specification exactly.
    t.SpecId = SpecIdForName(this, t.SpecName);

    // Envelope is replaced only when TemplateEnvelope returns one; otherwise the previous envelope
    // stays.
    if (const std::optional<TEnvelope> shown = TemplateEnvelope(ProgramDatabase(), t))
        Envelope = *shown;

    for (int i = 0; i < 5; ++i) {
        const auto [button, field] = FontButtons()[i];
        TTemplateFont& block = t.*field;
        TLogFont logFont = FontToLogFont(button->ButtonFont());
        // A font left alone keeps its stored height, which a round trip
        // through a drawing font would not give back for a positive height.
        if (button->ButtonFont() == pixelFontFromLogFont(shownFonts_[i]))
            logFont.lfHeight = shownFonts_[i].lfHeight;
        // Only the TLogFont part of the template font is overwritten; its colour comes from the
        // button on the next line.
        static_cast<TLogFont&>(block) = logFont;
        block.Color = button->FontColor();
    }
    t.TitleJustify = TitleJustification->ItemIndex();
    t.SpecPos = SpecPosition->ItemIndex();
    accept();
}

void TGraphPropForm::CancelBtnClick() {
    reject();
}

void TGraphPropForm::HelpBtnClick() {
    ShowHelpContext(266);
}

void TGraphPropForm::SeriesNumberChange() {
    const int i = SeriesIndex();
    if (i < 0) return;
    // Blocked so that setting the slider does not run CurveDegreeChange. A stored degree of 7
    // shows as 5 but stays 7 in WorkTemplate until the slider is moved.
    const QSignalBlocker blockDegree(CurveDegree);
    CurveDegree->setValue(WorkTemplate.CurveDegree[i]);
    LabelPoints->setChecked(WorkTemplate.ShowLabel[i]);
}

void TGraphPropForm::CurveDegreeChange() {
    if (const int i = SeriesIndex(); i >= 0) WorkTemplate.CurveDegree[i] = CurveDegree->value();
}

void TGraphPropForm::ShowSizesClick() {
    const bool show = ShowSizes->isChecked();
    // The US Standard box shows only with the sieve labels. The custom title and its label show
    // only when sizes are shown and the US Standard title is not used.
    UseUSstandard->setVisible(show);
    SieveSizeTitle->setVisible(show && !UseUSstandard->isChecked());
    SieveSizeTitleLabel->setVisible(show && !UseUSstandard->isChecked());
}

void TGraphPropForm::UseUSstandardClick() {
    // ShowSizes is not consulted: the box can be clicked only while visible, which needs ShowSizes
    // checked.
    SieveSizeTitle->setVisible(!UseUSstandard->isChecked());
    SieveSizeTitleLabel->setVisible(!UseUSstandard->isChecked());
}

void TGraphPropForm::Spec1Change() {
    // Writes the id at once, empty for an unmatched name, and shows that specification's rows.
    WorkTemplate.SpecId = SpecIdForName(this, Spec1->currentText());
    OpenSpecData(WorkTemplate.SpecId);
}

void TGraphPropForm::EditClassFontClick() {
    EditClassFont->ChooseFont();
}
void TGraphPropForm::EditSieveFontClick() {
    EditSieveFont->ChooseFont();
}
void TGraphPropForm::EditGrainAxisFontClick() {
    EditGrainAxisFont->ChooseFont();
}
void TGraphPropForm::EditPercentAxisFontClick() {
    EditPercentAxisFont->ChooseFont();
}
void TGraphPropForm::LabelFontBtnClick() {
    LabelFontBtn->ChooseFont();
}

void TGraphPropForm::EditClassPenClick() {
    TTemplate& t = WorkTemplate;
    // The template's own colour, thickness and style fields are handed to the pen dialog; the
    // other style buttons below work the same way.
    EditPenStyle(this, t.ClassLineColor, t.ClassLineThickness, t.ClassLineStyle);
}

void TGraphPropForm::EditClassGraphPenClick() {
    TTemplate& t = WorkTemplate;
    EditPenStyle(this, t.InteriorLineColor, t.InteriorLineThickness, t.InteriorLineStyle);
}

void TGraphPropForm::EditGrainAxisPenClick() {
    TTemplate& t = WorkTemplate;
    EditPenStyle(this, t.XColor, t.XWidth, t.XStyle);
}

void TGraphPropForm::EditPercentAxisPenClick() {
    TTemplate& t = WorkTemplate;
    EditPenStyle(this, t.YColor, t.YWidth, t.YStyle);
}

void TGraphPropForm::PointLineBtnClick() {
    TTemplate& t = WorkTemplate;
    // With no series selected, series 1's pen is edited.
    const int i = std::max(SeriesIndex(), 0);
    EditPenStyle(this, t.PtLineColor[i], t.PtLineWidth[i], t.PtLineStyle[i]);
}

void TGraphPropForm::LabelFrameBtnClick() {
    TTemplate& t = WorkTemplate;
    const int i = std::max(SeriesIndex(), 0);
    EditPenStyle(this, t.LabelFrameColor[i], t.LabelFrameWidth[i], t.LabelFrameStyle[i]);
}

void TGraphPropForm::SpecLineBtnClick() {
    TTemplate& t = WorkTemplate;
    EditPenStyle(this, t.SpecLineColor, t.SpecLineWidth, t.SpecLineStyle);
}

void TGraphPropForm::PointBtnClick() {
    TTemplate& t = WorkTemplate;
    const int i = std::max(SeriesIndex(), 0);
    EditPointStyle(this, t.PtColor[i], t.PtSize[i], t.PtType[i]);
}

void TGraphPropForm::SpecPointBtnClick() {
    TTemplate& t = WorkTemplate;
    EditPointStyle(this, t.SpecPtColor, t.SpecPtSize, t.SpecPtType);
}

void TGraphPropForm::SpecShadeBtnClick() {
    TTemplate& t = WorkTemplate;
    EditShadeStyle(this, t.SpecShadeColor, t.SpecShadeStyle);
}

void TGraphPropForm::LabelBgrdBtnClick() {
    uint32_t& background = WorkTemplate.LabelBackground[std::max(SeriesIndex(), 0)];
    QColor color = colorToQColor(colorToRgb(background));
    // The colour is stored only when the dialog is accepted; with no series selected, series 1's
    // background is used.
    if (dlg::chooseColor(color)) background = colorFromQColor(color);
}

TDatabase* TGraphPropForm::ProgramDatabase() const {
    // Null without a workspace, and the database readers then receive that null.
    return workspace_ ? &workspace_->VelastraDB : nullptr;
}

QString SpecIdForName(const TGraphPropForm* form, const QString& name) {
    // An exact, case-sensitive match against the trimmed names; a name with extra spaces or
    // different case gives an empty id.
    for (const TSpec& spec : form->SpecList)
        if (spec.SpecName == name) return spec.SpecID;
    return QString();
}

TLogFont FontToLogFont(const QFont& font) {
    return logFontFromPixelFont(font);
}

// Reads the number at the start of the text and ignores what follows, returning 0 when there is
// none. It takes leading white space, an optional sign, digits with one decimal point, and then an
// exponent only when digits follow it. " 12.5 mm" gives 12.5, ".5" gives 0.5, "1e" gives 1, and
// "abc" and "-" give 0.
double LeadingNumber(const QString& text) {
    const QChar regional = numtext::decimalSeparator();
    int i = 0;
    const int n = static_cast<int>(text.size());
    auto isDigit = [&](int at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    // White space here is the space and the characters from tab to carriage return.
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) number += text[i++];
    int digits = 0;
    while (isDigit(i)) {
        number += text[i++];
        ++digits;
    }
    if (i < n && (text[i] == u'.' || text[i] == regional)) {
        number += u'.';
        ++i;
        while (isDigit(i)) {
            number += text[i++];
            ++digits;
        }
    }
    // With no digits before it, an exponent gives no number, so "e5" gives 0.
    if (digits == 0) return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        // The exponent's letter and sign are kept only when a digit follows them; "3e+" stops at
        // 3.
        if (isDigit(j)) {
            number += text.mid(i, j - i);
            while (isDigit(j))
                number += text[j++];
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A value beyond float range reads as 0, matching the template's single precision: "1e40"
    // gives 0.
    if (!ok || !std::isfinite(value) || std::fabs(value) > FLT_MAX) return 0;
    return value;
}
