#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMainForm;

// The preferences dialog: the background colour and three switches on the
// page "Other", the database and default folders on "Directories".
class TPreferencesForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreferencesForm(TMainForm* owner);

    QTabWidget* PageControl = nullptr;
    QPushButton* ColorBtn = nullptr;
    QFrame* ColorBox = nullptr;
    QCheckBox* SkipIntro = nullptr;
    QCheckBox* ExtendLine = nullptr;
    QCheckBox* IncludeSplitSieveCheckbox = nullptr;
    QLineEdit* DatabaseDir = nullptr;
    QPushButton* DataBtn = nullptr;
    QLineEdit* DefaultDir = nullptr;
    QPushButton* DefBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // The colour ColorBox shows (red in the lowest byte).
    uint32_t BoxColor() const { return boxColor_; }
    void SetBoxColor(uint32_t color);

    // Shows the main window's preferences.
    void FormActivate();
    // Takes the preferences over and stores them; a changed database folder
    // re-points the connections and reloads the reference data.
    void OkBtnClick();
    void DataBtnClick();
    void DefBtnClick();
    void ColorBtnClick();
    void HelpBtnClick();
    void ExtendLineClick() {}

    static constexpr int HelpContext = 233;

private:
    TMainForm* main_;
    uint32_t boxColor_ = 0;
};
