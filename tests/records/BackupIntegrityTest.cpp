// Backup copies: a damaged database never replaces its last good backup, a
// copy made in steps lets saves in and takes them along, a stop or a crash
// leaves the previous backup whole, and the temporary copies a crash left are
// removed.
#include "records/BackgroundBackup.h"
#include "records/DatabaseBackup.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"
#include "tests/records/TemplateSample.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

using namespace testing_support;

namespace {

using testing_support::fileBytes;

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// How an index of a sound database gets damaged.
using testing_support::damageIndex;
using Damage = testing_support::IndexDamage;

// A program database with templates enough that the index on Templates
// spans a page of its own, and its sound backup.
class BackupIntegrity : public ::testing::Test {
protected:
    QString dir, database, backup;
    void SetUp() override {
        dir = freshDir("backup");
        database = copyShippedDatabase("velastra.mdb", dir);
        backup = QDir(dir).filePath("velastra.bak");
        OtherConnection db(database);
        db.exec("BEGIN");
        for (int i = 0; i < 200; ++i)
            db.exec(QString("INSERT INTO Templates (Name) VALUES ('Template %1')").arg(i, 4));
        db.exec("COMMIT");
    }
};

TEST_F(BackupIntegrity, ADamagedDatabaseKeepsItsLastGoodBackup) {
    for (const Damage damage : {Damage::WholePage, Damage::KeyBytes}) {
        SCOPED_TRACE(int(damage));
        SetUp();
        TDatabase db;
        db.SetDatabaseName(database);
        BackUpDatabase(db, backup);
        db.Close();
        const QByteArray good = fileBytes(backup);
        damageIndex(database, "TemplatesName", damage);
        ASSERT_NE(integrityOf(database), "ok");

        try {
            BackUpDatabase(db, backup);
            ADD_FAILURE() << "the damaged database was copied";
        } catch (const platform::Exception& e) {
            const QString text = e.Message();
            EXPECT_EQ(e.ClassName(), "EDamagedDatabase") << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(database))) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(backup))) << text.toStdString();
        }
        db.Close();
        EXPECT_EQ(fileBytes(backup), good);
        EXPECT_EQ(filesIn(dir), QStringList({"velastra.bak", "velastra.mdb"}));
    }
}

// A template save against a damaged program database names the database and
// what failed, never the temporary copy, and stores nothing.
TEST_F(BackupIntegrity, ATemplateSaveIntoADamagedProgramDatabaseNamesIt) {
    TWorkspace workspace;
    workspace.DatabaseDir = dir;
    workspace.VelastraDB.SetDatabaseName(database);
    TTemplateStore store(&workspace.VelastraDB);
    TTemplate t = SampleTemplate("First");
    ASSERT_EQ(SaveTemplate(store, t, {{4, 5, 6, 7}, 1, 600}, nullptr), TTemplateSave::Saved);
    workspace.VelastraDB.Close();
    const QByteArray good = fileBytes(backup);
    damageIndex(database, "TemplatesName", Damage::WholePage);

    recorder().clear();
    TTemplate second = SampleTemplate("Second");
    EXPECT_EQ(SaveTemplate(store, second, {{4, 5, 6, 7}, 1, 600}, nullptr), TTemplateSave::Failed);
    ASSERT_EQ(recorder().messages.size(), 1u);
    const QString text = recorder().messages.front().text;
    EXPECT_TRUE(text.startsWith("Error in method SaveTemplate()\n\nThe database "))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(database) + " is damaged"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("velastra.bak.")) << text.toStdString();
    EXPECT_EQ(fileBytes(backup), good);
    OtherConnection db(database);
    EXPECT_EQ(db.value("SELECT count(*) FROM TemplateClass WHERE Name = 'Second'").toInt(), 0);
}

TEST_F(BackupIntegrity, AnUnchangedDatabaseIsNotCopiedAgain) {
    // Changed a moment ago: its time may not move with the next save yet.
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    EXPECT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    // Changed a while ago.
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    EXPECT_EQ(integrityOf(backup), "ok");
    EXPECT_EQ(RefreshBackup(database, backup), TBackupEnd::Unchanged);
    {
        OtherConnection db(database);
        db.exec("INSERT INTO Templates (Name) VALUES ('Later')");
    }
    EXPECT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    OtherConnection copy(backup);
    EXPECT_EQ(copy.value("SELECT count(*) FROM Templates WHERE Name = 'Later'").toInt(), 1);
}

