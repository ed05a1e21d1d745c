#pragma once

#include "platform/Dataset.h"
#include "records/BackgroundBackup.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QBasicTimer>
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>

class QMdiArea;
class QMenuBar;
class QStatusBar;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TSieveForm;

// The main window: the frame of the graph windows, owner of the workspace
// (the open project, the three database connections, the standard lists and
// the preferences that change results), of the other preferences, the
// toolbars, the menus and the command timer. Exactly one exists, reached
// through MainForm.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The program's own window leaves the checks and reading of the shared
    // databases (deferSharedDatabases) until it has painted for the first
    // time, ahead of the first-show road; every other window does them here.
    explicit TMainForm(QWidget* owner = nullptr, bool deferSharedDatabases = false);
    ~TMainForm() override;

    // What the windows and dialogs beneath are handed. Declared first, so
    // that it outlives everything else the window holds.
    const std::unique_ptr<TWorkspace> Workspace = std::make_unique<TWorkspace>();

    // ---- data members
    int32_t CommandTimerId = 0;
    bool UpdateCommandsFlag = false;
    // preferences
    QString LastProject;
    QString LastProjectName;
    QString LastProjectDirectory;
    QString LastTemplate;
    uint32_t BackgroundColor = 0;
    bool SkipIntro = false;

    // ---- file dialogs with their design settings; the commands that use
    // them set their own title, folder, filter and extension
    dlg::FileRequest OpenDialog;
    dlg::FileRequest SaveDialog;
    dlg::FileRequest SaveBitmapDialog;
    dlg::FileRequest SaveMetafileDialog;

    // The open project's backup copy, refreshed while the user works.
    TBackgroundBackup ProjectBackup;

    // Arguments of the command line, the program itself left out.
    QStringList CommandLineArgs;

    // ---- the frame
    QMdiArea* MdiArea = nullptr;
    // The status bar: hidden until a project's backup copy reports on it.
    QStatusBar* StatusLine = nullptr;
    // Graph windows, in the frame's order (oldest first).
    QList<TSieveForm*> GraphWindows() const;
    // The active graph window, or nullptr when the active child is none.
    TSieveForm* ActiveGraphWindow() const;
    // Adds a graph window to the frame and shows it; a window without a
    // workspace is handed this one.
    void AddGraphWindow(TSieveForm* form);

    // Which graph windows a command closes: all, or those of one kind.
    enum GraphWindowKind { AllWindows = -1, SieveWindows = 0, TemplateWindows = 1 };
    // Closes the graph windows of one kind (or all), last to first, each
    // through its own closing with the save question. Gives false when one
    // stays open (a failed save); the windows after it stay open too.
    bool CloseGraphWindows(int kind);
    // Removes a graph window without its save question.
    void DestroyGraphWindow(TSieveForm* window);

    // Points Projects and VelastraDB at the database folder's files when they
    // exist, naming each missing one in a message, and loads the reference
    // lists from the program database.
    void PointSharedDatabases();
    // Enables or disables the commands that need the master project database
    // or the program database, as the two connections found them.
    void SetDatabaseCommands();
    // The frame takes BackgroundColor.
    void ApplyBackgroundColor();
    // A stored colour value (red in the lowest byte) as a colour to draw with.
    static QColor ColorOf(uint32_t color);
    // The last project has a valid number and its project database exists.
    bool LastProjectAvailable() const;
    // Opens the last project when it is available; gives whether it opened.
    bool OpenLastProject();

    // ---- menus (captions and order as the main menu shows them)
    QMenuBar* MainMenu = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* ProjectMenu = nullptr;
    QAction* NewProjectMenuItem = nullptr;
    QAction* OpenProject1 = nullptr;
    QAction* CloseProjectMenuItem = nullptr;
    QAction* DeleteProjectMenuItem = nullptr;
    QAction* ImportProjectMenuItem = nullptr;
    QAction* PrintProjectMenuItem = nullptr;
    QMenu* SieveAnalysesMenu = nullptr;
    QAction* NewSieveAnalysisMenuItem = nullptr;
    QAction* OpenSieveAnalysisMenuItem = nullptr;
    QAction* SaveSieveAnalysisMenuItem = nullptr;
    QAction* SaveAsSieveAnalysisMenuItem = nullptr;
    QAction* ChangeTemplateMenuItem = nullptr;
    QAction* CloseSieveAnalysisMenuItem = nullptr;
    QAction* DeleteSieveAnalysisMenuItem = nullptr;
    QMenu* TemplateMenu = nullptr;
    QAction* NewTemplateMenuItem = nullptr;
    QAction* OpenTemplateMenuItem = nullptr;
    QAction* SaveTemplateMenuItem = nullptr;
    QAction* SaveAsTemplateMenuItem = nullptr;
    QAction* CloseTemplateMenuItem = nullptr;
    QAction* DeleteTemplateMenuItem = nullptr;
    QMenu* ImportMenu = nullptr;
    QAction* TemplateExchangeFileMenuItem = nullptr;
    QAction* SieveExchangeFileMenuItem = nullptr;
    QMenu* ExportMenu = nullptr;
    QAction* ExportFileMenuItem = nullptr;
    QAction* ExportClipboardMenuItem = nullptr;
    QAction* ExportBitmapMenuItem = nullptr;
    QAction* ExportMetafileMenuItem = nullptr;
    QAction* SieveSizesMenuItem = nullptr;
    QAction* HydrometersMenuItem = nullptr;
    QAction* HydrometerTimesMenuItem = nullptr;
    QAction* SpecificationsMenuItem = nullptr;
    QAction* FilePrintItem = nullptr;
    QAction* FilePrintSetupItem = nullptr;
    QAction* Preferences1 = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* UnzoomMenuItem = nullptr;
    QAction* ZoomInMenuItem = nullptr;
    QAction* ZoomOutMenuItem = nullptr;
    QAction* ShowProjectToolbarMenuItem = nullptr;
    QAction* ShowSieveToolbarMenuItem = nullptr;
    QAction* ShowTemplateToolbarMenuItem = nullptr;
    QAction* Tile1 = nullptr;
    QAction* Cascade1 = nullptr;
    QAction* ArrangeAllMenuItem = nullptr;
    QAction* HelpContentsItem = nullptr;
    QAction* HelpSearchItem = nullptr;
    QAction* HelpHowToUseItem = nullptr;
    QAction* EmailTechnicalSupportMenuItem = nullptr;
    QAction* MorvanesWebSiteMenuItem = nullptr;
    QAction* HelpAboutItem = nullptr;
    // Pop-up menu over the empty frame.
    QMenu* ChartPopupMenu = nullptr;
    QAction* PopupOpenProject = nullptr;
    QAction* PopupNewSieve = nullptr;
    QAction* PopupOpenSieve = nullptr;
    QAction* PopupOpenTemplate = nullptr;
    QAction* Exit1 = nullptr;

    // ---- toolbars; each control carries its level in the "tag" property
    QToolBar* ProjectBar = nullptr;
    QToolBar* TemplateBar = nullptr;
    QToolBar* SieveBar = nullptr;
    QAction* NewProjectBtn = nullptr;
    QAction* OpenProjectBtn = nullptr;
    QAction* CloseProjectBtn = nullptr;
    QAction* PrintProjectBtn = nullptr;
    QAction* HelpBtn = nullptr;
    QAction* ExitBtn = nullptr;
    QAction* NewTemBtn = nullptr;
    QAction* OpenTemBtn = nullptr;
    QAction* CloseTemBtn = nullptr;
    QAction* SaveTemBtn = nullptr;
    QAction* SaveAsTemBtn = nullptr;
    QAction* PrintTemBtn = nullptr;
    QAction* UndoTemBtn = nullptr;
    QAction* TemZoomInBtn = nullptr;
    QAction* TemZoomOutBtn = nullptr;
    QAction* UnzoomBtn = nullptr;
    QAction* NewSieveBtn = nullptr;
    QAction* OpenSieveBtn = nullptr;
    QAction* CloseSieveBtn = nullptr;
    QAction* SaveSieveBtn = nullptr;
    QAction* SaveAsSieveBtn = nullptr;
    QAction* PrintSieveBtn = nullptr;
    QAction* UndoSieveBtn = nullptr;
    QAction* SieveZoomInBtn = nullptr;
    QAction* SieveZoomOutBtn = nullptr;
    QAction* SieveUnZoomBtn = nullptr;
    QAction* ChangeTemplateBtn = nullptr;

    // The level a toolbar control carries (its "tag").
    static int ControlTag(const QAction* control);
    // The controls of a toolbar, labels and separators included, in order.
    static QList<QAction*> ToolbarControls(const QToolBar* bar);

    // ---- handlers: program start and closing
    void FormShow();
    // Closes every graph window (with its save question), stops the timer and
    // saves the toolbar layout. Gives false when a window stays open.
    bool FormClose();

    // ---- handlers: projects and templates
    void NewProjectClick();
    void OpenProjectClick();
    void CloseProjectClick();
    void DeleteProjectClick();
    void ImportProjectClick();
    void NewTemBtnClick();
    void OpenTemBtnClick();
    void SaveTemBtnClick();
    void SaveAsTemBtnClick();
    void DeleteTemplateMenuItemClick();
    void TemplateExchangeFileMenuItemClick();
    void SieveSizes1Click();
    void HydrometersMenuItemClick();
    void HydrometerTimesMenuItemClick();
    void Specifications1Click();
    void ShowProjectToolbarMenuItemClick();
    void ShowSieveToolbarMenuItemClick();
    void ShowTemplateToolbarMenuItemClick();

    // ---- handlers: sieve analyses
    void NewSieveAnalysisMenuItemClick();
    void OpenSieveAnalysisMenuItemClick();
    void SaveSieveAnalysisMenuItemClick();
    void SaveAsSieveBtnClick();
    void CloseSieveAnalysisMenuItemClick();
    // Close Template is the Close command above; this one is bound to no
    // control and does nothing.
    void CloseTemBtnClick() {}
    void DeleteSieveAnalysisMenuItemClick();
    void SieveExchangeFileMenuItemClick();
    void ExportFileMenuItemClick();
    void ChangeTemplateBtnClick();
    void UndoTemBtnClick();
    void UndoSieveBtnClick();
    void PrintProjectBtnClick();

    // ---- handlers: window, help, zoom, export, about and exit
    void PrintTemBtnClick();
    void FilePrintItemClick();
    void FilePrintSetup();
    void Preferences1Click();
    void FileExit();
    void UnzoomMenuItemClick();
    void ZoomInMenuItemClick();
    void ZoomOutMenuItemClick();
    void TemZoomInBtnClick();
    void TemZoomOutBtnClick();
    void UnzoomBtnClick();
    void WindowTile();
    void WindowCascade();
    void WindowArrange();
    void HelpContents();
    void HelpSearch();
    void HelpHowToUse();
    void EmailTechnicalSupportMenuItemClick();
    void MorvanesWebSiteMenuItemClick();
    void HelpAbout();
    void ExportClipboardMenuItemClick();
    void ExportBitmapMenuItemClick();
    void ExportMetafileMenuItemClick();

    // Puts the active graph window's own menu into the menu bar after File.
    void MergeChildMenu(QMenu* menu);
    // Lists the open graph windows at the end of the Window menu.
    void FillWindowList();

    // Toolbars side by side in the top area that the window's width cannot
    // hold (a narrow window, a large scale) each go on to a row of their own
    // rather than hide buttons behind an extension button; in a window wide
    // enough they come back beside each other. Rows the user made stay.
    void FitToolbars();
    // The toolbars' places as the user left them, without the rows
    // FitToolbars added for the width of this window.
    QByteArray ToolbarLayout();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateMenus();
    void CreateToolbars();
    QAction* Item(QMenu* menu, const QString& caption, void (TMainForm::*handler)());
    QAction* Control(QToolBar* bar, const QString& name, int tag, const QString& hint,
                     void (TMainForm::*handler)());

    // The first-show road, once: the deferred databases first, then FormShow.
    void RunFirstShow();

    QBasicTimer commandTimer_;
    bool firstShowDone_ = false;
    // The toolbars FitToolbars put on a row of their own.
    QList<QToolBar*> fittedBreaks_;
    bool fitQueued_ = false;
    bool firstShowRun_ = false;
    bool sharedDatabasesDeferred_ = false;
    QPointer<QAction> mergedMenu_; // gone with its window's menu
    QList<QAction*> windowList_;   // the Window menu's entries of open windows
};

