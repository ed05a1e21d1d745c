#pragma once

#include "analysis/Specifications.h"

#include <QDialog>
#include <QList>
#include <cstdint>

struct TWorkspace;

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Specifications": browses, adds, deletes and edits the grading
// specifications in memory; OK stores what was changed in tables Specs and
// SpecData. The caller runs it with dlg::execModal and reads nothing back.
class TSpecForm : public QDialog {
    Q_OBJECT
public:
    // The specifications edited are the workspace's (its program database).
    TSpecForm(QWidget* owner, TWorkspace* workspace);

    QList<TSpecification> SpecificationList;
    // The list as read at activation: OK stores what changed since.
    QList<TSpecification> LoadedList;
    int32_t CurrentSpec = 0;

    QLineEdit* SpecID = nullptr;
    QLineEdit* SpecName = nullptr;
    QLineEdit* Agency = nullptr;
    QPlainTextEdit* Description = nullptr;
    // Columns: sieve label, size (mm), lower limit, upper limit.
    QTableWidget* Grid = nullptr;
    QComboBox* SpecCombo = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* PrevBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* EndBtn = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Loads the list from the database; runs once, when first shown.
    void FormActivate();
    void StartBtnClick();
    void PrevBtnClick();
    void NextBtnClick();
    void EndBtnClick();
    void SpecComboChange();
    void InsertBtnClick();
    void DeleteBtnClick();
    void OkBtnClick();
    // Help on this form: HelpContext of the help file (no viewer is wired yet).
    void HelpBtnClick();
    static constexpr int HelpContext = 229;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    // The edits and the grid into the specification shown.
    void StoreShownSpec();
    // The specification at CurrentSpec into the edits and the grid.
    void ShowSpec();
    void FillCombo();
    bool HasCurrent() const;
    // Shows the first new or changed specification that no grading could use
    // (limits outside 0..100 or crossed, a SpecID used twice) with its message.
    bool CheckChangedSpecs();
    int LastPosition() const { return static_cast<int>(SpecificationList.size()) - 1; }
    bool activated_ = false;
};
