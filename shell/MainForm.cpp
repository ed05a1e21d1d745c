/*
 * Builds and runs the main window: the menus, three toolbars and an MDI frame holding the graph
 * windows, and the wiring between them. The constructor creates menus and toolbars, binds menu
 * items to their buttons, and reads preferences and the saved toolbar layout. It then either
 * points the shared databases at once or leaves that to RunFirstShow after the first paint. Each
 * window added through AddGraphWindow reports back through signals that set UpdateCommandsFlag or
 * switch toolbar controls directly. Closing goes through FormClose, which must close every graph
 * window first.
 */
#include "shell/MainForm.h"

#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/ProjectDatabases.h"
#include "records/ReferenceTables.h"
#include "shell/Preferences.h"
#include "shell/ProgramResources.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/ProgramIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <algorithm>

// Points to the one live main window, so the quit timer and the first-paint report in the start
// code can reach it.
TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* owner, bool deferSharedDatabases) : QMainWindow(owner) {
    InitResources();
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Velastra"));
    setWindowIcon(ProgramIcon());
    // The toolbars are shown and hidden through the View menu only.
    setContextMenuPolicy(Qt::NoContextMenu);
    MdiArea = new QMdiArea(this);
    // A closed window hands the front to the one that was active before it.
    MdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(MdiArea);
    StatusLine = statusBar();
    // statusBar creates the status line, but it stays hidden; controls still set their status
    // tips.
    StatusLine->hide();
    // mid(1) drops the program's own path, leaving only the arguments given to it.
    CommandLineArgs = QCoreApplication::arguments().mid(1);

    OpenDialog.caption = QStringLiteral("Open Chart Template");
    OpenDialog.filter = QStringLiteral("Template (*.stm)");
    OpenDialog.defaultSuffix = QStringLiteral("stm");
    SaveDialog.caption = QStringLiteral("Save Graph Template");
    SaveDialog.filter = QStringLiteral("Template (*.stm)");
    SaveDialog.defaultSuffix = QStringLiteral("stm");
    SaveBitmapDialog.filter = QStringLiteral("Bitmaps (*.bmp)");
    SaveBitmapDialog.defaultSuffix = QStringLiteral("bmp");
    // Metafiles are written as SVG.
    SaveMetafileDialog.filter = QStringLiteral("Metafiles (*.svg)");
    SaveMetafileDialog.defaultSuffix = QStringLiteral("svg");

    // The order matters: BindMenuCommands needs both menu items and toolbar buttons to exist, and
    // LoadDesktop restores toolbars by object name, so the bars must be built first.
    CreateMenus();
    CreateToolbars();
    BindMenuCommands(this);
    // Each activation merges the graph window's own menu into the menu bar; a child that is not a
    // graph window, or none, takes the merged menu out.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        auto* form = dynamic_cast<TSieveForm*>(w);
        MergeChildMenu(form ? form->WindowMenu() : nullptr);
    });

    // Must come before ApplyBackgroundColor and the DefaultDir check below, which read what it
    // sets.
    ReadPreferences(this);
    LoadDesktop(this);
    ApplyBackgroundColor();
    // The help file is looked for beside the executable.
    HelpFilePath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velastra.chm"));
    // The built-in default folder is made on first use; a folder the user
    // chose is left as it is.
    if (Workspace->DefaultDir == DefaultDefaultDir()) QDir().mkpath(Workspace->DefaultDir);
    // With deferSharedDatabases true, the database files are checked and opened in RunFirstShow
    // once the window has painted; otherwise here, before it is shown.
    sharedDatabasesDeferred_ = deferSharedDatabases;
    if (!deferSharedDatabases) PointSharedDatabases();
}

TMainForm::~TMainForm() {
    // The global is cleared only while it still names this window, so the pointer to any other
    // main window is left as it is.
    if (MainForm == this) MainForm = nullptr;
    // The frame's signals must not reach a half-destroyed main window, and
    // the graph windows go while the connections their datasets use exist:
    // those the frame lists, and those closed and not yet deleted, which it
    // no longer lists.
    MdiArea->disconnect(this);
    qDeleteAll(MdiArea->findChildren<TSieveForm*>());
}

// Copies the stored preferences into the workspace and the window; WritePreferences builds a
// TPreferences from the same fields, one for one, and stores it.
void ReadPreferences(TMainForm* form) {
    const TPreferences p = StoredPreferences();
    form->Workspace->DatabaseDir = p.DatabaseDir;
    form->Workspace->DefaultDir = p.DefaultDir;
    form->LastProject = p.LastProject;
    form->LastProjectName = p.LastProjectName;
    form->LastProjectDirectory = p.LastProjectDirectory;
    form->LastTemplate = p.LastTemplate;
    form->SkipIntro = p.SkipIntro;
    form->Workspace->ExtendLine = p.ExtendLine;
    form->BackgroundColor = p.BackgroundColor;
    form->Workspace->IncludeSplitSieve = p.IncludeSplitSieve;
}

void WritePreferences(TMainForm* form) {
    TPreferences p;
    p.DatabaseDir = form->Workspace->DatabaseDir;
    p.DefaultDir = form->Workspace->DefaultDir;
    p.LastProject = form->LastProject;
    p.LastProjectName = form->LastProjectName;
    p.LastProjectDirectory = form->LastProjectDirectory;
    p.LastTemplate = form->LastTemplate;
    p.SkipIntro = form->SkipIntro;
    p.ExtendLine = form->Workspace->ExtendLine;
    p.BackgroundColor = form->BackgroundColor;
    p.IncludeSplitSieve = form->Workspace->IncludeSplitSieve;
    StorePreferences(p);
}

