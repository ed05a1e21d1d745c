#pragma once

#include "platform/Colors.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TPanel;

// "Line Properties": a line style, thickness and colour. The dialog knows no
// template; its callers fill the controls, show it and read them back
// (SetPenStyleForm, GetPenStyleForm, or EditPenStyle for all three steps).
class TPenStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TPenStyleForm(QWidget* owner = nullptr);

    QComboBox* LineStyle = nullptr; // "Solid", "Dot", "Dash", "Dash Dot", "Dash Dot Dot", "None"
    QSlider* Thickness = nullptr;   // 0 to 5; 0 to 0 for any style but "Solid"
    TPanel* ColorRect = nullptr;
    QPushButton* EditColor = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn3 = nullptr; // help

    void EditColorClick();
    // Only solid lines have a thickness: other styles allow 0 alone.
    void LineStyleChange();
    void BitBtn3Click();
};

// The names of the pen style codes in the dialog's own order: 0 "Solid",
// 1 "Dash", 2 "Dot", 3 "Dash Dot", 4 "Dash Dot Dot", any other "None".
QString PenStyleText(uint8_t style);
// The code of a style name; 5 (none) for any other text.
uint8_t PenStyleFromText(const QString& text);

// Presets the dialog: thickness, colour, the style's name, then the thickness
// maximum for that name (so a pen of any other style than solid shows 0).
void SetPenStyleForm(TPenStyleForm* form, TColor color, int32_t width, uint8_t style);
// Reads the dialog back: colour, thickness position, the code of the style name.
void GetPenStyleForm(const TPenStyleForm* form, TColor& color, int32_t& width, uint8_t& style);
// Creates the dialog with `owner`, presets it, shows it modally and on OK
// writes the three values back. True on OK.
bool EditPenStyle(QWidget* owner, TColor& color, int32_t& width, uint8_t& style);
