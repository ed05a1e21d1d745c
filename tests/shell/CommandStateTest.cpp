// Command state: the tag levels of the toolbars, UpdateCommandStates for a
// sieve-analysis window, a template window and none, the timer, the project
// commands, the toolbar toggles and the saved toolbar layout.
#include "graphs/SieveFormCommands.h"
#include "records/ProjectDatabases.h"
#include "shell/ProjectOpening.h"
#include "tests/shell/ShellFixture.h"
#include "tests/graphs/WindowState.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace testing_support;

namespace {

// Fixture for the command-state tests. Its helpers read the enabled state of toolbar controls
// grouped by their tag level. Without a project, level 1 of the project and template bars is on;
// opening a project turns on project level 2 and sieve level 1. A graph window of the matching
// kind turns on the level-2 set of its bar.
class CommandState : public ShellTest {
protected:
    // Enabled states of the controls of a toolbar with a tag of at least `minTag`.
    static std::vector<bool> states(QToolBar* bar, int minTag) {
        // Collects the flags in toolbar order, skipping separators, so the vector's length counts
        // only real controls.
        std::vector<bool> out;
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (TMainForm::ControlTag(a) >= minTag && !a->isSeparator())
                out.push_back(a->isEnabled());
        return out;
    }
    // (Undo follows the active window's undo list rather than the toolbar.)
    static bool all(QToolBar* bar, int tag, bool enabled) {
        // Returns false at the first non-separator control of exactly `tag` whose state differs
        // from `enabled`. If no control has that tag, or the bar is empty, the result is true.
        // Undo controls are skipped only when checking for enabled; a check for disabled still
        // includes them.
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (TMainForm::ControlTag(a) == tag && !a->isSeparator() &&
                !(enabled && a->objectName().startsWith(QLatin1String("Undo"))) &&
                a->isEnabled() != enabled)
                return false;
        return true;
    }

    // The number and name set here show up later as LastProject "CS1" and the title "Velastra -
    // Command states". An ASSERT failing inside this void helper ends only the helper, not the
    // calling test.
    void openProject(TMainForm& form) {
        TCurrentDb p;
        p.ProjectNumber = QStringLiteral("CS1");
        p.ProjectName = QStringLiteral("Command states");
        p.ProjectDirectory = projectFolder(p.ProjectNumber);
        ASSERT_TRUE(OpenProjectDatabase(&form, p));
    }
};

TEST_F(CommandState, TagLevelsAtStart) {
    auto form = makeMainForm();
    EXPECT_EQ(TMainForm::ControlTag(form->NewProjectBtn), 1);
    EXPECT_EQ(TMainForm::ControlTag(form->CloseProjectBtn), 2);
    EXPECT_EQ(TMainForm::ControlTag(form->NewSieveBtn), 1);
    EXPECT_EQ(TMainForm::ControlTag(form->ChangeTemplateBtn), 2);
    // Only the level-1 controls of the project and template toolbars.
    EXPECT_TRUE(all(form->ProjectBar, 1, true));
    EXPECT_TRUE(all(form->ProjectBar, 2, false));
    EXPECT_TRUE(all(form->TemplateBar, 1, true));
    EXPECT_TRUE(all(form->TemplateBar, 2, false));
    // Unlike the other two bars, even the sieve bar's level-1 controls start off, because they
    // need an open project.
    EXPECT_TRUE(all(form->SieveBar, 1, false));
    EXPECT_TRUE(all(form->SieveBar, 2, false));
}

TEST_F(CommandState, ActiveWindowKindSetsTheSaveCommandsAndToolbars) {
    auto form = makeMainForm();
    form->show();
    openProject(*form);
    // Opening a project alone turns on project level 2 and sieve level 1, with no
    // UpdateCommandStates call in between.
    EXPECT_TRUE(all(form->ProjectBar, 2, true));
    EXPECT_TRUE(all(form->SieveBar, 1, true));
    EXPECT_TRUE(form->SieveAnalysesMenu->menuAction()->isEnabled());
    EXPECT_TRUE(form->CloseProjectMenuItem->isEnabled());

    // One window of each kind, so the active window can be switched between them below.
    TSieveForm* sieve = addWindow(*form, TGraphWindowKind::Analysis);
    TSieveForm* templ = addWindow(*form, TGraphWindowKind::Template);

    form->MdiArea->setActiveSubWindow(sieve);
    // Called explicitly so the states reflect the newly activated window without waiting for the
    // timer.
    UpdateCommandStates(form.get());
    EXPECT_TRUE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_FALSE(form->SaveTemplateMenuItem->isEnabled());
    EXPECT_TRUE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 2, true));
    EXPECT_TRUE(all(form->TemplateBar, 2, false));

    // Switching to the template window swaps which save command and which level-2 set is on;
    // Export stays on for either kind.
    form->MdiArea->setActiveSubWindow(templ);
    UpdateCommandStates(form.get());
    EXPECT_FALSE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_TRUE(form->SaveTemplateMenuItem->isEnabled());
    EXPECT_TRUE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 2, false));
    EXPECT_TRUE(all(form->TemplateBar, 2, true));
    EXPECT_TRUE(form->NewSieveBtn->isEnabled()); // as the project left it

    // No graph window: the save commands, Export and both level-2 sets go.
    ASSERT_TRUE(form->CloseGraphWindows(TMainForm::AllWindows));
    UpdateCommandStates(form.get());
    EXPECT_FALSE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_FALSE(form->SaveTemplateMenuItem->isEnabled());
    EXPECT_FALSE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 2, false));
    EXPECT_TRUE(all(form->TemplateBar, 2, false));
    // Sieve level 1 depends on the open project, not on any window, so it survives closing them
    // all.
    EXPECT_TRUE(all(form->SieveBar, 1, true));
}

