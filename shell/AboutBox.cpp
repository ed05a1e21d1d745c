/*
 * Builds the about dialog: a 64-pixel program icon beside a column of labels, over a row of two
 * buttons. The labels hold the name in a larger bold font, the version from VersionText, a
 * description and the support contacts. Continue accepts the dialog, and Cancel runs
 * CancelBtnClick and then rejects it.
 */
#include "shell/AboutBox.h"

#include "records/ProgramState.h"
#include "shell/SupportContacts.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Velastra"));

    ProgramIcon = new QLabel(this);
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/icons/velastra.svg")).pixmap(64, 64));
    ProductName = new QLabel(QStringLiteral("Velastra"), this);
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    ProductName->setFont(big);
    Version = new QLabel(QStringLiteral("Version ") + VersionText, this);
    Copyright = new QLabel(QStringLiteral("Grain-size analysis of soil samples\nMorvane"), this);
    Comments =
        new QLabel(QStringLiteral("Support: %1\n%2").arg(kSupportMailAddress, kMakerWebSite), this);
    // The support address and site can be selected with the mouse and copied.
    Comments->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ContinueBtn = new QPushButton(QStringLiteral("Continue"), this);
    ContinueBtn->setToolTip(QStringLiteral("Press to exit form"));
    // Enter presses Continue.
    ContinueBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));

    auto* texts = new QVBoxLayout;
    for (QLabel* l : {ProductName, Version, Copyright, Comments})
        texts->addWidget(l);
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ContinueBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(ContinueBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        CancelBtnClick();
        reject();
    });
}

void TAboutBox::CancelBtnClick() {}
