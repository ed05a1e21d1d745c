// The main of the core folders' tests: no widget, a recorder of what the code
// says and asks in place of the dialogs.
#include "platform/Messages.h"
#include "records/ProgramState.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

MessageRecorder& recorder() {
    static MessageRecorder r;
    return r;
}

} // namespace testing_support

namespace {

// Every test starts with nothing recorded, the C locale.
class ResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        testing_support::recorder().clear();
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace

int main(int argc, char** argv) {
    // Files of the tests live in a scratch home (a child process's inside its
    // parent's scratch folder, which outlives a child that is killed).
    static QTemporaryDir home(qEnvironmentVariable("VELASTRA_TEST_SCRATCH", QDir::tempPath()) +
                              "/Velastra-home-XXXXXX");
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime").toUtf8());
    QDir().mkpath(QDir(home.path()).filePath("runtime"));
    QFile::setPermissions(QDir(home.path()).filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts, images and painting need the GUI application; no widget does.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Velastra");
    QGuiApplication::setOrganizationName("Morvane");
    dlg::setMessageSink(&testing_support::recorder());
    if (qEnvironmentVariableIsSet("VELASTRA_TEST_CHILD")) {
        return testing_support::runChild(qEnvironmentVariable("VELASTRA_TEST_CHILD"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
    return RUN_ALL_TESTS();
}
