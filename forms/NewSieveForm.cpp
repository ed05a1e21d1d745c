/*
 * A dialog for choosing the key of a new sieve analysis: Borehole ID, Sample ID and Test ID. The
 * first time it is shown, it loads the keys already in table Sieves into SieveList. OK trims the
 * three edits and, when the list holds any keys, asks the database whether that exact combination
 * is taken. It accepts only a free key, so the caller reads the edits after a successful exec.
 */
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
#include <QVBoxLayout>

// The dataset is pointed at the workspace's Data only when a workspace is given; the table name is
// set in either case.
TNewSieveForm::TNewSieveForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("NewSieveForm"));
    setWindowTitle(QStringLiteral("New Sieve Analysis"));
    if (workspace) SampleTable.SetDatabase(&workspace->Data);
    SampleTable.SetTableName(QStringLiteral("Sieves"));

    SieveList = new TSieveKeyView(this);
    SieveList->setToolTip(QStringLiteral("List of current sieve analyses in the project"));
    SieveList->setSelectionMode(QAbstractItemView::SingleSelection);
    SieveList->Keys()->SetBlankRows(4);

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

    // OK and Help run through platform::guarded, while Cancel goes straight to QDialog::reject, so
    // it closes without any check.
    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
}

void TNewSieveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activated_ makes the key list load once per dialog object; hiding and showing the same
    // dialog again does not reload it.
    if (activated_) return;
    activated_ = true;
    // What the user types first is the new key.
    BoreholeID->setFocus();
    platform::runGuarded([this] { FormActivate(); });
}

void TNewSieveForm::FormActivate() {
    TSieveKeyModel* keys = SieveList->Keys();
    keys->SetHeaders(
        {QStringLiteral("Borehole ID"), QStringLiteral("Sample ID"), QStringLiteral("Test ID")});
    // Table order, as the table lists them; typing in the list finds a borehole.
    keys->Load(SampleTable.Database(), QStringLiteral("Sieves"), {QStringLiteral("rowid")}, 0);
    // The first listed key becomes current only when there is one, so an empty list is left
    // without a current cell.
    if (keys->KeyCount() > 0) SieveList->setCurrentCell(0, 0);
}

void TNewSieveForm::OkBtnClick() {
    // Keys are stored trimmed, and the database tells them apart without
    // case: it finds a taken key itself, however many the project holds.
    for (QLineEdit* edit : {BoreholeID, SampleID, TestID})
        edit->setText(edit->text().trimmed());
    // When the list shows no keys, the lookup is skipped and any key is accepted.
    if (SieveList->Keys()->KeyCount() > 0) {
        // A separate dataset on the same database runs the lookup, so SampleTable itself is never
        // opened or moved here.
        TDataset taken(SampleTable.Database());
        taken.SetSQL(QStringLiteral("SELECT BoreholeNumber FROM Sieves WHERE BoreholeNumber = :b "
                                    "AND SampleNumber = :s AND TestNumber = :t LIMIT 1"));
        taken.ParamByName(QStringLiteral("b")).SetAsString(BoreholeID->text());
        taken.ParamByName(QStringLiteral("s")).SetAsString(SampleID->text());
        taken.ParamByName(QStringLiteral("t")).SetAsString(TestID->text());
        taken.Open();
        // LIMIT 1 stops at the first match, so one record already means the combination is taken.
        const bool found = taken.RecordCount() > 0;
        taken.Close();
        if (found) {
            dlg::messageBox(QStringLiteral("A unique combination of Borehole ID, Sample ID, and "
                                           "Test ID must be used for this sieve analysis."),
                            QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
            // Returning without accept keeps the dialog open, with the trimmed entries in place
            // for the user to change.
            return;
        }
    }
    accept();
}

void TNewSieveForm::HelpBtnClick() {
    ShowHelpContext(239);
}
