#pragma once

#include <QWidget>

// The splash window: one picture, shown while the main window is built.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* owner = nullptr);
};
