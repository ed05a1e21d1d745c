#include "widgets/IdleTeardown.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Time after the command before the teardown: the repaints and flushes the
// command left are done by then, and the user is looking at them.
constexpr int kIdleAfterMs = 60;

} // namespace

void DeleteWhenIdle(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    // Its owner may go first (a window closed at once): then so has it.
    QTimer::singleShot(kIdleAfterMs, widget, [w = QPointer<QWidget>(widget)] { delete w.data(); });
}
