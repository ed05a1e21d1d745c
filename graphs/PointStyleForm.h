#pragma once

#include "platform/Colors.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QPushButton;
class QSlider;
class TPanel;

// "Point Properties": a point symbol, size and colour. Its callers fill the
// controls, show it and read them back (SetPointStyleForm, GetPointStyleForm,
// or EditPointStyle for all three steps).
class TPointStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TPointStyleForm(QWidget* owner = nullptr);

    // "Square", "Circle", "Triangle", "Inverted Triangle", "Star", "Cross",
    // "Diamond"; the text may also be "None", which has no item. OK refuses
    // any other text typed in.
    QComboBox* PtType = nullptr;
    QSlider* Size = nullptr; // 1 to 5
    TPanel* ColorRect = nullptr;
    QPushButton* EditColor = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn3 = nullptr; // help

    // Closes with OK unless the type typed in is none of the list.
    void OkBtnClick();
    void EditColorClick();
    void BitBtn3Click();
};

// The name of a point type code: 0 "Square", 1 "Circle", 2 "Triangle",
// 3 "Inverted Triangle", 4 "Cross", 6 "Star", 7 "Diamond", any other "None".
QString PointTypeText(uint8_t type);
// The code of a point type name; 5 (none) for any other text.
uint8_t PointTypeFromText(const QString& text);

void SetPointStyleForm(TPointStyleForm* form, TColor color, int32_t size, uint8_t type);
void GetPointStyleForm(const TPointStyleForm* form, TColor& color, int32_t& size, uint8_t& type);
// Creates, presets and shows the dialog; on OK writes the values back.
bool EditPointStyle(QWidget* owner, TColor& color, int32_t& size, uint8_t& type);
