/*
 * Catches exceptions thrown by commands and event handlers and shows each message in an error box
 * titled with the application name, so the program goes on running.
 */
#include "widgets/CommandGuard.h"

#include "platform/Exceptions.h"
#include "widgets/Dialogs.h"

namespace platform {

namespace {

void showException(const QString& message) {
    dlg::messageBox(message, QApplication::applicationName(), dlg::Ok, dlg::Icon::Error);
}

} // namespace

void runGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const Exception& e) {
        showException(e.Message());
    } catch (const std::exception& e) {
        showException(QString::fromLocal8Bit(e.what()));
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // An event whose handler throws reports false, as not handled.
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace platform