// A window that has nothing to undo offers no Undo, whether it was just
// opened or activated, or the command state was brought up to date; a change
// offers it, and undoing the last change takes it away again.
TEST_F(CommandState, UndoIsOfferedOnlyWithAChangeToUndo) {
    auto form = makeMainForm();
    form->show();
    openProject(*form);
    // Both window kinds run the same sequence, each checked against its own undo button;
    // SCOPED_TRACE labels any failure with the kind.
    for (TGraphWindowKind kind : {TGraphWindowKind::Analysis, TGraphWindowKind::Template}) {
        const bool analysis = kind == TGraphWindowKind::Analysis;
        SCOPED_TRACE(analysis ? "analysis" : "template");
        QAction* undo = analysis ? form->UndoSieveBtn : form->UndoTemBtn;
        TSieveForm* w = addWindow(*form, kind);
        form->MdiArea->setActiveSubWindow(w);
        // Lets the activation's queued handling run before Undo is checked straight after
        // activation.
        QCoreApplication::processEvents();
        EXPECT_FALSE(undo->isEnabled());
        UpdateCommandStates(form.get());
        EXPECT_FALSE(undo->isEnabled());
        // Recording a snapshot is the change that makes Undo available, even before any
        // command-state update.
        ASSERT_TRUE(SaveUndoSnapshot(w));
        EXPECT_TRUE(undo->isEnabled());
        UpdateCommandStates(form.get());
        EXPECT_TRUE(undo->isEnabled());
        // Undoing the only snapshot leaves nothing to undo, so the button must go off at once.
        UndoLastChange(w);
        EXPECT_FALSE(undo->isEnabled());
        UpdateCommandStates(form.get());
        EXPECT_FALSE(undo->isEnabled());
        // Marked saved so the close asks nothing, and the next kind starts with no graph windows
        // left.
        SetSaved(w, true);
        ASSERT_TRUE(form->CloseGraphWindows(TMainForm::AllWindows));
    }
}

// No project is opened here, so the template window alone must not enable the analysis commands.
TEST_F(CommandState, TemplateWindowWithoutProjectKeepsTheSieveCommandsOff) {
    auto form = makeMainForm();
    form->show();
    form->MdiArea->setActiveSubWindow(addWindow(*form, TGraphWindowKind::Template));
    UpdateCommandStates(form.get());
    EXPECT_TRUE(all(form->TemplateBar, 2, true));
    EXPECT_FALSE(form->NewSieveBtn->isEnabled());
    EXPECT_FALSE(form->OpenSieveBtn->isEnabled());
}

