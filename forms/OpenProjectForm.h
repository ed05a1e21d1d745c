#pragma once

#include "platform/Dataset.h"
#include "records/CurrentProject.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
struct TWorkspace;

// The Open Project dialog: the master project list, one row chosen. OK
// leaves the chosen project in Chosen for the caller to open.
class TOpenProjectForm : public QDialog {
    Q_OBJECT
public:
    // The list is the workspace's master project list (Projects).
    TOpenProjectForm(QWidget* owner, TWorkspace* workspace);

    TDataset ProjectTable;
    QTableWidget* DBGrid1 = nullptr;
    // The navigator: first, prior, next and last row.
    QWidget* DBNavigator1 = nullptr;
    QPushButton* NavFirst = nullptr;
    QPushButton* NavPrior = nullptr;
    QPushButton* NavNext = nullptr;
    QPushButton* NavLast = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn3 = nullptr; // Help

    // The project chosen by OK.
    TCurrentDb Chosen;

    // Opens the list with its first row current.
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

    // The current row of the list (and of ProjectTable); -1 when it is empty.
    int CurrentRow() const;
    void SetCurrentRow(int row);

protected:
    // Reads the rows of ProjectTable into the grid.
    void FillGrid();
    // ProjectTable on the grid's current row.
    void GotoCurrentRow();
    TWorkspace* workspace_;
};
