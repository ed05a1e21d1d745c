#pragma once

#include "page/GraphDocument.h"
#include "page/GraphPage.h"
#include "records/SieveRecord.h"
#include "records/SieveStore.h"
#include "records/Template.h"
#include "records/TemplateStore.h"

#include <QMdiSubWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class TCanvas;
class TChart;
class TChartView;
class TLineSeries;
class TChartAxis;
class THydrometerClass;
struct TWorkspace;

// The kinds of graph window: one showing a sieve analysis, or one showing a
// graph template being edited. The window's kind is its page's.
using TGraphWindowKind = TGraphPageKind;

// The graph window: a child of the main window's frame, a view of its page.
class TSieveForm : public QMdiSubWindow {
    Q_OBJECT
public:
    using SieveInfo = TSieveInfo;

    // A window that shows a document: a new, empty one, or the one the
    // program has loaded (the window takes it over).
    explicit TSieveForm(QWidget* owner = nullptr);
    explicit TSieveForm(std::unique_ptr<TGraphDocument> document, QWidget* owner = nullptr);
    ~TSieveForm() override;

    void SetHydrometerClass(THydrometerClass* list) { UserHydrometerList = list; }
    // What the program hands the window: its databases (the stores are bound
    // to them), its preferences and its user hydrometers.
    void SetWorkspace(TWorkspace* workspace);

private:
    std::unique_ptr<TGraphDocument> document_;

public:
    // ---- members
    // What the window shows and edits: its document, which holds the page
    // (drawn on Graph1), the stores it is read from and saved to, the undo
    // snapshots and the saved state. Every edit goes through Document.Edit;
    // the members below are the document's, under the window's names.
    TGraphDocument& Document;
    TWorkspace*& Workspace = Document.Workspace;
    THydrometerClass*& UserHydrometerList = Document.UserHydrometerList;
    bool& Recalculate = Document.Recalculate;
    TGraphPage& Page = Document.Page;
    // Set by the creator.
    TGraphWindowKind& Kind = Page.Kind;
    QStringList& SieveUndoFiles = Document.SieveUndoFiles;
    QStringList& TemplateUndoFiles = Document.TemplateUndoFiles;
    int& UndoSerial = Document.UndoSerial;
    const bool& Saved = Document.Saved;
    bool& NotYetStored = Document.NotYetStored;
    bool ZoomInMode = false;
    bool ZoomOutMode = false;
    bool& PlotCurrent = Document.PlotCurrent;
    using StoredKey = TSieveKey;
    std::optional<StoredKey>& RenamedFrom = Document.RenamedFrom;
    // The rows of its analysis as the window last read or stored them: a save
    // over rows that another window or copy of the program stored since asks
    // first.
    TKnownSieveRows& KnownStored = Document.KnownStored;

    // ---- components
    // The window's chart (owned by the window) and the view that shows it in
    // the client area; the view's clicks reach FormMouseDown.
    TChart* Graph1 = nullptr;
    TChartView* GraphView = nullptr;
    // Series1 .. Series5: result curves of slots 0 .. 4; Series6 and Series7:
    // lower and upper limits of the specification envelope; Series8 unused.
    TLineSeries& Series(int n) const; // n from 1 to 8
    TLineSeries& Series1() const { return Series(1); }
    TLineSeries& Series6() const { return Series(6); }
    TLineSeries& Series7() const { return Series(7); }

