#include "forms/NewSieveForm.h"

#include "forms/FormControls.h"
#include "records/Workspace.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Key texts compared as the database's NOCASE collation does: ASCII letters
// without case, every other character as it is.
bool SameKeyText(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z') y += u'a' - u'A';
        if (x != y) return false;
    }
    return true;
}

} // namespace

TNewSieveForm::TNewSieveForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("NewSieveForm"));
    setWindowTitle(QStringLiteral("New Sieve Analysis"));
    if (workspace) SampleTable.SetDatabase(&workspace->Data);
    SampleTable.SetTableName(QStringLiteral("Sieves"));

    SieveList = new QTableWidget(4, 3, this);
    SieveList->setToolTip(QStringLiteral("List of current sieve analyses in the project"));
    SieveList->verticalHeader()->hide();
    SieveList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SieveList->setSelectionMode(QAbstractItemView::SingleSelection);
    SieveList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SieveList->horizontalHeader()->setStretchLastSection(true);

    BoreholeID = new QLineEdit(this);
    SampleID = new QLineEdit(this);
    TestID = new QLineEdit(this);
    auto* keys = new QFormLayout;
    keys->addRow(QStringLiteral("Borehole ID:"), BoreholeID);
    keys->addRow(QStringLiteral("Sample ID:"), SampleID);
    keys->addRow(QStringLiteral("Test ID:"), TestID);

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setToolTip(QStringLiteral("Press to create a new sieve analysis"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without creating a sieve analysis"));
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SieveList);
    layout->addLayout(keys);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
}

void TNewSieveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    platform::runGuarded([this] { FormActivate(); });
}

void TNewSieveForm::FormActivate() {
    SieveList->setHorizontalHeaderLabels(
        {QStringLiteral("Borehole ID"), QStringLiteral("Sample ID"), QStringLiteral("Test ID")});
    keyRows_ = 0;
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
        keyRows_ = row;
        SieveList->setCurrentCell(0, 0);
    }
    SampleTable.Close();
}

void TNewSieveForm::OkBtnClick() {
    // Keys are stored trimmed, and the database tells them apart without case.
    for (QLineEdit* edit : {BoreholeID, SampleID, TestID})
        edit->setText(edit->text().trimmed());
    for (int row = 0; row < keyRows_; ++row) {
        if (SameKeyText(BoreholeID->text(), GridText(SieveList, row, 0).trimmed()) &&
            SameKeyText(SampleID->text(), GridText(SieveList, row, 1).trimmed()) &&
            SameKeyText(TestID->text(), GridText(SieveList, row, 2).trimmed())) {
            dlg::messageBox(QStringLiteral("A unique combination of Borehole ID, Sample ID, and "
                                           "Test ID must be used for this sieve analysis."),
                            QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
            return;
        }
    }
    accept();
}

void TNewSieveForm::HelpBtnClick() {
    ShowHelpContext(239);
}