// Adds a menu item; a null handler leaves it unconnected. The handler is wrapped by
// platform::guarded, like every command here.
QAction* TMainForm::Item(QMenu* menu, const QString& caption, void (TMainForm::*handler)()) {
    QAction* a = menu->addAction(caption);
    if (handler)
        connect(a, &QAction::triggered, this,
                platform::guarded([this, handler] { (this->*handler)(); }));
    return a;
}

// Builds the menu bar and the chart popup, keeping each item in a member so BindMenuCommands and
// the command-state code can enable it.
void TMainForm::CreateMenus() {
    MainMenu = menuBar();
    QMenuBar* bar = MainMenu;
    FileMenu = bar->addMenu(QStringLiteral("&File"));
    ProjectMenu = FileMenu->addMenu(QStringLiteral("&Projects"));
    NewProjectMenuItem =
        Item(ProjectMenu, QStringLiteral("&New Project"), &TMainForm::NewProjectClick);
    OpenProject1 = Item(ProjectMenu, QStringLiteral("&Open Project"), &TMainForm::OpenProjectClick);
    CloseProjectMenuItem =
        Item(ProjectMenu, QStringLiteral("&Close Project"), &TMainForm::CloseProjectClick);
    DeleteProjectMenuItem =
        Item(ProjectMenu, QStringLiteral("&Delete Project"), &TMainForm::DeleteProjectClick);
    ImportProjectMenuItem =
        Item(ProjectMenu, QStringLiteral("&Import Project"), &TMainForm::ImportProjectClick);
    PrintProjectMenuItem =
        Item(ProjectMenu, QStringLiteral("&Print Project"), &TMainForm::PrintProjectBtnClick);

    SieveAnalysesMenu = FileMenu->addMenu(QStringLiteral("&Sieve Analyses"));
    // The sieve menu starts off both as a menu and as its entry; SetProjectCommands turns both on
    // when a project opens.
    SieveAnalysesMenu->setEnabled(false);
    SieveAnalysesMenu->menuAction()->setEnabled(false);
    NewSieveAnalysisMenuItem = Item(SieveAnalysesMenu, QStringLiteral("&New Sieve Analysis"),
                                    &TMainForm::NewSieveAnalysisMenuItemClick);
    OpenSieveAnalysisMenuItem = Item(SieveAnalysesMenu, QStringLiteral("&Open Sieve Analysis"),
                                     &TMainForm::OpenSieveAnalysisMenuItemClick);
    SaveSieveAnalysisMenuItem = Item(SieveAnalysesMenu, QStringLiteral("&Save Sieve Analysis"),
                                     &TMainForm::SaveSieveAnalysisMenuItemClick);
    SaveAsSieveAnalysisMenuItem = Item(SieveAnalysesMenu, QStringLiteral("Save Sieve Analysis &As"),
                                       &TMainForm::SaveAsSieveBtnClick);
    ChangeTemplateMenuItem = Item(SieveAnalysesMenu, QStringLiteral("C&hange Template"),
                                  &TMainForm::ChangeTemplateBtnClick);
    CloseSieveAnalysisMenuItem = Item(SieveAnalysesMenu, QStringLiteral("&Close Sieve Analysis"),
                                      &TMainForm::CloseSieveAnalysisMenuItemClick);
    DeleteSieveAnalysisMenuItem = Item(SieveAnalysesMenu, QStringLiteral("&Delete Sieve Analysis"),
                                       &TMainForm::DeleteSieveAnalysisMenuItemClick);

    TemplateMenu = FileMenu->addMenu(QStringLiteral("&Templates"));
    NewTemplateMenuItem =
        Item(TemplateMenu, QStringLiteral("&New Template"), &TMainForm::NewTemBtnClick);
    OpenTemplateMenuItem =
        Item(TemplateMenu, QStringLiteral("&Open Template"), &TMainForm::OpenTemBtnClick);
    SaveTemplateMenuItem =
        Item(TemplateMenu, QStringLiteral("&Save Template"), &TMainForm::SaveTemBtnClick);
    SaveAsTemplateMenuItem =
        Item(TemplateMenu, QStringLiteral("Save Template &As"), &TMainForm::SaveAsTemBtnClick);
    // Close Template shares the analyses' close handler, which acts on the active window whatever
    // its kind.
    CloseTemplateMenuItem = Item(TemplateMenu, QStringLiteral("&Close Template"),
                                 &TMainForm::CloseSieveAnalysisMenuItemClick);
    DeleteTemplateMenuItem = Item(TemplateMenu, QStringLiteral("&Delete Template"),
                                  &TMainForm::DeleteTemplateMenuItemClick);
    FileMenu->addSeparator();

    ImportMenu = FileMenu->addMenu(QStringLiteral("&Import"));
    TemplateExchangeFileMenuItem = Item(ImportMenu, QStringLiteral("&Template Exchange File"),
                                        &TMainForm::TemplateExchangeFileMenuItemClick);
    SieveExchangeFileMenuItem = Item(ImportMenu, QStringLiteral("&Sieve Exchange File"),
                                     &TMainForm::SieveExchangeFileMenuItemClick);
    // Sieve import and the export menu start off; SetProjectCommands and UpdateCommandStates turn
    // them on.
    SieveExchangeFileMenuItem->setEnabled(false);
    ExportMenu = FileMenu->addMenu(QStringLiteral("&Export"));
    ExportMenu->menuAction()->setEnabled(false);
    ExportFileMenuItem =
        Item(ExportMenu, QStringLiteral("&Exchange File"), &TMainForm::ExportFileMenuItemClick);
    ExportClipboardMenuItem =
        Item(ExportMenu, QStringLiteral("&Clipboard"), &TMainForm::ExportClipboardMenuItemClick);
    ExportBitmapMenuItem =
        Item(ExportMenu, QStringLiteral("&Bitmap"), &TMainForm::ExportBitmapMenuItemClick);
    ExportMetafileMenuItem =
        Item(ExportMenu, QStringLiteral("&Metafile"), &TMainForm::ExportMetafileMenuItemClick);
    SieveSizesMenuItem =
        Item(FileMenu, QStringLiteral("Sie&ve Sizes"), &TMainForm::SieveSizes1Click);
    HydrometersMenuItem =
        Item(FileMenu, QStringLiteral("H&ydrometers"), &TMainForm::HydrometersMenuItemClick);
    HydrometerTimesMenuItem = Item(FileMenu, QStringLiteral("&Hydrometer Times"),
                                   &TMainForm::HydrometerTimesMenuItemClick);
    SpecificationsMenuItem =
        Item(FileMenu, QStringLiteral("Spe&cifications"), &TMainForm::Specifications1Click);
    FileMenu->addSeparator();
    FilePrintItem = Item(FileMenu, QStringLiteral("P&rint"), &TMainForm::FilePrintItemClick);
    FilePrintSetupItem =
        Item(FileMenu, QStringLiteral("Print Set&up..."), &TMainForm::FilePrintSetup);
    FileMenu->addSeparator();
    Preferences1 = Item(FileMenu, QStringLiteral("Pre&ferences"), &TMainForm::Preferences1Click);
    FileMenu->addSeparator();
    FileExitItem = Item(FileMenu, QStringLiteral("E&xit"), &TMainForm::FileExit);

    ViewMenu = bar->addMenu(QStringLiteral("&View"));
    UnzoomMenuItem =
        Item(ViewMenu, QStringLiteral("&Full Screen"), &TMainForm::UnzoomMenuItemClick);
    ZoomInMenuItem = Item(ViewMenu, QStringLiteral("Zoom &In"), &TMainForm::ZoomInMenuItemClick);
    ZoomOutMenuItem = Item(ViewMenu, QStringLiteral("Zoom &Out"), &TMainForm::ZoomOutMenuItemClick);
    ViewMenu->addSeparator();
    ShowProjectToolbarMenuItem = Item(ViewMenu, QStringLiteral("Show &Project Toolbar"),
                                      &TMainForm::ShowProjectToolbarMenuItemClick);
    ShowSieveToolbarMenuItem = Item(ViewMenu, QStringLiteral("Show &Sieve Toolbar"),
                                    &TMainForm::ShowSieveToolbarMenuItemClick);
    ShowTemplateToolbarMenuItem = Item(ViewMenu, QStringLiteral("Show &Template Toolbar"),
                                       &TMainForm::ShowTemplateToolbarMenuItemClick);
    for (QAction* a :
         {ShowProjectToolbarMenuItem, ShowSieveToolbarMenuItem, ShowTemplateToolbarMenuItem}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    WindowMenu = bar->addMenu(QStringLiteral("&Window"));
    Tile1 = Item(WindowMenu, QStringLiteral("&Tile"), &TMainForm::WindowTile);
    Cascade1 = Item(WindowMenu, QStringLiteral("&Cascade"), &TMainForm::WindowCascade);
    ArrangeAllMenuItem =
        Item(WindowMenu, QStringLiteral("&Arrange All"), &TMainForm::WindowArrange);
    // The numbered list of graph windows is rebuilt each time the Window menu opens.
    connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::FillWindowList);

    HelpMenu = bar->addMenu(QStringLiteral("&Help"));
    HelpContentsItem = Item(HelpMenu, QStringLiteral("&Contents"), &TMainForm::HelpContents);
    HelpSearchItem =
        Item(HelpMenu, QStringLiteral("&Search for Help On..."), &TMainForm::HelpSearch);
    HelpHowToUseItem = Item(HelpMenu, QStringLiteral("&How to Use Help"), &TMainForm::HelpHowToUse);
    HelpMenu->addSeparator();
    EmailTechnicalSupportMenuItem = Item(HelpMenu, QStringLiteral("&Email Technical Support"),
                                         &TMainForm::EmailTechnicalSupportMenuItemClick);
    MorvanesWebSiteMenuItem = Item(HelpMenu, QStringLiteral("&Morvane's Web Site"),
                                   &TMainForm::MorvanesWebSiteMenuItemClick);
    HelpMenu->addSeparator();
    HelpAboutItem = Item(HelpMenu, QStringLiteral("&About..."), &TMainForm::HelpAbout);

    ChartPopupMenu = new QMenu(this);
    PopupOpenProject =
        Item(ChartPopupMenu, QStringLiteral("Open &Project"), &TMainForm::OpenProjectClick);
    ChartPopupMenu->addSeparator();
    PopupNewSieve = Item(ChartPopupMenu, QStringLiteral("&New Sieve Analysis"),
                         &TMainForm::NewSieveAnalysisMenuItemClick);
    PopupOpenSieve = Item(ChartPopupMenu, QStringLiteral("&Open Sieve Analysis"),
                          &TMainForm::OpenSieveAnalysisMenuItemClick);
    ChartPopupMenu->addSeparator();
    PopupOpenTemplate =
        Item(ChartPopupMenu, QStringLiteral("Open &Template"), &TMainForm::OpenTemBtnClick);
    ChartPopupMenu->addSeparator();
    Exit1 = Item(ChartPopupMenu, QStringLiteral("&Exit"), &TMainForm::FileExit);
    // The popup shows only over the frame's bare background; a right click where childAt finds a
    // child widget, such as a graph window, gets none.
    MdiArea->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MdiArea, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!MdiArea->childAt(p)) ChartPopupMenu->popup(MdiArea->mapToGlobal(p));
    });
}

