#include "shell/Application.h"

#include "platform/CommandGuard.h"
#include "records/ProgramState.h"
#include "shell/MainForm.h"

int velastraMain(int argc, char** argv) {
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velastra"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    CreateProgramState();
    int rc = 0;
    {
        TMainForm form;
        form.showMaximized();
        rc = app.exec();
    }
    FreeCurrentDb();
    return rc;
}
