#include "forms/DeleteProjectForm.h"
#include "forms/HydrometerTimesForm.h"
#include "forms/ImportProjectForm.h"
#include "forms/NewProjectForm.h"
#include "forms/OpenProjectForm.h"
#include "forms/SieveSizesForm.h"
#include "forms/UserHydrometerForm.h"
#include "graphs/SieveForm.h"
#include "records/ProjectDatabases.h"
#include "records/ReferenceTables.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "shell/ProjectOpening.h"
#include "widgets/Dialogs.h"

#include <QToolBar>

void TMainForm::NewProjectClick() {
    TNewProjectForm form(this, Workspace.get(),
                         [this](const TCurrentDb& p) { OpenProjectDatabase(this, p); });
    form.FormActivate();
    dlg::execModal(form);
}

void TMainForm::OpenProjectClick() {
    TOpenProjectForm form(this, Workspace.get());
    form.FormActivate();
    if (dlg::execModal(form) == QDialog::Accepted) OpenProjectDatabase(this, form.Chosen);
}

void TMainForm::CloseProjectClick() {
    // The project's windows save into it before it goes.
    if (!CloseGraphWindows(SieveWindows)) return;
    ProjectBackup.Stop();
    SetProjectCommands(this, false);
    setWindowTitle(QStringLiteral("Velastra"));
    Workspace->CurrentDb = TCurrentDb();
    Workspace->Data.Close();
    UpdateCommandsFlag = true;
}

void TMainForm::DeleteProjectClick() {
    TDeleteProjectForm form(this, Workspace.get(), [this] { ForgetCurrentProject(this); });
    form.FormActivate();
    dlg::execModal(form);
}

void TMainForm::ImportProjectClick() {
    TImportProjectForm form(this, Workspace.get());
    form.FormActivate();
    dlg::execModal(form);
}

void TMainForm::SieveSizes1Click() {
    TSieveSizeForm form(this, Workspace.get());
    if (dlg::execModal(form) == QDialog::Accepted) SaveSieveDefaults(Workspace.get());
}

void TMainForm::HydrometersMenuItemClick() {
    TUserDefinedHydrometerForm form(this);
    form.SetHydrometerClass(Workspace->UserHydrometerList);
    if (dlg::execModal(form) != QDialog::Accepted) return;
    // Replaced in place: windows and dialogs keep pointers to this list.
    Workspace->UserHydrometerList = form.GetHydrometerClass();
    SaveUserHydrometers(Workspace.get());
}

void TMainForm::HydrometerTimesMenuItemClick() {
    THydrometerTimes form(this, Workspace.get());
    if (dlg::execModal(form) == QDialog::Accepted) SaveSieveDefaults(Workspace.get());
}

namespace {

// Reverses the toolbar's shown state and its menu tick together.
void toggleToolbar(TMainForm* form, QToolBar* bar, QAction* item) {
    const bool show = bar->isHidden();
    item->setChecked(show);
    bar->setVisible(show);
    WritePreferences(form);
}

} // namespace

void TMainForm::ShowProjectToolbarMenuItemClick() {
    toggleToolbar(this, ProjectBar, ShowProjectToolbarMenuItem);
}

void TMainForm::ShowSieveToolbarMenuItemClick() {
    toggleToolbar(this, SieveBar, ShowSieveToolbarMenuItem);
}

void TMainForm::ShowTemplateToolbarMenuItemClick() {
    toggleToolbar(this, TemplateBar, ShowTemplateToolbarMenuItem);
}