// Adds a toolbar button. Its text is the object name with "Btn" removed, so NewProjectBtn reads
// NewProject. The hint serves as both tooltip and status tip, and the stored tag is what the
// command-state tests read.
QAction* TMainForm::Control(QToolBar* bar, const QString& name, int tag, const QString& hint,
                            void (TMainForm::*handler)()) {
    QString text = name;
    text.remove(QStringLiteral("Btn"));
    QAction* a = bar->addAction(text);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setProperty("tag", tag);
    if (handler)
        connect(a, &QAction::triggered, this,
                platform::guarded([this, handler] { (this->*handler)(); }));
    return a;
}

namespace {

// Labels get tag 0, so the tests that pick tags above 0, above 1 or equal to 1 never disable them.
QAction* addLabel(QToolBar* bar, const QString& text) {
    auto* label = new QLabel(text, bar);
    label->setStyleSheet(
        QStringLiteral("QLabel { color: #800000; font-weight: bold; padding: 0 4px; }"));
    QAction* a = bar->addWidget(label);
    a->setProperty("tag", 0);
    return a;
}

// A separator passed tag 0 is left out of the tag-1 and above-0 switching that the other
// separators follow.
void addSeparator(QToolBar* bar, int tag = 1) {
    bar->addSeparator()->setProperty("tag", tag);
}

} // namespace

