#include "records/DatabaseBackup.h"

#include "platform/Dataset.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace {

platform::EInOutError notMade(const QString& backupFile, const QString& why) {
    return platform::EInOutError(
        QStringLiteral("The backup copy '%1' could not be made: %2").arg(backupFile, why));
}

// The copy's bytes are on the disk before it takes the backup's place.
bool flushed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    return ::fsync(file.handle()) == 0;
}

} // namespace

QString BackupPathBeside(const QString& databaseFile, const QString& backupName) {
    return QFileInfo(databaseFile).dir().filePath(backupName);
}

void BackUpDatabase(TQxDaoDataBase& database, const QString& backupFile) {
    if (database.InTransaction())
        throw EQxDBError(QStringLiteral("A transaction is running: no backup can be made."));
    if (QFileInfo(backupFile).isDir()) throw notMade(backupFile, QStringLiteral("it is a folder."));
    database.Open();

    // VACUUM INTO writes only into a file that does not exist or is empty.
    QTemporaryFile copy(backupFile + QStringLiteral(".XXXXXX"));
    if (!copy.open()) throw notMade(backupFile, copy.errorString());
    const QString copyPath = copy.fileName();
    copy.close();
    database.Execute(QStringLiteral("VACUUM INTO :file"), {{QStringLiteral("file"), copyPath}});
    if (!flushed(copyPath)) throw notMade(backupFile, QStringLiteral("it cannot be written."));
    // rename() replaces the old backup in one step: there is always a whole one.
    if (std::rename(QFile::encodeName(copyPath).constData(),
                    QFile::encodeName(backupFile).constData()) != 0)
        throw notMade(backupFile, QStringLiteral("it cannot be replaced."));
    copy.setAutoRemove(false);
}

void AbandonTransaction(TQxDaoDataBase& database) {
    if (!database.InTransaction()) return;
    try {
        database.Rollback();
    } catch (const platform::Exception&) {
        // "No transaction is active": SQLite rolled back by itself. Anything
        // else: closing gives the transaction up all the same.
        database.Close();
    }
}
