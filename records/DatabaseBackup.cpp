#include "records/DatabaseBackup.h"

#include "platform/Dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

platform::EInOutError notMade(const QString& backupFile, const QString& why) {
    return platform::EInOutError(QStringLiteral("The backup copy %1 could not be made: %2")
                                     .arg(QDir::toNativeSeparators(backupFile), why));
}

// How long a check waits for another copy's save, as the program's saves do.
constexpr int kBusyMs = 5000;

// One SQLite connection of the C library, closed when it goes.
class RawConnection {
public:
    RawConnection(const QString& file, int flags) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr) !=
            SQLITE_OK) {
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, kBusyMs);
        sqlite3_extended_result_codes(db_, 0);
    }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // Why it did not open, or the last error of a statement.
    QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : error_; }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

// The file's size and modification time, to the nanosecond.
struct FileStamp {
    bool exists = false;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const {
        return exists && o.exists && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, st.st_size, st.st_mtim};
}

// What SQLite's full integrity check (quick_check misses an index that
// disagrees with its table) made of a file.
struct Integrity {
    enum End { Sound, Damaged, Stopped, Failed } end = Sound;
    QString text; // the faults it lists (first lines), or why it did not run
    int code = 0; // SQLite's result code when it failed
};

// Runs the check through a connection of its own. Opened read-write, the
// connection first undoes what a copy of the program that died mid-save left
// (its hot journal), as any open of the file does; read-only, it leaves the
// file as it is. Only what the check lists, or SQLite's own verdict that the
// file is malformed or no database, is damage: a lock held past the wait, a
// read-only file, a file that cannot be opened are failures of the check, not
// findings. `stop` interrupts it.
Integrity checkIntegrity(const QString& file, int openFlags, int busyMs = kBusyMs,
                         const std::function<bool()>& stop = {}) {
    RawConnection db(file, openFlags);
    const auto failed = [&](int rc) {
        const int primary = rc & 0xFF;
        return Integrity{primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Integrity::Damaged
                                                                               : Integrity::Failed,
                         db.error(), rc};
    };
    if (!db.handle()) return {Integrity::Failed, db.error(), SQLITE_CANTOPEN};
    sqlite3_extended_result_codes(db.handle(), 1);
    sqlite3_busy_timeout(db.handle(), busyMs);
    if (stop)
        sqlite3_progress_handler(
            db.handle(), 10000,
            [](void* s) -> int {
                return (*static_cast<const std::function<bool()>*>(s))() ? 1 : 0;
            },
            const_cast<std::function<bool()>*>(&stop));
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check(10)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    QStringList faults;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        faults << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc == SQLITE_INTERRUPT) return {Integrity::Stopped, {}, rc};
    if (rc != SQLITE_DONE) return failed(rc);
    if (faults == QStringList{QStringLiteral("ok")}) return {};
    return {Integrity::Damaged, faults.join(QLatin1Char('\n')), 0};
}

// Checks what is to be the backup of a database, read-only: damage is the
// database's, a check that cannot run makes no backup. False when stopped.
bool backupSound(const QString& databaseFile, const QString& backupFile, const QString& file,
                 const std::function<bool()>& stop) {
    const Integrity check = checkIntegrity(file, SQLITE_OPEN_READONLY, kBusyMs, stop);
    if (check.end == Integrity::Damaged)
        throw EDamagedDatabase(databaseFile, backupFile, check.text);
    if (check.end == Integrity::Failed)
        throw notMade(backupFile, DatabaseErrorText(check.code, check.text));
    return check.end != Integrity::Stopped;
}

// 1 when the two database files hold the same bytes, 0 when not (or one
// cannot be read), -1 when stopped. The header's counters that an online
// backup sets in its copy (change counter, schema cookie, the version that
// wrote it) are left out.
int sameBytes(const QString& a, const QString& b, const std::function<bool()>& stop) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return 0;
    if (fa.size() != fb.size()) return 0;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray ba(kChunk, Qt::Uninitialized), bb(kChunk, Qt::Uninitialized);
    for (bool first = true;; first = false) {
        if (stop && stop()) return -1;
        const qint64 na = fa.read(ba.data(), kChunk);
        const qint64 nb = fb.read(bb.data(), kChunk);
        if (na != nb || na < 0) return 0;
        if (na == 0) return 1;
        if (first && na >= 100)
            for (const auto& [from, to] : {std::pair{24, 28}, {40, 44}, {92, 100}})
                for (int i = from; i < to; ++i)
                    ba[i] = bb[i];
        if (std::memcmp(ba.constData(), bb.constData(), static_cast<size_t>(na)) != 0) return 0;
    }
}