void TMainForm::CreateToolbars() {
    // The template bar is added first, so with no saved layout it leads the top row.
    TemplateBar = addToolBar(QStringLiteral("TemplateBar"));
    TemplateBar->setObjectName(QStringLiteral("TemplateBar"));
    ProjectBar = addToolBar(QStringLiteral("ProjectBar"));
    ProjectBar->setObjectName(QStringLiteral("ProjectBar"));
    SieveBar = addToolBar(QStringLiteral("SieveBar"));
    SieveBar->setObjectName(QStringLiteral("SieveBar"));

    addLabel(ProjectBar, QStringLiteral("Prj"));
    addSeparator(ProjectBar);
    NewProjectBtn = Control(ProjectBar, QStringLiteral("NewProjectBtn"), 1,
                            QStringLiteral("Create a new project"), &TMainForm::NewProjectClick);
    OpenProjectBtn =
        Control(ProjectBar, QStringLiteral("OpenProjectBtn"), 1,
                QStringLiteral("Open an existing project"), &TMainForm::OpenProjectClick);
    CloseProjectBtn = Control(ProjectBar, QStringLiteral("CloseProjectBtn"), 2,
                              QStringLiteral("Close this project"), &TMainForm::CloseProjectClick);
    addSeparator(ProjectBar);
    PrintProjectBtn = Control(ProjectBar, QStringLiteral("PrintProjectBtn"), 2,
                              QStringLiteral("Print sieve analyses from this project"),
                              &TMainForm::PrintProjectBtnClick);
    PrintProjectBtn->setEnabled(false);
    addSeparator(ProjectBar);
    HelpBtn = Control(ProjectBar, QStringLiteral("HelpBtn"), 1,
                      QStringLiteral("General help information"), &TMainForm::HelpContents);
    ExitBtn = Control(ProjectBar, QStringLiteral("ExitBtn"), 1, QStringLiteral("Exit the program"),
                      &TMainForm::FileExit);

    addLabel(TemplateBar, QStringLiteral("Tem"));
    addSeparator(TemplateBar);
    NewTemBtn = Control(TemplateBar, QStringLiteral("NewTemBtn"), 1,
                        QStringLiteral("Create a new template"), &TMainForm::NewTemBtnClick);
    OpenTemBtn = Control(TemplateBar, QStringLiteral("OpenTemBtn"), 1,
                         QStringLiteral("Open an existing template"), &TMainForm::OpenTemBtnClick);
    CloseTemBtn =
        Control(TemplateBar, QStringLiteral("CloseTemBtn"), 2,
                QStringLiteral("Close this template"), &TMainForm::CloseSieveAnalysisMenuItemClick);
    SaveTemBtn = Control(TemplateBar, QStringLiteral("SaveTemBtn"), 2,
                         QStringLiteral("Save this template"), &TMainForm::SaveTemBtnClick);
    SaveAsTemBtn =
        Control(TemplateBar, QStringLiteral("SaveAsTemBtn"), 2,
                QStringLiteral("Save template with a new name"), &TMainForm::SaveAsTemBtnClick);
    addSeparator(TemplateBar);
    PrintTemBtn = Control(TemplateBar, QStringLiteral("PrintTemBtn"), 2,
                          QStringLiteral("Print this template"), &TMainForm::PrintTemBtnClick);
    addSeparator(TemplateBar);
    UndoTemBtn = Control(TemplateBar, QStringLiteral("UndoTemBtn"), 2,
                         QStringLiteral("Undo the last operation"), &TMainForm::UndoTemBtnClick);
    addSeparator(TemplateBar);
    TemZoomInBtn = Control(TemplateBar, QStringLiteral("TemZoomInBtn"), 2,
                           QStringLiteral("Zoom in"), &TMainForm::TemZoomInBtnClick);
    TemZoomOutBtn = Control(TemplateBar, QStringLiteral("TemZoomOutBtn"), 2,
                            QStringLiteral("Zoom out"), &TMainForm::TemZoomOutBtnClick);
    UnzoomBtn = Control(TemplateBar, QStringLiteral("UnzoomBtn"), 2,
                        QStringLiteral("Zoom to full screen"), &TMainForm::UnzoomBtnClick);

    addLabel(SieveBar, QStringLiteral("Sve"));
    addSeparator(SieveBar);
    NewSieveBtn = Control(SieveBar, QStringLiteral("NewSieveBtn"), 1,
                          QStringLiteral("Enter a new sieve analysis"),
                          &TMainForm::NewSieveAnalysisMenuItemClick);
    OpenSieveBtn = Control(SieveBar, QStringLiteral("OpenSieveBtn"), 1,
                           QStringLiteral("Open an existing sieve analysis"),
                           &TMainForm::OpenSieveAnalysisMenuItemClick);
    CloseSieveBtn = Control(SieveBar, QStringLiteral("CloseSieveBtn"), 2,
                            QStringLiteral("Close this sieve analysis"),
                            &TMainForm::CloseSieveAnalysisMenuItemClick);
    SaveSieveBtn = Control(SieveBar, QStringLiteral("SaveSieveBtn"), 2,
                           QStringLiteral("Save this sieve analysis"),
                           &TMainForm::SaveSieveAnalysisMenuItemClick);
    SaveAsSieveBtn = Control(SieveBar, QStringLiteral("SaveAsSieveBtn"), 2,
                             QStringLiteral("Save sieve analysis with a new name"),
                             &TMainForm::SaveAsSieveBtnClick);
    addSeparator(SieveBar);
    PrintSieveBtn =
        Control(SieveBar, QStringLiteral("PrintSieveBtn"), 2,
                QStringLiteral("Print this sieve analysis"), &TMainForm::PrintTemBtnClick);
    addSeparator(SieveBar);
    UndoSieveBtn =
        Control(SieveBar, QStringLiteral("UndoSieveBtn"), 2,
                QStringLiteral("Undo the last operation"), &TMainForm::UndoSieveBtnClick);
    addSeparator(SieveBar);
    // The sieve bar's print, zoom and full-screen buttons reuse the template bar's handlers.
    SieveZoomInBtn = Control(SieveBar, QStringLiteral("SieveZoomInBtn"), 2,
                             QStringLiteral("Zoom in"), &TMainForm::TemZoomInBtnClick);
    SieveZoomOutBtn = Control(SieveBar, QStringLiteral("SieveZoomOutBtn"), 2,
                              QStringLiteral("Zoom out"), &TMainForm::TemZoomOutBtnClick);
    SieveUnZoomBtn = Control(SieveBar, QStringLiteral("SieveUnZoomBtn"), 2,
                             QStringLiteral("Zoom to full screen"), &TMainForm::UnzoomBtnClick);
    addSeparator(SieveBar, 0);
    ChangeTemplateBtn = Control(SieveBar, QStringLiteral("ChangeTemplateBtn"), 2,
                                QStringLiteral("Change the template of the sieve analysis"),
                                &TMainForm::ChangeTemplateBtnClick);

    const std::pair<QAction*, const char*> icons[] = {
        {NewProjectBtn, "project-new"},
        {OpenProjectBtn, "project-open"},
        {CloseProjectBtn, "project-close"},
        {PrintProjectBtn, "project-print"},
        {HelpBtn, "help"},
        {ExitBtn, "exit"},
        {NewTemBtn, "new"},
        {OpenTemBtn, "open"},
        {CloseTemBtn, "close"},
        {SaveTemBtn, "save"},
        {SaveAsTemBtn, "save-as"},
        {PrintTemBtn, "print"},
        {UndoTemBtn, "undo"},
        {TemZoomInBtn, "zoom-in"},
        {TemZoomOutBtn, "zoom-out"},
        {UnzoomBtn, "zoom-full"},
        {NewSieveBtn, "new"},
        {OpenSieveBtn, "open"},
        {CloseSieveBtn, "close"},
        {SaveSieveBtn, "save"},
        {SaveAsSieveBtn, "save-as"},
        {PrintSieveBtn, "print"},
        {UndoSieveBtn, "undo"},
        {SieveZoomInBtn, "zoom-in"},
        {SieveZoomOutBtn, "zoom-out"},
        {SieveUnZoomBtn, "zoom-full"},
        {ChangeTemplateBtn, "change-template"},
    };
    // One icon per picture: the sieve and template bars share theirs, and each
    // picture is then drawn once.
    QHash<QLatin1String, QIcon> shared;
    for (const auto& [action, name] : icons) {
        // operator[] inserts a null icon the first time a name is seen, so the file is loaded once
        // and the same QIcon is given to each button that names it.
        QIcon& icon = shared[QLatin1String(name)];
        if (icon.isNull()) icon = QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
        action->setIcon(icon);
    }
    for (QToolBar* bar : {TemplateBar, ProjectBar, SieveBar}) {
        // Bars may dock only at the top or left; FitToolbars rearranges only those at the top.
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea);
        bar->setIconSize(QSize(24, 24));
    }
}

