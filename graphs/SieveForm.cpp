/*
 * A graph window inside the MDI area: a sub-window that shows a document's chart through a chart
 * view. It carries two pairs of menus, one for template editing and one for test data. The
 * constructor subscribes to the document's change, undo and snapshot-failure hooks, and the
 * destructor removes them. The chart's draw hooks hand painting to the page drawing functions. The
 * window tells the frame about activation, menu changes and closing through signals, and shows
 * whichever main and pop-up menus SetMenus last chose.
 */
#include "graphs/SieveForm.h"

#include "page/GraphPaint.h"
#include "page/PageChart.h"
#include "page/PageLayout.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/NumberText.h"
#include "records/Workspace.h"
#include "widgets/ChartView.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/ProgramIcon.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

namespace {

// The graph window that was last activated; coming back to it is no change.
QPointer<TSieveForm> lastActivated;

} // namespace

// Without a given document, a new empty one is created and owned.
TSieveForm::TSieveForm(QWidget* owner)
    : TSieveForm(std::make_unique<TGraphDocument>(), owner) {}

TSieveForm::TSieveForm(std::unique_ptr<TGraphDocument> document, QWidget* owner)
    : QMdiSubWindow(owner), document_(std::move(document)), Document(*document_) {
    // Closing the window deletes it, so the destructor runs on close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The frame's child takes no icon from the frame: without its own, its
    // title bar and the merged menu bar show the toolkit's logo.
    setWindowIcon(ProgramIcon());
    CreateGraph();
    // Right clicks in the client area show the window's pop-up menu
    // (contextMenuEvent); the title bar keeps its system menu.
    setContextMenuPolicy(Qt::DefaultContextMenu);
    resize(720, 540); // until the creator maximises it

    CreateMenus();
    // A new window starts in template mode with no pop-up menu, so right clicks in the client area
    // fall through to the base class until SetMenus supplies one.
    SetMenus(TemplateMenu, nullptr);

    // The window is a view of its document: a change repaints it, the
    // frame's undo buttons follow the snapshots, and an edit that goes on
    // without its undo is told.
    Document.Changed = [this] { DocumentChanged(); };
    Document.UndoAvailable = [this](bool available) { emit UndoAvailable(available); };
    Document.SnapshotFailed = [](const QString& why) {
        dlg::messageBox(QStringLiteral("This change cannot be undone: its undo copy could not be "
                                       "written.\n\n%1")
                            .arg(why),
                        QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
    };

    // Every activation the frame announces goes through SubWindowActivated, which filters out
    // repeats.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { SubWindowActivated(); });
}

void TSieveForm::SetWorkspace(TWorkspace* workspace) {
    Document.SetWorkspace(workspace);
}

// The document's chart with its design-time settings; UpdateGraph applies
// the template.
void TSieveForm::CreateGraph() {
    // The chart belongs to the document; Graph1 only points at it.
    Graph1 = &Document.Chart();
    Graph1->OnBeforeDrawSeries = [this](TCanvas& canvas) { Graph1BeforeDrawSeries(canvas); };
    Graph1->OnAfterDraw = [this](TCanvas& canvas) { Graph1AfterDraw(canvas); };
    Graph1->OnAllowScroll = [this](const TChartAxis& axis, double newMin, double newMax) {
        return Graph1AllowScroll(axis, newMin, newMax);
    };
    GraphView = new TChartView(Graph1, this);
    GraphView->setObjectName(QStringLiteral("Graph1"));
    GraphView->OnMouseDown = [this](Qt::MouseButton button, QPoint p) {
        // Mouse presses reach FormMouseDown in chart-view coordinates and run through
        // platform::runGuarded, as the menu commands do.
        platform::runGuarded([&] { FormMouseDown(button, p.x(), p.y()); });
    };
    // The page's margins are shares of the chart's height: a window tiled,
    // cascaded, maximised or dragged to another size lays its page out again.
    GraphView->OnResize = [this] { SetChartMargins(Page); };
    setWidget(GraphView);
}

void TSieveForm::Graph1BeforeDrawSeries(TCanvas& canvas) {
    DrawPageUnderSeries(Page, canvas);
}

void TSieveForm::Graph1AfterDraw(TCanvas& canvas) {
    DrawPageOverChart(Page, canvas);
}

QSize TSieveForm::sizeHint() const {
    if (const QMdiArea* area = mdiArea())
        return (area->viewport()->size() * 3 / 4).expandedTo(minimumSizeHint());
    return QSize(720, 540);
}

TLineSeries& TSieveForm::Series(int n) const {
    // n counts from 1, so Series(1) is the chart's series 0.
    return Graph1->Series(n - 1);
}

TSieveForm::~TSieveForm() {
    // CommandsChanged is emitted while the window is still whole.
    FormDestroy();
    // The view, a child, outlives the document's chart.
    GraphView->SetChart(nullptr);
    // The document outlives the window's hooks into it.
    Document.Changed = nullptr;
    Document.UndoAvailable = nullptr;
    Document.SnapshotFailed = nullptr;
}

void TSieveForm::CreateMenus() {
    // Each command becomes an action named for lookup by object name, with a status tip only when
    // a hint is given. Its handler runs through platform::guarded.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QString& hint,
                       void (TSieveForm::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) a->setStatusTip(hint);
        connect(a, &QAction::triggered, this,
                platform::guarded([this, handler] { (this->*handler)(); }));
        return a;
    };

    TemplateMenu = new QMenu(QStringLiteral("&Edit"), this);
    TemplateMenu->setObjectName(QStringLiteral("TemplateMenu"));
    UndoTemplateMenuItem =
        item(TemplateMenu, "UndoTemplateMenuItem", QStringLiteral("&Undo"),
             QStringLiteral("Undo the last operation"), &TSieveForm::UndoMenuItemClick);
    TemplateMenu->addSeparator();
    TemplatePopupMenu = new QMenu(this);
    TemplatePopupMenu->setObjectName(QStringLiteral("TemplatePopupMenu"));
    SaveTemplatePopupMenuItem = item(
        TemplatePopupMenu, "SaveTemplatePopupMenuItem", QStringLiteral("&Save"),
        QStringLiteral("Save changes to template"), &TSieveForm::SaveTemplatePopupMenuItemClick);
    CloseTemplatePopupMenuItem =
        item(TemplatePopupMenu, "CloseTemplatePopupMenuItem", QStringLiteral("&Close"),
             QStringLiteral("Close template"), &TSieveForm::CloseTemplatePopupMenuItemClick);
    TemplatePopupMenu->addSeparator();
    const struct {
        const char* name;
        const char* popupName;
        QString caption;
        QString hint;
        void (TSieveForm::*handler)();
        QAction** item;
        QAction** popupItem;
    } templateItems[] = {
        {"LayoutMenuItem", "LayoutPopupMenuItem", QStringLiteral("&Layout"),
         QStringLiteral("Edit templates layout"), &TSieveForm::LayoutMenuItemClick, &LayoutMenuItem,
         &LayoutPopupMenuItem},
        {"GraphMenuItem", "GraphPopupMenuItem", QStringLiteral("&Graph"),
         QStringLiteral("Edit templates graph properties"), &TSieveForm::GraphMenuItemClick,
         &GraphMenuItem, &GraphPopupMenuItem},
        {"HeaderMenuItem", "HeaderPopupMenuItem", QStringLiteral("&Header"),
         QStringLiteral("Edit templates header"), &TSieveForm::HeaderMenuItemClick, &HeaderMenuItem,
         &HeaderPopupMenuItem},
        {"LegendMenuItem", "LegendPopupMenuItem", QStringLiteral("Legen&d"),
         QStringLiteral("Edit templates legend"), &TSieveForm::LegendMenuItemClick, &LegendMenuItem,
         &LegendPopupMenuItem},
        {"PageSetupMenuItem", "PageSetupPopupMenuItem", QStringLiteral("&Page Setup"),
         QStringLiteral("Edit templates page setup"), &TSieveForm::PageSetupMenuItemClick,
         &PageSetupMenuItem, &PageSetupPopupMenuItem},
    };
    // Each row makes two actions sharing one handler, one in the main Edit menu and one in the
    // pop-up, and stores them in the matching members.
    for (const auto& t : templateItems) {
        *t.item = item(TemplateMenu, t.name, t.caption, t.hint, t.handler);
        *t.popupItem = item(TemplatePopupMenu, t.popupName, t.caption, t.hint, t.handler);
    }

    SieveMenu = new QMenu(QStringLiteral("&Edit"), this);
    SieveMenu->setObjectName(QStringLiteral("SieveMenu"));
    UndoSieveMenuItem =
        item(SieveMenu, "UndoSieveMenuItem", QStringLiteral("&Undo"),
             QStringLiteral("Undo the last operation"), &TSieveForm::UndoMenuItemClick);
    SieveMenu->addSeparator();
    SievePopupMenu = new QMenu(this);
    SievePopupMenu->setObjectName(QStringLiteral("SievePopupMenu"));
    SavePopupMenuItem = item(SievePopupMenu, "SavePopupMenuItem", QStringLiteral("&Save"),
                             QStringLiteral("Save test data"), &TSieveForm::SavePopupMenuItemClick);
    ClosePopupMenuItem =
        item(SievePopupMenu, "ClosePopupMenuItem", QStringLiteral("&Close"),
             QStringLiteral("Close test data"), &TSieveForm::ClosePopupMenuItemClick);
    SievePopupMenu->addSeparator();
    // The data-sheet row stores its main-menu action as DataSheetMenuItem1 and its pop-up action
    // as DataSheetMenuItem, the reverse of the other rows' naming.
    const struct {
        const char* name;
        const char* popupName;
        QString caption;
        QString hint;
        void (TSieveForm::*handler)();
        QAction** item;
        QAction** popupItem;
    } sieveItems[] = {
        {"SampleInformationMenuItem", "SampleInformationPopupMenuItem",
         QStringLiteral("Sample &Info"), QStringLiteral("Edit sample information"),
         &TSieveForm::SampleInformationMenuItemClick, &SampleInformationMenuItem,
         &SampleInformationPopupMenuItem},
        {"TestDataMenuItem", "TestDataPopupMenuItem", QStringLiteral("&Test Data"),
         QStringLiteral("Edit test data"), &TSieveForm::TestDataMenuItemClick, &TestDataMenuItem,
         &TestDataPopupMenuItem},
        {"PlotResultsMenuItem", "PlotResultsPopupMenuItem", QStringLiteral("&Plot Results"),
         QString(), &TSieveForm::PlotResultsMenuItemClick, &PlotResultsMenuItem,
         &PlotResultsPopupMenuItem},
        {"DataSheetMenuItem1", "DataSheetMenuItem", QStringLiteral("&Data Sheet"), QString(),
         &TSieveForm::DataSheetMenuItemClick, &DataSheetMenuItem1, &DataSheetMenuItem},
    };
    for (const auto& t : sieveItems) {
        *t.item = item(SieveMenu, t.name, t.caption, t.hint, t.handler);
        *t.popupItem = item(SievePopupMenu, t.popupName, t.caption, t.hint, t.handler);
    }
}

