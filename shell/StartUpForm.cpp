/*
 * Builds the start-up choice dialog and acts on its result once it has closed. Each button ends
 * the dialog with its own result code, and FormClose takes that code: it first stores the "do not
 * show" box in the preferences, then shows help, runs the new-project or open-project dialog, or
 * opens the last project. The new and last choices first check that the master project database
 * file still exists; when it is missing, the project commands of the main window are disabled.
 * Skip and any other code do nothing more.
 */
#include "shell/StartUpForm.h"

#include "forms/NewProjectForm.h"
#include "forms/OpenProjectForm.h"
#include "records/ProjectDatabases.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "shell/ProjectOpening.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TStartUpForm::TStartUpForm(TMainForm* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(owner) {
    setObjectName(QStringLiteral("StartUpForm"));
    setWindowTitle(QStringLiteral("What Would You Like To Do?"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 16, 16, 16);
    // Adds one button below the previous one; a click ends the dialog with done(result), so exec
    // returns that button's code.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption,
                      const QString& hint, int result) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setMinimumSize(300, 44);
        // No button becomes the default when it takes focus, so Enter does not pick a choice by
        // itself.
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { color: navy; font-size: 15px; }"));
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    };
    button(WizardBtn, "WizardBtn", QStringLiteral("Help on using the program"),
           QStringLiteral("View help on using the program"), HelpChoice);
    button(NewBtn, "NewBtn", QStringLiteral("Start a new project"),
           QStringLiteral("Create a new project"), NewChoice);
    button(OpenBtn, "OpenBtn", QStringLiteral("Open the last project"),
           QStringLiteral("Open the project that was used the last time"), LastChoice);
    button(ExistingBtn, "ExistingBtn", QStringLiteral("Open an existing project"),
           QStringLiteral("Select a project from a list of existing projects"), ExistingChoice);
    button(SkipBtn, "SkipBtn", QStringLiteral("Skip this screen"),
           QStringLiteral("Proceed to the main program"), SkipChoice);
    ShowScreen = new QCheckBox(QStringLiteral("Do not show this screen again."), this);
    ShowScreen->setObjectName(QStringLiteral("ShowScreen"));
    ShowScreen->setToolTip(QStringLiteral("If checked the startup screen will not be displayed the "
                                          "next time the program is started."));
    layout->addSpacing(4);
    layout->addWidget(ShowScreen);
    // Called after every widget is in the layout, so the fixed size fits all five buttons and the
    // box.
    setFixedSize(sizeHint());
}

namespace {

// The master project database is still where it was found; otherwise the
// project commands go.
bool masterStillThere(TMainForm* form) {
    // A missing path and a directory at that path both count as no database.
    if (QFileInfo(MasterDatabasePath(form->Workspace->DatabaseDir)).isFile()) return true;
    dlg::messageBox(QStringLiteral("Master Project database does not exist."),
                    QStringLiteral("Error - Database Does Not Exist"), dlg::Ok, dlg::Icon::Error);
    // The Project menu and both project buttons are disabled, so the user cannot start a project
    // without the database.
    for (QAction* a : {form->ProjectMenu->menuAction(), form->NewProjectBtn, form->OpenProjectBtn})
        a->setEnabled(false);
    return false;
}

} // namespace

void TStartUpForm::FormClose(int modalResult) {
    // Stored whatever the result, including Skip or a code no case handles.
    main_->SkipIntro = ShowScreen->isChecked();
    WritePreferences(main_);
    switch (modalResult) {
    case HelpChoice:
        ShowHelpContents();
        break;
    case NewChoice:
        if (masterStillThere(main_)) {
            // The new-project dialog gets a callback that opens the project it is given in the
            // main window.
            TNewProjectForm form(main_, main_->Workspace.get(),
                                 [this](const TCurrentDb& p) { OpenProjectDatabase(main_, p); });
            form.FormActivate();
            dlg::execModal(form);
        }
        break;
    case ExistingChoice: {
        TOpenProjectForm form(main_, main_->Workspace.get());
        form.FormActivate();
        // Only an accepted dialog opens a project; its Chosen holds the project to open.
        if (dlg::execModal(form) == QDialog::Accepted) OpenProjectDatabase(main_, form.Chosen);
        break;
    }
    case LastChoice:
        // The master database is checked before the last project, so a missing master gives only
        // its own message.
        if (!masterStillThere(main_)) break;
        // When the last project is not available, nothing opens and the user is told to pick or
        // create another project.
        if (main_->LastProjectAvailable())
            main_->OpenLastProject();
        else
            dlg::messageBox(QStringLiteral("Database directory does not exist. Select another "
                                           "project or create a new one."),
                            QStringLiteral("Error - Directory Does Not Exist"), dlg::Ok,
                            dlg::Icon::Error);
        break;
    default:
        break;
    }
}
