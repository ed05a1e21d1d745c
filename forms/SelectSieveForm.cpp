/*
 * Builds the Select Sieve Analysis dialog over the project's SieveTestData. On the first showing,
 * FormActivate loads the key list in kListOrder. It then selects row 0, or warns when the project
 * has no analyses. OK is enabled only while a row is selected and keys are loaded. OkBtnClick
 * checks the same condition before accepting, and a double click takes the same path. After the
 * dialog closes, SelectedSieves gives the keys of the selected range and CurrentSieve gives a
 * single key. The two print boxes are created checked and hidden.
 */
#include "forms/SelectSieveForm.h"

#include "forms/FormControls.h"
#include "records/Workspace.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order of the list: by sample number as the dialog has always listed,
// the rest of the key and the row making it total so that the windows the
// list reads apart fit together (the table's key index gives this order
// without a sort, and finds a sample number typed in the list).
const QStringList kListOrder = {QStringLiteral("SampleNumber"), QStringLiteral("BoreholeNumber"),
                                QStringLiteral("TestNumber"), QStringLiteral("rowid")};

} // namespace

TSelectSieveForm::TSelectSieveForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("SelectSieveForm"));
    setWindowTitle(QStringLiteral("Select Sieve Analysis"));
    if (workspace) SampleTable.SetDatabase(&workspace->Data);
    SampleTable.SetSQL(QStringLiteral("SELECT * FROM SieveTestData ORDER BY SampleNumber ASC;"));

    SieveList = new TSieveKeyView(this);
    SieveList->setToolTip(QStringLiteral("List of sieve analyses"));
    // A contiguous selection keeps the choice to one block of rows, which selectedRowRange reports
    // as first and last.
    SieveList->setSelectionMode(QAbstractItemView::ContiguousSelection);

    PrintSieveBox = new QCheckBox(QStringLiteral("Print Sieve"), this);
    PrintSieveBox->setChecked(true);
    PrintSieveBox->hide();
    PrintDataSheetBox = new QCheckBox(QStringLiteral("Print Data Sheet"), this);
    PrintDataSheetBox->setChecked(true);
    PrintDataSheetBox->hide();

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setToolTip(QStringLiteral("Press to select sieve analysis and exit"));
    OkBtn->setDefault(true);
    // OK stays disabled until FormActivate or a selection change finds a chosen row.
    OkBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without selecting a sieve analysis"));
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintSieveBox);
    buttons->addWidget(PrintDataSheetBox);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SieveList);
    layout->addLayout(buttons);
    resize(460, 320);

    // A double click goes through OkBtnClick, so it closes the dialog only under the same
    // conditions as OK.
    connect(SieveList, &QTableView::doubleClicked, this,
            platform::guarded([this] { SieveListDblClick(); }));
    connect(SieveList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateOkBtn(); });
    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
}

void TSelectSieveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every showing. activated_ limits loading to the first one, so showing the
    // dialog again keeps the list and its selection.
    if (activated_) return;
    activated_ = true;
    platform::runGuarded([this] { FormActivate(); });
}

void TSelectSieveForm::FormActivate() {
    TSieveKeyModel* keys = SieveList->Keys();
    keys->SetHeaders(
        {QStringLiteral("Borehole ID"), QStringLiteral("Sample ID"), QStringLiteral("Test ID")});
    keys->Clear();
    SampleTable.Close();
    // Keys are read straight from SampleTable's database in kListOrder. The dataset itself is
    // closed rather than opened, so its own SQL is not run here.
    keys->Load(SampleTable.Database(), QStringLiteral("SieveTestData"), kListOrder, 1);
    if (keys->KeyCount() > 0) {
        // Setting both the current cell and the selection to row 0 makes CurrentSieve and
        // selectedRowRange agree, and lets OK start enabled.
        SieveList->setCurrentCell(0, 0);
        SieveList->selectRow(0);
    } else {
        dlg::messageBox(QStringLiteral("There are no sieve analyses in the database."),
                        QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
    }
    // With an empty list this leaves OK disabled after the warning.
    UpdateOkBtn();
}

void TSelectSieveForm::UpdateOkBtn() {
    // A first row of -1 means nothing is selected. The key count also guards a selection left over
    // after an empty load.
    OkBtn->setEnabled(SieveList->selectedRowRange().first >= 0 &&
                      SieveList->Keys()->KeyCount() > 0);
}

void TSelectSieveForm::SieveListDblClick() {
    OkBtnClick();
}

void TSelectSieveForm::OkBtnClick() {
    // An OK with nothing chosen would open, delete or print an empty key.
    if (SieveList->selectedRowRange().first < 0 || SieveList->Keys()->KeyCount() == 0) return;
    accept();
}

void TSelectSieveForm::HelpBtnClick() {
    ShowHelpContext(241);
}

QList<TSieveKey> SelectedSieves(const TSelectSieveForm* form) {
    const auto [first, last] = form->SieveList->selectedRowRange();
    // Nothing selected gives an empty list. Otherwise the keys of rows first through last are
    // returned.
    if (first < 0) return {};
    return form->SieveList->Keys()->Keys(first, last);
}

TSieveKey CurrentSieve(const TSelectSieveForm* form) {
    const TSieveKeyView* list = form->SieveList;
    int row = list->currentRow();
    // The current row counts only when it is in range and selected. For example, with current row
    // 5 and rows 1 to 3 selected, the key of row 1 is returned. With no selection the default key
    // is returned.
    if (row < 0 || row >= list->Keys()->KeyCount() || !list->selectionModel()->isRowSelected(row))
        row = list->selectedRowRange().first;
    return row < 0 ? TSieveKey{} : list->Keys()->Key(row);
}
