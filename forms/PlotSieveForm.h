#pragma once

#include "forms/SelectSieveForm.h"
#include "records/SieveRecord.h"

#include <QDialog>

struct TWorkspace;

class QCheckBox;
class QPushButton;
class QTableWidget;

// "Plot Sieve Analysis Results": chooses up to four further analyses to plot
// with the current one. The caller copies the window's record into Sieve, sets
// PlotCurrent, runs the dialog modally and, after OK, reads PlotCurrent and,
// for t = 1..4, SeriesRowActive / SeriesRowKey.
class TPlotSieveForm : public QDialog {
    Q_OBJECT
public:
    // The workspace is handed on to the analysis selection.
    TPlotSieveForm(QWidget* owner, TWorkspace* workspace);

    QCheckBox* PlotCurrent = nullptr;
    // Four rows (table rows 0..3 are the series rows 1..4); columns "Borehole
    // ID", "Sample ID", "Test ID", "Select". Only the "Select" column takes
    // the current cell.
    QTableWidget* SeriesGrid = nullptr;
    QPushButton* SelectBtn = nullptr; // laid over the current "Select" cell
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    TSieve Sieve; // the window's record, handed in; not used by the dialog

    void SeriesGridClick();
    // Whether the cell may become the current one.
    bool SeriesGridSelectCell(int column, int row) const;
    void SelectBtnClick();
    void OkBtnClick();
    void HelpBtnClick();

private:
    TWorkspace* workspace_ = nullptr;
    bool movingBack_ = false;
};

inline constexpr int kPlotSeriesRows = 4;
inline constexpr int kSelectColumn = 3;

// Series row t (1..4) was given an analysis ("Active" in its fourth column).
bool SeriesRowActive(const TPlotSieveForm* form, int t);
// The key in series row t (1..4).
TSieveKey SeriesRowKey(const TPlotSieveForm* form, int t);
