#pragma once

#include "forms/SieveKeyList.h"
#include "platform/Dataset.h"
#include "records/SieveRecord.h"

#include <QDialog>
#include <QList>
#include <QString>

struct TWorkspace;

class QCheckBox;
class QPushButton;

// "Select Sieve Analysis": lists the analyses of the project (by sample
// number) for choosing one or a range of them. The caller sets the caption,
// shows PrintSieveBox and PrintDataSheetBox when printing, runs the dialog
// modally and, after OK, reads CurrentSieve or SelectedSieves (and the boxes).
// OK needs a chosen analysis.
class TSelectSieveForm : public QDialog {
    Q_OBJECT
public:
    // The analyses listed are those of the workspace's project database (Data).
    TSelectSieveForm(QWidget* owner, TWorkspace* workspace);

    // One row per analysis (the header is the table's own); a range of rows
    // may be selected. The rows are read from the database as they come on
    // screen.
    TSieveKeyView* SieveList = nullptr;
    // SieveTestData of the project database (the main window's Data); the
    // list reads it in the same order, a screen of rows at a time.
    TDataset SampleTable;
    QCheckBox* PrintSieveBox = nullptr;
    QCheckBox* PrintDataSheetBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Fills the list; an empty project says so and disables OK. Database
    // errors pass to the caller.
    void FormActivate();
    void SieveListDblClick();
    // Closes with OK when an analysis is chosen.
    void OkBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    void UpdateOkBtn();
    bool activated_ = false;
};

// The keys of the selected range, first to last row.
QList<TSieveKey> SelectedSieves(const TSelectSieveForm* form);
// The key of the list's current row (the first selected row when there is no
// current row); empty texts when nothing is chosen.
TSieveKey CurrentSieve(const TSelectSieveForm* form);
