/*
 * Sends every message box of the non-window code through one process-wide sink pointer. messageBox
 * hands a MessageRequest to the installed sink, or prints to stderr and picks the answer itself;
 * the other two functions only choose a caption.
 */
#include "platform/Messages.h"

#include <QCoreApplication>
#include <cstdio>

namespace dlg {

namespace {

// Kept as a bare pointer and never deleted here, so the sink has to stay alive while it is
// installed.
MessageSink* g_sink = nullptr;

} // namespace

void setMessageSink(MessageSink* sink) {
    g_sink = sink;
}

MessageSink* messageSink() {
    return g_sink;
}

Result messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) {
    // Zero buttons mean OK alone, for the sink and for the fallback answer.
    if (buttons == 0) buttons = Ok;
    const MessageRequest request{text, caption, buttons, icon};
    if (g_sink) return g_sink->message(request);
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    // So Yes|No is answered No, and OK|Cancel is answered Cancel.
    return (buttons & Cancel) ? Result::Cancel : (buttons & No) ? Result::No : Result::Ok;
}

Result messageDlg(const QString& text, Icon icon, Buttons buttons) {
    QString caption;
    switch (icon) {
    case Icon::Error:
        caption = QStringLiteral("Error");
        break;
    case Icon::Warning:
        caption = QStringLiteral("Warning");
        break;
    case Icon::Information:
        caption = QStringLiteral("Information");
        break;
    case Icon::Question:
        caption = QStringLiteral("Confirm");
        break;
    case Icon::None:
        caption = QCoreApplication::applicationName();
        break;
    }
    return messageBox(text, caption, buttons, icon);
}

void showMessage(const QString& text) {
    messageBox(text, QCoreApplication::applicationName(), Ok, Icon::None);
}

} // namespace dlg
