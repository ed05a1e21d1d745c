#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSlider;
class TRadioGroup;
class TSieveForm;
class TUpDown;

// "Page Setup": a graph window's print settings (orientation, margins in
// percent, resolution). Created with the window as owner, it reads the
// window's settings when it is first shown; the caller writes them back
// after OK (ApplyPageSetupForm).
class TPageSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupForm(TSieveForm* owner);

    TRadioGroup* Orientation = nullptr; // "Landscape", "Portrait"
    QLineEdit* LeftEdit = nullptr;
    QLineEdit* TopEdit = nullptr;
    QLineEdit* RightEdit = nullptr;
    QLineEdit* BottomEdit = nullptr;
    TUpDown* LeftSpin = nullptr;
    TUpDown* TopSpin = nullptr;
    TUpDown* RightSpin = nullptr;
    TUpDown* BottomSpin = nullptr;
    QSlider* Resolution = nullptr; // 0 to 100
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;

    // Reads the owner's settings; runs once, when first shown.
    void FormActivate();
    void HelpClick();
    // Closes with OK unless a margin lies outside 0 to 100 percent.
    void OkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TSieveForm* window_;
    bool activated_ = false;
};

// Writes the dialog's settings into a window after OK: Orientation 0 for
// "Landscape" and 1 for any other state, Resolution the track bar position,
// Margins the four spin positions.
void ApplyPageSetupForm(const TPageSetupForm* form, TSieveForm* window);