int TMainForm::ControlTag(const QAction* control) {
    // A null control, or one without a tag property, gives 0.
    return control ? control->property("tag").toInt() : 0;
}

QList<QAction*> TMainForm::ToolbarControls(const QToolBar* bar) {
    // The list includes the bar's labels and separators; a null bar gives an empty list.
    return bar ? bar->actions() : QList<QAction*>();
}

QList<TSieveForm*> TMainForm::GraphWindows() const {
    QList<TSieveForm*> out;
    // In creation order, skipping any sub-window that is not a graph window.
    for (QMdiSubWindow* w : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* f = dynamic_cast<TSieveForm*>(w)) out << f;
    return out;
}

TSieveForm* TMainForm::ActiveGraphWindow() const {
    // The frame's current child stays known while a dialog of the program is
    // the active window; a closed one does not count.
    QMdiSubWindow* child = MdiArea->currentSubWindow();
    if (child && child->isHidden()) return nullptr;
    return dynamic_cast<TSieveForm*>(child);
}

// Gives the window the shared workspace unless it has one already, connects its signals, ties its
// undo menu items to the toolbar undo buttons, and shows it in the frame.
void TMainForm::AddGraphWindow(TSieveForm* form) {
    if (!form->Workspace) form->SetWorkspace(Workspace.get());
    // A new menu is merged straight away, while CommandsChanged only sets the flag for the timer
    // to act on.
    connect(form, &TSieveForm::MenuChanged, this, [this](QMenu* menu) { MergeChildMenu(menu); });
    connect(form, &TSieveForm::CommandsChanged, this, [this] { UpdateCommandsFlag = true; });
    // Activation switches the tag-2 controls at once, the template bar's for a template and the
    // sieve bar's for any other window, and leaves the rest to the timer through the flag.
    connect(form, &TSieveForm::Activated, this, [this, form] {
        UpdateCommandsFlag = true;
        const bool templateWindow = form->Kind == TGraphWindowKind::Template;
        for (QAction* a : ToolbarControls(SieveBar))
            if (ControlTag(a) > 1) a->setEnabled(!templateWindow);
        for (QAction* a : ToolbarControls(TemplateBar))
            if (ControlTag(a) > 1) a->setEnabled(templateWindow);
        FollowUndoList(this, form);
    });
    // The main window's Close acts on the active window: make it this one.
    connect(form, &TSieveForm::CloseRequested, this, [this, form] {
        if (MdiArea->activeSubWindow() != form) MdiArea->setActiveSubWindow(form);
        CloseSieveAnalysisMenuItemClick();
    });
    connect(form, &TSieveForm::UndoAvailable, this, [this, form](bool available) {
        QAction* undo = form->Kind == TGraphWindowKind::Analysis   ? UndoSieveBtn
                        : form->Kind == TGraphWindowKind::Template ? UndoTemBtn
                                                                   : nullptr;
        // A window of neither kind changes no button.
        if (undo) undo->setEnabled(available);
    });
    // Enabling a button through FollowUndoList or UndoAvailable thereby enables the window's
    // matching menu item.
    FollowToolbarControls(form->UndoSieveMenuItem, {UndoSieveBtn});
    FollowToolbarControls(form->UndoTemplateMenuItem, {UndoTemBtn});
    MdiArea->addSubWindow(form);
    form->show();
}

