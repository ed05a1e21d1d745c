#include "records/ProgramState.h"
#include "tests/TestSupport.h"
#include "widgets/CommandGuard.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test starts with no scripted answers, nothing recorded, the C
// locale.
class ResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        testing_support::answers().clear();
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace

int main(int argc, char** argv) {
    // Preferences and data folders of the tests live in a scratch home (a
    // child process's inside its parent's scratch folder, which outlives a
    // child that is killed).
    static QTemporaryDir home(qEnvironmentVariable("VELASTRA_TEST_SCRATCH", QDir::tempPath()) +
                              "/Velastra-home-XXXXXX");
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime").toUtf8());
    QDir().mkpath(QDir(home.path()).filePath("runtime"));
    // As on a machine where the run command has seeded the default database
    // folder: a main window built without preferences finds its databases.
    const QString dbDir = QDir(home.path()).filePath("data/Morvane/Database");
    QDir().mkpath(dbDir);
    for (const char* db : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"})
        QFile::copy(QDir(VELASTRA_DB_DIR).filePath(db), QDir(dbDir).filePath(db));
    QFile::setPermissions(QDir(home.path()).filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Velastra");
    QApplication::setOrganizationName("Morvane");
    dlg::setAnswerer(&testing_support::answers());
    dlg::setMessageSink(&dlg::messageBoxes());
    // The dialogs' shared keys, as the program has them.
    InstallDialogKeys();
    if (qEnvironmentVariableIsSet("VELASTRA_TEST_CHILD")) {
        return testing_support::runChild(qEnvironmentVariable("VELASTRA_TEST_CHILD"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
    return RUN_ALL_TESTS();
}
