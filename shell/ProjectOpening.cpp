#include "shell/ProjectOpening.h"

#include "graphs/SieveForm.h"
#include "platform/Dataset.h"
#include "records/DatabaseBackup.h"
#include "records/ProjectDatabases.h"
#include "records/SieveStore.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace {

void warn(const QString& text) {
    dlg::messageBox(text, QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
}

void error(const QString& text) {
    dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
}

// The project folder, created one level deep when the user agrees.
bool ensureProjectDirectory(const QString& folder) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return true;
    const auto answer =
        dlg::messageBox(QStringLiteral("The project directory ") + folder +
                            QStringLiteral(" does not exist. Create the directory?"),
                        QStringLiteral("Warning"), dlg::Yes | dlg::No, dlg::Icon::Warning);
    if (answer != dlg::Result::Yes) {
        dlg::messageBox(QStringLiteral("Could not create project directory."),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Warning);
        return false;
    }
    if (folder.isEmpty() || !QDir().mkdir(folder)) {
        warn(QStringLiteral("Invalid directory name.  Directory could not be created."));
        return false;
    }
    return true;
}

bool blankDatabaseFound(TMainForm* form) {
    if (QFileInfo(BlankDatabasePath(form->Workspace->DatabaseDir)).isFile()) return true;
    error(QStringLiteral("Blank Database file can not be found. Contact Morvane."));
    return false;
}

// The project database, copied from the blank one when it is missing.
bool ensureProjectDatabase(TMainForm* form, const QString& path) {
    if (QFileInfo::exists(path)) return true;
    if (!blankDatabaseFound(form)) return false;
    switch (MakeProjectDatabase(BlankDatabasePath(form->Workspace->DatabaseDir), path)) {
    case TNewDatabaseEnd::Made:
        return true;
    case TNewDatabaseEnd::JournalLeft:
        error(QStringLiteral("The file %1, left by a save cut short in a project database "
                             "deleted since, cannot be removed: SQLite would play it into a new "
                             "database. Move it away, then open the project again.")
                  .arg(QDir::toNativeSeparators(JournalPath(path))));
        return false;
    default:
        error(QStringLiteral("Database file already exists in project directory. Use import "
                             "project or delete project instead."));
        return false;
    }
}

// The file opens as a database of this program.
bool databaseOpens(const QString& path) {
    try {
        TDatabase probe;
        probe.SetDatabaseName(path);
        probe.Open();
        probe.GetTableNames();
        return true;
    } catch (const EDatabaseEngineError& e) {
        const QString backup = SieveBackupFileName(path);
        error(QStringLiteral("The project database %1 cannot be opened.\n\n%2")
                  .arg(QDir::toNativeSeparators(path), e.Message()) +
              (QFileInfo(backup).isFile()
                   ? QStringLiteral("\n\nIts backup copy %1 holds the state of the project when "
                                    "it was last opened. To go back to it: close the program, move "
                                    "the file %2 away from beside the database if there is one, "
                                    "then copy the backup over the database.")
                         .arg(QDir::toNativeSeparators(backup),
                              QDir::toNativeSeparators(path + QStringLiteral("-journal")))
                   : QStringLiteral("\n\nThere is no backup copy of it (%1).")
                         .arg(QDir::toNativeSeparators(backup))));
        return false;
    }
}

// Saves can change the file: SQLite needs the file and, for its journal, the
// folder writable.
bool writable(const QString& path) {
    const QFileInfo file(path);
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

// The user's safety copy of the project database as it is when the project
// opens (saves leave it alone), refreshed on a thread of its own: the user
// works meanwhile. What temporary copies a crash left beside it goes first.
void backUpProject(TMainForm* form) {
    const QString path = form->Workspace->Data.DatabaseName();
    const QString backup = SieveBackupFileName(path);
    RemoveBackupLeftovers(QFileInfo(path).absolutePath(), {QFileInfo(backup).fileName()});
    form->StatusLine->show();
    form->StatusLine->showMessage(
        QStringLiteral("Checking the project database and refreshing its backup copy..."));
    // The window hears the end of each copy once, however many projects it
    // has opened.
    QObject::disconnect(&form->ProjectBackup, &TBackgroundBackup::Finished, form, nullptr);
    QObject::connect(
        &form->ProjectBackup, &TBackgroundBackup::Finished, form,
        [form](const QString& file, TBackgroundBackup::End end, const QString& message) {
            platform::runGuarded([&] { ProjectBackupFinished(form, file, end, message); });
        });
    form->ProjectBackup.Start(path, backup);
}

} // namespace

