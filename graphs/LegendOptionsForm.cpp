/*
 * Edits the legend part of a template in a dialog: which columns the legend lists, each column's
 * share of the legend width and its title, plus the legend width, font, line pen and title
 * shading. The grid cells hold the working values, and one set of editors (type box, width edit
 * with up-down, title edit) floats over the current row. The editors are refilled from the cells
 * when the row changes and write back on change, exit or click. FormActivate fills the grid from
 * WorkTemplate on the first show, OkBtnClick packs the non-empty rows back into WorkTemplate, and
 * the event filter with StepEditor, EnterEditor and LeaveGrid carries Tab through the editors row
 * by row and out to the controls around the grid.
 */
#include "graphs/LegendOptionsForm.h"

#include "graphs/DialogParts.h"
#include "graphs/PenStyleForm.h"
#include "graphs/PercentageForm.h"
#include "platform/LogFont.h"
#include "platform/NumberText.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"
#include "widgets/FocusExit.h"
#include "widgets/FontButton.h"
#include "widgets/Help.h"
#include "widgets/UpDown.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The one column type that asks for a percentage before it is taken; ColumnTypeComboChange
// compares against it.
const QString kDxx = QStringLiteral("DXX");
constexpr int kRowHeight = 24;

// Builds a QStringList from plain Latin-1 literals, keeping the long type lists below short to
// write.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list)
        out << QString::fromLatin1(s);
    return out;
}

} // namespace