// Copies the database into `target`, an empty file, page by page through
// the online backup. False when stopped; throws the SQLite error otherwise.
bool copyPages(const QString& databaseFile, const QString& target, const QString& backupFile,
               const std::function<bool()>& stop, int pagesPerStep) {
    // Read-write, so that a transaction a crash cut short is undone first.
    // In the page cache the program's own connection to the file shares (when
    // it asks for it): its saves during the copy go into the copy too, where
    // a save through another connection starts the copy again.
    RawConnection source(databaseFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_SHAREDCACHE);
    if (!source.handle())
        throw EDatabaseEngineError(
            QStringLiteral("The database %1 cannot be opened: %2")
                .arg(QDir::toNativeSeparators(databaseFile), source.error()));
    RawConnection copy(target, SQLITE_OPEN_READWRITE);
    if (!copy.handle()) throw notMade(backupFile, copy.error());
    // A scratch file until it is checked: no journal, synced once at the end.
    copy.exec("PRAGMA journal_mode=OFF");
    copy.exec("PRAGMA synchronous=OFF");
    // In steps, a lock another copy of the program holds is waited for here,
    // where a stop is heard, not inside a step.
    if (pagesPerStep > 0) sqlite3_busy_timeout(source.handle(), 0);
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    if (!backup) throw notMade(backupFile, copy.error());
    int rc = SQLITE_OK;
    while (true) {
        if (stop && stop()) {
            sqlite3_backup_finish(backup);
            return false;
        }
        rc = sqlite3_backup_step(backup, pagesPerStep > 0 ? pagesPerStep : -1);
        if (rc == SQLITE_DONE) break;
        if (rc == SQLITE_BUSY && pagesPerStep <= 0) {
            // All at once, the step waited as a save waits: one that keeps
            // the file longer fails this copy, as it would fail a save.
            sqlite3_backup_finish(backup);
            throw EDatabaseEngineError(DatabaseErrorText(rc, sqlite3_errstr(rc)));
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            QThread::msleep(5); // a save holds the file: let it finish
            continue;
        }
        if (rc != SQLITE_OK) break;
        // A step holds the shared page cache: the program's own reads and
        // saves get their turn between two.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    const int end = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || end != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : end));
        throw notMade(backupFile, why);
    }
    return true;
}

