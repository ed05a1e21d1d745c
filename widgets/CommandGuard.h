#pragma once

#include <QApplication>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Runs a command; an exception it throws is shown in a message box with its
// message, and the program goes on. Exceptions never cross Qt's event loop.
void runGuarded(const std::function<void()>& command);

// Wraps a handler for connect(): guarded([this] { DoThing(); }). Signal
// arguments the handler does not take are dropped.
template <typename F> auto guarded(F f) {
    return [f = std::move(f)](auto&&... args) {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

// The application object: the last guard for anything thrown from an event
// handler that no command guard caught.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