// A copy of a database changed a moment ago never passes for a copy of a
// later save: file times move in coarse ticks, so a save in the tick the copy
// was written in leaves the database with the copy's own time and size.
TEST_F(BackupIntegrity, ASaveInTheTickOfTheCopyIsCopiedAgain) {
    {
        OtherConnection db(database);
        db.exec("INSERT INTO Templates (Name) VALUES ('Before')");
    }
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    const qint64 size = QFileInfo(database).size();
    struct stat copied {
    }, before{};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &copied), 0);
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &before), 0);
    {
        OtherConnection db(database);
        db.exec("UPDATE Templates SET Name = 'Aftr' WHERE Name = 'Before'");
    }
    ASSERT_EQ(QFileInfo(database).size(), size);
    // The save's time: the copy's own where that could be a later time of
    // the database, else the database's time before the save.
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    const timespec saved = later(before.st_mtim, copied.st_mtim) ? before.st_mtim : copied.st_mtim;
    const timespec times[2] = {saved, saved};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(database).constData(), times, 0), 0);
    EXPECT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    OtherConnection copy(backup);
    EXPECT_EQ(copy.value("SELECT count(*) FROM Templates WHERE Name = 'Aftr'").toInt(), 1);
}

// Between two steps the file is free: a save of another connection goes
// through at once, and the copy starts again so that it holds the save.
TEST_F(BackupIntegrity, ASaveBetweenTwoStepsIsInTheBackup) {
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    {
        OtherConnection db(database);
        db.exec("INSERT INTO Templates (Name) VALUES ('Before')");
    }
    OtherConnection saver(database);
    int steps = 0;
    bool saved = false;
    const auto end = RefreshBackup(
        database, backup,
        [&] {
            if (++steps == 3) saved = saver.exec("INSERT INTO Templates (Name) VALUES ('During')");
            return false;
        },
        2);
    EXPECT_EQ(end, TBackupEnd::Made);
    EXPECT_TRUE(saved);
    EXPECT_GT(steps, 4);
    OtherConnection copy(backup);
    EXPECT_EQ(
        copy.value("SELECT count(*) FROM Templates WHERE Name IN ('Before', 'During')").toInt(), 2);
    EXPECT_EQ(copy.value("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(BackupIntegrity, AStoppedCopyLeavesThePreviousBackupWhole) {
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    const QByteArray previous = fileBytes(backup);
    {
        OtherConnection db(database);
        db.exec("INSERT INTO Templates (Name) VALUES ('Changed')");
    }
    int asked = 0;
    EXPECT_EQ(RefreshBackup(
                  database, backup, [&] { return ++asked > 3; }, 2),
              TBackupEnd::Stopped);
    EXPECT_EQ(fileBytes(backup), previous);
    EXPECT_EQ(filesIn(dir), QStringList({"velastra.bak", "velastra.mdb"}));

    // The same through the thread, stopped as the program closes.
    TBackgroundBackup worker;
    std::vector<TBackgroundBackup::End> ends;
    QObject::connect(
        &worker, &TBackgroundBackup::Finished,
        [&](const QString&, TBackgroundBackup::End end, const QString&) { ends.push_back(end); });
    worker.Start(database, backup);
    worker.Stop();
    EXPECT_FALSE(worker.Running());
    ASSERT_EQ(ends.size(), 1u);
    if (ends[0] == TBackgroundBackup::End::Stopped) {
        EXPECT_EQ(fileBytes(backup), previous);
    }
    EXPECT_EQ(integrityOf(backup), "ok");
    QCoreApplication::processEvents(); // the thread's own report comes to nothing
    EXPECT_EQ(ends.size(), 1u);
}

// The thread of a stopped copy clears its temporary copy as it ends.
TEST_F(BackupIntegrity, AStoppedThreadLeavesNoTemporaryCopy) {
    {
        OtherConnection db(database);
        db.exec("INSERT INTO Templates (Name) VALUES ('Changed')");
    }
    {
        TBackgroundBackup worker;
        worker.Start(database, backup);
        worker.Stop();
    }
    for (const QString& f : filesIn(dir))
        EXPECT_FALSE(f.startsWith("velastra.bak.")) << f.toStdString();
}

// A stop never waits for the step in progress: here one that waits for a
// lock another copy of the program holds while it saves.
TEST_F(BackupIntegrity, AStopDoesNotWaitForTheStepInProgress) {
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    const QByteArray previous = fileBytes(backup);
    OtherConnection saving(database);
    saving.exec("INSERT INTO Templates (Name) VALUES ('Changed')");
    ASSERT_TRUE(saving.exec("BEGIN EXCLUSIVE"));
    TBackgroundBackup worker;
    std::vector<TBackgroundBackup::End> ends;
    QObject::connect(
        &worker, &TBackgroundBackup::Finished,
        [&](const QString&, TBackgroundBackup::End end, const QString&) { ends.push_back(end); });
    worker.Start(database, backup);
    QThread::msleep(100); // the copy is at its first step by now
    std::atomic<bool> saved{false};
    std::thread other([&] {
        QThread::msleep(1500);
        saved = true;
    });
    worker.Stop();
    EXPECT_FALSE(saved) << "the stop waited for the other copy's save";
    ASSERT_EQ(ends, std::vector<TBackgroundBackup::End>{TBackgroundBackup::End::Stopped});
    EXPECT_FALSE(worker.Running());
    other.join();
    saving.exec("COMMIT");
    EXPECT_EQ(fileBytes(backup), previous);
}

// The program's own saves share the copy's page cache: each goes into the
// copy as it runs, and the copy ends however often they come.
TEST_F(BackupIntegrity, SavesDuringTheCopyGoIntoItWithoutStartingItAgain) {
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    const int pages = OtherConnection(database).value("PRAGMA page_count").toInt();
    ASSERT_GT(pages, 20);
    QSqlDatabase program = QSqlDatabase::addDatabase("QSQLITE", "program");
    program.setDatabaseName(database);
    program.setConnectOptions("QSQLITE_ENABLE_SHARED_CACHE");
    ASSERT_TRUE(program.open());
    int steps = 0, saves = 0;
    {
        QSqlQuery save(program);
        const auto end = RefreshBackup(
            database, backup,
            [&] {
                // A save at every step, each one a few pages further on.
                ++steps;
                if (save.exec(QString("INSERT INTO Templates (Name) VALUES ('During %1 %2')")
                                  .arg(saves)
                                  .arg(QString(300, 'x'))))
                    ++saves;
                return steps > 4 * pages;
            },
            2);
        EXPECT_EQ(end, TBackupEnd::Made) << steps << " steps for " << pages << " pages";
    }
    program.close();
    program = QSqlDatabase();
    QSqlDatabase::removeDatabase("program");
    EXPECT_EQ(saves, steps);
    // Every save made while pages were copied (one before each step) is in
    // the copy; the last few came during its check, after it was whole.
    OtherConnection copy(backup);
    const int copied =
        copy.value("SELECT count(*) FROM Templates WHERE Name LIKE 'During %'").toInt();
    EXPECT_GE(copied, pages / 2);
    EXPECT_EQ(copy.value(QString("SELECT count(*) FROM Templates WHERE Name = 'During %1 %2'")
                             .arg(copied - 1)
                             .arg(QString(300, 'x')))
                  .toInt(),
              1);
    EXPECT_EQ(copy.value("PRAGMA integrity_check").toString(), "ok");
}

// Damage that keeps the file's size and time (a failing disk, a copy tool
// that keeps times) is found: the copy is left out, the check is not.
TEST_F(BackupIntegrity, DamageThatKeepsTheFilesSizeAndTimeIsFound) {
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Unchanged);
    const QByteArray good = fileBytes(backup);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &before), 0);
    damageIndex(database, "TemplatesName", Damage::KeyBytes);
    const timespec times[2] = {before.st_mtim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(database).constData(), times, 0), 0);
    EXPECT_THROW(RefreshBackup(database, backup), EDamagedDatabase);
    EXPECT_EQ(fileBytes(backup), good);
}

