// The program itself, started as a user starts it, headless.
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(ProgramRun, StartsWithTheShippedDatabasesAndQuitsCleanly) {
    const QString home = freshDir("run-home");
    // The database folder sits under XDG_DATA_HOME, which is set to home/data below, in
    // Morvane/Database, so the started program finds these three copied databases there.
    const QString dbDir = QDir(home).filePath("data/Morvane/Database");
    QDir().mkpath(dbDir);
    for (const char* db : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"})
        copyShippedDatabase(db, dbDir);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program build its windows with no display attached.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", QDir(home).filePath("data"));
    env.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
    // The program must end by itself within the 30-second wait below; this variable is the only
    // thing the test gives it to do so.
    env.insert("VELASTRA_QUIT_AFTER_MS", "1000");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELASTRA_BIN), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not quit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // It wrote its preferences on the way, as a first start does.
    EXPECT_TRUE(QFile::exists(QDir(home).filePath("config/Morvane/Velastra.conf")));
}
