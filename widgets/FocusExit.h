#pragma once

#include <QList>

#include <functional>

class QWidget;

// Runs `handler` when the keyboard focus leaves `control` (or any of its
// children, such as the edit of a combo box) for another control of the same
// window: the exit event of a Windows control. Focus going to another window,
// a dialog opened by the control's own handler for instance, is no exit.
void OnExit(QWidget* control, std::function<void()> handler);

// True when the keyboard focus is in `control` or one of its children.
bool HasFocusWithin(const QWidget* control);

// The exit event of an edit whose handler moves the focus itself: `handler`
// runs once the focus change that left `control` is over. A mouse click on
// one of `clickExempt` (Cancel, Help) is no exit, nor is another window (a
// message box) taking the focus.
void OnExitThenFocus(QWidget* control, const QList<QWidget*>& clickExempt,
                     std::function<void()> handler);
