#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

// The font dialog with a colour choice, as the Windows font dialog had: Qt's
// font chooser above a list of the sixteen basic colours (plus the starting
// colour when it is none of them).
class TFontColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFontColorDialog(QWidget* parent = nullptr);

    void SetCurrentFont(const QFont& font);
    QFont CurrentFont() const;
    void SetCurrentColor(const QColor& color);
    QColor CurrentColor() const;

    QFontDialog* FontChooser = nullptr;
    QComboBox* ColorCombo = nullptr;
};
