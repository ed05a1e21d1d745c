/*
 * A dialog for showing and editing a sieve record's sample information. SetSampleInformation fills
 * the widgets from a TSieve, and GetSampleInformation copies them back. The three key edits are
 * read-only; EditID can change them only through a TNewSieveForm, which refuses a key already
 * taken, and then sets IDsEdited. OK checks the focused numeric entry and the length of each
 * description line. done runs the Accepting callback before an accepted dialog closes.
 */
#include "forms/SampleForm.h"

#include "records/ExchangeFiles.h"
#include "records/Workspace.h"

#include "forms/NewSieveForm.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"
#include "widgets/Help.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

TSampleForm::TSampleForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("SampleForm"));
    setWindowTitle(QStringLiteral("Sample Information"));

    const auto edit = [this] { return new QLineEdit(this); };
    const auto number = [this] {
        auto* e = new TFloatEdit(this);
        e->Loaded();
        return e;
    };
    BoreholeID = edit();
    SampleID = edit();
    TestID = edit();
    for (QLineEdit* key : {BoreholeID, SampleID, TestID})
        key->setReadOnly(true);
    EditID = new QPushButton(QStringLiteral("Edit"), this);
    EditID->setToolTip(QStringLiteral("Press to change the Borehole ID, Sample ID, and Test ID"));
    EditID->setAutoDefault(false);
    Description = new QPlainTextEdit(this);
    // Tab moves the focus instead of inserting a tab; the height fits four lines plus 12 pixels.
    Description->setTabChangesFocus(true);
    Description->setFixedHeight(Description->fontMetrics().lineSpacing() * 4 + 12);
    Location = edit();
    Source = edit();
    Client = edit();
    CollectedBy = edit();
    UserDefined1 = edit();
    Northing = number();
    Easting = number();
    Depth = number();
    Length = number();

    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel(QStringLiteral("Borehole ID:"), this), 0, 0);
    keys->addWidget(BoreholeID, 0, 1);
    keys->addWidget(new QLabel(QStringLiteral("Sample ID:"), this), 1, 0);
    keys->addWidget(SampleID, 1, 1);
    keys->addWidget(new QLabel(QStringLiteral("Test ID:"), this), 2, 0);
    keys->addWidget(TestID, 2, 1);
    keys->addWidget(EditID, 0, 2);

    auto* texts = new QFormLayout;
    texts->addRow(QStringLiteral("Description:"), Description);
    texts->addRow(QStringLiteral("Location:"), Location);
    texts->addRow(QStringLiteral("Source:"), Source);
    texts->addRow(QStringLiteral("Client:"), Client);
    texts->addRow(QStringLiteral("Collected By:"), CollectedBy);
    texts->addRow(QStringLiteral("User Defined:"), UserDefined1);
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Northing:"), Northing);
    numbers->addRow(QStringLiteral("Easting:"), Easting);
    numbers->addRow(QStringLiteral("Depth:"), Depth);
    numbers->addRow(QStringLiteral("Length:"), Length);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SetDiscardsEntries(CancelBtn);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    // Help is kept from becoming the default, so Enter presses OK.
    HelpBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* fields = new QHBoxLayout;
    // The text fields take 3 parts of the width and the numbers 2.
    fields->addLayout(texts, 3);
    fields->addLayout(numbers, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(560, 340);

    connect(EditID, &QPushButton::clicked, this, platform::guarded([this] { EditIDClick(); }));
    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
}

void TSampleForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate(); // each showing, not each return of the focus
}

void TSampleForm::FormActivate() {
    // The flag is reset on each showing, so an edit from an earlier showing of the same dialog is
    // not carried over.
    IDsEdited = false;
}

void TSampleForm::EditIDClick() {
    if (dlg::messageBox(QStringLiteral("Editing the IDs will result in all of the data being "
                                       "saved under the IDs. Continue?"),
                        QStringLiteral("Warning"), dlg::Ok | dlg::Cancel,
                        dlg::Icon::Warning) != dlg::Result::Ok)
        return;
    TNewSieveForm newSieve(this, workspace_);
    // The new-key dialog starts blank and does not see the current key.
    newSieve.BoreholeID->clear();
    newSieve.SampleID->clear();
    newSieve.TestID->clear();
    // If the new-key dialog is cancelled, the keys and IDsEdited stay unchanged.
    if (dlg::execModal(newSieve) != QDialog::Accepted) return;
    BoreholeID->setText(newSieve.BoreholeID->text());
    SampleID->setText(newSieve.SampleID->text());
    TestID->setText(newSieve.TestID->text());
    // The flag stays true until the next showing resets it.
    IDsEdited = true;
}

void TSampleForm::OkBtnClick() {
    // A number just typed is judged as leaving its field would judge it
    // (Enter presses OK without leaving the field).
    if (auto* edit = dynamic_cast<TNumericEdit*>(focusWidget()); edit && !edit->CheckEntry())
        return;
    // Each line of the description is one text of the exchange file, which
    // holds no longer one.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // "\r\n" is tried first, so a Windows line end counts as one break, not two; for example,
    // "a\r\nb" gives the lines "a" and "b". Lengths are counted in QString characters.
    for (const QString& line : Description->toPlainText().split(lineBreak))
        if (line.size() > kMaxExchangeText) {
            // The limit is formatted with the user's locale, so digit grouping follows their
            // settings.
            dlg::messageBox(QStringLiteral("A line of the description can hold at most %1 "
                                           "characters. Please shorten it and then click OK.")
                                .arg(QLocale().toString(kMaxExchangeText)),
                            QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
            // The focus returns to the description so the long line can be shortened at once.
            Description->setFocus(Qt::OtherFocusReason);
            return;
        }
    accept();
}

void TSampleForm::HelpBtnClick() {
    ShowHelpContext(243);
}

void SetSampleInformation(TSampleForm* form, const TSieve& sieve) {
    form->BoreholeID->setText(sieve.BoreholeNumber);
    form->SampleID->setText(sieve.SampleNumber);
    form->TestID->setText(sieve.TestNumber);
    form->Description->setPlainText(sieve.Description);
    form->Location->setText(sieve.Location);
    form->Source->setText(sieve.Source);
    form->Client->setText(sieve.Client);
    form->CollectedBy->setText(sieve.CollectedBy);
    form->UserDefined1->setText(sieve.UserDefined1);
    // Numbers are written through WriteValue rather than as text.
    form->Northing->WriteValue(sieve.Northing);
    form->Easting->WriteValue(sieve.Easting);
    form->Depth->WriteValue(sieve.Depth);
    form->Length->WriteValue(sieve.Length);
}

void GetSampleInformation(const TSampleForm* form, TSieve& sieve) {
    sieve.BoreholeNumber = form->BoreholeID->text();
    sieve.SampleNumber = form->SampleID->text();
    sieve.TestNumber = form->TestID->text();
    sieve.Description = form->Description->toPlainText();
    sieve.Location = form->Location->text();
    sieve.Source = form->Source->text();
    sieve.Client = form->Client->text();
    sieve.CollectedBy = form->CollectedBy->text();
    sieve.UserDefined1 = form->UserDefined1->text();
    // The numbers come from each edit's Value, not from its text.
    sieve.Northing = form->Northing->Value;
    sieve.Easting = form->Easting->Value;
    sieve.Depth = form->Depth->Value;
    sieve.Length = form->Length->Value;
}

void TSampleForm::done(int result) {
    // The callback runs only for an accepted result and only when set, and it runs before
    // QDialog::done closes the dialog.
    if (result == QDialog::Accepted && Accepting) Accepting();
    QDialog::done(result);
}
