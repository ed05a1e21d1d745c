// The main window's start: the start-up screen, the project and analysis the
// command line names, or the last project.
#include "records/ProjectDatabases.h"
#include "shell/MainForm.h"
#include "shell/ProjectOpening.h"
#include "shell/StartUpForm.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>

// True only when the saved project number can be used in a file name and its database file exists
// in the saved folder. No message is shown either way.
bool TMainForm::LastProjectAvailable() const {
    return IsValidProjectNumber(LastProject) &&
           QFileInfo(ProjectDatabasePath(LastProjectDirectory, LastProject)).isFile();
}

bool TMainForm::OpenLastProject() {
    if (!LastProjectAvailable()) return false;
    TCurrentDb last;
    last.ProjectNumber = LastProject;
    last.ProjectDirectory = LastProjectDirectory;
    last.ProjectName = LastProjectName;
    return OpenProjectDatabase(this, last);
}

void TMainForm::FormShow() {
    CommandTimerId = 1;
    // The one-second timer starts whether or not any project opens below.
    commandTimer_.start(1000, this);
    if (!Workspace->Projects.DatabaseName().isEmpty()) {
        const QStringList& args = CommandLineArgs;
        // With fewer than three arguments, the start-up screen is shown, or with SkipIntro the
        // last project is opened if the master database exists. With three or more, the first
        // three name a project; the next three are used only if that project opened and six or
        // more were given.
        if (args.size() < 3) {
            if (SkipIntro) {
                if (QFileInfo(MasterDatabasePath(Workspace->DatabaseDir)).isFile())
                    OpenLastProject();
            } else {
                TStartUpForm startUp(this);
                startUp.FormClose(dlg::execModal(startUp));
            }
        } else if (OpenProjectFromArgs(this, args[0], args[1], args[2]) && args.size() >= 6) {
            OpenSieveFromArgs(this, args[3], args[4], args[5]);
        }
    }
    // Runs even when the project list has no database name.
    SetDatabaseCommands();
    UpdateCommandsFlag = true;
}
