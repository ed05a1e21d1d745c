#pragma once

#include "platform/Colors.h"

#include <QFrame>
#include <QString>
#include <functional>

// A panel: a raised frame filled with a colour, with a centred caption, that
// reports clicks. Serves as the clickable layout pictures of the template
// dialogs and as the colour swatches of the style dialogs.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(const QString& caption = QString(), QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // Runs on a left click in the panel (not in a child panel).
    std::function<void()> OnClick;
    // Simulates the click.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor color_ = clBtnFace;
    QString caption_;
};
