#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QPushButton>

// A button that holds a working font: its caption is drawn in that font and
// colour while a dialog edits it, and the font dialog starts from it.
class TFontButton : public QPushButton {
    Q_OBJECT
public:
    explicit TFontButton(const QString& caption, QWidget* parent = nullptr);

    const QFont& ButtonFont() const { return font_; }
    TColor FontColor() const { return color_; }
    void SetButtonFont(const QFont& font, TColor color);

    // The font dialog, started from the button's font and colour; on OK the
    // button takes the chosen ones. False when the dialog was cancelled.
    bool ChooseFont();

private:
    QFont font_;
    TColor color_ = clBlack;
};
