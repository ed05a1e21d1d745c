/*
 * Edits the header part of a template copy held in WorkTemplate: which of four box layouts to use,
 * the row and column shares, the header width, the text or picture of each of the nine boxes, the
 * font and the line. The constructor only builds the two tabs and connects the events; the first
 * showEvent runs FormActivate, which fills the controls from WorkTemplate. On the Data tab, one
 * editable type list floats over the grid cell being edited. StringGrid1SelectCell moves it
 * between cells, HeaderTypeComboChange prompts for a bitmap file or a text, and
 * HeaderTypeComboExit stores typed text. EditRow, boxText_ and LayoutChoice carry that state
 * between handlers until OkBtnClick checks the shares, writes everything back and accepts.
 */
#include "graphs/HeaderOptionsForm.h"

#include "graphs/DialogParts.h"
#include "graphs/PenStyleForm.h"
#include "platform/LogFont.h"
#include "platform/NumberText.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"
#include "widgets/FocusExit.h"
#include "widgets/FontButton.h"
#include "widgets/Help.h"
#include "widgets/InputBox.h"
#include "widgets/Panel.h"
#include "widgets/UpDown.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Fill colour of the layout picture that is chosen; the other three pictures get clBtnFace.
constexpr TColor kChosenColor = clBlue;
// The rows of the content grid, and the most boxes a layout has (layout 2 has nine, the others
// seven).
constexpr int kBoxes = 9;

// These type names are never stored as typed: choosing one opens a file or text prompt, and the
// result is stored with the name as a prefix.
const QString kBitmap = QStringLiteral("Bitmap");
const QString kStretchedBitmap = QStringLiteral("Stretched Bitmap");
const QString kText = QStringLiteral("Text");
// Prefix of a stored text box; HeaderTypeComboChange strips it before offering the text for
// editing again.
const QString kTextPrefix = QStringLiteral("Text: ");

// Where each box of a layout picture sits: row, column and rows spanned.
struct BoxPlace {
    int row, column, rowSpan;
};
// Layout 1: three stacked, one tall, three stacked; 2: three columns of
// three; 3: one tall, then two columns of three; 4: two columns of three,
// then one tall.
const std::vector<std::vector<BoxPlace>> kPictures = {
    {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 3}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}},
    {{0, 0, 1},
     {1, 0, 1},
     {2, 0, 1},
     {0, 1, 1},
     {1, 1, 1},
     {2, 1, 1},
     {0, 2, 1},
     {1, 2, 1},
     {2, 2, 1}},
    {{0, 0, 3}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}},
    {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {0, 2, 3}},
};

// A narrow entry for one percentage share, with its tool tip as the only label inside it.
QLineEdit* shareEdit(QWidget* parent, const QString& hint) {
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(44);
    edit->setToolTip(hint);
    return edit;
}

// Spin control for a share edit: 0 to 100 in steps of 5.
TUpDown* shareUpDown(QLineEdit* edit, QWidget* parent) {
    auto* upDown = new TUpDown(edit, parent);
    upDown->Min = 0;
    upDown->Max = 100;
    upDown->Increment = 5;
    return upDown;
}

} // namespace

