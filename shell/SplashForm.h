#pragma once

#include <QPixmap>
#include <QWidget>

// The splash window: one picture, shown while the main window is built.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* owner = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