// Takes a lock that tells another copy of the program that the file is in
// use; false when someone else holds it.
bool lockExclusive(int handle) {
    return ::flock(handle, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

EDamagedDatabase::EDamagedDatabase(const QString& databaseFile, const QString& backupFile,
                                   const QString& problem)
    : platform::Exception(
          QStringLiteral("The database %1 is damaged: SQLite's integrity check reports\n%2\n\n"
                         "Its backup copy %3 still holds the last good state and was kept as "
                         "it is. No change can be saved in the damaged database.\n\n"
                         "To go back to the backup: close the program, move the file %4 away "
                         "from beside the database if there is one (SQLite would play that "
                         "journal of a cut-short save into the restored copy), then copy the "
                         "backup over the database.")
              .arg(QDir::toNativeSeparators(databaseFile), problem,
                   QDir::toNativeSeparators(backupFile),
                   QDir::toNativeSeparators(databaseFile + QStringLiteral("-journal")))),
      DatabaseFile(databaseFile), BackupFile(backupFile), Problem(problem) {}

QString BackupPathBeside(const QString& databaseFile, const QString& backupName) {
    return QFileInfo(databaseFile).dir().filePath(backupName);
}

TBackupEnd RefreshBackup(const QString& databaseFile, const QString& backupFile,
                         const std::function<bool()>& stop, int pagesPerStep,
                         std::mutex* replacing) {
    if (QFileInfo(backupFile).isDir()) throw notMade(backupFile, QStringLiteral("it is a folder."));
    if (QFileInfo(databaseFile).isDir())
        throw EDatabaseEngineError(
            QStringLiteral("'%1' is a folder, not a database file.").arg(databaseFile));
    const FileStamp source = stampOf(databaseFile); // before the copy starts
    if (!source.exists)
        throw EDatabaseEngineError(QStringLiteral("Could not find file '%1'.").arg(databaseFile));
    if (source == stampOf(backupFile)) {
        // Nothing to copy, going by size and time; but damage can keep both.
        // When the bytes are the backup's too, the check reads the backup,
        // which no save waits for; otherwise the database is copied and its
        // copy checked, as a changed one is.
        const int same = sameBytes(databaseFile, backupFile, stop);
        if (same < 0) return TBackupEnd::Stopped;
        if (same > 0) {
            if (!backupSound(databaseFile, backupFile, backupFile, stop))
                return TBackupEnd::Stopped;
            return TBackupEnd::Unchanged;
        }
    }

    QTemporaryFile copy(backupFile + QStringLiteral(".XXXXXX"));
    if (!copy.open()) throw notMade(backupFile, copy.errorString());
    lockExclusive(copy.handle()); // ours while it is written
    // Whoever may read the database may read its backup (the temporary file
    // is made for its owner alone).
    struct stat databaseMode {};
    if (::stat(QFile::encodeName(databaseFile).constData(), &databaseMode) == 0)
        ::fchmod(copy.handle(), databaseMode.st_mode & 0777);
    const QString copyPath = copy.fileName();
    if (!copyPages(databaseFile, copyPath, backupFile, stop, pagesPerStep))
        return TBackupEnd::Stopped;
    if (!backupSound(databaseFile, backupFile, copyPath, stop)) return TBackupEnd::Stopped;

    // The copy's bytes are on the disk before it takes the backup's place.
    if (::fsync(copy.handle()) != 0)
        throw notMade(backupFile, QStringLiteral("it cannot be written."));
    // It carries the database's time, so that an unchanged database is not
    // copied again; only when that time is well past, since file times move
    // in coarse ticks and a save in the same tick would leave the time as it
    // was. Otherwise it carries a time just before the database's, which no
    // later state of the database can have: its own time could be the very
    // tick of such a save.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    timespec stamp = source.modified;
    if (now.tv_sec - source.modified.tv_sec < 2) {
        if (stamp.tv_nsec > 0) {
            --stamp.tv_nsec;
        } else {
            --stamp.tv_sec;
            stamp.tv_nsec = 999999999;
        }
    }
    const timespec times[2] = {stamp, stamp};
    ::futimens(copy.handle(), times);
    // A stop asked for from here on waits for the rename (a moment), so that
    // nothing is put in the backup's place after it.
    std::unique_lock<std::mutex> replace;
    if (replacing) replace = std::unique_lock<std::mutex>(*replacing);
    if (stop && stop()) return TBackupEnd::Stopped;
    // rename() replaces the old backup in one step: there is always a whole one.
    if (std::rename(QFile::encodeName(copyPath).constData(),
                    QFile::encodeName(backupFile).constData()) != 0)
        throw notMade(backupFile, QStringLiteral("it cannot be replaced."));
    copy.setAutoRemove(false);
    return TBackupEnd::Made;
}

void BackUpDatabase(TDatabase& database, const QString& backupFile) {
    if (database.InTransaction())
        throw EDatabaseEngineError(
            QStringLiteral("A transaction is running: no backup can be made."));
    database.Open();
    database.GetTableNames(); // the first read undoes a transaction a crash cut short
    RefreshBackup(database.DatabaseName(), backupFile);
}

QStringList RemoveBackupLeftovers(const QString& folder, const QStringList& backupNames) {
    QStringList removed;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return removed;
    for (const QString& name : backupNames) {
        const QRegularExpression leftover(QStringLiteral("^%1\\.[A-Za-z0-9]{6}(-journal)?$")
                                              .arg(QRegularExpression::escape(name)));
        const QStringList found =
            dir.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden, QDir::Name);
        // Copies first, so that a journal goes only when its copy went.
        for (const bool journals : {false, true}) {
            for (const QString& entry : found) {
                const auto m = leftover.match(entry);
                if (!m.hasMatch() || m.hasCaptured(1) != journals) continue;
                const QString path = dir.filePath(entry);
                if (journals) {
                    if (QFileInfo::exists(path.chopped(8))) continue;
                    if (QFile::remove(path)) removed << path;
                    continue;
                }
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly) || !lockExclusive(file.handle()))
                    continue; // another copy of the program is writing it
                if (QFile::remove(path)) removed << path;
            }
        }
    }
    return removed;
}

void AbandonTransaction(TDatabase& database) {
    if (!database.InTransaction()) return;
    try {
        database.Rollback();
    } catch (const platform::Exception&) {
        // "No transaction is active": SQLite rolled back by itself. Anything
        // else: closing gives the transaction up all the same.
        database.Close();
    }
}

void RefuseWritesIfDamaged(TDatabase& database, const QString& backupFile) {
    if (!database.ReadOnlyReason().isEmpty()) throw EDatabaseEngineError(database.ReadOnlyReason());
    // Read-write, waiting as the connection's own saves wait: a save another
    // copy of the program did not live to finish is undone first, as opening
    // the file undoes it, and a lock held past the wait fails this save alone.
    const Integrity check =
        checkIntegrity(database.DatabaseName(), SQLITE_OPEN_READWRITE, database.BusyTimeout());
    if (check.end == Integrity::Failed)
        throw EDatabaseEngineError(DatabaseErrorText(check.code, check.text));
    if (check.end != Integrity::Damaged) return;
    EDamagedDatabase damaged(database.DatabaseName(), backupFile, check.text);
    database.SetReadOnly(damaged.Message());
    throw damaged;
}
