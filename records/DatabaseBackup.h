#pragma once

#include <QString>

class TQxDaoDataBase;

// Backup copies of a database file, taken before a save and put back when
// the save fails.

// The backup file of that name in the folder of the database file.
QString BackupPathBeside(const QString& databaseFile, const QString& backupName);

// Copies the database file over the backup and checks the copy; throws
// platform::EInOutError when the copy was not made.
void CopyDatabaseFile(const QString& databaseFile, const QString& backupFile);

// Puts the backup back in place of the connection's own file: closes the
// connection and all its datasets, copies the backup to a temporary file
// beside the database, renames it over the database and opens the connection
// again. False when the file could not be replaced (the database is then as
// the failed save left it).
bool RestoreDatabaseFile(TQxDaoDataBase& database, const QString& backupFile);
