#pragma once

#include "records/StandardLists.h"

#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;
class QTableWidget;
class QToolButton;
struct TWorkspace;

// "Sieve Sizes": edits the standard sieves. The dialog works on its own copy
// of the workspace's SieveSizeList and puts it back only when OK is accepted:
// OnAccept then stores the lists, and when it fails the list is put back as
// it was and the dialog stays open with what was typed.
class TSieveSizeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSieveSizeForm(QWidget* owner = nullptr, TWorkspace* workspace = nullptr);

    // The list as the grid last rebuilt it (filled from SieveSizeList).
    QList<TSieveSizes> SizeList;
    // Stores the accepted list; false keeps the dialog open.
    std::function<bool()> OnAccept;

    // Column 0 the designation, column 1 the size in mm; table row r is the
    // grid's data row r + 1 (the header is the table's own header).
    QTableWidget* SizeGrid = nullptr;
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
    void SizeGridExit();
    void OkBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // OK refused: the message, and the cell to put right.
    void RefuseRow(const QString& text, int row, int column);

    TWorkspace* workspace_ = nullptr;
    bool activated_ = false;
};

// True when no two sieves of the dialog's list share a size text or a label;
// otherwise shows the message of the first duplicate and gives false.
bool CheckDuplicateSieveSizes(TSieveSizeForm* form);
