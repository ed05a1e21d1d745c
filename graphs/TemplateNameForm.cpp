/*
 * A modal dialog that asks for a new template name. The constructor builds and lays out its
 * widgets and registers the dialog with the workspace. The first show lists the names in the
 * workspace's Templates table, and OK accepts only a name that is not empty and matches no listed
 * name. The registration lasts until the destructor, which clears it only while it still points at
 * this dialog.
 */
#include "graphs/TemplateNameForm.h"

#include "graphs/SelectTemplateForm.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TTemplateNameForm::TTemplateNameForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    // Both the registration and the database are skipped when workspace is null; the destructor
    // checks workspace_ before touching it.
    if (workspace) workspace->TemplateNameForm = this;
    setObjectName(QStringLiteral("TemplateNameForm"));
    setWindowTitle(QStringLiteral("Enter Template Name"));
    if (workspace) TemplateTable.SetDatabase(&workspace->VelastraDB);

    Label2 = new QLabel(QStringLiteral("Existing Templates"), this);
    TemplateList = new QListWidget(this);
    TemplateList->setToolTip(QStringLiteral("List of existing templates"));
    TemplateList->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1 = new QLabel(QStringLiteral("Unique Template Name:"), this);
    NameEdit = new QLineEdit(this);
    NameEdit->setToolTip(QStringLiteral("Specify a unique name for the template"));
    Label1->setBuddy(NameEdit);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(TemplateList);
    layout->addWidget(Label1);
    layout->addWidget(NameEdit);
    layout->addLayout(buttons);
    resize(320, 400);

    // OK goes through OkBtnClick so a refused name leaves the dialog open; Cancel rejects at once.
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

TTemplateNameForm::~TTemplateNameForm() {
    // Only cleared while still registered, so a newer dialog that replaced this one in the
    // workspace keeps its entry.
    if (workspace_ && workspace_->TemplateNameForm == this) workspace_->TemplateNameForm = nullptr;
}

void TTemplateNameForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base show, and only once: later shows keep the list filled on the first.
    if (!activated_) FormActivate();
}

void TTemplateNameForm::FormActivate() {
    activated_ = true;
    // ListTemplateNames fills TemplateList from TemplateTable, and the OK check then compares
    // against that list.
    ListTemplateNames(TemplateTable, TemplateList);
    ShowCurrentWhenFocused(TemplateList);
}

void TTemplateNameForm::OkBtnClick() {
    if (!activated_) FormActivate(); // the check needs the stored names
    const QString name = NameEdit->text();
    if (name.isEmpty()) {
        dlg::messageBox(QStringLiteral("Template name cannot be empty."),
                        QStringLiteral("Error - Template Name Empty"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    // The database tells names apart without case: a name that differs from a
    // stored one only in case would overwrite it.
    for (int i = 0; i < TemplateList->count(); ++i)
        if (TemplateList->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            dlg::messageBox(QStringLiteral("Template name has been used. Enter a unique name."),
                            QStringLiteral("Error - Template Name Used"), dlg::Ok,
                            dlg::Icon::Error);
            return;
        }
    // Reached only after both checks pass; the caller reads NameEdit once the dialog returns.
    accept();
}

void TTemplateNameForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}
