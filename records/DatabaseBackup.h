#pragma once

#include "platform/Exceptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

class TDatabase;

// The user's safety copies of the databases, and the end of a failed save.
// A save is one transaction: SQLite's rollback (or its journal, at the next
// open, when the process died) is what undoes a failed one. No file is ever
// copied over a database, and no journal is deleted by hand.

// A database that SQLite's integrity check finds damaged. Its backup copy was
// left as it was: it still holds the last good state.
class EDamagedDatabase : public platform::Exception {
public:
    EDamagedDatabase(const QString& databaseFile, const QString& backupFile,
                     const QString& problem);
    QString ClassName() const override { return QStringLiteral("EDamagedDatabase"); }
    QString DatabaseFile;
    QString BackupFile;
    QString Problem; // what the check reported, its first lines
};

// The backup file of that name in the folder of the database file.
QString BackupPathBeside(const QString& databaseFile, const QString& backupName);

// How a backup refresh ended.
enum class TBackupEnd {
    Made,      // the backup now holds the database as it was
    Unchanged, // the database has not changed since the backup was made
    Stopped,   // stopped on request; the backup is as it was
};

// Brings a backup copy up to date with a database file through SQLite's
// online backup, a number of pages at a time (all at once when pagesPerStep
// is 0): between the steps the file is free for saves. A save through a
// connection that shares its page cache (TDatabase::SetSharedCache) goes into
// the copy as it runs; a save through any other restarts the copy. The copy
// is written beside the backup under a temporary name, checked with SQLite's
// full integrity check and put in the backup's place only when it is whole
// and sound, so a crash or a stop at any moment leaves the previous backup as
// it was. A database that has not changed since its backup was made (same
// size and modification time, and the same bytes) is not copied again, but
// checked all the same (through its backup's identical bytes, which no save
// waits for); one whose bytes differ all the same is copied and checked.
// `stop` is asked between the steps; a stop that holds `replacing` while it
// is asked for never sees the backup replaced after it.
// Throws EDamagedDatabase when the check fails (the backup is kept), and
// platform::EInOutError naming the backup and the cause when no copy could
// be made.
TBackupEnd RefreshBackup(const QString& databaseFile, const QString& backupFile,
                         const std::function<bool()>& stop = {}, int pagesPerStep = 0,
                         std::mutex* replacing = nullptr);

// Refreshes a backup of the connection's database on the caller's thread:
// opens the connection first, so that a transaction a crash cut short is
// undone before the copy. Must not run inside a transaction. Throws
// EDatabaseEngineError, EDamagedDatabase or platform::EInOutError when no sound copy
// was made.
void BackUpDatabase(TDatabase& database, const QString& backupFile);

// Removes what backups cut short by a crash left in a folder: files named
// after one of the backups with the temporary suffix (".XXXXXX") and their
// journals. A file another copy of the program is still writing is left.
// Gives the files removed.
QStringList RemoveBackupLeftovers(const QString& folder, const QStringList& backupNames);

// Refuses, before a save without a backup of its own writes, a database that
// is damaged: one found damaged before (its connection refuses changes since,
// with the reason) or one that SQLite's full integrity check finds damaged
// now, which from then on refuses changes too. Throws EDamagedDatabase naming
// `backupFile` as the copy that holds the last good state, or the refusal.
void RefuseWritesIfDamaged(TDatabase& database, const QString& backupFile);

// Ends a transaction whose save failed: rolls it back. When SQLite has
// already rolled it back (disk full, an I/O error) or the rollback fails, the
// connection is closed, which gives up what is left of it; the journal then
// undoes it at the next open. Reports nothing.
void AbandonTransaction(TDatabase& database);