// Every toolbar command with the menu item(s) that run it.
struct MenuCommand {
    // Label used both in assertion messages and in the list returned by strayMenuCommands.
    const char* name;
    QAction* item;
    // Toolbar controls that run this item; the item counts as consistent when it is enabled
    // exactly when at least one of them is.
    QList<QAction*> controls;
};

// Built fresh from the form on each call. Print, Zoom In, Zoom Out and Full Screen each map to two
// buttons, one on the template bar and one on the sieve bar.
std::vector<MenuCommand> menuCommands(TMainForm& f) {
    return {
        {"New Project", f.NewProjectMenuItem, {f.NewProjectBtn}},
        {"Open Project", f.OpenProject1, {f.OpenProjectBtn}},
        {"pop-up Open Project", f.PopupOpenProject, {f.OpenProjectBtn}},
        {"Close Project", f.CloseProjectMenuItem, {f.CloseProjectBtn}},
        {"Print Project", f.PrintProjectMenuItem, {f.PrintProjectBtn}},
        {"Help Contents", f.HelpContentsItem, {f.HelpBtn}},
        {"Exit", f.FileExitItem, {f.ExitBtn}},
        {"pop-up Exit", f.Exit1, {f.ExitBtn}},
        {"New Template", f.NewTemplateMenuItem, {f.NewTemBtn}},
        {"Open Template", f.OpenTemplateMenuItem, {f.OpenTemBtn}},
        {"pop-up Open Template", f.PopupOpenTemplate, {f.OpenTemBtn}},
        {"Close Template", f.CloseTemplateMenuItem, {f.CloseTemBtn}},
        {"Save Template", f.SaveTemplateMenuItem, {f.SaveTemBtn}},
        {"Save Template As", f.SaveAsTemplateMenuItem, {f.SaveAsTemBtn}},
        {"New Sieve Analysis", f.NewSieveAnalysisMenuItem, {f.NewSieveBtn}},
        {"pop-up New Sieve Analysis", f.PopupNewSieve, {f.NewSieveBtn}},
        {"Open Sieve Analysis", f.OpenSieveAnalysisMenuItem, {f.OpenSieveBtn}},
        {"pop-up Open Sieve Analysis", f.PopupOpenSieve, {f.OpenSieveBtn}},
        {"Close Sieve Analysis", f.CloseSieveAnalysisMenuItem, {f.CloseSieveBtn}},
        {"Save Sieve Analysis", f.SaveSieveAnalysisMenuItem, {f.SaveSieveBtn}},
        {"Save Sieve Analysis As", f.SaveAsSieveAnalysisMenuItem, {f.SaveAsSieveBtn}},
        {"Change Template", f.ChangeTemplateMenuItem, {f.ChangeTemplateBtn}},
        {"Print", f.FilePrintItem, {f.PrintTemBtn, f.PrintSieveBtn}},
        {"Zoom In", f.ZoomInMenuItem, {f.TemZoomInBtn, f.SieveZoomInBtn}},
        {"Zoom Out", f.ZoomOutMenuItem, {f.TemZoomOutBtn, f.SieveZoomOutBtn}},
        {"Full Screen", f.UnzoomMenuItem, {f.UnzoomBtn, f.SieveUnZoomBtn}},
    };
}

// Menu commands whose state differs from their toolbar buttons', by name.
QStringList strayMenuCommands(TMainForm& f) {
    // Example: with PrintTemBtn off and PrintSieveBtn on, `any` is true, so FilePrintItem must be
    // on or "Print" is listed. An empty result means every menu item agrees with its buttons.
    QStringList stray;
    for (const MenuCommand& c : menuCommands(f)) {
        bool any = false;
        for (const QAction* control : c.controls)
            any = any || control->isEnabled();
        if (c.item->isEnabled() != any) stray << QString::fromLatin1(c.name);
    }
    // Each graph window has its own Edit > Undo items for both kinds. Both are compared with the
    // main window's undo buttons, whatever the window's own kind.
    for (TSieveForm* w : f.GraphWindows()) {
        if (w->UndoSieveMenuItem->isEnabled() != f.UndoSieveBtn->isEnabled())
            stray << w->windowTitle() + " Edit Undo (analysis)";
        if (w->UndoTemplateMenuItem->isEnabled() != f.UndoTemBtn->isEnabled())
            stray << w->windowTitle() + " Edit Undo (template)";
    }
    return stray;
}

