#pragma once

#include "platform/Colors.h"

#include <QDialog>
#include <cstdint>

class QPushButton;
class QRadioButton;
class TPanel;

// "Specification Shading": where the specification envelope is shaded
// (inside, outside or not at all) and in which colour.
class TShadeStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TShadeStyleForm(QWidget* owner = nullptr);

    QRadioButton* Outside = nullptr;
    QRadioButton* Inside = nullptr;
    QRadioButton* None = nullptr;
    TPanel* ColorRect = nullptr;
    QPushButton* EditColor = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void EditColorClick();
    void HelpBtnClick();
};

// Presets the dialog: the colour; Inside checked for shade style 1, Outside
// for 2, None for any other.
void SetShadeStyleForm(TShadeStyleForm* form, TColor color, int32_t shadeStyle);
// Reads it back: the colour; 1 when Inside is checked, else 2 when Outside
// is, else 0.
void GetShadeStyleForm(const TShadeStyleForm* form, TColor& color, int32_t& shadeStyle);
// Creates, presets and shows the dialog; on OK writes the values back.
bool EditShadeStyle(QWidget* owner, TColor& color, int32_t& shadeStyle);
