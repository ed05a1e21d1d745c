#pragma once

#include "platform/Dataset.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
struct TCurrentDb;
struct TWorkspace;

// Enables or disables an edit; a disabled edit takes the tooltip background.
void SetEditEnabled(QLineEdit* edit, bool enabled);

// The New Project dialog: a unique ID first, then the project's name,
// location, folder and reference grid. OK creates the project and opens it.
class TNewProjectForm : public QDialog {
    Q_OBJECT
public:
    // The project goes into the workspace's master project list; OK then
    // hands it to openProject, which opens it as the program's project.
    TNewProjectForm(QWidget* owner, TWorkspace* workspace,
                    std::function<void(const TCurrentDb&)> openProject);

    TDataset ProjectTable;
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
    TWorkspace* workspace_;
    std::function<void(const TCurrentDb&)> openProject_;
};
