#include "shell/Application.h"

#include "records/ProgramState.h"
#include "shell/MainForm.h"
#include "shell/SplashForm.h"
#include "widgets/CommandGuard.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dialogs.h"
#include "widgets/ProgramIcon.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <memory>

static void initVelastraResources() {
    Q_INIT_RESOURCE(velastra);
}

void InitResources() {
    static const bool done = (initVelastraResources(), true);
    (void)done;
}

namespace {

// For the test that runs the program itself: after the given time, every
// dialog is cancelled and the main window closed, as a user would.
void QuitAfter(int milliseconds) {
    auto* ticker = new QTimer(qApp);
    QTimer::singleShot(milliseconds, ticker, [ticker] {
        QObject::connect(ticker, &QTimer::timeout, ticker, [] {
            bool dialogUp = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                    d->done(QDialog::Rejected);
                    dialogUp = true;
                }
            if (!dialogUp && MainForm) MainForm->close();
        });
        ticker->start(100);
    });
}

} // namespace

int velastraMain(int argc, char** argv) {
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velastra"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    InitResources();
    // Every window without an icon of its own (help, splash) shows the program's.
    QApplication::setWindowIcon(ProgramIcon());
    // What the stores and calculations say is shown in message boxes.
    dlg::setMessageSink(&dlg::messageBoxes());
    InstallDialogKeys();
    CreateProgramState();
    if (const int ms = qEnvironmentVariableIntValue("VELASTRA_QUIT_AFTER_MS"); ms > 0)
        QuitAfter(ms);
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
