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
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

TSieveKey RowKey(const QTableWidget* list, int row) {
    return TSieveKey{GridText(list, row, 0), GridText(list, row, 1), GridText(list, row, 2)};
}

// First and last selected rows, or {-1, -1}.
std::pair<int, int> SelectedRange(const QTableWidget* list) {
    int first = -1, last = -1;
    for (const QTableWidgetSelectionRange& r : list->selectedRanges()) {
        first = first < 0 ? r.topRow() : std::min(first, r.topRow());
        last = std::max(last, r.bottomRow());
    }
    return {first, last};
}

} // namespace

TSelectSieveForm::TSelectSieveForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("SelectSieveForm"));
    setWindowTitle(QStringLiteral("Select Sieve Analysis"));
    if (workspace) SampleTable.SetDatabase(&workspace->Data);
    SampleTable.SetSQL(QStringLiteral("SELECT * FROM SieveTestData ORDER BY SampleNumber ASC;"));

    SieveList = new QTableWidget(0, 3, this);
    SieveList->setToolTip(QStringLiteral("List of sieve analyses"));
    SieveList->verticalHeader()->hide();
    SieveList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SieveList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SieveList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SieveList->horizontalHeader()->setStretchLastSection(true);

    PrintSieveBox = new QCheckBox(QStringLiteral("Print Sieve"), this);
    PrintSieveBox->setChecked(true);
    PrintSieveBox->hide();
    PrintDataSheetBox = new QCheckBox(QStringLiteral("Print Data Sheet"), this);
    PrintDataSheetBox->setChecked(true);
    PrintDataSheetBox->hide();

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setToolTip(QStringLiteral("Press to select sieve analysis and exit"));
    OkBtn->setDefault(true);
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

    connect(SieveList, &QTableWidget::cellDoubleClicked, this,
            platform::guarded([this] { SieveListDblClick(); }));
    connect(SieveList, &QTableWidget::itemSelectionChanged, this, [this] { UpdateOkBtn(); });
    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
}

void TSelectSieveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    platform::runGuarded([this] { FormActivate(); });
}

void TSelectSieveForm::FormActivate() {
    SieveList->setHorizontalHeaderLabels(
        {QStringLiteral("Borehole ID"), QStringLiteral("Sample ID"), QStringLiteral("Test ID")});
    SieveList->setRowCount(0);
    SampleTable.Close();
    SampleTable.Open();
    const int n = SampleTable.RecordCount();
    if (n > 0) {
        SieveList->setRowCount(n);
        int row = 0;
        for (SampleTable.First(); !SampleTable.Eof() && row < n; SampleTable.Next(), ++row) {
            SetGridText(SieveList, row, 0, SampleTable.FieldByName("BoreholeNumber").AsString());
            SetGridText(SieveList, row, 1, SampleTable.FieldByName("SampleNumber").AsString());
            SetGridText(SieveList, row, 2, SampleTable.FieldByName("TestNumber").AsString());
        }
        SieveList->setCurrentCell(0, 0);
        SieveList->selectRow(0);
        SampleTable.Close();
    } else {
        dlg::messageBox(QStringLiteral("There are no sieve analyses in the database."),
                        QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
        SampleTable.Close();
    }
    UpdateOkBtn();
}

void TSelectSieveForm::UpdateOkBtn() {
    OkBtn->setEnabled(!SelectedSieves(this).isEmpty());
}

void TSelectSieveForm::SieveListDblClick() {
    OkBtnClick();
}

void TSelectSieveForm::OkBtnClick() {
    // An OK with nothing chosen would open, delete or print an empty key.
    if (SelectedSieves(this).isEmpty()) return;
    accept();
}

void TSelectSieveForm::HelpBtnClick() {
    ShowHelpContext(241);
}

QList<TSieveKey> SelectedSieves(const TSelectSieveForm* form) {
    QList<TSieveKey> keys;
    const auto [first, last] = SelectedRange(form->SieveList);
    if (first < 0) return keys;
    for (int row = first; row <= last; ++row)
        keys.append(RowKey(form->SieveList, row));
    return keys;
}

TSieveKey CurrentSieve(const TSelectSieveForm* form) {
    const QTableWidget* list = form->SieveList;
    int row = list->currentRow();
    if (row < 0 || row >= list->rowCount() || !list->selectionModel()->isRowSelected(row))
        row = SelectedRange(list).first;
    return row < 0 ? TSieveKey{} : RowKey(list, row);
}