TLegendOptionsForm::TLegendOptionsForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("LegendOptionsForm"));
    setWindowTitle(QStringLiteral("Legend Options"));

    // The grid never edits its own cells (no edit triggers); all typing goes through the floating
    // editors created below.
    StringGrid1 = new QTableWidget(kRows, 3, this);
    StringGrid1->setToolTip(QStringLiteral("Specify the contents of the legend"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes from editor to editor (type, width, title, the next row's
    // type) by the editors' own handling: moving the grid's current cell
    // instead would refill the editors from the cells before the one left
    // had written its text back (a typed width became 0).
    StringGrid1->setTabKeyNavigation(false);
    // With both scroll bars off, the fixed height set below must show every row, or the lower rows
    // could not be reached.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setColumnWidth(kTypeColumn, 170);
    StringGrid1->setColumnWidth(kWidthColumn, 70);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem);
    StringGrid1->setMinimumWidth(460);
    // Header height plus kRows rows of kRowHeight plus both frame edges, so all rows fit exactly.
    StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->sizeHint().height() +
                                kRows * kRowHeight + 2 * StringGrid1->frameWidth());

    // The editors are children of the viewport so that cell rectangles from visualRect can be used
    // directly as their geometry.
    ColumnTypeCombo = new QComboBox(StringGrid1->viewport());
    ColumnTypeCombo->setEditable(true);
    ColumnTypeCombo->setInsertPolicy(QComboBox::NoInsert);
    ColumnTypeCombo->setToolTip(QStringLiteral("Select type of column to display in legend"));
    Percentage = new QLineEdit(StringGrid1->viewport());
    Percentage->setToolTip(
        QStringLiteral("Specify percentage of legend width column is to represent."));
    UpDown1 = new TUpDown(Percentage, StringGrid1->viewport());
    UpDown1->Min = 0;
    UpDown1->Max = 100;
    UpDown1->Increment = 5;
    Title = new QLineEdit(StringGrid1->viewport());

    // The type column holds the type list's box: as wide as its longest entry
    // of any system needs in the font shown.
    {
        // Blocking the box's signals keeps the repeated fills from reaching ColumnTypeComboChange.
        const QSignalBlocker block(ColumnTypeCombo);
        const QFontMetrics metrics(ColumnTypeCombo->font());
        int longest = 0;
        // Fills the box with each classification's list in turn, only to measure it; the longest
        // text over all lists sets the width, so the column never has to change size when the
        // classification differs.
        for (void (TLegendOptionsForm::*fill)() :
             {&TLegendOptionsForm::FillLegendColumnTypesUnified,
              &TLegendOptionsForm::FillLegendColumnTypesUsda,
              &TLegendOptionsForm::FillLegendColumnTypesInternational,
              &TLegendOptionsForm::FillLegendColumnTypesAashto,
              &TLegendOptionsForm::FillLegendColumnTypesModifiedWentworth,
              &TLegendOptionsForm::FillLegendColumnTypesAustralian,
              &TLegendOptionsForm::FillLegendColumnTypesDetailedWentworth,
              &TLegendOptionsForm::FillLegendColumnTypesBs5930}) {
            (this->*fill)();
            for (int i = 0; i < ColumnTypeCombo->count(); ++i)
                longest =
                    std::max(longest, metrics.horizontalAdvance(ColumnTypeCombo->itemText(i)));
        }
        // The measuring fills leave the last list in the box; FormActivate puts in the list for
        // the template's classification.
        ColumnTypeCombo->clear();
        QStyleOptionComboBox option;
        option.initFrom(ColumnTypeCombo);
        option.editable = true;
        // The style adds the frame, arrow button and margins of an editable combo box to the text
        // size, giving the width the box actually needs.
        const int need = ColumnTypeCombo->style()
                             ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                QSize(longest, metrics.height()), ColumnTypeCombo)
                             .width();
        StringGrid1->setColumnWidth(kTypeColumn, std::max(170, need));
    }

    auto* widthBox = new QGroupBox(QStringLiteral("Legend Width"), this);
    GraphWidth = new QRadioButton(QStringLiteral("Graph Width"), widthBox);
    GraphWidth->setToolTip(QStringLiteral("Set the legend width to the width of the graph"));
    PageWidth = new QRadioButton(QStringLiteral("Page Width"), widthBox);
    PageWidth->setToolTip(QStringLiteral("Set the legend width to the width of the page"));
    auto* widthRow = new QHBoxLayout(widthBox);
    widthRow->addWidget(GraphWidth);
    widthRow->addWidget(PageWidth);

    FontBtn = new TFontButton(QStringLiteral("Font"), this);
    FontBtn->setToolTip(QStringLiteral("Edit the font for legend"));
    LineBtn = new QPushButton(QStringLiteral("Line"), this);
    LineBtn->setToolTip(QStringLiteral("Edit the line style for the legend"));
    ShadingBtn = new QPushButton(QStringLiteral("Shading"), this);
    ShadingBtn->setToolTip(QStringLiteral("Edit the shading of the legend titles"));
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(widthBox, 1);
    styleRow->addSpacing(12);
    styleRow->addWidget(FontBtn);
    styleRow->addWidget(LineBtn);
    styleRow->addWidget(ShadingBtn);

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on how to fill out this form"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(styleRow);
    layout->addSpacing(4);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, HelpBtn));
    // The size is fixed after the layout has taken the widened type column into account.
    setFixedSize(sizeHint());

    // A row of -1 (no current cell) is ignored, so the editors keep their last row.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0) StringGrid1SelectCell(row);
    });
    // Maps a grid column to the editor that serves it: type to the combo box, width to Percentage,
    // anything else to Title.
    dialogparts::passInputToCellEditors(StringGrid1, [this](int column) -> QWidget* {
        return column == kTypeColumn    ? static_cast<QWidget*>(ColumnTypeCombo)
               : column == kWidthColumn ? static_cast<QWidget*>(Percentage)
                                        : static_cast<QWidget*>(Title);
    });
    connect(ColumnTypeCombo, &QComboBox::currentTextChanged, this,
            [this] { ColumnTypeComboChange(); });
    OnExit(ColumnTypeCombo, [this] { ColumnTypeComboExit(); });
    OnExit(Percentage, [this] { PercentageExit(); });
    OnExit(Title, [this] { TitleExit(); });
    // Each up-down click writes the new position to the current row's width cell at once.
    UpDown1->OnClick = [this](bool) { UpDown1Click(); };
    // The editable combo's line edit is filtered as well, because it holds the focus while the
    // type is typed and receives the Tab key itself.
    for (QWidget* editor : {static_cast<QWidget*>(ColumnTypeCombo),
                            static_cast<QWidget*>(ColumnTypeCombo->lineEdit()),
                            static_cast<QWidget*>(Percentage), static_cast<QWidget*>(Title)}) {
        KeepsItsOwnTab(editor);
        editor->installEventFilter(this);
    }
    // The grid itself with the focus (as the dialog opens): Tab starts at the
    // current row's type, Shift+Tab leaves.
    KeepsItsOwnTab(StringGrid1);
    StringGrid1->installEventFilter(this);
    connect(FontBtn, &QPushButton::clicked, this, [this] { FontBtnClick(); });
    connect(LineBtn, &QPushButton::clicked, this, [this] { LineBtnClick(); });
    connect(ShadingBtn, &QPushButton::clicked, this, [this] { ShadingBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

// Returns an empty string for a cell without an item; every cell is given an item in the
// constructor.
QString TLegendOptionsForm::Cell(int column, int row) const {
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    return item ? item->text() : QString();
}

void TLegendOptionsForm::SetCell(int column, int row, const QString& text) {
    if (QTableWidgetItem* item = StringGrid1->item(row, column)) item->setText(text);
}

// The base class handles the show first; activated_ then lets FormActivate run only on the first
// show, so hiding and showing again keeps the edits.
void TLegendOptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

void TLegendOptionsForm::FormActivate() {
    activated_ = true;
    // A LegendWidth of 0 checks Graph Width; any other value checks Page Width.
    const TTemplate& t = WorkTemplate;
    (t.LegendWidth == 0 ? GraphWidth : PageWidth)->setChecked(true);

    // Every cell is cleared first, so rows beyond the template's column count show nothing.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c)
            SetCell(c, r, QString());
    // At most kRows columns are shown; because OkBtnClick rebuilds the columns only from the grid,
    // template columns beyond kRows are not kept after OK.
    const int shown = std::min(t.ColumnCount(), kRows);
    for (int i = 0; i < shown; ++i) {
        SetCell(kTypeColumn, i, t.ColumnContents[i]);
        SetCell(kWidthColumn, i, QString::number(t.ColumnPercentage[i]));
        SetCell(kTitleColumn, i, t.ColumnTitles[i]);
    }
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Column Type"), QStringLiteral("Width"), QStringLiteral("Title")});

    {
        const QSignalBlocker block(ColumnTypeCombo);
        // The editors stay hidden until a row is chosen, since EditRow is still -1 and they have
        // no cell to sit on.
        for (QWidget* editor :
             {static_cast<QWidget*>(ColumnTypeCombo), static_cast<QWidget*>(Percentage),
              static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Title)})
            editor->hide();
        ColumnTypeCombo->setEditText(QString());
        Percentage->clear();
        Title->clear();
        UpDown1->SetPosition(0);
        Percentage->clear();
    }
    FontBtn->SetButtonFont(pointFontFromLogFont(t.LegendFont), t.LegendFont.Color);

    // This blocker lasts to the end of the function, so filling the type list sets no cell.
    const QSignalBlocker block(ColumnTypeCombo);
    switch (t.Classification) {
    case clsUnified:
        FillLegendColumnTypesUnified();
        break;
    case clsUSDA:
        FillLegendColumnTypesUsda();
        break;
    case clsInternational:
        FillLegendColumnTypesInternational();
        break;
    case clsAASHTO:
        FillLegendColumnTypesAashto();
        break;
    case clsModifiedWentworth:
        FillLegendColumnTypesModifiedWentworth();
        break;
    case clsAustralian:
        FillLegendColumnTypesAustralian();
        break;
    case clsDetailedWentworth:
        FillLegendColumnTypesDetailedWentworth();
        break;
    case clsBS5930:
        FillLegendColumnTypesBs5930();
        break;
    // A classification without a list leaves the type box empty.
    default:
        ColumnTypeCombo->clear();
        break;
    }
}

// Builds the type list in a fixed order: identifying fields, the classification's fractions, the D
// and C values, an optional "% Loss", then the four statistics; lossAfterCc puts "% Loss" after
// "Cc", which only the detailed Wentworth list asks for, while the other lists carry "% Loss" at
// the end of their fractions.
void TLegendOptionsForm::FillColumnTypes(const QStringList& fractions, bool lossAfterCc) {
    ColumnTypeCombo->clear();
    ColumnTypeCombo->addItems(words({"Symbol", "Test Id", "Borehole No.", "Sample No.", "Test Date",
                                     "Tested By", "Depth", "Location", "Description"}));
    ColumnTypeCombo->addItems(fractions);
    ColumnTypeCombo->addItems(words({"D10", "D30", "D60", "DXX", "Cu", "Cc"}));
    if (lossAfterCc) ColumnTypeCombo->addItem(QStringLiteral("% Loss"));
    ColumnTypeCombo->addItems(words({"Mean", "Sorting", "Skewness", "Kurtosis"}));
}

void TLegendOptionsForm::FillLegendColumnTypesUnified() {
    FillColumnTypes(words({"% Clay", "% Clay and Silt", "% Silt", "% Fine Sand", "% Medium Sand",
                           "% Coarse Sand", "% Sand", "% Fine Gravel", "% Coarse Gravel",
                           "% Gravel", "% Cobbles", "% Boulders", "% Loss"}));
}

void TLegendOptionsForm::FillLegendColumnTypesUsda() {
    FillColumnTypes(
        words({"% Clay", "% Clay and Silt", "% Fine Silt", "% Coarse Silt", "% Silt",
               "% V. Fine Sand", "% Fine Sand", "% Medium Sand", "% Coarse Sand",
               "% V. Coarse Sand", "% Sand", "% Fine Gravel", "% Medium Gravel", "% Coarse Gravel",
               "% Gravel", "% Cobbles", "% Stones", "% Boulders", "% Loss"}));
}

void TLegendOptionsForm::FillLegendColumnTypesInternational() {
    FillColumnTypes(words({"% Clay", "% Clay and Silt", "% Silt", "% Fine Sand", "% Coarse Sand",
                           "% Sand", "% Gravel", "% Stones", "% Loss"}));
}

// The AASHTO fractions computed for curves; no "% V. Fine Gravel" or
// "% Stones", whose cells would always stay empty.
void TLegendOptionsForm::FillLegendColumnTypesAashto() {
    FillColumnTypes(words({"% Clay", "% Clay and Silt", "% Silt", "% Fine Sand", "% Coarse Sand",
                           "% Sand", "% Fine Gravel", "% Medium Gravel", "% Coarse Gravel",
                           "% Gravel", "% Boulders", "% Loss"}));
}

void TLegendOptionsForm::FillLegendColumnTypesModifiedWentworth() {
    FillColumnTypes(words({"% Clay", "% Clay and Silt", "% Silt", "% Sand", "% Pebbles",
                           "% Cobbles", "% Boulders", "% Loss"}));
}

void TLegendOptionsForm::FillLegendColumnTypesAustralian() {
    FillColumnTypes(words({"% Clay", "% Clay and Silt", "% Silt", "% Fine Sand", "% Medium Sand",
                           "% Coarse Sand", "% Sand", "% Fine Gravel", "% Medium Gravel",
                           "% Coarse Gravel", "% Gravel", "% Cobbles", "% Boulders", "% Loss"}));
}

void TLegendOptionsForm::FillLegendColumnTypesDetailedWentworth() {
    FillColumnTypes(words({"% V. Fine Clay",
                           "% Fine Clay",
                           "% Medium Clay",
                           "% Coarse Clay",
                           "% Clay",
                           "% Clay and Silt",
                           "% V. Fine Silt",
                           "% Fine Silt",
                           "% Medium Silt",
                           "% Coarse Silt",
                           "% Silt",
                           "% V. Fine Sand",
                           "% Fine Sand",
                           "% Medium Sand",
                           "% Coarse Sand",
                           "% V. Coarse Sand",
                           "% Sand",
                           "% V. Fine Gravel",
                           "% Fine Gravel",
                           "% Medium Gravel",
                           "% Coarse Gravel",
                           "% V. Coarse Gravel",
                           "% Gravel",
                           "% Large Cobbles",
                           "% Small Cobbles",
                           "% Cobbles",
                           "% V. Large Boulders",
                           "% Large Boulders",
                           "% Medium Boulders",
                           "% Small Boulders",
                           "% Boulders"}),
                    true);
}

void TLegendOptionsForm::FillLegendColumnTypesBs5930() {
    FillColumnTypes(words({"% Clay", "% Clay and Silt", "% Fine Silt", "% Medium Silt",
                           "% Coarse Silt", "% Silt", "% Fine Sand", "% Medium Sand",
                           "% Coarse Sand", "% Sand", "% Fine Gravel", "% Medium Gravel",
                           "% Coarse Gravel", "% Gravel", "% Cobbles", "% Boulders", "% Loss"}));
}

// Lays the editors over the cells of EditRow; for example, a width cell spanning x 170 to 239
// gives the up-down x 222 to 239 (18 pixels) and Percentage x 170 to 221.
void TLegendOptionsForm::PlaceEditors() {
    auto cellRect = [this](int column) {
        return StringGrid1->visualRect(StringGrid1->model()->index(EditRow, column));
    };
    ColumnTypeCombo->setGeometry(cellRect(kTypeColumn));
    const QRect width = cellRect(kWidthColumn);
    const int upDownWidth = 18;
    Percentage->setGeometry(width.adjusted(0, 0, -upDownWidth, 0));
    UpDown1->setGeometry(width.right() - upDownWidth + 1, width.top(), upDownWidth, width.height());
    Title->setGeometry(cellRect(kTitleColumn));
}

// Moves the editors to a new row and refills them from that row's cells; rows outside 0 to kRows-1
// are ignored and EditRow keeps its value.
void TLegendOptionsForm::StringGrid1SelectCell(int row) {
    if (row < 0 || row >= kRows) return;
    EditRow = row;
    PlaceEditors();
    {
        // Without the blocker, showing the "Select Column Type" prompt would go through
        // ColumnTypeComboChange and write the prompt into the type cell.
        const QSignalBlocker block(ColumnTypeCombo);
        const QString type = Cell(kTypeColumn, row);
        ColumnTypeCombo->setEditText(type.isEmpty() ? QStringLiteral("Select Column Type") : type);
    }
    Percentage->setText(Cell(kWidthColumn, row));
    Title->setText(Cell(kTitleColumn, row));
    for (QWidget* editor :
         {static_cast<QWidget*>(ColumnTypeCombo), static_cast<QWidget*>(Percentage),
          static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Title)})
        editor->show();
}