void TSieveForm::SetMenus(QMenu* mainMenu, QMenu* popupMenu) {
    mainMenu_ = mainMenu;
    popupMenu_ = popupMenu;
    // A window that is already active shows its new menu at once.
    if (mdiArea() && mdiArea()->activeSubWindow() == this) emit MenuChanged(mainMenu_);
}

void TSieveForm::SubWindowActivated() {
    if (lastActivated == this) return; // focus back from a dialog or another program
    // The QPointer empties when that window is deleted, so a later window at the same address
    // still counts as a change.
    lastActivated = this;
    FormActivate();
}

void TSieveForm::FormActivate() {
    // Each real activation clears Recalculate before the frame is told.
    Recalculate = false;
    emit Activated();
}

void TSieveForm::FormDestroy() {
    emit CommandsChanged();
}

void TSieveForm::DestroyWithoutClosing() {
    // The flag is set before close() so that closeEvent skips FormClose's question;
    // WA_DeleteOnClose then deletes the window.
    closingWithoutQuestion_ = true;
    close();
}

void TSieveForm::closeEvent(QCloseEvent* event) {
    bool close = true;
    // FormClose decides unless the close was forced; if it returns false the window stays open.
    if (!closingWithoutQuestion_) platform::runGuarded([&] { close = FormClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    // The frame's part of a close: the window gives up being the active one,
    // so that the frame activates the next, and a maximised window takes its
    // buttons off the menu bar.
    QMdiSubWindow::closeEvent(event);
}

void TSieveForm::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* client = widget();
    // event->pos() and the client's geometry are both in this window's coordinates, so the title
    // bar lies outside and keeps its system menu. With no pop-up set, the base class handles the
    // event.
    if (client && client->geometry().contains(event->pos()) && popupMenu_) {
        popupMenu_->popup(event->globalPos());
        event->accept();
        return;
    }
    QMdiSubWindow::contextMenuEvent(event);
}

void ResetSieveForm(TSieveForm* form) {
    // Besides the document's reset, both zoom modes are turned off.
    form->Document.Reset();
    form->ZoomInMode = false;
    form->ZoomOutMode = false;
}

QString SieveWindowCaption(const TSieve& sieve) {
    // For sample "A12" and test "3" this gives "Sample: A12 Test: 3".
    return QStringLiteral("Sample: ") + sieve.SampleNumber + QStringLiteral(" Test: ") +
           sieve.TestNumber;
}

QString TemplateWindowCaption(const QString& name) {
    return QStringLiteral("Template: ") + name;
}

void UpdateSieveInfo(TSieveForm* form) {
    // Forwards to the overload that takes the window's page.
    UpdateSieveInfo(form->Page);
}