// Every toolbar control named "...Btn" must appear in the command table or be one of the two undo
// buttons reached through a graph window's Edit menu.
TEST_F(CommandState, EveryToolbarCommandHasAMenuItem) {
    auto form = makeMainForm();
    QList<QAction*> withItem;
    for (const MenuCommand& c : menuCommands(*form)) {
        // Stops before a null item would be dereferenced by a later check.
        ASSERT_NE(c.item, nullptr) << c.name;
        withItem << c.controls;
    }
    withItem << form->UndoTemBtn << form->UndoSieveBtn; // Edit > Undo of the graph window
    for (QToolBar* bar : {form->ProjectBar, form->TemplateBar, form->SieveBar})
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (a->objectName().endsWith("Btn")) {
                EXPECT_TRUE(withItem.contains(a)) << a->objectName().toStdString();
            }

    // Separators are dropped, so the lists compare captions only, accelerator ampersands included.
    const auto captions = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out << a->text();
        return out;
    };
    EXPECT_EQ(captions(form->SieveAnalysesMenu),
              QStringList({"&New Sieve Analysis", "&Open Sieve Analysis", "&Save Sieve Analysis",
                           "Save Sieve Analysis &As", "C&hange Template", "&Close Sieve Analysis",
                           "&Delete Sieve Analysis"}));
    EXPECT_EQ(captions(form->TemplateMenu),
              QStringList({"&New Template", "&Open Template", "&Save Template", "Save Template &As",
                           "&Close Template", "&Delete Template"}));
    // Only the last Project menu entry is fixed here; the entries before it are left unchecked.
    EXPECT_EQ(captions(form->ProjectMenu).last(), "&Print Project");
    TSieveForm* w = addWindow(*form, TGraphWindowKind::Analysis);
    // A graph window's own Sieve and Template menus must both lead with Undo.
    EXPECT_EQ(captions(w->SieveMenu).first(), "&Undo");
    EXPECT_EQ(captions(w->TemplateMenu).first(), "&Undo");
}

// The comparison with the buttons is repeated at each stage: start, project open, each window
// active, after an undo, all windows closed, and project closed.
TEST_F(CommandState, MenuCommandsAreEnabledExactlyWhenTheirButtonsAre) {
    auto form = makeMainForm();
    form->show();
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "at start";
    EXPECT_FALSE(form->CloseTemplateMenuItem->isEnabled()); // no template open
    EXPECT_FALSE(form->FilePrintItem->isEnabled());

    openProject(*form);
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "with a project";
    EXPECT_TRUE(form->PrintProjectMenuItem->isEnabled());
    EXPECT_FALSE(form->CloseSieveAnalysisMenuItem->isEnabled());

    TSieveForm* sieve = addWindow(*form, TGraphWindowKind::Analysis);
    TSieveForm* templ = addWindow(*form, TGraphWindowKind::Template);
    form->MdiArea->setActiveSubWindow(sieve);
    // At once on activation, not only at the next timer tick.
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "analysis activated";
    UpdateCommandStates(form.get());
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "analysis active";
    EXPECT_TRUE(form->CloseSieveAnalysisMenuItem->isEnabled());
    EXPECT_TRUE(form->SaveAsSieveAnalysisMenuItem->isEnabled());
    EXPECT_TRUE(form->ChangeTemplateMenuItem->isEnabled());
    EXPECT_FALSE(form->CloseTemplateMenuItem->isEnabled());
    EXPECT_TRUE(form->ZoomInMenuItem->isEnabled());

    // The one change taken back: the undo button goes, and Edit > Undo with it.
    SaveUndoSnapshot(sieve);
    // The menu item, not the button, performs the undo here, and the button must follow it.
    sieve->UndoSieveMenuItem->trigger();
    EXPECT_TRUE(sieve->SieveUndoFiles.isEmpty());
    EXPECT_FALSE(form->UndoSieveBtn->isEnabled());
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "nothing to undo";

    form->MdiArea->setActiveSubWindow(templ);
    UpdateCommandStates(form.get());
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "template active";
    EXPECT_TRUE(form->CloseTemplateMenuItem->isEnabled());
    EXPECT_TRUE(form->SaveAsTemplateMenuItem->isEnabled());
    EXPECT_FALSE(form->CloseSieveAnalysisMenuItem->isEnabled());

    ASSERT_TRUE(form->CloseGraphWindows(TMainForm::AllWindows));
    UpdateCommandStates(form.get());
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "all closed";
    EXPECT_FALSE(form->CloseTemplateMenuItem->isEnabled());
    EXPECT_FALSE(form->ZoomInMenuItem->isEnabled());

    // No graph windows remain, so closing the project has nothing to ask about.
    form->CloseProjectClick();
    EXPECT_EQ(strayMenuCommands(*form), QStringList()) << "project closed";
    EXPECT_FALSE(form->PrintProjectMenuItem->isEnabled());
}

