#pragma once

#include <QString>

class TQxDaoDataBase;

// The user's safety copies of the databases, and the end of a failed save.
// A save is one transaction: SQLite's rollback (or its journal, at the next
// open, when the process died) is what undoes a failed one. No file is ever
// copied over a database, and no journal is deleted by hand.

// The backup file of that name in the folder of the database file.
QString BackupPathBeside(const QString& databaseFile, const QString& backupName);

// Brings a backup copy up to date with the connection's database, through
// SQLite (VACUUM INTO), so that the copy is the database as SQLite sees it: a
// transaction that a crash cut short is undone first. The copy is made beside
// the backup and takes its place only once it is whole. Opens the connection;
// must not run inside a transaction. Throws EQxDBError or
// platform::EInOutError when the copy was not made.
void BackUpDatabase(TQxDaoDataBase& database, const QString& backupFile);

// Ends a transaction whose save failed: rolls it back. When SQLite has
// already rolled it back (disk full, an I/O error) or the rollback fails, the
// connection is closed, which gives up what is left of it; the journal then
// undoes it at the next open. Reports nothing.
void AbandonTransaction(TQxDaoDataBase& database);
