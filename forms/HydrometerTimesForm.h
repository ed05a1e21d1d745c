#pragma once

#include "records/StandardLists.h"

#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;
class QTableWidget;
class QToolButton;
struct TWorkspace;

// "Hydrometer Times": edits the standard reading times. The dialog works on
// its own copy of the workspace's HydrometerTimeList and puts it back only
// when OK is accepted: OnAccept then stores the lists, and when it fails the
// list is put back as it was and the dialog stays open with what was typed.
class THydrometerTimes : public QDialog {
    Q_OBJECT
public:
    explicit THydrometerTimes(QWidget* owner = nullptr, TWorkspace* workspace = nullptr);

    // The list as the grid last rebuilt it (filled from HydrometerTimeList).
    QList<TTimes> TimeList;
    // Stores the accepted list; false keeps the dialog open.
    std::function<bool()> OnAccept;

    // One column, the time in minutes; table row r is the grid's data row r + 1.
    QTableWidget* TimeGrid = nullptr;
    QToolButton* StartBtn = nullptr;
    QToolButton* PrevBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* EndBtn = nullptr;
    QToolButton* InsertBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void FormActivate();
    void StartBtnClick();
    void PrevBtnClick();
    void NextBtnClick();
    void EndBtnClick();
    void InsertBtnClick();
    void DeleteBtnClick();
    void TimeGridExit();
    void OkBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    bool activated_ = false;
};

// True when no two times of the dialog's list read the same as single-precision
// text; otherwise shows the message and gives false.
bool CheckDuplicateTimes(THydrometerTimes* form);
