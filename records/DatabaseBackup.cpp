#include "records/DatabaseBackup.h"

#include "platform/Dataset.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

// A copy that exists and has the size of its source.
bool copyChecked(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
    if (!QFile::copy(from, to)) return false;
    const QFileInfo source(from), copy(to);
    return copy.exists() && copy.size() == source.size();
}

} // namespace

QString BackupPathBeside(const QString& databaseFile, const QString& backupName) {
    return QFileInfo(databaseFile).dir().filePath(backupName);
}

void CopyDatabaseFile(const QString& databaseFile, const QString& backupFile) {
    if (databaseFile.trimmed().isEmpty() || !QFileInfo(databaseFile).isFile())
        throw platform::EInOutError(
            QStringLiteral("The database file '%1' does not exist.").arg(databaseFile));
    if (!copyChecked(databaseFile, backupFile))
        throw platform::EInOutError(
            QStringLiteral("Could not copy '%1' to '%2'.").arg(databaseFile, backupFile));
}

bool RestoreDatabaseFile(TQxDaoDataBase& database, const QString& backupFile) {
    const QString file = database.DatabaseName();
    database.Close();
    const QString temporary = file + QStringLiteral(".restoring");
    bool replaced = false;
    if (copyChecked(backupFile, temporary)) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                                QFile::encodeName(file).toStdString(), error);
        replaced = !error;
    }
    QFile::remove(temporary);
    // A journal left by the failed transaction belongs to the old file; kept,
    // SQLite would play it back into the restored one.
    if (replaced) QFile::remove(file + QStringLiteral("-journal"));
    try {
        database.Open();
    } catch (const EQxDBError&) {
        return false;
    }
    return replaced;
}
