#include "shell/Application.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int velastraMain(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velastra");
    QApplication::setOrganizationName("Morvane");
    QMainWindow w;
    w.setWindowTitle("Velastra");
    w.setCentralWidget(new QMdiArea(&w));
    w.show();
    return app.exec();
}
