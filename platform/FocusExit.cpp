/*
 * Runs a handler when keyboard focus moves from a control, or any widget inside it, to another
 * widget in the same window. It works by watching the application's focus changes, and the
 * connection ends when the control is destroyed.
 */
#include "platform/FocusExit.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

bool within(const QWidget* widget, const QWidget* control) {
    return widget && (widget == control || control->isAncestorOf(widget));
}

} // namespace

void OnExit(QWidget* control, std::function<void()> handler) {
    QObject::connect(qApp, &QApplication::focusChanged, control,
                     [control, handler = std::move(handler)](QWidget* old, QWidget* now) {
                         // Moves that start outside the control, that leave focus with no widget,
                         // or that stay inside the control do not count. A move to another window
                         // does not count either.
                         if (!within(old, control) || !now || within(now, control)) return;
                         if (now->window() != control->window()) return;
                         handler();
                     });
}

bool HasFocusWithin(const QWidget* control) {
    return within(QApplication::focusWidget(), control);
}
