#include "records/ProjectDeletion.h"

#include "platform/Dataset.h"
#include "platform/Messages.h"
#include "records/DatabaseBackup.h"
#include "records/ProjectDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString OstrimoDatabasePath(const QString& projectDirectory, const QString& projectNumber) {
    return QDir(projectDirectory).filePath(projectNumber + QStringLiteral("ostrimo.mdb"));
}

QString LodrimaDatabasePath(const QString& projectDirectory, const QString& projectNumber) {
    return QDir(projectDirectory).filePath(projectNumber + QStringLiteral("lodrima.mdb"));
}

namespace {

void errorBox(const QString& text, const QString& caption) {
    dlg::messageBox(text, caption, dlg::Ok, dlg::Icon::Error);
}

// A sister program's database: gone when the user agrees; false after "No".
bool deleteSisterDatabase(const QString& path, const QString& program) {
    if (!QFileInfo::exists(path)) return true;
    const auto answer = dlg::messageBox(
        QStringLiteral("Project also contains a %1 database. Delete this database "
                       "as well?")
            .arg(program),
        QStringLiteral("Delete %1 Project?").arg(program), dlg::Yes | dlg::No, dlg::Icon::Warning);
    if (answer != dlg::Result::Yes) return false;
    if (!QFile::remove(path))
        errorBox(QStringLiteral("Unable to delete %1 project database file.").arg(program),
                 QStringLiteral("Error - Cannot delete file"));
    return true;
}

} // namespace

bool DeleteProject(const QString& databaseDir, TQxDaoDataset& projectTable,
                   const std::function<void()>& forgetCurrentProject) {
    const QString number = projectTable.FieldByName(QStringLiteral("ProjectNumber")).AsString();
    const QString name = projectTable.FieldByName(QStringLiteral("ProjectName")).AsString();
    const QString directory = ListedProjectDirectory(
        databaseDir, projectTable.FieldByName(QStringLiteral("Directory")).AsString());

    if (dlg::messageBox(QStringLiteral("ProjectName: ") + name, QStringLiteral("Delete Project?"),
                        dlg::Yes | dlg::No, dlg::Icon::Warning) != dlg::Result::Yes)
        return false;

    // The open project is the one deleted when it is the same file.
    if (CurrentDb && !CurrentDb->ProjectNumber.isEmpty() &&
        QDir::cleanPath(
            ProjectDatabasePath(CurrentDb->ProjectDirectory, CurrentDb->ProjectNumber)) ==
            QDir::cleanPath(ProjectDatabasePath(directory, number)))
        forgetCurrentProject();

    // A number that cannot be a file name names no file of ours: nothing is
    // deleted outside the project's folder.
    const bool fileNames = IsValidProjectNumber(number) && !directory.isEmpty();
    const QString database = ProjectDatabasePath(directory, number);
    if (!fileNames || !QFileInfo::exists(database)) {
        errorBox(
            QStringLiteral("Project database does not exist. Unable to delete database tables"),
            QStringLiteral("Error - Database Does Not Exist"));
    } else if (!QFile::remove(database)) {
        errorBox(QStringLiteral("Unable to delete project database."),
                 QStringLiteral("Error - Cannot delete database"));
    }
    if (fileNames) {
        if (!deleteSisterDatabase(OstrimoDatabasePath(directory, number),
                                  QStringLiteral("Ostrimo")))
            return false;
        if (!deleteSisterDatabase(LodrimaDatabasePath(directory, number),
                                  QStringLiteral("Lodrima")))
            return false;
    }
    projectTable.Delete();
    return true;
}

QString ProjectNumberFromFileName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const int at = name.indexOf(QStringLiteral("velastra.mdb"), 0, Qt::CaseSensitive);
    return at < 0 ? QString() : name.left(at);
}

bool BackupMasterDatabase(TQxDaoDataBase& projects) {
    try {
        BackUpDatabase(projects, BackupPathBeside(projects.DatabaseName(),
                                                  QStringLiteral("morvaneproject.bak")));
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}