bool TLegendOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    // Tab into the grid starts at a cell's editor: the type from before it,
    // the title from after it.
    if (watched == StringGrid1 && event->type() == QEvent::FocusIn) {
        // When no row is current, setCurrentCell fires currentCellChanged, which runs
        // StringGrid1SelectCell(0) and sets EditRow, so EnterEditor finds a row.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            if (StringGrid1->currentRow() < 0) StringGrid1->setCurrentCell(0, kTypeColumn);
            EnterEditor(reason == Qt::TabFocusReason ? kTypeColumn : kTitleColumn);
        }
        return QDialog::eventFilter(watched, event);
    }
    // Only Tab and Backtab without Ctrl or Alt are handled here; all other events go on as usual.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift, and both count as backward.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (watched == StringGrid1) {
        if (!forward) {
            LeaveGrid(false);
        } else {
            if (StringGrid1->currentRow() < 0) StringGrid1->setCurrentCell(0, kTypeColumn);
            EnterEditor(kTypeColumn);
        }
        // The key is consumed so the grid's own Tab handling does not move the current cell as
        // well.
        return true;
    }
    StepEditor(qobject_cast<QWidget*>(watched), forward);
    return true;
}

// Does nothing before any row is chosen; otherwise it focuses the editor for the column and
// selects its text, so typing replaces the value.
void TLegendOptionsForm::EnterEditor(int column) {
    if (EditRow < 0) return;
    QWidget* editor = column == kTypeColumn    ? static_cast<QWidget*>(ColumnTypeCombo)
                      : column == kWidthColumn ? static_cast<QWidget*>(Percentage)
                                               : static_cast<QWidget*>(Title);
    editor->setFocus(Qt::TabFocusReason);
    if (column == kTypeColumn)
        ColumnTypeCombo->lineEdit()->selectAll();
    else
        static_cast<QLineEdit*>(editor)->selectAll();
}

