/*
 * Loads or draws the splash picture once in the constructor, sizes the window to it and centres it
 * on the primary screen; each paint event only copies that picture.
 */
#include "shell/SplashForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {

const QSize kSplashSize(363, 249);

} // namespace

TSplashForm::TSplashForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
    const qreal ratio = devicePixelRatioF();
    // Drawn from the SVG at build time: at start the picture is only decoded.
    if (ratio == 1.0) picture_.load(QStringLiteral(":/rendered/splash.png"));
    // A load that fails leaves a null pixmap, and on a scaled screen nothing is loaded, so both
    // cases draw the SVG here at the screen's pixel density.
    if (picture_.size() != kSplashSize) {
        picture_ = QPixmap(kSplashSize * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        QSvgRenderer(QStringLiteral(":/splash.svg")).render(&p, QRectF(QPointF(0, 0), kSplashSize));
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kSplashSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, picture_);
}
