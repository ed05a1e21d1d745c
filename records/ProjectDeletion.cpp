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

// Whether the user wants a sister program's database gone: true when it is
// missing or after "Yes".
bool sisterDatabaseGoes(const QString& path, const QString& program) {
    if (!QFileInfo::exists(path)) return true;
    const auto answer = dlg::messageBox(
        QStringLiteral("Project also contains a %1 database. Delete this database "
                       "as well?")
            .arg(program),
        QStringLiteral("Delete %1 Project?").arg(program), dlg::Yes | dlg::No, dlg::Icon::Warning);
    return answer == dlg::Result::Yes;
}

void removeSisterDatabase(const QString& path, const QString& program) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        errorBox(QStringLiteral("Unable to delete %1 project database file.").arg(program),
                 QStringLiteral("Error - Cannot delete file"));
}

} // namespace

bool DeleteProject(const QString& databaseDir, const TCurrentDb& currentProject,
                   TDataset& projectTable, const std::function<void()>& forgetCurrentProject) {
    const QString number = projectTable.FieldByName(QStringLiteral("ProjectNumber")).AsString();
    const QString name = projectTable.FieldByName(QStringLiteral("ProjectName")).AsString();
    const QString directory = ListedProjectDirectory(
        databaseDir, projectTable.FieldByName(QStringLiteral("Directory")).AsString());

    if (dlg::messageBox(QStringLiteral("ProjectName: ") + name, QStringLiteral("Delete Project?"),
                        dlg::Yes | dlg::No, dlg::Icon::Warning) != dlg::Result::Yes)
        return false;

    // The open project is the one deleted when it is the same file.
    if (!currentProject.ProjectNumber.isEmpty() &&
        QDir::cleanPath(
            ProjectDatabasePath(currentProject.ProjectDirectory, currentProject.ProjectNumber)) ==
            QDir::cleanPath(ProjectDatabasePath(directory, number)))
        forgetCurrentProject();

    // A number that cannot be a file name names no file of ours: nothing is
    // deleted outside the project's folder.
    const bool fileNames = IsValidProjectNumber(number) && !directory.isEmpty();
    const QString database = ProjectDatabasePath(directory, number);
    const bool databaseThere = fileNames && QFileInfo::exists(database);
    if (!databaseThere)
        errorBox(
            QStringLiteral("Project database does not exist. Unable to delete database tables"),
            QStringLiteral("Error - Database Does Not Exist"));

    // Every question before anything goes, and the row before the files: a
    // crash in between leaves a database that Import Project lists again,
    // never a listed project whose database is gone.
    const QString ostrimo = OstrimoDatabasePath(directory, number);
    const QString lodrima = LodrimaDatabasePath(directory, number);
    const bool ostrimoGoes = fileNames && sisterDatabaseGoes(ostrimo, QStringLiteral("Ostrimo"));
    const bool lodrimaGoes = ostrimoGoes && sisterDatabaseGoes(lodrima, QStringLiteral("Lodrima"));
    const bool rowGoes = !fileNames || lodrimaGoes; // a "No" keeps the row
    if (rowGoes) projectTable.Delete();

    if (databaseThere && !QFile::remove(database))
        errorBox(QStringLiteral("Unable to delete project database."),
                 QStringLiteral("Error - Cannot delete database"));
    // What a save cut short left beside the database goes with it: a new
    // database made under the same name later would have it played in.
    else if (fileNames)
        QFile::remove(JournalPath(database));
    if (ostrimoGoes) removeSisterDatabase(ostrimo, QStringLiteral("Ostrimo"));
    if (lodrimaGoes) removeSisterDatabase(lodrima, QStringLiteral("Lodrima"));
    return rowGoes;
}

QString ProjectNumberFromFileName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const int at = name.indexOf(QStringLiteral("velastra.mdb"), 0, Qt::CaseSensitive);
    return at < 0 ? QString() : name.left(at);
}

bool BackupMasterDatabase(TDatabase& projects) {
    try {
        BackUpDatabase(projects, BackupPathBeside(projects.DatabaseName(),
                                                  QStringLiteral("morvaneproject.bak")));
        return true;
    } catch (const EDamagedDatabase& e) {
        // Nothing more goes into a damaged list; its backup keeps the last
        // good one.
        projects.SetReadOnly(e.Message());
        errorBox(e.Message(), QStringLiteral("Error - Damaged Database"));
        return false;
    } catch (const platform::Exception&) {
        return false;
    }
}