// The columns are used as consecutive numbers from type to title: a step stays in the row while it
// is in range, then moves to the next or previous row, then leaves the grid.
void TLegendOptionsForm::StepEditor(QWidget* from, bool forward) {
    if (EditRow < 0) return;
    // Both the combo box and its line edit map to the type column.
    const int column = from == Percentage ? kWidthColumn
                       : from == Title    ? kTitleColumn
                                          : kTypeColumn;
    // A width that cannot be taken keeps the caret where it is.
    if (from == Percentage && !dialogparts::shareRefusal(Percentage, 0).isEmpty()) {
        PercentageExit();
        Percentage->selectAll();
        return;
    }
    const int next = column + (forward ? 1 : -1);
    if (next >= kTypeColumn && next <= kTitleColumn) {
        EnterEditor(next);
        return;
    }
    // For example, Tab from the title of row 2 gives next past the title column, so row 3 becomes
    // current and its type editor gets the focus.
    const int row = EditRow + (forward ? 1 : -1);
    if (row >= 0 && row < kRows) {
        // What the editor left holds goes to its own row first.
        if (from == Title) TitleExit();
        // Setting the current cell runs StringGrid1SelectCell, which refills Title from the new
        // row; without the TitleExit above, the typed title would be lost.
        StringGrid1->setCurrentCell(row, forward ? kTypeColumn : kTitleColumn);
        EnterEditor(forward ? kTypeColumn : kTitleColumn);
        return;
    }
    // From the grid's first or last cell to the controls around it.
    if (from == Title) TitleExit();
    LeaveGrid(forward);
}

