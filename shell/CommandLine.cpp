/*
 * Opens a project from a number, name and folder, or an analysis window from borehole, sample and
 * test. A number that fails IsValidProjectNumber after trimming gives an error box and false.
 * Otherwise a TCurrentDb is filled and OpenProjectDatabase's answer returned.
 */
#include "records/ProjectDatabases.h"
#include "shell/MainForm.h"
#include "shell/ProjectOpening.h"
#include "widgets/Dialogs.h"

bool OpenProjectFromArgs(TMainForm* form, const QString& numberArg, const QString& name,
                         const QString& directory) {
    const QString number = numberArg.trimmed();
    if (!IsValidProjectNumber(number)) {
        dlg::messageBox(QStringLiteral("There was a problem opening the project!!"),
                        QStringLiteral("ERROR OPENING VELASTRA PROJECT"), dlg::Ok, dlg::Icon::None);
        return false;
    }
    TCurrentDb project;
    project.ProjectNumber = number;
    project.ProjectName = name;
    project.ProjectDirectory = ProjectDirectoryText(directory);
    return OpenProjectDatabase(form, project);
}

void OpenSieveFromArgs(TMainForm* form, const QString& borehole, const QString& sample,
                       const QString& test) {
    OpenSieveWindow(form, borehole, sample, test);
}
