#pragma once

#include "records/UserHydrometers.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QToolBar;
class QAction;
class TColumnGrid;

// The editor of the user-defined hydrometers ("British Standard Hydrometers").
// It edits a copy of the list: SetHydrometerClass before showing,
// GetHydrometerClass after OK. OnAccept, when set, stores the list at OK;
// when it fails the dialog stays open with what was typed.
class TUserDefinedHydrometerForm : public QDialog {
    Q_OBJECT
public:
    explicit TUserDefinedHydrometerForm(QWidget* owner = nullptr);

    void SetHydrometerClass(THydrometerClass list) { EditList = std::move(list); }
    THydrometerClass GetHydrometerClass() const { return EditList; }

    THydrometerClass EditList;
    // Stores the list OK took from the grid; false keeps the dialog open.
    std::function<bool()> OnAccept;
    int32_t SelectedRow = 0;
    int32_t SelectedCol = 0;

    TColumnGrid* Grid = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* InsertBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Fills the grid from EditList; runs once per showing unless a caller ran it.
    void FormActivate();
    void GridSelectCell(int col, int row, bool& canSelect);
    void InsertBtnClick();
    void DeleteBtnClick();
    // Takes every complete row into EditList; the dialog then closes with OK.
    // A row with some cells filled and others empty keeps it open, with a
    // message naming the row.
    void OkBtnClick();
    void CancelBtnClick() {}

    // All five cells of a grid row hold text.
    bool IsRowComplete(int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool RefuseHalfFilledRow();

    bool filledForShowing_ = false;
    // The number of the hydrometer each grid row was filled from (0 for the
    // header and for rows added since): a row whose name stays is that
    // hydrometer, even when another has the same name.
    QList<int32_t> rowNumbers_;
};