// The one main window, set from the start of its construction.
extern TMainForm* MainForm;

// The preferences the main window and its workspace hold: read from the
// settings (each stored value or its default), and stored, all ten.
void ReadPreferences(TMainForm* form);
void WritePreferences(TMainForm* form);

// Command state and toolbar layout.
void UpdateCommandStates(TMainForm* form);
// The Undo button of a window's toolbar: enabled while the window has a
// change to undo.
void FollowUndoList(TMainForm* form, const TSieveForm* window);
// Enables or disables the commands that need an open project.
void SetProjectCommands(TMainForm* form, bool projectOpen);
// Binds each menu command to its toolbar button(s): from now on the item is
// enabled exactly when one of them is.
void FollowToolbarControls(QAction* item, const QList<QAction*>& controls);
// The main window's menu commands that have toolbar buttons, bound to them.
void BindMenuCommands(TMainForm* form);
void CommandTimerProc(TMainForm* form);
void LoadDesktop(TMainForm* form);
void SaveDesktop(TMainForm* form);

// Command line.
bool OpenProjectFromArgs(TMainForm* form, const QString& number, const QString& name,
                         const QString& directory);
void OpenSieveFromArgs(TMainForm* form, const QString& borehole, const QString& sample,
                       const QString& test);

// Opens a stored analysis of the open project in a new sieve-analysis window;
// gives false, leaving no window, when it cannot be shown.
bool OpenSieveWindow(TMainForm* form, const QString& borehole, const QString& sample,
                     const QString& test);