// Removes the previous numbered entries and their separator, queuing them for deletion, then adds
// one checkable entry per graph window, the active one checked; with no graph windows nothing is
// added.
void TMainForm::FillWindowList() {
    for (QAction* a : windowList_) {
        WindowMenu->removeAction(a);
        a->deleteLater();
    }
    windowList_.clear();
    const QList<TSieveForm*> windows = GraphWindows();
    if (windows.isEmpty()) return;
    windowList_ << WindowMenu->addSeparator();
    TSieveForm* current = ActiveGraphWindow();
    // An analysis's caption names its sample and test only: where two read
    // alike, the entries say which borehole each window holds.
    QHash<QString, int> sameCaption;
    // Captions are counted first so the loop below knows which ones repeat.
    for (const TSieveForm* w : windows)
        ++sameCaption[w->windowTitle()];
    int n = 0;
    for (TSieveForm* w : windows) {
        QString entry = w->windowTitle();
        // Example: two analyses with the same caption, from boreholes 3 and 7, get " (Borehole:
        // 3)" and " (Borehole: 7)" added; a template never does.
        if (w->Kind == TGraphWindowKind::Analysis && sameCaption.value(entry) > 1)
            entry += QStringLiteral(" (Borehole: %1)").arg(w->Page.Sieve.BoreholeNumber);
        // An ampersand of a sample or template name is shown, not taken as an
        // access key; the tenth window on has no digit of its own left.
        entry.replace(QLatin1Char('&'), QLatin1String("&&"));
        ++n;
        // Example: the third window reads "&3 caption", keyed by 3; the twelfth reads "12 caption"
        // with no key.
        QAction* a = WindowMenu->addAction(n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(entry)
                                                  : QStringLiteral("%1 %2").arg(n).arg(entry));
        a->setCheckable(true);
        a->setChecked(w == current);
        // The QPointer lets an entry whose window has since gone do nothing.
        connect(a, &QAction::triggered, this, [this, guard = QPointer<TSieveForm>(w)] {
            if (guard) MdiArea->setActiveSubWindow(guard);
        });
        windowList_ << a;
    }
}

