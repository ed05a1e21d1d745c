#pragma once

#include "platform/Dataset.h"

#include <QDialog>

struct TWorkspace;

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Enter Template Name": shows the stored templates and asks for a name that
// none of them has. The caller sets the caption and empties NameEdit, runs it
// with dlg::execModal and, after OK, reads NameEdit.
class TTemplateNameForm : public QDialog {
    Q_OBJECT
public:
    // The names listed are those of the workspace's program database.
    TTemplateNameForm(QWidget* owner, TWorkspace* workspace);
    ~TTemplateNameForm() override;

    QLabel* Label2 = nullptr;
    QListWidget* TemplateList = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    // All of table Templates, on the program database.
    TDataset TemplateTable;

    // Lists the names; runs once, when the dialog is first shown.
    void FormActivate();
    // Refuses an empty name and one already stored; otherwise closes with OK.
    void OkBtnClick();
    // Opens the help at this form's topic (HelpContext).
    void HelpBtnClick();
    static constexpr int HelpContext = 290;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    bool activated_ = false;
};