    // Menus of the two kinds; the creator picks the pair with SetMenus. The
    // main menus are the "&Edit" menus merged into the main window's menu bar.
    // The undo items of the Edit menus follow the main window's undo buttons.
    QMenu* TemplateMenu = nullptr;
    QAction* UndoTemplateMenuItem = nullptr;
    QAction* LayoutMenuItem = nullptr;
    QAction* GraphMenuItem = nullptr;
    QAction* HeaderMenuItem = nullptr;
    QAction* LegendMenuItem = nullptr;
    QAction* PageSetupMenuItem = nullptr;
    QMenu* TemplatePopupMenu = nullptr;
    QAction* SaveTemplatePopupMenuItem = nullptr;
    QAction* CloseTemplatePopupMenuItem = nullptr;
    QAction* LayoutPopupMenuItem = nullptr;
    QAction* GraphPopupMenuItem = nullptr;
    QAction* HeaderPopupMenuItem = nullptr;
    QAction* LegendPopupMenuItem = nullptr;
    QAction* PageSetupPopupMenuItem = nullptr;
    QMenu* SieveMenu = nullptr;
    QAction* UndoSieveMenuItem = nullptr;
    QAction* SampleInformationMenuItem = nullptr;
    QAction* TestDataMenuItem = nullptr;
    QAction* PlotResultsMenuItem = nullptr;
    QAction* DataSheetMenuItem1 = nullptr;
    QMenu* SievePopupMenu = nullptr;
    QAction* SavePopupMenuItem = nullptr;
    QAction* ClosePopupMenuItem = nullptr;
    QAction* SampleInformationPopupMenuItem = nullptr;
    QAction* TestDataPopupMenuItem = nullptr;
    QAction* PlotResultsPopupMenuItem = nullptr;
    QAction* DataSheetMenuItem = nullptr;
    // The main menu and pop-up menu of this window (TemplateMenu and no pop-up
    // until the creator sets them).
    void SetMenus(QMenu* mainMenu, QMenu* popupMenu);
    QMenu* WindowMenu() const { return mainMenu_; }
    QMenu* PopupMenu() const { return popupMenu_; }

    // The stores this window reads and writes through: the template store on
    // the program database, the sieve store on the project database (both
    // bound by SetWorkspace).
    TTemplateStore& TemplateStore = Document.TemplateStore;
    TSieveStore& SieveStore = Document.SieveStore;

    // ---- handlers
    // Runs when the window becomes the active child in place of another (not
    // when focus comes back to it from a dialog): clears Recalculate, asks for
    // a command-state update and sets the level-2 controls of the toolbars.
    void FormActivate();
    // Closing by the close box (close()): the save question for unsaved
    // changes, then the undo files are deleted. Gives false when the window
    // stays open, which a failed save does.
    bool FormClose();
    void FormDestroy();
    // A mouse press in the client area, in chart coordinates.
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    // The limit on panning the chart (false refuses the scroll).
    bool Graph1AllowScroll(const TChartAxis& axis, double newMinimum, double newMaximum);
    // The chart's paint events, handing over to the page's painter: the
    // envelope's shading before the series, the rest of the page after them.
    void Graph1BeforeDrawSeries(TCanvas& canvas);
    void Graph1AfterDraw(TCanvas& canvas);

    // Commands of the window's menus.
    void UndoMenuItemClick();
    void LayoutMenuItemClick();
    void GraphMenuItemClick();
    void HeaderMenuItemClick();
    void LegendMenuItemClick();
    void PageSetupMenuItemClick();
    void SaveTemplatePopupMenuItemClick();
    void CloseTemplatePopupMenuItemClick();
    void SampleInformationMenuItemClick();
    void TestDataMenuItemClick();
    void PlotResultsMenuItemClick();
    void DataSheetMenuItemClick();
    void SavePopupMenuItemClick();
    void ClosePopupMenuItemClick();

    // Removes the window without the save question and keeps its undo files
    // (the Close command).
    void DestroyWithoutClosing();

    // The size Cascade gives the window: three quarters of the frame's
    // client area (720 x 540 outside a frame).
    QSize sizeHint() const override;

signals:
    // What the frame the window lives in (the main window) follows: a new
    // main menu while the window is the active one, an activation (the
    // commands and the toolbars' window controls follow the window's kind),
    // a change the command state may depend on, the Close command of the
    // pop-up menu, and whether the window has a snapshot to undo to.
    void MenuChanged(QMenu* menu);
    void Activated();
    void CommandsChanged();
    void CloseRequested();
    void UndoAvailable(bool available);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Repaints the window after a change of its document.
    void DocumentChanged();
    void CreateMenus();
    void SubWindowActivated();
    void CreateGraph();

    QMenu* mainMenu_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    bool closingWithoutQuestion_ = false;
};

// Gives the window, its template and its record the built-in defaults; the
// three keys of the record stay.
void ResetSieveForm(TSieveForm* form);
// Fills SeriesInfo row 0 from the current project and the window's record.
void UpdateSieveInfo(TSieveForm* form);

// "Sample: <sample> Test: <test>".
QString SieveWindowCaption(const TSieve& sieve);
// "Template: <name>".
QString TemplateWindowCaption(const QString& name);