TEST_F(CommandState, WithoutTheSharedDatabasesTheMenusFollowTheButtonsToo) {
    // Queues Ok answers for up to two message boxes raised when the form is shown without the
    // master and program databases.
    answers().messageAnswers = {dlg::Result::Ok, dlg::Result::Ok};
    auto form = makeMainForm({.master = false, .program = false});
    form->FormShow();
    EXPECT_EQ(strayMenuCommands(*form), QStringList());
    // Without the shared databases, even the pop-up open commands stay off.
    EXPECT_FALSE(form->PopupOpenProject->isEnabled());
    EXPECT_FALSE(form->PopupOpenTemplate->isEnabled());
}

// For each item and button pair, the button opens exactly one dialog, and the menu item must open
// the same one.
TEST_F(CommandState, NewMenuItemsRunTheirToolbarCommands) {
    auto form = makeMainForm();
    form->show();
    openProject(*form);
    form->MdiArea->setActiveSubWindow(addWindow(*form, TGraphWindowKind::Analysis));
    UpdateCommandStates(form.get());
    // Each dialog is cancelled; the button and the item ask the same one.
    const auto asked = [](QAction* a) {
        answers().clear();
        a->trigger();
        return answers().modalForms;
    };
    for (auto [item, button] : {std::pair{form->SaveAsSieveAnalysisMenuItem, form->SaveAsSieveBtn},
                                {form->ChangeTemplateMenuItem, form->ChangeTemplateBtn},
                                {form->PrintProjectMenuItem, form->PrintProjectBtn}}) {
        const std::vector<QString> fromButton = asked(button);
        EXPECT_EQ(fromButton.size(), 1u) << button->objectName().toStdString();
        EXPECT_EQ(asked(item), fromButton) << button->objectName().toStdString();
    }
    // A template window is made active so that the template Save As pair is enabled before it is
    // compared.
    form->MdiArea->setActiveSubWindow(addWindow(*form, TGraphWindowKind::Template));
    UpdateCommandStates(form.get());
    const std::vector<QString> fromButton = asked(form->SaveAsTemBtn);
    EXPECT_EQ(fromButton, std::vector<QString>({"TTemplateNameForm"}));
    EXPECT_EQ(asked(form->SaveAsTemplateMenuItem), fromButton);
}

// The timer tick applies the command states only when UpdateCommandsFlag is set, then clears it,
// so one request produces one update.
TEST_F(CommandState, TimerUpdatesOncePerFlag) {
    auto form = makeMainForm();
    form->show();
    form->MdiArea->setActiveSubWindow(addWindow(*form, TGraphWindowKind::Analysis));
    // Cleared explicitly so the first tick has no pending request, whatever the activation itself
    // did.
    form->UpdateCommandsFlag = false;
    CommandTimerProc(form.get());
    EXPECT_FALSE(form->ExportMenu->menuAction()->isEnabled()); // no flag, no update
    form->UpdateCommandsFlag = true;
    CommandTimerProc(form.get());
    EXPECT_TRUE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_FALSE(form->UpdateCommandsFlag);
}

