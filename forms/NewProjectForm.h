#pragma once

#include "platform/Dataset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TMainForm;

// Enables or disables an edit; a disabled edit takes the tooltip background.
void SetEditEnabled(QLineEdit* edit, bool enabled);

// The New Project dialog: a unique ID first, then the project's name,
// location, folder and reference grid. OK creates the project and opens it.
class TNewProjectForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewProjectForm(TMainForm* owner);

    TQxDaoDataset ProjectTable;
    QLineEdit* ProjectNumber = nullptr;
    QLineEdit* ProjectName = nullptr;
    QLineEdit* Location = nullptr;
    QLineEdit* Directory = nullptr;
    QPushButton* DirBtn = nullptr;
    QLineEdit* Grid = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CANCELBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void FormActivate();
    // Refuses an empty, unusable or used ID; gives whether it was accepted.
    bool ProjectNumberExit();
    void DirBtnClick();
    void OKBtnClick();
    void CANCELBtnClick();
    void HelpBtnClick();

    static constexpr int HelpContext = 205;

protected:
    void reject() override; // Esc asks as Cancel does

private:
    TMainForm* main_;
};
