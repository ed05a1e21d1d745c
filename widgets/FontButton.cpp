#include "widgets/FontButton.h"

#include "widgets/Dialogs.h"

#include <QFontInfo>

#include <algorithm>

namespace {

// A caption drawn at any stored size stays readable on the button.
constexpr int MaxCaptionPixels = 28;

} // namespace

TFontButton::TFontButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    SetButtonFont(font(), clBlack);
}

void TFontButton::SetButtonFont(const QFont& font, TColor color) {
    font_ = font;
    color_ = color;
    QFont shown = font;
    const int pixels = QFontInfo(font).pixelSize();
    if (pixels > MaxCaptionPixels) shown.setPixelSize(MaxCaptionPixels);
    setFont(shown);
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, colorToQColor(colorToRgb(color)));
    setPalette(palette);
}

bool TFontButton::ChooseFont() {
    const QColor start = colorToQColor(colorToRgb(color_));
    dlg::FontChoice choice{font_, start};
    if (!dlg::chooseFont(choice)) return false;
    // A colour left as it was keeps its stored value (a system colour stays one).
    SetButtonFont(choice.font, choice.color == start ? color_ : colorFromQColor(choice.color));
    return true;
}
