// Deleting projects killed at random moments: a child process lists and
// deletes projects in a loop and is killed (SIGKILL). After each kill every
// project the master list holds still has its database.
#include "platform/Dataset.h"
#include "records/ProjectDatabases.h"
#include "records/ProjectDeletion.h"
#include "tests/CoreSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

using namespace testing_support;

namespace {

// The child: a new project (its database first, then its row), then its
// deletion with Yes to the question, again and again.
int deleteInALoop() {
    // Both settings come from the parent: the scratch folder holding both databases, and the first
    // project number this child may use.
    const QString dir = qEnvironmentVariable("VELASTRA_DELETE_DIR");
    int n = qEnvironmentVariableIntValue("VELASTRA_DELETE_FIRST");
    TDatabase projects;
    projects.SetDatabaseName(QDir(dir).filePath("morvaneproject.mdb"));
    QElapsedTimer running;
    running.start();
    // The loop is bounded so that an orphaned child stops by itself. A child that returns normally
    // fails the parent's CrashExit check.
    while (running.elapsed() < 20000) { // the parent kills it long before
        // Project numbers are "D" followed by a counter, for example D0, D1, …; the parent's LIKE
        // 'D%' query selects only these rows.
        const QString number = QStringLiteral("D%1").arg(n++);
        const QString folder = QDir(dir).filePath(number);
        QDir().mkpath(folder);
        // The database file is copied before the master list row is inserted, so a kill between
        // the two steps leaves a database without a row, never a row without a database. The
        // return codes 3 and 4 mark the two failures.
        if (!QFile::copy(QDir(dir).filePath("velastrablank.mdb"),
                         ProjectDatabasePath(folder, number)))
            return 3;
        projects.Execute("INSERT INTO Projects (ProjectNumber, ProjectName, Directory) "
                         "VALUES (:n, :n, :d)",
                         {{"n", number}, {"d", folder}});
        TDataset row(&projects);
        row.SetSQL("SELECT * FROM Projects WHERE ProjectNumber = :n");
        row.ParamByName("n").SetAsString(number);
        row.Open();
        // The empty lambda is the callback DeleteProject takes. Any failure ends the child with
        // code 4.
        if (!DeleteProject(dir, TCurrentDb(), row, [] {})) return 4;
        std::printf("deleted %s\n", qPrintable(number));
        // Output to a pipe is buffered, so flushing makes each "deleted" line reach the parent as
        // soon as the deletion is done.
        std::fflush(stdout);
    }
    return 0;
}

// The parent starts this same executable with VELASTRA_TEST_CHILD set to "project-deleter", which
// runs this function in place of the tests.
[[maybe_unused]] const bool deleterRegistered = registerChild("project-deleter", deleteInALoop);

TEST(ProjectDeletionCrash, KilledDeletionsListNoProjectWithoutItsDatabase) {
    const QString dir = freshDir(QStringLiteral("deletecrash"));
    copyShippedDatabase(QStringLiteral("morvaneproject.mdb"), dir);
    copyShippedDatabase(QStringLiteral("velastrablank.mdb"), dir);
    // The seed is traced so that a failure report shows which seed drove the kill timing.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // After the first deletion is seen, the kill comes 0 to 60 ms later, so it lands at a random
    // step of a later round of the loop.
    std::uniform_int_distribution<int> pause(0, 60);

    int kills = 0, first = 0, deletions = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    // The test stops at 40 kills or after 40 seconds, whichever comes first.
    while (kills < 40 && elapsed.elapsed() < 40000) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELASTRA_TEST_CHILD", "project-deleter");
        env.insert("VELASTRA_TEST_SCRATCH", scratchDir());
        env.insert("VELASTRA_DELETE_DIR", dir);
        env.insert("VELASTRA_DELETE_FIRST", QString::number(first));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer waiting;
        waiting.start();
        // The wait lasts until a "deleted" line arrives, 15 seconds pass, or the child ends. This
        // keeps each kill after at least one complete deletion.
        while (!out.contains("deleted") && waiting.elapsed() < 15000 &&
               child.state() == QProcess::Running) {
            child.waitForReadyRead(20);
            out += child.readAllStandardOutput();
        }
        QThread::msleep(pause(random));
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));
        // Only a kill counts. A child that returned 3 or 4 exits normally, and its stderr is shown
        // in the failure message.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "the child stopped by itself: " << child.readAllStandardError().toStdString();
        ++kills;
        out += child.readAllStandardOutput();
        deletions += out.count("deleted");
        // Each child starts 100000 numbers above the last one, so one child's numbers never
        // collide with rows or folders left by an earlier child.
        first += 100000; // each child its own numbers

        // The master list is read through a separate connection after the child is dead, so it
        // sees only what reached the file.
        OtherConnection projects(QDir(dir).filePath("morvaneproject.mdb"));
        // group_concat packs every matching row into one string of "number|directory" lines. When
        // no row matches, the result converts to empty text and the list has no entries.
        const QStringList listed =
            projects
                .value("SELECT group_concat(ProjectNumber || '|' || Directory, '\n') "
                       "FROM Projects WHERE ProjectNumber LIKE 'D%'")
                .toString()
                .split('\n', Qt::SkipEmptyParts);
        for (const QString& entry : listed) {
            const QString number = entry.section('|', 0, 0);
            // section('|', 1) takes everything after the first '|', so a directory containing '|'
            // stays whole.
            const QString folder = entry.section('|', 1);
            EXPECT_TRUE(QFile::exists(ProjectDatabasePath(folder, number)))
                << "after kill " << kills << ": " << number.toStdString() << " has no database";
        }
        // The test stops after the first round that finds a row without its database, so one fault
        // is not repeated across further kills.
        if (HasFailure()) break;
    }
    // At least 20 kills must happen inside the time limit, and at least one deletion must have
    // finished across all the children.
    EXPECT_GE(kills, 20);
    EXPECT_GT(deletions, 0);
}

} // namespace
