#pragma once

#include "forms/SheetDocument.h"
#include "records/GradingSpecifications.h"
#include "records/SieveRecord.h"

#include <QDialog>
#include <functional>

struct TWorkspace;

class QAction;
class QPainter;
class QPrinter;
class QTextEdit;
class QToolBar;
struct TGraphPage;

// "Sieve Data Sheet": the printable report of one sieve analysis, an editable
// document with a toolbar and a print preview. The creator copies the
// analysis into Sieve and points SieveWindow at the page of its graph window
// (whose template names the specification), then either shows the window
// modally (it builds itself on its first showing) or calls FormActivate and
// PrintReport without showing it.
class TSieveDataSheet : public QDialog {
    Q_OBJECT
public:
    // The specification comes from the workspace's program database; saved
    // files go to its default folder.
    TSieveDataSheet(QWidget* owner, TWorkspace* workspace);

    TSieve Sieve; // copy of the analysis, read only
    // What the analysis's graph window shows, read for its template; not owned.
    const TGraphPage* SieveWindow = nullptr;
    bool HydrometerPresent = false;
    TSpecification SheetSpec;
    // Highest index in Results[0] of a point found by FindPercentPassing,
    // then advanced once per hydrometer reading.
    int LastSievePoint = 0;
    // The content of the last build, as laid out in Report.
    TSheetDocument Sheet;

    QToolBar* WPToolBar1 = nullptr;
    QAction* ExitBtn = nullptr;
    QAction* PrintBtn = nullptr;
    QAction* PreviewBtn = nullptr;
    QTextEdit* Report = nullptr;

    // Builds the document into Report, replacing what it held.
    void FormActivate();
    // Draws the page header: the page number, then the Test ID and Sample ID
    // lines, in device units of the canvas.
    void ReportPrintHeader(QPainter& canvas, int pageNumber, int left, int top, int width);
    void PreviewBtnClick();
    // Prints through the printer dialog, or to a PDF file where no printer exists.
    void PrintBtnClick();
    void WPToolBar1IconSelection(QAction* icon);
    // The toolbar's lists changed: the document follows by itself.
    void WPToolBar1Change() {}
    // Whether the sieve used for a split is counted with the dry-sieved rows,
    // as the workspace's preference says.
    bool IncludeSplitSieve() const;
    // The number of the workspace's open project (empty without one).
    QString ProjectNumber() const;
    // The program database the specification is read from (none without a
    // workspace).
    TDatabase* ProgramDatabase() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWorkspace* workspace_ = nullptr;
    bool built_ = false;
};

// PercentPassing of the first point of Results[0] whose Size equals `size`
// exactly, -9 when none does; raises LastSievePoint to the point's index.
double FindPercentPassing(TSieveDataSheet* sheet, double size);
// Reads the specification SieveWindow's template names into SheetSpec; errors
// leave what was read and are dropped.
void LoadSpecification(TSieveDataSheet* sheet);
// "lower-upper" of the specification row with the label (both trimmed), or a
// single blank.
QString SpecRangeText(const TSieveDataSheet* sheet, const QString& label);
// Weight retained on the sieves whose rows the split sends to the washed
// grid, as the data entry dialog places them (0 unless the sample was split).
double WeightAfterSieving(const TSieveDataSheet* sheet);
// Any hydrometer reading other than 0.
bool HasHydrometerData(const TSieveDataSheet* sheet);
// The document of the sheet (sets HydrometerPresent, LastSievePoint, SheetSpec).
TSheetDocument BuildDataSheet(TSieveDataSheet* sheet);

// Paints Report page by page on the painter's device (US letter, portrait,
// the device's origin at the paper's corner), with the page header on every
// page; newPage runs between pages. Gives the number of pages.
int PaintReport(TSieveDataSheet* sheet, QPainter& painter, const std::function<void()>& newPage);
// Sets the printer to the sheet's page and prints Report on it.
void PrintReport(TSieveDataSheet* sheet, QPrinter& printer);
