/*
 * Builds the paths of the database folder's files and of project folders, checks project numbers
 * that become parts of file names, and makes new project databases as copies of the blank one.
 * MakeProjectDatabase removes a stale journal before it copies, and it creates the file only if it
 * is new, so an existing database is never overwritten.
 */
#include "records/ProjectDatabases.h"

#include "platform/Dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

QString MasterDatabasePath(const QString& databaseDir) {
    return QDir(databaseDir).filePath(QStringLiteral("morvaneproject.mdb"));
}

QString ProgramDatabasePath(const QString& databaseDir) {
    return QDir(databaseDir).filePath(QStringLiteral("velastra.mdb"));
}

QString BlankDatabasePath(const QString& databaseDir) {
    return QDir(databaseDir).filePath(QStringLiteral("velastrablank.mdb"));
}

QString ProjectDatabaseName(const QString& projectNumber) {
    // For example, "P12" gives "P12velastra.mdb".
    return projectNumber + QStringLiteral("velastra.mdb");
}

QString ProjectDatabasePath(const QString& projectDirectory, const QString& projectNumber) {
    return QDir(projectDirectory).filePath(ProjectDatabaseName(projectNumber));
}

bool IsValidProjectNumber(const QString& projectNumber) {
    // A number of only spaces is refused, along with the characters IsValidName refuses.
    if (projectNumber.trimmed().isEmpty() || !IsValidName(projectNumber)) return false;
    if (projectNumber.startsWith('.')) return false;
    for (const QChar c : projectNumber)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control) return false;
    return true;
}

QString ProjectDirectoryText(const QString& folder) {
    if (folder.trimmed().isEmpty()) return QString();
    // A relative folder is resolved against the working folder here; "/a/b/" becomes "/a/b".
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString ListedProjectDirectory(const QString& databaseDir, const QString& directory) {
    if (directory.trimmed().isEmpty()) return QString();
    // A relative name is resolved against databaseDir, and an absolute one stays as it is.
    return QDir::cleanPath(QDir(databaseDir).absoluteFilePath(directory));
}

QString JournalPath(const QString& databaseFile) {
    return databaseFile + QStringLiteral("-journal");
}

TNewDatabaseEnd MakeProjectDatabase(const QString& blankFile, const QString& path) {
    if (QFileInfo::exists(path)) return TNewDatabaseEnd::Exists;
    // No database is there, so the journal belongs to none that is left.
    const QString journal = JournalPath(path);
    if (QFileInfo::exists(journal) && !QFile::remove(journal)) return TNewDatabaseEnd::JournalLeft;
    QFile blank(blankFile);
    if (!blank.open(QIODevice::ReadOnly)) return TNewDatabaseEnd::Failed;
    const QByteArray bytes = blank.readAll();
    // A short read counts as a failure, so a cut-off copy is never written.
    if (bytes.size() != blank.size()) return TNewDatabaseEnd::Failed;
    // A new file (the umask gives its mode); one made meanwhile is left alone.
    QFile made(path);
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? TNewDatabaseEnd::Exists : TNewDatabaseEnd::Failed;
    // fsync makes sure the bytes are on disk before Made is returned; on any failure the partial
    // file is removed.
    if (made.write(bytes) != bytes.size() || !made.flush() || ::fsync(made.handle()) != 0) {
        made.remove();
        return TNewDatabaseEnd::Failed;
    }
    return TNewDatabaseEnd::Made;
}

bool ProjectNumberUsed(TDatabase& projects, const QString& projectNumber) {
    TDataset query(&projects);
    query.SetSQL(
        QStringLiteral("SELECT ProjectNumber FROM Projects WHERE ProjectNumber = :Number"));
    // The number is bound as a parameter, so it needs no quoting.
    query.ParamByName(QStringLiteral("Number")).SetAsString(projectNumber);
    query.Open();
    return query.RecordCount() > 0;
}