bool OpenProjectDatabase(TMainForm* form, const TCurrentDb& project) {
    if (!IsValidProjectNumber(project.ProjectNumber)) {
        error(QStringLiteral("The project ID \"%1\" cannot be part of a file name. The project "
                             "could not be opened.")
                  .arg(project.ProjectNumber));
        return false;
    }
    if (!ensureProjectDirectory(project.ProjectDirectory)) return false;
    const QString path = ProjectDatabasePath(project.ProjectDirectory, project.ProjectNumber);
    const bool missing = !QFileInfo::exists(path);
    if (missing ? !blankDatabaseFound(form) : !databaseOpens(path)) return false;

    // The windows of the old project save into it before Data moves on, and
    // before anything is made for the new one.
    if (!form->CloseGraphWindows(TMainForm::SieveWindows)) return false;
    if (missing) {
        if (!ensureProjectDatabase(form, path) || !databaseOpens(path)) return false;
        // A listed project whose database has gone: the user must know that
        // the project now starts empty.
        warn(QStringLiteral("The project database %1 was not found. A new, empty project "
                            "database was made in its place.")
                 .arg(QDir::toNativeSeparators(path)));
    }

    form->ProjectBackup.Stop();
    form->Workspace->Data.Close();
    form->Workspace->Data.SetDatabaseName(path);
    // Whether the file can take saves is found afresh at each open: a
    // damaged file the user has since put back from its backup is checked
    // again, and opens as a good one.
    form->Workspace->Data.SetReadOnly(QString());
    form->Workspace->CurrentDb = project;
    if (writable(path))
        backUpProject(form);
    else
        warn(QStringLiteral("The project database %1 is read-only. Its analyses can be opened "
                            "and printed, but no change can be saved in it.")
                 .arg(QDir::toNativeSeparators(path)));
    SetProjectCommands(form, true);
    form->setWindowTitle(QStringLiteral("Velastra - ") + project.ProjectName);

    form->LastProject = project.ProjectNumber;
    form->LastProjectName = project.ProjectName;
    form->LastProjectDirectory = project.ProjectDirectory;
    WritePreferences(form);
    form->UpdateCommandsFlag = true;
    return true;
}

void ForgetCurrentProject(TMainForm* form) {
    form->ProjectBackup.Stop();
    for (TSieveForm* w : form->GraphWindows())
        if (w->Kind == TGraphWindowKind::Analysis) form->DestroyGraphWindow(w);
    SetProjectCommands(form, false);
    form->setWindowTitle(QStringLiteral("Velastra"));
    form->Workspace->CurrentDb = TCurrentDb();
    form->Workspace->Data.Close();
    form->Workspace->Data.SetDatabaseName(QString());
    form->UpdateCommandsFlag = true;
}

void ProjectBackupFinished(TMainForm* form, const QString& databaseFile, TBackgroundBackup::End end,
                           const QString& message) {
    form->StatusLine->clearMessage();
    // A copy of a project no longer open has nothing more to say.
    if (databaseFile != form->Workspace->Data.DatabaseName()) return;
    const QString file = QDir::toNativeSeparators(databaseFile);
    const QString backup = QDir::toNativeSeparators(SieveBackupFileName(databaseFile));
    switch (end) {
    case TBackgroundBackup::End::Damaged:
        // Saves into a damaged file can only make it worse: the project stays
        // open as a read-only one does.
        form->Workspace->Data.SetReadOnly(
            QStringLiteral("The project database %1 is damaged: no change can "
                           "be saved in it. Its backup copy %2 holds the last "
                           "good state.")
                .arg(file, backup));
        error(message + QStringLiteral("\n\nThe project is open read-only: its analyses can be "
                                       "opened and printed, but no change can be saved in it."));
        break;
    case TBackgroundBackup::End::Failed:
        warn(QStringLiteral("The backup copy %1 of the project database could not be "
                            "made.\n\n%2")
                 .arg(backup, message));
        break;
    default:
        break;
    }
}