// Builds the controls and wires them, but reads nothing from WorkTemplate; FormActivate does that
// on first show.
THeaderOptionsForm::THeaderOptionsForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("HeaderOptionsForm"));
    setWindowTitle(QStringLiteral("Header Options"));

    PageControl = new QTabWidget(this);

    // ---- "Layout"
    auto* layoutTab = new QWidget;
    auto* pictures = new QGridLayout;
    pictures->setSpacing(10);
    // The four pictures sit two by two: picture n goes to row n / 2 and column n % 2, so picture 3
    // (n = 2) is at row 1, column 0.
    for (int n = 0; n < 4; ++n) {
        auto* picture = new TPanel(QString(), layoutTab);
        picture->setObjectName(QStringLiteral("Header%1").arg(n + 1));
        picture->setFixedSize(170, 84);
        auto* grid = new QGridLayout(picture);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setSpacing(2);
        // Each box of this picture goes into the cell its BoxPlace gives, so the picture matches
        // the header it stands for.
        const auto& places = kPictures[n];
        for (int k = 0; k < int(places.size()); ++k) {
            auto* box = new TPanel(QStringLiteral("Box %1").arg(k + 1), picture);
            box->setObjectName(QStringLiteral("Box%1%2").arg(n + 1).arg(k + 1));
            box->SetColor(clWhite);
            QFont small = box->font();
            small.setPointSizeF(small.pointSizeF() * 0.8);
            box->setFont(small);
            // Boxes always span one column; only the tall boxes span three rows.
            grid->addWidget(box, places[k].row, places[k].column, places[k].rowSpan, 1);
            boxes_[n][k] = box;
        }
        headers_[n] = picture;
        pictures->addWidget(picture, n / 2, n % 2);
    }
    Header1 = headers_[0];
    Header2 = headers_[1];
    Header3 = headers_[2];
    Header4 = headers_[3];
    using Click = void (THeaderOptionsForm::*)();
    using F = THeaderOptionsForm;
    static constexpr Click kHeaderClicks[4] = {&F::Header1Click, &F::Header2Click, &F::Header3Click,
                                               &F::Header4Click};
    // The rows for the seven-box layouts list seven handlers, so their last two entries are null
    // by aggregate initialization; the loop below wires only the boxes that exist.
    static constexpr Click kBoxClicks[4][kBoxes] = {
        {&F::Box11Click, &F::Box12Click, &F::Box13Click, &F::Box14Click, &F::Box15Click,
         &F::Box16Click, &F::Box17Click},
        {&F::Box21Click, &F::Box22Click, &F::Box23Click, &F::Box24Click, &F::Box25Click,
         &F::Box26Click, &F::Box27Click, &F::Box28Click, &F::Box29Click},
        {&F::Box31Click, &F::Box32Click, &F::Box33Click, &F::Box34Click, &F::Box35Click,
         &F::Box36Click, &F::Box37Click},
        {&F::Box41Click, &F::Box42Click, &F::Box43Click, &F::Box44Click, &F::Box45Click,
         &F::Box46Click, &F::Box47Click}};
    for (int n = 0; n < 4; ++n) {
        const Click header = kHeaderClicks[n];
        headers_[n]->OnClick = [this, header] { (this->*header)(); };
        for (int k = 0; k < kBoxes; ++k)
            if (TPanel* box = boxes_[n][k]) {
                const Click click = kBoxClicks[n][k];
                box->OnClick = [this, click] { (this->*click)(); };
            }
    }

    static const char* const kOrdinals[] = {"first", "second", "third"};
    auto* shares = new QGridLayout;
    QLineEdit** rows[] = {&Row1, &Row2, &Row3};
    TUpDown** rowUpDowns[] = {&UpDownR1, &UpDownR2, &UpDownR3};
    QLineEdit** columns[] = {&Column1, &Column2, &Column3};
    TUpDown** columnUpDowns[] = {&UpDownC1, &UpDownC2, &UpDownC3};
    // Row shares go in grid columns 0 and 1 and column shares in 3 and 4. Column 2 is a fixed gap,
    // and column 5 takes the spare width.
    for (int i = 0; i < 3; ++i) {
        *rows[i] = shareEdit(layoutTab, QStringLiteral("Set size of %1 row as a percentage of "
                                                       "total header height.")
                                            .arg(QLatin1String(kOrdinals[i])));
        *rowUpDowns[i] = shareUpDown(*rows[i], layoutTab);
        *columns[i] = shareEdit(layoutTab, QStringLiteral("Set size of %1 column as a percentage "
                                                          "of total header width.")
                                               .arg(QLatin1String(kOrdinals[i])));
        *columnUpDowns[i] = shareUpDown(*columns[i], layoutTab);
        auto* rowLabel = new QLabel(QStringLiteral("Row %1 Height:").arg(i + 1), layoutTab);
        rowLabel->setBuddy(*rows[i]);
        auto* columnLabel = new QLabel(QStringLiteral("Column %1 Width:").arg(i + 1), layoutTab);
        columnLabel->setBuddy(*columns[i]);
        auto* rowSpin = new QHBoxLayout;
        rowSpin->setSpacing(0);
        rowSpin->addWidget(*rows[i]);
        rowSpin->addWidget(*rowUpDowns[i]);
        auto* columnSpin = new QHBoxLayout;
        columnSpin->setSpacing(0);
        columnSpin->addWidget(*columns[i]);
        columnSpin->addWidget(*columnUpDowns[i]);
        shares->addWidget(rowLabel, i, 0);
        shares->addLayout(rowSpin, i, 1);
        shares->addWidget(columnLabel, i, 3);
        shares->addLayout(columnSpin, i, 4);
    }
    shares->setColumnMinimumWidth(2, 24);
    shares->setColumnStretch(5, 1);

    auto* widthBox = new QGroupBox(QStringLiteral("Header Width"), layoutTab);
    GraphWidth = new QRadioButton(QStringLiteral("Graph Width"), widthBox);
    GraphWidth->setToolTip(QStringLiteral("Set header width to the width of the graph"));
    PageWidth = new QRadioButton(QStringLiteral("Page Width"), widthBox);
    PageWidth->setToolTip(QStringLiteral("Set header width to the width of the page"));
    auto* widthColumn = new QVBoxLayout(widthBox);
    widthColumn->addWidget(GraphWidth);
    widthColumn->addWidget(PageWidth);

    FontBtn = new TFontButton(QStringLiteral("Font"), layoutTab);
    FontBtn->setToolTip(QStringLiteral("Edit font for header"));
    LineBtn = new QPushButton(QStringLiteral("Line"), layoutTab);
    LineBtn->setToolTip(QStringLiteral("Edit line style for header"));
    auto* styleButtons = new QVBoxLayout;
    styleButtons->addStretch();
    styleButtons->addWidget(FontBtn);
    styleButtons->addWidget(LineBtn);
    styleButtons->addStretch();

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(widthBox, 1);
    bottomRow->addSpacing(12);
    bottomRow->addLayout(styleButtons);

    auto* layoutColumn = new QVBoxLayout(layoutTab);
    layoutColumn->addLayout(pictures);
    layoutColumn->addSpacing(6);
    layoutColumn->addLayout(shares);
    layoutColumn->addSpacing(6);
    layoutColumn->addLayout(bottomRow);
    layoutColumn->addStretch();
    PageControl->addTab(layoutTab, QStringLiteral("Layout"));
    PageControl->setTabToolTip(0, QStringLiteral("Select Layout for Header"));

    // ---- "Data"
    auto* dataTab = new QWidget;
    // Nine rows, one per box. Cells cannot be edited in place: every change goes through
    // HeaderTypeCombo placed over the cell.
    StringGrid1 = new QTableWidget(kBoxes, 1, dataTab);
    StringGrid1->setToolTip(QStringLiteral("Specify contents of header"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(26);
    // Every cell gets an item here, so Cell and SetCell always find one for rows 0 to 8.
    for (int r = 0; r < kBoxes; ++r)
        StringGrid1->setItem(r, 0, new QTableWidgetItem);
    // The fixed height is exactly the header plus nine 26-pixel rows plus the frame, so all boxes
    // show with the scroll bars turned off.
    StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->sizeHint().height() + kBoxes * 26 +
                                2 * StringGrid1->frameWidth());

    // A child of the viewport, so the cell rectangles from visualRect can be used as its geometry
    // without mapping.
    HeaderTypeCombo = new QComboBox(StringGrid1->viewport());
    HeaderTypeCombo->setEditable(true);
    // Typed text stays in the edit field and is never added to the list of types.
    HeaderTypeCombo->setInsertPolicy(QComboBox::NoInsert);
    HeaderTypeCombo->setToolTip(QStringLiteral("Select type of header to display"));
    // The first three entries lead to a prompt; any other entry, or free text, is stored in the
    // cell as it stands.
    HeaderTypeCombo->addItems({kBitmap, kStretchedBitmap, kText, QStringLiteral("Project Name:"),
                               QStringLiteral("Project No.:"), QStringLiteral("Client:"),
                               QStringLiteral("Borehole No.:"), QStringLiteral("Location:"),
                               QStringLiteral("Test Date:"), QStringLiteral("Tested By:"),
                               QStringLiteral("Source:"), QStringLiteral("Specification:"),
                               QStringLiteral("Sample No.:"), QStringLiteral("Test Id")});
    HeaderTypeCombo->hide();

    auto* dataColumn = new QVBoxLayout(dataTab);
    dataColumn->addWidget(StringGrid1);
    dataColumn->addStretch();
    PageControl->addTab(dataTab, QStringLiteral("Data"));
    PageControl->setTabToolTip(1, QStringLiteral("Specify header contents"));
    // The dialog opens on the Data tab.
    PageControl->setCurrentIndex(1);

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on how to fill out this form"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, HelpBtn));
    setFixedSize(sizeHint());

    // The row is -1 when the grid has no current cell; that case is skipped.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0) StringGrid1SelectCell(row);
    });
    dialogparts::passInputToCellEditors(StringGrid1, [this](int) { return HeaderTypeCombo; });
    // The file and text prompts follow a type chosen from the list, never a
    // text being typed: the list's completion must not turn a "T" into "Text".
    HeaderTypeCombo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    connect(HeaderTypeCombo, &QComboBox::activated, this, [this] { HeaderTypeComboChange(); });
    // boxText_ follows typing, so a cancelled prompt puts back what the user had typed.
    connect(HeaderTypeCombo->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { boxText_ = text; });
    // A type comes from a choice made in the opened list: the arrows move
    // between the boxes as in a grid, and neither they nor the wheel step
    // the closed list (to "Stretched Bitmap" and its file dialog).
    HeaderTypeCombo->installEventFilter(this);
    HeaderTypeCombo->lineEdit()->installEventFilter(this);
    // Leaving the type box commits its text to the cell being edited.
    OnExit(HeaderTypeCombo, [this] { HeaderTypeComboExit(); });
    connect(FontBtn, &QPushButton::clicked, this, [this] { FontBtnClick(); });
    connect(LineBtn, &QPushButton::clicked, this, [this] { LineBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // Cancel rejects without writing anything to WorkTemplate.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

// One-based layout and box numbers; gives nullptr outside 1 to 4 and 1 to kBoxes.
TPanel* THeaderOptionsForm::Box(int layout, int box) const {
    if (layout < 1 || layout > 4 || box < 1 || box > kBoxes) return nullptr;
    return boxes_[layout - 1][box - 1];
}

// The text of a grid row, or empty when the row has no item.
QString THeaderOptionsForm::Cell(int row) const {
    const QTableWidgetItem* item = StringGrid1->item(row, 0);
    return item ? item->text() : QString();
}

void THeaderOptionsForm::SetCell(int row, const QString& text) {
    if (QTableWidgetItem* item = StringGrid1->item(row, 0)) item->setText(text);
}

// The activated_ flag makes FormActivate run only once, so showing the dialog again does not
// discard edits made since.
void THeaderOptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

// Loads every control from WorkTemplate and leaves the type box hidden until a cell is selected.
void THeaderOptionsForm::FormActivate() {
    activated_ = true;
    const TTemplate& t = WorkTemplate;
    LayoutChoice = t.HeaderSelection;
    (t.HeaderWidth == 0 ? GraphWidth : PageWidth)->setChecked(true);
    // A stored selection outside 1 to 4 highlights no picture.
    for (int n = 1; n <= 4; ++n)
        headers_[n - 1]->SetColor(n == LayoutChoice ? kChosenColor : clBtnFace);

    const std::array<TUpDown*, 3> rowUpDowns{UpDownR1, UpDownR2, UpDownR3};
    const std::array<TUpDown*, 3> columnUpDowns{UpDownC1, UpDownC2, UpDownC3};
    for (int i = 0; i < 3; ++i) {
        // Both the spin position and the edit text are set, so the edit shows the value even
        // before the spinner is touched.
        rowUpDowns[i]->SetPosition(t.HeaderRow[i]);
        rowUpDowns[i]->Associate()->setText(QString::number(t.HeaderRow[i]));
        columnUpDowns[i]->SetPosition(t.HeaderColumn[i]);
        columnUpDowns[i]->Associate()->setText(QString::number(t.HeaderColumn[i]));
    }

    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Header Type")});
    QStringList boxNames;
    for (int r = 0; r < kBoxes; ++r) {
        SetCell(r, t.HeaderContent[r]);
        boxNames << QStringLiteral("Box %1").arg(r + 1);
    }
    StringGrid1->setVerticalHeaderLabels(boxNames);

    {
        // Signals are blocked so that hiding and clearing the type box reaches no handler.
        const QSignalBlocker block(HeaderTypeCombo);
        HeaderTypeCombo->hide();
        HeaderTypeCombo->setEditText(QString());
    }
    FontBtn->SetButtonFont(pointFontFromLogFont(t.HeaderFont), t.HeaderFont.Color);
}

// Records layout n (1 to 4) and highlights only its picture; the value is written to the template
// only at OK.
void THeaderOptionsForm::ChooseLayout(int n) {
    LayoutChoice = n;
    for (int i = 1; i <= 4; ++i)
        headers_[i - 1]->SetColor(i == n ? kChosenColor : clBtnFace);
}

void THeaderOptionsForm::Header1Click() {
    ChooseLayout(1);
}
void THeaderOptionsForm::Header2Click() {
    ChooseLayout(2);
}
void THeaderOptionsForm::Header3Click() {
    ChooseLayout(3);
}
void THeaderOptionsForm::Header4Click() {
    ChooseLayout(4);
}

// A click on a box of a layout's picture is a click on the picture.
void THeaderOptionsForm::Box11Click() {
    Header1Click();
}
void THeaderOptionsForm::Box12Click() {
    Header1Click();
}
void THeaderOptionsForm::Box13Click() {
    Header1Click();
}
void THeaderOptionsForm::Box14Click() {
    Header1Click();
}
void THeaderOptionsForm::Box15Click() {
    Header1Click();
}
void THeaderOptionsForm::Box16Click() {
    Header1Click();
}
void THeaderOptionsForm::Box17Click() {
    Header1Click();
}
void THeaderOptionsForm::Box21Click() {
    Header2Click();
}
void THeaderOptionsForm::Box22Click() {
    Header2Click();
}
void THeaderOptionsForm::Box23Click() {
    Header2Click();
}
void THeaderOptionsForm::Box24Click() {
    Header2Click();
}
void THeaderOptionsForm::Box25Click() {
    Header2Click();
}
void THeaderOptionsForm::Box26Click() {
    Header2Click();
}
void THeaderOptionsForm::Box27Click() {
    Header2Click();
}
void THeaderOptionsForm::Box28Click() {
    Header2Click();
}
void THeaderOptionsForm::Box29Click() {
    Header2Click();
}
void THeaderOptionsForm::Box31Click() {
    Header3Click();
}
void THeaderOptionsForm::Box32Click() {
    Header3Click();
}
void THeaderOptionsForm::Box33Click() {
    Header3Click();
}
void THeaderOptionsForm::Box34Click() {
    Header3Click();
}
void THeaderOptionsForm::Box35Click() {
    Header3Click();
}
void THeaderOptionsForm::Box36Click() {
    Header3Click();
}
void THeaderOptionsForm::Box37Click() {
    Header3Click();
}
void THeaderOptionsForm::Box41Click() {
    Header4Click();
}
void THeaderOptionsForm::Box42Click() {
    Header4Click();
}
void THeaderOptionsForm::Box43Click() {
    Header4Click();
}
void THeaderOptionsForm::Box44Click() {
    Header4Click();
}
void THeaderOptionsForm::Box45Click() {
    Header4Click();
}
void THeaderOptionsForm::Box46Click() {
    Header4Click();
}
void THeaderOptionsForm::Box47Click() {
    Header4Click();
}

// Applies only to the type box and its edit field, and only while its list is closed. An open list
// gets its normal keys. Alt and Ctrl combinations also pass, so a shortcut such as Alt+Down can
// still open the list.
bool THeaderOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    const bool box = watched == HeaderTypeCombo || watched == HeaderTypeCombo->lineEdit();
    if (!box || HeaderTypeCombo->view()->isVisible()) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) return true;
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return QDialog::eventFilter(watched, event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -kBoxes;
        break;
    case Qt::Key_PageDown:
        step = kBoxes;
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    // Moves are clamped to rows 0 to 8. From row 3, Page Down gives 3 + 9 = 12, which becomes row
    // 8. Page Up from anywhere reaches row 0.
    const int row = std::clamp(EditRow + step, 0, kBoxes - 1);
    // Changing the current cell fires currentCellChanged, which calls StringGrid1SelectCell.
    // Because the box still has the focus, that first commits the pending text.
    if (row != EditRow) StringGrid1->setCurrentCell(row, 0);
    return true;
}

// Moves the type box over the newly selected row and loads that row's text into it.
void THeaderOptionsForm::StringGrid1SelectCell(int row) {
    if (row < 0 || row >= kBoxes) return;
    // Tab in the type box moves the grid on while the box keeps the focus:
    // its text goes to the box it was typed for, as leaving it would.
    if (row != EditRow && HeaderTypeCombo->isVisible() && HasFocusWithin(HeaderTypeCombo))
        HeaderTypeComboExit();
    EditRow = row;
    // The rectangle is in viewport coordinates, the same as the type box's parent.
    const QRect cell = StringGrid1->visualRect(StringGrid1->model()->index(row, 0));
    const QSignalBlocker block(HeaderTypeCombo);
    HeaderTypeCombo->setGeometry(cell);
    HeaderTypeCombo->setEditText(Cell(row));
    // The cell's stored text becomes the text to restore if a prompt is cancelled.
    boxText_ = Cell(row);
    HeaderTypeCombo->show();
}

// Runs only when a type is chosen from the list. Bitmap types ask for a file and text asks for the
// wording; any other choice waits for HeaderTypeComboExit.
void THeaderOptionsForm::HeaderTypeComboChange() {
    if (EditRow < 0) return;
    const QString text = HeaderTypeCombo->currentText();
    if (text == kStretchedBitmap || text == kBitmap) {
        dlg::FileRequest request;
        request.caption = QStringLiteral("Select Bitmap File");
        request.directory = workspace_ ? workspace_->DefaultDir : QString();
        request.filter = QStringLiteral("Bitmap files (*.bmp *.BMP)");
        request.defaultSuffix = QStringLiteral("bmp");
        const QString fileName = dlg::openFileName(request);
        // A cancelled file dialog leaves the cell unchanged and returns the box to its previous
        // text.
        if (fileName.isEmpty()) return KeepBoxText();
        // The cell gets the type name, ": " and the file name, for example "Stretched Bitmap: "
        // followed by the chosen file.
        SetCell(EditRow, text + QStringLiteral(": ") + fileName);
    } else if (text == kText) {
        // The box's own text is offered without its prefix, so that confirming
        // it unchanged does not prefix it twice.
        QString answer = Cell(EditRow);
        if (answer.startsWith(kTextPrefix)) answer.remove(0, kTextPrefix.size());
        if (!InputQuery(QStringLiteral("Header Text"), QStringLiteral("Enter Text:"), answer, this))
            return KeepBoxText();
        // The answer is stored with exactly one "Text: " prefix, even when it is empty.
        SetCell(EditRow, kTextPrefix + answer);
    } else {
        return;
    }
    // The box now shows the bare type name while the cell holds the prefixed value, and a later
    // cancel shows that name again.
    boxText_ = text;
}

// Puts boxText_ back in the type box without firing its signals.
void THeaderOptionsForm::KeepBoxText() {
    const QSignalBlocker block(HeaderTypeCombo);
    HeaderTypeCombo->setEditText(boxText_);
}

// Commits typed text to the cell being edited. Bare prompt type names are skipped, because the
// prompt has already stored the full value and the name alone would overwrite it.
void THeaderOptionsForm::HeaderTypeComboExit() {
    if (EditRow < 0) return;
    const QString text = HeaderTypeCombo->currentText();
    if (text == kBitmap || text == kText || text == kStretchedBitmap) return;
    // Any other text is stored as typed, including an empty text.
    SetCell(EditRow, text);
}

void THeaderOptionsForm::FontBtnClick() {
    FontBtn->ChooseFont();
}

// The pen is written straight into WorkTemplate, not held back until OK.
void THeaderOptionsForm::LineBtnClick() {
    TTemplate& t = WorkTemplate;
    EditPenStyle(this, t.HeaderPenColor, t.HeaderPenWidth, t.HeaderPenStyle);
}

void THeaderOptionsForm::HelpBtnClick() {
    ShowHelpContext(277);
}

// Checks the six shares first, and only then writes the layout, width, contents, shares and font
// into WorkTemplate and accepts.
void THeaderOptionsForm::OkBtnClick() {
    // OK by the Enter key leaves the focus in the type box: take its text as
    // leaving it would.
    if (HeaderTypeCombo->isVisible() && HasFocusWithin(HeaderTypeCombo)) HeaderTypeComboExit();
    // If any share is refused, OK stops here and the dialog stays open, with nothing written.
    for (QLineEdit* share : {Row1, Row2, Row3, Column1, Column2, Column3})
        if (dialogparts::refuseShare(share, 0)) return;

    TTemplate& t = WorkTemplate;
    t.HeaderSelection = LayoutChoice;
    t.HeaderWidth = GraphWidth->isChecked() ? 0 : 1;
    for (int r = 0; r < kBoxes; ++r)
        if (!Cell(r).isEmpty()) t.HeaderContent[r] = Cell(r);
    const std::array<QLineEdit*, 3> rows{Row1, Row2, Row3};
    const std::array<QLineEdit*, 3> columns{Column1, Column2, Column3};
    for (int i = 0; i < 3; ++i) {
        // A share that is not a whole number is stored as 0.
        t.HeaderRow[i] = numtext::toIntDef(rows[i]->text(), 0);
        t.HeaderColumn[i] = numtext::toIntDef(columns[i]->text(), 0);
    }
    // The font block is updated from the font button's font, and its colour from the button's
    // colour.
    storePointFontInLogFont(t.HeaderFont, FontBtn->ButtonFont());
    t.HeaderFont.Color = FontBtn->FontColor();
    accept();
}
