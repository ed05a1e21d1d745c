#include "shell/Application.h"

#include "shell/MainForm.h"
#include "shell/ProgramResources.h"
#include "shell/SplashForm.h"
#include "widgets/CommandGuard.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dialogs.h"
#include "widgets/ProgramIcon.h"

#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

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

// For the start-up benchmark: "shown" goes to stdout once the main window has
// painted for the first time, "idle" once the program then waits for input.
class FirstPaintReport : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && MainForm) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && w->window() == MainForm) {
                done_ = true;
                // After the paints of this round and their flush, ahead of
                // the work the first paint lets go (the database checks).
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            }
        }
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        // Then "idle" when the program first waits for the user: the work the
        // first paint let go is done.
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                             if (idle_) return;
                             idle_ = true;
                             std::fputs("idle\n", stdout);
                             std::fflush(stdout);
                         });
        return true;
    }

private:
    bool done_ = false;
    bool idle_ = false;
};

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
    if (const int ms = qEnvironmentVariableIntValue("VELASTRA_QUIT_AFTER_MS"); ms > 0)
        QuitAfter(ms);
    FirstPaintReport firstPaint;
    if (qEnvironmentVariableIsSet("VELASTRA_REPORT_SHOWN")) app.installEventFilter(&firstPaint);
    // What escapes the start or the message loop is shown; the program ends.
    platform::runGuarded([&] {
        auto splash = std::make_unique<TSplashForm>();
        splash->show();
        QApplication::processEvents();
        // The shared databases are checked and read once the frame is shown.
        TMainForm form(nullptr, true);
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
    return 0;
}
