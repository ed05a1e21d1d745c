#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class TMainForm;

// The start-up screen: five choices, each closing the screen with its own
// result, and the box that skips the screen at the next start.
class TStartUpForm : public QDialog {
    Q_OBJECT
public:
    enum Choice {
        HelpChoice = 101,
        NewChoice = 102,
        ExistingChoice = 103,
        LastChoice = 104,
        SkipChoice = 105
    };

    explicit TStartUpForm(TMainForm* owner);

    QPushButton* WizardBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* OpenBtn = nullptr;
    QPushButton* ExistingBtn = nullptr;
    QPushButton* SkipBtn = nullptr;
    QCheckBox* ShowScreen = nullptr;

    // Acts on the choice the screen closed with: stores the check box in
    // SkipIntro and the preferences, then help, a new project, an existing
    // project, the last project or nothing.
    void FormClose(int modalResult);

protected:
    void reject() override {} // only the buttons leave the screen

private:
    TMainForm* main_;
};