// The Window menu holds three fixed entries, then one numbered entry per graph window in creation
// order; the active window is checked, shown here as " *".
TEST_F(CommandState, WindowMenuListsTheOpenGraphWindows) {
    auto form = makeMainForm();
    form->show();
    addWindow(*form, TGraphWindowKind::Analysis)->setWindowTitle("BH1 S2 T3");
    TSieveForm* templ = addWindow(*form, TGraphWindowKind::Template);
    templ->setWindowTitle("Template: Coarse");
    form->MdiArea->setActiveSubWindow(templ);
    // Filling the menu twice must give the same list: old window entries are replaced, not
    // appended again.
    for (int round = 0; round < 2; ++round) { // rebuilt, not appended again
        form->FillWindowList();
        QStringList entries;
        for (QAction* a : form->WindowMenu->actions())
            if (!a->isSeparator()) entries << a->text() + (a->isChecked() ? " *" : "");
        EXPECT_EQ(entries, QStringList({"&Tile", "&Cascade", "&Arrange All", "&1 BH1 S2 T3",
                                        "&2 Template: Coarse *"}));
    }
}

// Windows whose captions read alike (the same sample and test in two
// boreholes) are told apart in the list by their borehole.
TEST_F(CommandState, WindowMenuTellsAlikeCaptionsApart) {
    // BH1 and BH2 get the same sample S1 and test T1, so their captions match; BH3 gets S2, so its
    // caption is unique and gets no borehole suffix.
    auto form = makeMainForm();
    form->show();
    for (const char* borehole : {"BH1", "BH2", "BH3"}) {
        TSieveForm* w = addWindow(*form, TGraphWindowKind::Analysis);
        w->Page.Sieve.BoreholeNumber = borehole;
        w->Page.Sieve.SampleNumber = borehole == QLatin1String("BH3") ? "S2" : "S1";
        w->Page.Sieve.TestNumber = "T1";
        w->setWindowTitle(SieveWindowCaption(w->Page.Sieve));
    }
    form->FillWindowList();
    QStringList entries;
    for (QAction* a : form->WindowMenu->actions())
        if (!a->isSeparator()) entries << a->text();
    // mid(3) skips Tile, Cascade and Arrange All and keeps only the window entries.
    EXPECT_EQ(entries.mid(3),
              QStringList({"&1 Sample: S1 Test: T1 (Borehole: BH1)",
                           "&2 Sample: S1 Test: T1 (Borehole: BH2)", "&3 Sample: S2 Test: T1"}));
}

// Both windows are added with `false`, yet only the analysis brings up a question; templates are
// not part of the project, so they stay open.
TEST_F(CommandState, CloseProjectAsksUnsavedAnalysesAndKeepsTemplates) {
    auto form = makeMainForm();
    openProject(*form);
    addWindow(*form, TGraphWindowKind::Analysis, false);
    TSieveForm* templ = addWindow(*form, TGraphWindowKind::Template, false);
    templ->setWindowTitle("Template: T");
    // Answering No discards the analysis changes, so closing goes ahead without saving.
    answers().messageAnswers = {dlg::Result::No};
    form->CloseProjectClick();
    ASSERT_EQ(answers().messages.size(), 1u); // the analysis only
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the sieve data"));
    ASSERT_EQ(form->GraphWindows().size(), 1);
    EXPECT_EQ(form->GraphWindows()[0]->windowTitle(), "Template: T");
    EXPECT_EQ(form->windowTitle(), "Velastra");
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
    EXPECT_FALSE(form->CloseProjectMenuItem->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 1, false));
    EXPECT_TRUE(all(form->ProjectBar, 2, false));
    // The closed project is still the last one.
    EXPECT_EQ(form->LastProject, "CS1");
}

// Answering Yes asks for a save; when that save fails, closing is abandoned and everything stays
// as it was.
TEST_F(CommandState, CloseProjectStopsWhenAnAnalysisCannotBeSaved) {
    auto form = makeMainForm();
    openProject(*form);
    addWindow(*form, TGraphWindowKind::Analysis, false);
    // The save cannot even make its backup copy.
    ASSERT_TRUE(QFile::remove(form->Workspace->Data.DatabaseName()));
    answers().messageAnswers = {dlg::Result::Yes};
    form->CloseProjectClick();
    EXPECT_EQ(form->GraphWindows().size(), 1);
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "CS1");
    EXPECT_EQ(form->windowTitle(), "Velastra - Command states");
    EXPECT_TRUE(form->CloseProjectMenuItem->isEnabled());
}

