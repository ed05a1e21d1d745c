/*
 * Asks for a single percentage by weight in a float edit. Cancel rejects at once. OK first runs
 * the edit's InternalExit, then accepts only when dialogparts::percentRefusal raises no objection,
 * leaving the accepted number in Percent->Value.
 */
#include "graphs/PercentageForm.h"

#include "graphs/DialogParts.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPercentageForm::TPercentageForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PercentageForm"));
    setWindowTitle(QStringLiteral("Enter Percentage by Weight"));
    PercentbyWeight = new QLabel(QStringLiteral("Percent by Weight:"), this);
    Percent = new TFloatEdit(this);
    Percent->setFixedWidth(80);
    Percent->Loaded();
    PercentbyWeight->setBuddy(Percent);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);

    auto* row = new QHBoxLayout;
    row->addWidget(PercentbyWeight);
    row->addWidget(Percent);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(6);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, HelpBtn));
    setFixedSize(sizeHint());

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPercentageForm::OkBtnClick() {
    // A percentage outside 0 to 100 is refused, not brought into range unseen.
    Percent->InternalExit();
    // An empty text means the value is accepted. Any other text is the reason shown to the user;
    // focus and a full selection then go back to the edit for retyping, and the dialog stays open.
    const QString why = dialogparts::percentRefusal(Percent->Value);
    if (!why.isEmpty()) {
        dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        Percent->setFocus(Qt::OtherFocusReason);
        Percent->selectAll();
        return;
    }
    accept();
}
