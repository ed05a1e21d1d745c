// Draws SVG pictures into PNG files at build time, so that the program shows
// them at start without parsing and drawing SVG (text drawn as outlines is
// the slow part):
//
//   render_svg IN.svg OUT.png WIDTH HEIGHT [IN.svg OUT.png WIDTH HEIGHT ...]

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 4 != 0) {
        std::fputs("usage: render_svg IN.svg OUT.png WIDTH HEIGHT [...]\n", stderr);
        return 2;
    }
    for (int i = 0; i < args.size(); i += 4) {
        QSvgRenderer renderer(args[i]);
        const QSize size(args[i + 2].toInt(), args[i + 3].toInt());
        if (!renderer.isValid() || size.isEmpty()) {
            std::fprintf(stderr, "render_svg: cannot draw %s\n", qPrintable(args[i]));
            return 1;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter, QRectF(QPointF(0, 0), size));
        }
        if (!image.save(args[i + 1], "PNG")) {
            std::fprintf(stderr, "render_svg: cannot write %s\n", qPrintable(args[i + 1]));
            return 1;
        }
    }
    return 0;
}
