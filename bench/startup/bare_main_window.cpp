// The yardstick of the start-up benchmark: a bare Qt main window with what
// the program's frame shows at start (a menu bar of four menus, three
// toolbars of icon buttons, an MDI area), linked to Qt Widgets alone. Shown
// maximised; at its first paint it prints "shown", when it then first waits
// for input "idle", and waits to be ended.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

// Prints "shown" once the window has painted for the first time.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) {}
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && w->window() == window_) {
                done_ = true;
                // After the paints of this round and their flush.
                QTimer::singleShot(0, [this] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    QObject::connect(QAbstractEventDispatcher::instance(),
                                     &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                                         if (idle_) return;
                                         idle_ = true;
                                         std::fputs("idle\n", stdout);
                                         std::fflush(stdout);
                                     });
                });
            }
        }
        return false;
    }

private:
    QWidget* window_;
    bool done_ = false;
    bool idle_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    auto* mdi = new QMdiArea(&window);
    mdi->setBackground(QColor(0, 128, 128));
    window.setCentralWidget(mdi);
    const char* menus[] = {"&File", "&View", "&Window", "&Help"};
    const int items[] = {34, 6, 3, 7};
    for (int m = 0; m < 4; ++m) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(menus[m]));
        for (int i = 0; i < items[m]; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i + 1));
    }
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_FileIcon,         QStyle::SP_DialogOpenButton,  QStyle::SP_DialogCloseButton,
        QStyle::SP_DialogSaveButton, QStyle::SP_DialogHelpButton,  QStyle::SP_ArrowBack,
        QStyle::SP_BrowserReload,    QStyle::SP_TitleBarMaxButton,
    };
    for (int b = 0; b < 3; ++b) {
        QToolBar* bar = window.addToolBar(QStringLiteral("Bar %1").arg(b + 1));
        for (int i = 0; i < 8; ++i)
            bar->addAction(window.style()->standardIcon(icons[i]), QStringLiteral("Button"));
    }
    FirstPaint watch(&window);
    app.installEventFilter(&watch);
    window.showMaximized();
    return app.exec();
}
