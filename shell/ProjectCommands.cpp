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
#include "records/StoreErrors.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "shell/ProjectOpening.h"
#include "widgets/Dialogs.h"

#include <QToolBar>
#include <exception>
#include <functional>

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

namespace {

// Stores a reference list at the OK of its editor. A failure is told in words
// and gives false: the editor stays open with what was typed.
bool storeReferenceList(const QString& what, const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        dlg::messageBox(QStringLiteral("The %1 could not be saved.\n\n%2\n\nYour changes are "
                                       "still in the editor: click OK to try again.")
                            .arg(what, ErrorSentence(e)),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return false;
    }
}

} // namespace

void TMainForm::SieveSizes1Click() {
    TSieveSizeForm form(this, Workspace.get());
    form.OnAccept = [this] {
        return storeReferenceList(QStringLiteral("sieve sizes"),
                                  [this] { SaveSieveDefaults(Workspace.get()); });
    };
    dlg::execModal(form);
}

void TMainForm::HydrometersMenuItemClick() {
    // The list as it is stored now, with what another copy changed in it, as
    // the Specifications editor shows its list.
    LoadUserHydrometers(Workspace.get());
    TUserDefinedHydrometerForm form(this);
    form.SetHydrometerClass(Workspace->UserHydrometerList);
    form.OnAccept = [this, &form] {
        // Replaced in place: windows and dialogs keep pointers to this list.
        const THydrometerClass before = Workspace->UserHydrometerList;
        Workspace->UserHydrometerList = form.GetHydrometerClass();
        if (storeReferenceList(QStringLiteral("user-defined hydrometers"),
                               [this] { SaveUserHydrometers(Workspace.get()); }))
            return true;
        Workspace->UserHydrometerList = before;
        return false;
    };
    dlg::execModal(form);
}

void TMainForm::HydrometerTimesMenuItemClick() {
    THydrometerTimes form(this, Workspace.get());
    form.OnAccept = [this] {
        return storeReferenceList(QStringLiteral("hydrometer reading times"),
                                  [this] { SaveSieveDefaults(Workspace.get()); });
    };
    dlg::execModal(form);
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
