#pragma once

#include "records/SieveRecord.h"

#include <QDialog>
#include <functional>

struct TWorkspace;

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFloatEdit;

// "Sample Information": the sample texts and numbers of an analysis, with a
// way to give the analysis another key. The caller fills it with
// SetSampleInformation, runs it modally and, after OK, when IDsEdited is set,
// first deletes the analysis stored under the old key; then it takes the
// fields back with GetSampleInformation.
class TSampleForm : public QDialog {
    Q_OBJECT
public:
    // The workspace is handed on to the key dialog.
    TSampleForm(QWidget* owner, TWorkspace* workspace);

    QLineEdit* BoreholeID = nullptr; // read only: changed through EditID
    QLineEdit* SampleID = nullptr;
    QLineEdit* TestID = nullptr;
    QPlainTextEdit* Description = nullptr;
    QLineEdit* Location = nullptr;
    QLineEdit* Source = nullptr;
    QLineEdit* Client = nullptr;
    QLineEdit* CollectedBy = nullptr;
    QLineEdit* UserDefined1 = nullptr;
    TFloatEdit* Northing = nullptr;
    TFloatEdit* Easting = nullptr;
    TFloatEdit* Depth = nullptr;
    TFloatEdit* Length = nullptr;
    QPushButton* EditID = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    // The key was changed in this showing of the dialog.
    bool IDsEdited = false;

    void FormActivate();
    // Asks, then takes a new key through the New Sieve Analysis dialog, which
    // refuses a key already used in the project.
    void EditIDClick();
    void OkBtnClick();
    void HelpBtnClick();

    // Called at OK, before the dialog leaves the screen: the caller takes the
    // result there, so that the window it changes repaints without waiting
    // for the hiding of the dialog's controls.
    std::function<void()> Accepting;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TWorkspace* workspace_ = nullptr;
};

// Fills the dialog from a record: the key, the texts and the numbers.
void SetSampleInformation(TSampleForm* form, const TSieve& sieve);
// Writes the dialog's key, texts and numbers into a record.
void GetSampleInformation(const TSampleForm* form, TSieve& sieve);
