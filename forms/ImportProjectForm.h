#pragma once

#include "platform/Dataset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
struct TWorkspace;

// The Import Project dialog: lists an existing project database under a
// new, unique project ID.
class TImportProjectForm : public QDialog {
    Q_OBJECT
public:
    // The project goes into the workspace's master project list.
    TImportProjectForm(QWidget* owner, TWorkspace* workspace);

    TDataset ProjectTable; // the rows of one project number
    QLineEdit* ProjectNumber = nullptr;
    QLineEdit* ProjectName = nullptr;
    QLineEdit* Directory = nullptr;
    QPushButton* ProjectBtn = nullptr;
    QPushButton* DirBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CANCELBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Backs up the master project database and empties the edits.
    void FormActivate();
    // Refuses an ID already listed; gives whether it was accepted.
    bool ProjectNumberExit();
    void ProjectBtnClick();
    void DirBtnClick();
    void OKBtnClick();
    void CANCELBtnClick();
    void HelpBtnClick();

    static constexpr int HelpContext = 214;

private:
    TWorkspace* workspace_;
};
