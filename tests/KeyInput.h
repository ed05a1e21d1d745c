#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

// Keys typed into a widget as a user would, without a window manager: each
// key is pressed and released on the widget itself; clicks likewise.
namespace key_input {

inline void press(QWidget* w, int key, const QString& text = QString(),
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
}

inline void release(QWidget* w, int key, const QString& text = QString(),
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

inline int keyOf(QChar c) {
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c.unicode() - 'a');
    if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c.unicode() - 'A');
    if (c >= '0' && c <= '9') return Qt::Key_0 + (c.unicode() - '0');
    switch (c.unicode()) {
    case '.':
        return Qt::Key_Period;
    case ',':
        return Qt::Key_Comma;
    case '-':
        return Qt::Key_Minus;
    case '+':
        return Qt::Key_Plus;
    case ' ':
        return Qt::Key_Space;
    default:
        return Qt::Key_unknown;
    }
}

// Types each character: press and release.
inline void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        press(w, keyOf(c), QString(c));
        release(w, keyOf(c), QString(c));
    }
}

inline void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    press(w, k, QString(), mods);
    release(w, k, QString(), mods);
}

// A left click at a point of a widget: the press gives the focus to the
// widget (or the first holder that takes focus by click), as the window
// system's press does, and the button is pressed and released there.
inline void click(QWidget* w, QPoint at) {
    for (QWidget* f = w; f; f = f->parentWidget())
        if (f->focusPolicy() & Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

} // namespace key_input