void TMainForm::MergeChildMenu(QMenu* menu) {
    // The previous merged menu is taken out first; the new one goes just before View, and a null
    // menu only takes the old one out.
    if (mergedMenu_) MainMenu->removeAction(mergedMenu_);
    mergedMenu_ = menu ? menu->menuAction() : nullptr;
    if (mergedMenu_) MainMenu->insertAction(ViewMenu->menuAction(), mergedMenu_);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Once the resize is laid out, never from inside it.
    if (fitQueued_) return;
    fitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        FitToolbars();
    });
}

// Adds row breaks between top toolbars so no row is wider than the window, and records them in
// fittedBreaks_ so they are never taken for the user's own. A row starts at its first bar and at
// any user break. Example: width 800 and bars 300, 400 and 200 wide: 300+400=700 fits, 700+200=900
// does not, so a break goes before the third bar.
void TMainForm::FitToolbars() {
    QList<QToolBar*> bars;
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (bar->parentWidget() == this && toolBarArea(bar) == Qt::TopToolBarArea &&
            !bar->isHidden() && !bar->isFloating())
            bars << bar;
    // In the order the rows show them.
    std::sort(bars.begin(), bars.end(), [](const QToolBar* a, const QToolBar* b) {
        // By row, then left to right, so widths are added in the order the bars sit.
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QList<QToolBar*> wanted;
    const int room = width();
    int used = 0;
    for (QToolBar* bar : bars) {
        const int need = bar->sizeHint().width();
        // A break counts as the user's only if this method did not insert it.
        const bool userRow = toolBarBreak(bar) && !fittedBreaks_.contains(bar);
        // The first bar of a row is never moved down, even when it is wider than the window.
        if (userRow || used == 0) {
            used = need;
            continue;
        }
        if (used + need > room) {
            wanted << bar;
            used = need;
        } else {
            used += need;
        }
    }
    // Fitted breaks no longer wanted are removed, but only on bars still in the top rows; a bar
    // now hidden, floating or docked elsewhere is left as it is.
    for (QToolBar* bar : fittedBreaks_)
        if (!wanted.contains(bar) && bars.contains(bar)) removeToolBarBreak(bar);
    for (QToolBar* bar : wanted)
        if (!toolBarBreak(bar)) insertToolBarBreak(bar);
    fittedBreaks_ = wanted;
}

// Takes the fitted breaks out for saveState and puts them back, so a stored layout holds only the
// user's rows.
QByteArray TMainForm::ToolbarLayout() {
    for (QToolBar* bar : fittedBreaks_)
        removeToolBarBreak(bar);
    const QByteArray state = saveState();
    for (QToolBar* bar : fittedBreaks_)
        insertToolBarBreak(bar);
    return state;
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show the program itself asks for starts the start-up work; spontaneous shows
    // come from the window system.
    if (firstShowDone_ || event->spontaneous()) return;
    firstShowDone_ = true;
    // After the frame has painted, so that the user sees it at once and the
    // start-up screen shows over it; should no paint come (a window system
    // that shows nothing), a little later all the same.
    qApp->installEventFilter(this);
    // RunFirstShow runs once however it is reached, so whichever of this timer and the first paint
    // comes later finds it done.
    QTimer::singleShot(500, this, [this] { RunFirstShow(); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Until RunFirstShow has run, any paint of a widget inside this window triggers it.
    if (event->type() == QEvent::Paint && !firstShowRun_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            qApp->removeEventFilter(this);
            // Never from inside the paint: the road may open modal windows.
            QTimer::singleShot(0, this, [this] { RunFirstShow(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs the deferred database pointing, then FormShow, both inside runGuarded. The filter is
// removed here too, for when the timer fires before any paint.
void TMainForm::RunFirstShow() {
    if (firstShowRun_) return;
    firstShowRun_ = true;
    qApp->removeEventFilter(this);
    platform::runGuarded([this] {
        if (sharedDatabasesDeferred_) {
            sharedDatabasesDeferred_ = false;
            PointSharedDatabases();
        }
        FormShow();
    });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool close = true;
    platform::runGuarded([&] { close = FormClose(); });
    // Only a false from FormClose, which means a graph window refused to close, keeps the window
    // open.
    if (close)
        event->accept();
    else
        event->ignore();
}

void TMainForm::timerEvent(QTimerEvent* event) {
    // Only the command timer is handled here, and its ticks call CommandTimerProc; other timers go
    // to the base class.
    if (event->timerId() == commandTimer_.timerId()) {
        platform::runGuarded([this] { CommandTimerProc(this); });
        return;
    }
    QMainWindow::timerEvent(event);
}

// Closes graph windows of the given kind, newest first. The first one that refuses stops the loop
// and gives false, leaving the older ones open. The QPointer is null if closing already deleted
// the window, so deleting through it is harmless.
bool TMainForm::CloseGraphWindows(int kind) {
    const QList<TSieveForm*> windows = GraphWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        TSieveForm* w = *it;
        if (kind == SieveWindows && w->Kind != TGraphWindowKind::Analysis) continue;
        if (kind == TemplateWindows && w->Kind != TGraphWindowKind::Template) continue;
        QPointer<TSieveForm> guard(w);
        if (!w->close()) return false;
        delete guard.data(); // now, not at the next turn of the event loop
    }
    UpdateCommandsFlag = true;
    return true;
}

// Deletes the window through DestroyWithoutClosing and the same QPointer guard, then asks for a
// command update.
void TMainForm::DestroyGraphWindow(TSieveForm* window) {
    QPointer<TSieveForm> guard(window);
    window->DestroyWithoutClosing();
    delete guard.data();
    UpdateCommandsFlag = true;
}

// Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor TMainForm::ColorOf(uint32_t color) {
    // Red in the lowest byte, then green, then blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void TMainForm::ApplyBackgroundColor() {
    MdiArea->setBackground(QBrush(ColorOf(BackgroundColor)));
}

namespace {

// A database file that exists but does not open as one of ours (an old
// database of another engine, a damaged file) counts as missing, once named.
bool opensAsDatabase(TDatabase& connection) {
    try {
        connection.Open();
        // Opening alone is not the test: reading the table names must succeed too.
        connection.GetTableNames();
        return true;
    } catch (const EDatabaseEngineError& e) {
        connection.Close();
        dlg::messageBox(QStringLiteral("The database %1 cannot be opened.\n\n%2")
                            .arg(QDir::toNativeSeparators(connection.DatabaseName()), e.Message()),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        // The empty name is what marks the database as missing to SetDatabaseCommands.
        connection.SetDatabaseName(QString());
        return false;
    }
}

} // namespace

// Checks the master and program database files in DatabaseDir. Each one that is missing or fails
// to open gets an error box and an empty database name. The master is only tested and closed
// again, while the program database stays open and its reference tables are loaded into the
// workspace.
void TMainForm::PointSharedDatabases() {
    // Temporary copies of backups that a crash cut short.
    RemoveBackupLeftovers(Workspace->DatabaseDir,
                          {QStringLiteral("velastra.bak"), QStringLiteral("velastra.tmp"),
                           QStringLiteral("morvaneproject.bak")});
    // Closed first so an earlier connection does not stay open under its old name.
    Workspace->Projects.Close();
    const QString master = MasterDatabasePath(Workspace->DatabaseDir);
    // An empty DatabaseDir counts as missing, whatever path MasterDatabasePath gives for it.
    if (!Workspace->DatabaseDir.isEmpty() && QFileInfo(master).isFile()) {
        Workspace->Projects.SetDatabaseName(master);
        // A good master is closed again and only its name is kept.
        if (opensAsDatabase(Workspace->Projects)) Workspace->Projects.Close();
    } else {
        dlg::messageBox(QStringLiteral("Master Database is not in the specified directory. Select "
                                       "another directory in Program Preferences."),
                        QStringLiteral("Error - Master Database not found"), dlg::Ok,
                        dlg::Icon::Error);
        Workspace->Projects.SetDatabaseName(QString());
    }

    Workspace->VelastraDB.Close();
    const QString program = ProgramDatabasePath(Workspace->DatabaseDir);
    if (!Workspace->DatabaseDir.isEmpty() && QFileInfo(program).isFile()) {
        Workspace->VelastraDB.SetDatabaseName(program);
        // On a failed open, opensAsDatabase has already cleared the name and shown the error.
        if (!opensAsDatabase(Workspace->VelastraDB)) return;
        try {
            LoadProgramDatabase(Workspace.get());
        } catch (const platform::Exception& e) {
            // The program goes on without it: what needs it is disabled.
            dlg::messageBox(e.Message() + QStringLiteral("\n\nTemplates, specifications, sieve "
                                                         "sizes, hydrometers and reading times "
                                                         "cannot be used until it is put right."),
                            QStringLiteral("Error - Velastra Database"), dlg::Ok, dlg::Icon::Error);
            Workspace->VelastraDB.SetDatabaseName(QString());
        }
    } else {
        dlg::messageBox(QStringLiteral("Velastra Database is not in the specified directory. "
                                       "Select another directory in Program Preferences."),
                        QStringLiteral("Error - Velastra Database not found"), dlg::Ok,
                        dlg::Icon::Error);
        Workspace->VelastraDB.SetDatabaseName(QString());
    }
}

void TMainForm::SetDatabaseCommands() {
    // An empty name means PointSharedDatabases found that database missing or unreadable: the
    // project menu and its new and open buttons need the master.
    const bool master = !Workspace->Projects.DatabaseName().isEmpty();
    for (QAction* a : {ProjectMenu->menuAction(), NewProjectBtn, OpenProjectBtn})
        a->setEnabled(master);

    // Everything that reads or writes the program database.
    const bool program = !Workspace->VelastraDB.DatabaseName().isEmpty();
    for (QAction* a : {TemplateMenu->menuAction(), TemplateExchangeFileMenuItem, SieveSizesMenuItem,
                       HydrometersMenuItem, HydrometerTimesMenuItem, ShowTemplateToolbarMenuItem,
                       NewTemBtn, OpenTemBtn})
        a->setEnabled(program);
    SpecificationsMenuItem->setVisible(program);
    // Without the program database the template bar is hidden and its View check cleared; with it,
    // the check follows whether the bar is shown.
    if (!program) TemplateBar->hide();
    ShowTemplateToolbarMenuItem->setChecked(!TemplateBar->isHidden());
}

// Gives false, with nothing else done, if a graph window refuses to close; otherwise it finishes
// the program's state and saves the toolbar layout.
bool TMainForm::FormClose() {
    if (!CloseGraphWindows(AllWindows)) return false;
    // The backup copy being made is given up; the previous one stays whole.
    ProjectBackup.Stop();
    // A normal end: the snapshots of windows that went without closing go too.
    RemoveUndoSnapshotsOfThisRun();
    Workspace->TableNameList.clear();
    // No command update runs after this point.
    commandTimer_.stop();
    SaveDesktop(this);
    return true;
}