// Walks the focus chain from the grid in the chosen direction and gives the focus to the first
// widget that takes Tab focus, is enabled and is visible; the dialog itself and the grid's own
// editors are skipped.
void TLegendOptionsForm::LeaveGrid(bool forward) {
    const auto step = [forward](QWidget* w) {
        return forward ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    // The walk stops if it comes round to the grid again; with no fitting widget, the focus stays
    // where it is.
    for (QWidget* w = step(StringGrid1); w && w != StringGrid1; w = step(w)) {
        if (w == this || StringGrid1->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() ||
            !w->isVisibleTo(this))
            continue;
        // A group of radio buttons is entered at its checked one.
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

// Each change of type writes the type cell at once; for any type but DXX the title follows the
// type and the width cell takes the up-down's position.
void TLegendOptionsForm::ColumnTypeComboChange() {
    if (EditRow < 0) return;
    const QString text = ColumnTypeCombo->currentText();
    SetCell(kTypeColumn, EditRow, text);
    if (text != kDxx) {
        Title->setText(text);
        SetCell(kTitleColumn, EditRow, Title->text());
        SetCell(kWidthColumn, EditRow, QString::number(UpDown1->Position()));
        return;
    }
    // For DXX, a percentage is asked for; if it is cancelled, the type cell already holds DXX but
    // the title and width cells are left as they were.
    TPercentageForm percentage(this);
    if (dlg::execModal(percentage) != QDialog::Accepted) return;
    // The title is "D" followed by the chosen percent as formatGeneral writes it.
    Title->setText(QStringLiteral("D") + numtext::formatGeneral(percentage.Percent->Value));
    SetCell(kTitleColumn, EditRow, Title->text());
    SetCell(kWidthColumn, EditRow, QString::number(UpDown1->Position()));
}

void TLegendOptionsForm::PercentageExit() {
    if (EditRow < 0) return;
    // A negative width would be stored as no width an import takes.
    const QString why = dialogparts::shareRefusal(Percentage, 0);
    if (why.isEmpty()) {
        SetCell(kWidthColumn, EditRow, Percentage->text());
        return;
    }
    dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
}

// Writes the up-down's position, not Percentage's text, to the width cell of the current row.
void TLegendOptionsForm::UpDown1Click() {
    if (EditRow >= 0) SetCell(kWidthColumn, EditRow, QString::number(UpDown1->Position()));
}

// Copies the title editor to its row's cell; with no row chosen there is nothing to write.
void TLegendOptionsForm::TitleExit() {
    if (EditRow >= 0) SetCell(kTitleColumn, EditRow, Title->text());
}

// The chosen font is kept by the button until OkBtnClick stores it in the template.
void TLegendOptionsForm::FontBtnClick() {
    FontBtn->ChooseFont();
}

void TLegendOptionsForm::LineBtnClick() {
    // Hands the work template's legend pen color, width and style to EditPenStyle.
    TTemplate& t = WorkTemplate;
    EditPenStyle(this, t.LegendPenColor, t.LegendPenWidth, t.LegendPenStyle);
}

void TLegendOptionsForm::ShadingBtnClick() {
    // The stored shade color is turned into a QColor for the chooser; a cancelled choice leaves
    // WorkTemplate unchanged, and an accepted one is stored before OK is pressed.
    QColor color = colorToQColor(colorToRgb(WorkTemplate.LegendShadeColor));
    if (dlg::chooseColor(color)) WorkTemplate.LegendShadeColor = colorFromQColor(color);
}

void TLegendOptionsForm::HelpBtnClick() {
    ShowHelpContext(287);
}

void TLegendOptionsForm::OkBtnClick() {
    // OK by the Enter key leaves the focus in an editor: take its text as
    // leaving it would.
    if (HasFocusWithin(Title)) TitleExit();
    if (HasFocusWithin(Percentage)) PercentageExit();
    // A width refused on leaving its edit is still there: the dialog stays open.
    if (EditRow >= 0 && Percentage->isVisible() &&
        Percentage->text() != Cell(kWidthColumn, EditRow) &&
        !dialogparts::shareRefusal(Percentage, 0).isEmpty())
        return;

    // Page Width is stored as 1, Graph Width as 0, the same rule FormActivate reads.
    TTemplate& t = WorkTemplate;
    t.LegendWidth = GraphWidth->isChecked() ? 0 : 1;
    // Rows with an empty type are skipped and the rest are packed to the front: with types only in
    // rows 0 and 2, row 2 is stored at index 1 and nColumns becomes 2.
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        if (Cell(kTypeColumn, r).isEmpty()) continue;
        t.ColumnContents[n] = Cell(kTypeColumn, r);
        // A width cell that is empty or not a number is stored as 0, the fallback passed to
        // toIntDef.
        t.ColumnPercentage[n] = numtext::toIntDef(Cell(kWidthColumn, r), 0);
        t.ColumnTitles[n] = Cell(kTitleColumn, r);
        ++n;
    }
    t.nColumns = n;
    // The font comes from the button, and its color is stored separately in LegendFont.Color.
    storePointFontInLogFont(t.LegendFont, FontBtn->ButtonFont());
    t.LegendFont.Color = FontBtn->FontColor();
    accept();
}
