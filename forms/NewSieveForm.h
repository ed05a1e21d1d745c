#pragma once

#include "forms/SieveKeyList.h"
#include "platform/Dataset.h"

#include <QDialog>

struct TWorkspace;

class QLineEdit;
class QPushButton;

// "New Sieve Analysis": asks for the key of a new analysis and refuses a key
// already used in the project. The caller empties the three edits, runs the
// dialog modally and, after OK, reads the three edits (trimmed by OK).
class TNewSieveForm : public QDialog {
    Q_OBJECT
public:
    // The keys listed are those of the workspace's project database (Data).
    TNewSieveForm(QWidget* owner, TWorkspace* workspace);

    // The keys already used, one row each (the header is the table's own),
    // read from the database as they come on screen.
    TSieveKeyView* SieveList = nullptr;
    QLineEdit* BoreholeID = nullptr;
    QLineEdit* SampleID = nullptr;
    QLineEdit* TestID = nullptr;
    // Table Sieves of the project database (the main window's Data).
    TDataset SampleTable;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Fills the list from Sieves; database errors pass to the caller.
    void FormActivate();
    void OkBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    bool activated_ = false;
};
