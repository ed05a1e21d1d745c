/*
 * A raised frame filled with a colour that paints its caption centred and turns left clicks into
 * OnClick calls, the same path that Click takes. SetColor and SetCaption only store the value and
 * request a repaint.
 */
#include "widgets/Panel.h"

#include <QMouseEvent>
#include <QPainter>

TPanel::TPanel(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void TPanel::SetColor(TColor color) {
    // An unchanged colour skips the repaint.
    if (color_ == color) return;
    color_ = color;
    update();
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::Click() {
    if (OnClick) OnClick();
}

void TPanel::paintEvent(QPaintEvent* event) {
    {
        // The painter is scoped so that it is gone before QFrame paints the frame over the fill.
        QPainter painter(this);
        painter.fillRect(rect(), colorToQColor(color_));
        if (!caption_.isEmpty()) {
            const QColor fill = colorToQColor(color_);
            // A lightness below 110 out of 255 counts as dark: navy (lightness 64) gets white
            // text, and silver (192) gets black.
            painter.setPen(fill.lightness() < 110 ? Qt::white : Qt::black);
            painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
        }
    }
    QFrame::paintEvent(event);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Click();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}
