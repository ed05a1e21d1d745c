/*
 * Paints one magnifier into a transparent 32-pixel pixmap for both zoom cursors, adding the plus's
 * vertical stroke only for zoom in.
 */
#include "graphs/ZoomCursors.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 32;
constexpr int kGlassCentre = 12;
constexpr int kGlassRadius = 9;

// The glass outlined in white, so that it shows on dark pages too.
QCursor magnifier(bool plus) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kGlassCentre + 0.5, kGlassCentre + 0.5);
    // Each shape is stroked white at width 4, then black at width 2 over it, leaving a one-pixel
    // white rim on each side.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, {Qt::black, 2.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, kGlassRadius, kGlassRadius);
        // Starting 6.5 along each axis, about 9.2 from the centre, the handle begins at the
        // glass's rim.
        p.drawLine(QPointF(centre.x() + 6.5, centre.y() + 6.5), QPointF(28, 28));
        p.drawLine(QPointF(centre.x() - 4.5, centre.y()), QPointF(centre.x() + 4.5, centre.y()));
        if (plus)
            p.drawLine(QPointF(centre.x(), centre.y() - 4.5),
                       QPointF(centre.x(), centre.y() + 4.5));
    }
    p.end();
    return QCursor(pixmap, kGlassCentre, kGlassCentre);
}

} // namespace

QCursor ZoomInCursor() {
    return magnifier(true);
}

QCursor ZoomOutCursor() {
    return magnifier(false);
}
