#include "shell/Application.h"

#include "platform/CommandGuard.h"
#include "records/ProgramState.h"
#include "shell/MainForm.h"
#include "shell/SplashForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

static void initVelastraResources() {
    Q_INIT_RESOURCE(velastra);
}

void InitResources() {
    static const bool done = (initVelastraResources(), true);
    (void)done;
}

int velastraMain(int argc, char** argv) {
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velastra"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    InitResources();
    CreateProgramState();
    // What escapes the start or the message loop is shown; the program ends.
    platform::runGuarded([&] {
        auto splash = std::make_unique<TSplashForm>();
        splash->show();
        QApplication::processEvents();
        TMainForm form;
        splash.reset();
        // The size the frame has when it is not maximised.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            form.resize(area.size() * 9 / 10);
            form.move(area.center() - form.rect().center());
        }
        form.showMaximized();
        app.exec();
    });
    FreeCurrentDb();
    return 0;
}