// The first form changes the toolbars and closes, which stores the layout; a second form then
// reads it back.
TEST_F(CommandState, ToolbarTogglesAndLayoutCarryOver) {
    QByteArray saved;
    {
        auto form = makeMainForm();
        // The toggle is clicked twice; each click flips both the bar's visibility and the menu
        // item's check mark.
        form->ShowSieveToolbarMenuItemClick();
        EXPECT_TRUE(form->SieveBar->isHidden());
        EXPECT_FALSE(form->ShowSieveToolbarMenuItem->isChecked());
        form->ShowSieveToolbarMenuItemClick();
        EXPECT_FALSE(form->SieveBar->isHidden());
        EXPECT_TRUE(form->ShowSieveToolbarMenuItem->isChecked());

        // removeToolBar hides the bar, so it is shown again after being docked in the left area.
        form->removeToolBar(form->ProjectBar);
        form->addToolBar(Qt::LeftToolBarArea, form->ProjectBar);
        form->ProjectBar->show();
        form->ShowTemplateToolbarMenuItemClick(); // hidden at exit
        // The layout is stored on a successful close, so a refused close would leave nothing for
        // the second form to read.
        ASSERT_TRUE(form->FormClose());
    }
    // Clears queued and recorded answers so the second form starts with none left over from the
    // first.
    answers().clear();
    auto form = makeForm();
    EXPECT_EQ(form->toolBarArea(form->ProjectBar), Qt::LeftToolBarArea);
    // The dock position carries over, but the hidden state does not.
    EXPECT_FALSE(form->TemplateBar->isHidden()); // every toolbar is shown at start
    EXPECT_TRUE(form->ShowTemplateToolbarMenuItem->isChecked());
    // The second form starts with no project open, so level-2 project controls are off again.
    EXPECT_FALSE(form->CloseProjectBtn->isEnabled());
}

// Toolbars side by side that the window's width cannot hold (a narrow window,
// 150 percent) each take a row of their own instead of hiding buttons behind
// an extension button; widened, the window has them beside each other again,
// and the stored layout never keeps the rows the width made.
TEST_F(CommandState, ToolbarsTooWideForTheWindowTakeRowsOfTheirOwn) {
    // Qt's extension button (object name "qt_toolbar_ext_button") is visible only when a toolbar
    // has actions that do not fit.
    const auto hidesButtons = [](QToolBar* bar) {
        const auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
        return more && more->isVisible();
    };
    QByteArray narrowLayout;
    // Sum of the three bars' preferred widths: the width a single row of all three needs.
    int total = 0;
    {
        auto form = makeMainForm();
        // Wide enough for one row; the ASSERT confirms the template and sieve bars start on the
        // same row.
        form->resize(2400, 800);
        form->show();
        QCoreApplication::processEvents();
        const QList<QToolBar*> bars = {form->TemplateBar, form->ProjectBar, form->SieveBar};
        for (QToolBar* bar : bars)
            total += bar->sizeHint().width();
        ASSERT_EQ(form->TemplateBar->y(), form->SieveBar->y());

        // 40 pixels short of one row, so at least one bar must wrap to a row below.
        form->resize(total - 40, 800);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (QToolBar* bar : bars) {
            EXPECT_FALSE(hidesButtons(bar)) << bar->objectName().toStdString();
            EXPECT_EQ(form->toolBarArea(bar), Qt::TopToolBarArea);
        }
        EXPECT_GT(form->SieveBar->y(), form->TemplateBar->y());
        // Captured while the bars sit on separate rows, to check later that those rows are not
        // stored.
        narrowLayout = form->ToolbarLayout();

        // 200 pixels more than one row needs, so all three must share the top row again.
        form->resize(total + 200, 800);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->SieveBar->y(), form->TemplateBar->y());
        EXPECT_EQ(form->ProjectBar->y(), form->TemplateBar->y());
    }
    // A new form at the wide size restores the layout taken while narrow; the bars still share a
    // row, so the stored layout did not fix them in the width-made rows.
    auto form = makeMainForm();
    form->resize(total + 200, 800);
    form->show();
    ASSERT_TRUE(form->restoreState(narrowLayout));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->SieveBar->y(), form->TemplateBar->y());
}

} // namespace
