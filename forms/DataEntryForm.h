#pragma once

#include "analysis/TestSheet.h"
#include "records/SieveRecord.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TColumnGrid;
class TFloatEdit;
class THydrometerClass;
class TRealSpinEdit;
class TSheetNumber;

// The test data entry dialog: a view of a test sheet (TTestSheet), which does
// the calculations. It works on a copy of an analysis record (Sieve):
// FormActivate fills the sheet from it, each change of an input recomputes at
// once, and OKClick writes the sheet back into Sieve with the rebuilt result
// points. Its controls show the sheet's fields and cells as the sheet changes
// them, and hand it what the user changes.
class TDataEntryForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataEntryForm(QWidget* owner = nullptr);
    ~TDataEntryForm() override;

    void SetHydrometerClass(const THydrometerClass* list) { Sheet.UserHydrometerList = list; }
    // The preference that shows the split sieve's row in the sieve grid too
    // (on until the creator hands in the program's).
    void SetIncludeSplitSieve(bool include) { Sheet.IncludeSplitSieve = include; }

    // ---- members
    TTestSheet Sheet;
    // The record the dialog works on.
    TSieve& Sieve = Sheet.Sieve;
    // The dialog's result as OKClick leaves it: Accepted, or Rejected (0) when
    // the duplicate check keeps the dialog open.
    int ModalResult = 0;

    // The cell last selected in either sieve grid, shared by every dialog.
    static int SelectedRow;
    static int SelectedCol;

    // ---- controls
    QTabWidget* PageControl1 = nullptr;
    QWidget* SieveSheet = nullptr;
    QWidget* WashedSieve1 = nullptr;
    QWidget* Hydrometer = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Sieve Data
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit* TestedBy = nullptr;
    QLineEdit* UserDefined = nullptr;
    QCheckBox* SplitSample = nullptr;
    QComboBox* SplitSieveCombo = nullptr;
    TFloatEdit* WetSampleWeight = nullptr;
    TFloatEdit* DrySampleWeight = nullptr;
    TFloatEdit* PanWeight = nullptr;
    TFloatEdit* CalcWeight = nullptr;
    TColumnGrid* SieveGrid = nullptr;

    // Washed Sieve
    TFloatEdit* WeightAfterWash = nullptr;
    TFloatEdit* WashedPanWeight = nullptr;
    TFloatEdit* WashedSampleWeight = nullptr;
    TFloatEdit* CalcWashedWeight = nullptr;
    TFloatEdit* Accuracy = nullptr;
    TColumnGrid* WashedGrid = nullptr;

    // Hydrometer
    TFloatEdit* AirDried = nullptr;
    TFloatEdit* OvenDried = nullptr;
    TFloatEdit* CorFactor = nullptr;
    TFloatEdit* HydrometerWgt = nullptr;
    TFloatEdit* HydrometerPanWgt = nullptr;
    TFloatEdit* HydrometerSampleWgt = nullptr;
    TFloatEdit* HydrometerWgtRetained = nullptr;
    QRadioButton* PercentTotal = nullptr;
    QRadioButton* PercentHydro = nullptr;
    TFloatEdit* CorWeight = nullptr;
    TRealSpinEdit* SpecificGravity = nullptr;
    QComboBox* HydrometerTypeList = nullptr;
    TColumnGrid* HydrometerGrid = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    // ---- fill and OK
    // Fills every control from Sieve and runs the calculations. Runs at the
    // first showing unless a caller already ran it for this showing.
    void FormActivate();
    // Writes the controls back into Sieve, rebuilds its result points and
    // checks for duplicate sieves (ModalResult 0 when one is found).
    void OKClick();

    // ---- split
    void SplitSampleClick();
    void SplitSieveComboChange();

    // ---- change handlers of the fields, each bound to its field's change
    // (the wet weight's change recomputes as the sheet binds it)
    void DrySampleWeightChange();
    void PanWeightChange();
    void WeightAfterWashChange();
    void WashedPanWeightChange();
    void AirDriedChange();
    void OvenDriedChange();
    void HydrometerWgtChange();
    void HydrometerPanWgtChange();
    void HydrometerWgtRetainedChange();

    // ---- grid handlers
    void SieveGridExit();
    void WashedGridExit();
    void HydrometerGridExit();

    void SieveGridDrawCell(QPainter& painter, int col, int row, const QRect& rect);
    void WashedGridDrawCell(QPainter& painter, int col, int row, const QRect& rect);
    void SieveGridSelectCell(int col, int row, bool& canSelect);
    void WashedGridSelectCell(int col, int row, bool& canSelect);
    void SieveGridClick();
    void WashedGridClick();
    void SieveGridKeyUp(int key);
    void WashedGridKeyUp(int key);
    void HydrometerGridDrawCell(QPainter& painter, int col, int row, const QRect& rect);
    void HydrometerGridSelectCell(int col, int row, bool& canSelect);
    void HydrometerGridCellChanging(int oldRow, int oldCol, int newRow, int newCol, bool& allow);
    void InsertBtnClick();
    void DeleteBtnClick();
    void HydrometerTypeListChange();
    void PercentTotalClick();
    void HelpBtnClick();

    // Whether the "Washed Sieve" page is shown.
    bool WashedSheetVisible() const;

    // Called at OK, before the dialog leaves the screen: the caller takes the
    // result there, so that the window it changes repaints without waiting
    // for the hiding of the dialog's controls.
    std::function<void()> Accepting;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateSievePage();
    void CreateWashedPage();
    void CreateHydrometerPage();
    TColumnGrid* CreateSieveGrid(QWidget* page);
    void SetWashedSheetVisible(bool visible);
    void DrawSieveCell(TColumnGrid* grid, bool cumulativeMode, QPainter& painter, int col, int row,
                       const QRect& rect);
    // Joins the controls to the sheet: each shows what the sheet holds, and
    // what the user does goes to the sheet.
    void BindSheet();
    void BindNumber(TFloatEdit* edit, TSheetNumber& field);
    // Shows the sheet's controls other than the numeric fields and the grids.
    void ShowControls();
    // Refuses impossible entries where they are typed: a field or a grid cell
    // that is left with one, and OK while one stands.
    void BindEntryChecks();
    // Leaving a grid whose current cell holds an impossible entry: the message,
    // and the grid takes the focus back.
    void KeepRefusedCell(TColumnGrid* grid);
    // The OK button with an impossible entry anywhere, or one just typed into
    // the field with the focus: its message, its page and its control. True
    // when one was found.
    bool ShowRefusedEntry();
    TColumnGrid* GridOf(const TCellTable* table) const;

    bool filledForShowing_ = false;
    // How often OK has looked for an impossible entry: a grid left for OK
    // leaves the telling to OK.
    int refusalChecksByOk_ = 0;
    // The fields the user types into, by the sheet's field each shows.
    QHash<const TSheetNumber*, TFloatEdit*> typedFields_;
};