// Only what SQLite's integrity check finds is damage: a backup whose check
// cannot run (here a journal a crashed program left beside it, which a
// read-only check may not play) fails the refresh as a backup not made, and
// the database is not called damaged.
TEST_F(BackupIntegrity, ABackupThatCannotBeCheckedIsNotDamage) {
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    const QString crashed = crashedCopy(
        backup, {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 3000) INSERT INTO Templates (Name) SELECT 'x' || i FROM n"});
    ASSERT_TRUE(QFile::copy(crashed + "-journal", backup + "-journal"));
    // The backup as it was, to its time: the database has not changed since.
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &made), 0);
    const timespec times[2] = {made.st_mtim, made.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(backup).constData(), times, 0), 0);
    try {
        RefreshBackup(database, backup);
        ADD_FAILURE() << "checked";
    } catch (const EDamagedDatabase& e) {
        ADD_FAILURE() << e.Message().toStdString();
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("The backup copy " + QDir::toNativeSeparators(backup)))
            << e.Message().toStdString();
    }
}

TEST_F(BackupIntegrity, TheThreadReportsADamagedDatabase) {
    ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
    const QByteArray good = fileBytes(backup);
    damageIndex(database, "TemplatesName", Damage::KeyBytes);
    TBackgroundBackup worker;
    TBackgroundBackup::End end = TBackgroundBackup::End::Made;
    QString message;
    QObject::connect(&worker, &TBackgroundBackup::Finished,
                     [&](const QString& file, TBackgroundBackup::End e, const QString& m) {
                         EXPECT_EQ(file, database);
                         end = e;
                         message = m;
                     });
    worker.Start(database, backup);
    EXPECT_TRUE(worker.Running());
    worker.Wait();
    EXPECT_EQ(end, TBackgroundBackup::End::Damaged);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(backup))) << message.toStdString();
    EXPECT_EQ(fileBytes(backup), good);
}

