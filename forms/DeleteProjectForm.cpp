/*
 * Reuses the Open Project list and its project table to delete a project. The constructor moves
 * the three buttons from the inherited handlers onto this class's own. OK deletes the selected
 * row's project, then closes the table and accepts.
 */
#include "forms/DeleteProjectForm.h"

#include "records/ProjectDeletion.h"
#include "records/Workspace.h"
#include "widgets/Help.h"

#include <QPushButton>

TDeleteProjectForm::TDeleteProjectForm(QWidget* owner, TWorkspace* workspace,
                                       std::function<void()> forgetCurrentProject)
    : TOpenProjectForm(owner, workspace), forgetCurrentProject_(std::move(forgetCurrentProject)) {
    setObjectName(QStringLiteral("DeleteProjectForm"));
    setWindowTitle(QStringLiteral("Delete Project"));
    BitBtn1->setToolTip(QStringLiteral("Delete Selected Project"));
    // Drops every link from these buttons to this dialog, so a click runs only the handlers
    // connected below.
    for (QPushButton* b : {BitBtn1, CancelBtn, BitBtn3})
        b->disconnect(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TDeleteProjectForm::OKBtnClick() {
    if (CurrentRow() >= 0) {
        GotoCurrentRow();
        DeleteProject(workspace_->DatabaseDir, workspace_->CurrentDb, ProjectTable,
                      forgetCurrentProject_);
    }
    ProjectTable.Close();
    accept();
}

void TDeleteProjectForm::CancelBtnClick() {
    ProjectTable.Close();
    reject();
}

void TDeleteProjectForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}
