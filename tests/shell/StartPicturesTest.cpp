// The pictures shown at start come drawn at build time: they must be the
// pictures their SVG draws, pixel for pixel.
#include "shell/ProgramResources.h"
#include "shell/SplashForm.h"
#include "widgets/ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// Draws the SVG scaled to fill the whole size onto a transparent premultiplied ARGB image. That is
// the same format the grabbed pictures are converted to, so QImage equality compares pixels and
// not formats.
QImage drawSvg(const QString& file, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(file).render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

TEST(StartPictures, SplashShowsItsSvg) {
    InitResources();
    TSplashForm splash;
    // Checked first because images of different sizes can never compare equal, and this assert
    // makes that failure plain.
    ASSERT_EQ(splash.size(), QSize(363, 249));
    const QImage shown =
        splash.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown, drawSvg(QStringLiteral(":/splash.svg"), QSize(363, 249)));
}

TEST(StartPictures, ProgramIconAtEachSizeIsItsSvg) {
    // Each size is drawn fresh from the SVG and compared on its own, so one bad size names itself
    // through the streamed px value.
    for (int px : {16, 32, 48, 64}) {
        const QImage shown =
            ProgramIcon().pixmap(px).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, drawSvg(QStringLiteral(":/icons/velastra.svg"), QSize(px, px)))
            << px << " px";
    }
}

} // namespace
