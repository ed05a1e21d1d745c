#pragma once

#include "records/SieveRecord.h"

#include <QDialog>
#include <QStringList>
#include <array>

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

// The test data entry dialog. It works on a copy of an analysis record
// (Sieve): FormActivate fills the controls from it and runs every
// calculation, each change of an input recomputes at once, and OKClick writes
// the controls back into Sieve with the rebuilt result points. It can run
// unshown: create it, give it the hydrometer list and a record, call
// FormActivate and OKClick, and read Sieve back.
class TDataEntryForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataEntryForm(QWidget* owner = nullptr);
    ~TDataEntryForm() override;

    void SetHydrometerClass(THydrometerClass* list) { UserHydrometerList = list; }

    // ---- members
    THydrometerClass* UserHydrometerList = nullptr;
    bool Filling = false;
    bool SieveCumulativeMode = false;
    bool WashedCumulativeMode = false;
    // Effective depth (cm) of the 152H hydrometer for the readings 0 to 60.
    std::array<double, 61> Depth152H{};
    // K factor by temperature (16 to 30 degrees) and specific gravity (2.45 to 2.85).
    std::array<std::array<double, 9>, 15> KTable{};
    double LastTemperature = 20.0;
    // Fraction of the dry sample that passed the sieve used for the split.
    double PassingAtSplit = 0;
    // The moisture weights the user entered; until then they follow the
    // sample weights (the moisture of the whole sample).
    bool AirDriedEntered = false;
    bool OvenDriedEntered = false;
    // The running recalculation (TRecalculation) and the messages it showed.
    int RecalculationDepth = 0;
    QStringList RecalculationMessages;
    TSieve Sieve;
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

    // ---- field handlers
    void WetSampleWeightChange();
    void DrySampleWeightChange();
    void PanWeightChange();
    void SieveGridExit();
    void WeightAfterWashChange();
    void WashedPanWeightChange();
    void WashedGridExit();
    void AirDriedChange();
    void OvenDriedChange();
    void HydrometerWgtChange();
    void HydrometerPanWgtChange();
    void HydrometerWgtRetainedChange();
    void HydrometerGridExit();

    // ---- grid handlers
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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateSievePage();
    void CreateWashedPage();
    void CreateHydrometerPage();
    TColumnGrid* CreateSieveGrid(QWidget* page);
    void SetWashedSheetVisible(bool visible);
    void PlaceSieveRows(const QList<TSieveSizeData>& rows, const QStringList* percents,
                        bool fromFill);
    void DrawSieveCell(TColumnGrid* grid, bool cumulativeMode, QPainter& painter, int col, int row,
                       const QRect& rect);

    bool filledForShowing_ = false;
};

// True when no two sieve rows of the dialog's record share a size or a label;
// shows the message of the first duplicate found.
bool CheckDuplicateSieveRows(TDataEntryForm* form);

// Whether a sieve row of this size is entered with the dry-sieved rows (the
// sieve grid) rather than with the washed rows.
bool SieveRowInSieveGrid(const TSieve& sieve, double size);

// The hydrometer type of a type-list text: 151, 152, the number of the last
// user hydrometer of that name, or `current` when none matches.
int32_t HydrometerTypeFromText(const TDataEntryForm* form, const QString& text, int32_t current);