// Only the program's own temporary copies go, by their exact names, and
// never one that another copy of the program is still writing.
TEST(BackupLeftovers, OnlyTheTemporaryCopiesOfBackupsGo) {
    const QString dir = freshDir("leftovers");
    const QStringList gone = {"velastra.bak.AbCdEf", "velastra.bak.AbCdEf-journal",
                              "velastra.tmp.Zyxwvu", "morvaneproject.bak.qwerty",
                              "velastra.tmp.Orphan-journal"};
    const QStringList kept = {"velastra.bak",         "velastra.mdb",
                              "velastra.bak.old",     "velastra.bak.AbCdEfG",
                              "velastra.bak.AbCd",    "velastra.bak.AbC-Ef",
                              "notes.bak.AbCdEf",     "velastra.bak.AbCdEf-journal.x",
                              "Xvelastra.bak.AbCdEf", "velastra.bak.Locked"};
    for (const QString& name : gone + kept) {
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QFile locked(QDir(dir).filePath("velastra.bak.Locked"));
    ASSERT_TRUE(locked.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(locked.handle(), LOCK_EX | LOCK_NB), 0);

    const QStringList removed =
        RemoveBackupLeftovers(dir, {"velastra.bak", "velastra.tmp", "morvaneproject.bak"});
    EXPECT_EQ(removed.size(), gone.size());
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(filesIn(dir), expected);
}

// Whoever may read the database may read its backup: a project folder shared
// by a group keeps both readable to it.
TEST_F(BackupIntegrity, TheBackupTakesTheDatabasesPermissions) {
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions shared =
        P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther;
    const QFileDevice::Permissions group = P::ReadOwner | P::WriteOwner | P::ReadGroup;
    for (const QFileDevice::Permissions permissions : {shared, group}) {
        ASSERT_TRUE(QFile::setPermissions(database, permissions | P::ReadUser | P::WriteUser));
        OtherConnection(database).exec("INSERT INTO Templates (Name) VALUES ('Changed')");
        ASSERT_EQ(RefreshBackup(database, backup), TBackupEnd::Made);
        EXPECT_EQ(QFile::permissions(backup), QFile::permissions(database));
    }
}

} // namespace
