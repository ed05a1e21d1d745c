/*
 * Runs a handler when focus leaves a control, in two ways. OnExit listens to the application's
 * focusChanged signal and calls the handler at once when focus passes from inside the control to
 * another widget of the same window. OnExitThenFocus installs a filter on the control's own
 * focus-out events and defers the handler to the event loop, so it runs after the new widget holds
 * focus. Focus taken by another window or a popup, and mouse clicks on exempt widgets, do not
 * count as an exit for that filter.
 */
#include "widgets/FocusExit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool within(const QWidget* widget, const QWidget* control) {
    // A control counts as containing all of its descendants.
    return widget && (widget == control || control->isAncestorOf(widget));
}

// Watches one control's focus-out events.
class ExitWatcher : public QObject {
public:
    // The watcher is parented to the control, so it is deleted with it.
    ExitWatcher(QWidget* control, QList<QPointer<QWidget>> exempt, std::function<void()> handler)
        : QObject(control), control_(control), exempt_(std::move(exempt)),
          handler_(std::move(handler)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A hidden control is ignored, as when its dialog is closing.
        if (watched == control_ && event->type() == QEvent::FocusOut && control_->isVisible()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const QWidget* next = QApplication::focusWidget();
            bool clickedExempt = false;
            for (const auto& w : exempt_)
                if (w && w == next && reason == Qt::MouseFocusReason) clickedExempt = true;
            const bool away =
                reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            if (!clickedExempt && !away) {
                QPointer<QWidget> control = control_;
                // Using the watcher as context drops the call if the watcher is gone, and the
                // QPointer covers a control deleted before the call runs.
                QTimer::singleShot(0, this, [this, control] {
                    if (control && control->isVisible()) handler_();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* control_;
    QList<QPointer<QWidget>> exempt_;
    std::function<void()> handler_;
};

} // namespace

void OnExit(QWidget* control, std::function<void()> handler) {
    QObject::connect(qApp, &QApplication::focusChanged, control,
                     [control, handler = std::move(handler)](QWidget* old, QWidget* now) {
                         // Focus must leave the control for a non-null widget outside it; focus
                         // leaving the application gives a null widget.
                         if (!within(old, control) || !now || within(now, control)) return;
                         // Focus moving to another window, such as a dialog, is not an exit.
                         if (now->window() != control->window()) return;
                         handler();
                     });
}

bool HasFocusWithin(const QWidget* control) {
    return within(QApplication::focusWidget(), control);
}

void OnExitThenFocus(QWidget* control, const QList<QWidget*>& clickExempt,
                     std::function<void()> handler) {
    QList<QPointer<QWidget>> exempt;
    for (QWidget* w : clickExempt)
        exempt << QPointer<QWidget>(w);
    new ExitWatcher(control, std::move(exempt), std::move(handler));
}
