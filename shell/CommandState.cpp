/*
 * Keeps toolbar controls and menus enabled to match the open project and the active graph window.
 * Each control carries an integer tag: 0 for labels and the separator before Change Template, 1
 * for the new, open, help and exit controls and the other separators, 2 for the rest. The tag
 * tests below choose what to switch. UpdateCommandStates runs from CommandTimerProc only when
 * UpdateCommandsFlag is set, so many changes cost one pass. Menu items are not set directly but
 * follow their buttons through BindMenuCommands.
 */
#include "graphs/SieveForm.h"
#include "platform/Settings.h"
#include "shell/MainForm.h"

#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

namespace {

const QString kToolbarGroup = QStringLiteral("Toolbar");
const QString kLayoutKey = QStringLiteral("Layout");

// Enables or disables the controls of a toolbar whose tag passes the test.
template <typename Test> void setControls(QToolBar* bar, Test test, bool enabled) {
    for (QAction* a : TMainForm::ToolbarControls(bar))
        if (test(TMainForm::ControlTag(a))) a->setEnabled(enabled);
}

// Picks the tag-2 controls only, leaving labels, separators and the new and open controls alone.
bool above1(int tag) {
    return tag > 1;
}

} // namespace

void FollowUndoList(TMainForm* form, const TSieveForm* window) {
    if (!window) return;
    if (window->Kind == TGraphWindowKind::Analysis)
        form->UndoSieveBtn->setEnabled(!window->SieveUndoFiles.isEmpty());
    else if (window->Kind == TGraphWindowKind::Template)
        form->UndoTemBtn->setEnabled(!window->TemplateUndoFiles.isEmpty());
}

void UpdateCommandStates(TMainForm* form) {
    // The save items follow their toolbar buttons (BindMenuCommands).
    TSieveForm* window = form->ActiveGraphWindow();
    // No graph window in front: export and the tag-2 controls of both bars go off.
    if (!window) {
        form->ExportMenu->menuAction()->setEnabled(false);
        setControls(form->SieveBar, above1, false);
        setControls(form->TemplateBar, above1, false);
    } else if (window->Kind == TGraphWindowKind::Analysis) {
        // Every control of the bar is enabled, labels and separators included, while only the
        // tag-2 controls of the other bar go off.
        setControls(
            form->SieveBar, [](int) { return true; }, true);
        form->ExportMenu->menuAction()->setEnabled(true);
        setControls(form->TemplateBar, above1, false);
    } else if (window->Kind == TGraphWindowKind::Template) {
        setControls(
            form->TemplateBar, [](int) { return true; }, true);
        form->ExportMenu->menuAction()->setEnabled(true);
        setControls(form->SieveBar, above1, false);
    }
    // A window with nothing to undo offers no Undo.
    FollowUndoList(form, window);
}

void CommandTimerProc(TMainForm* form) {
    // Does nothing unless something set the flag since the last pass; the flag is cleared once the
    // update is done.
    if (!form->UpdateCommandsFlag) return;
    UpdateCommandStates(form);
    form->UpdateCommandsFlag = false;
}

void SetProjectCommands(TMainForm* form, bool projectOpen) {
    // The project bar's tag-2 controls, the sieve bar's new and open controls and tag-1
    // separators, and the sieve menu as both an entry and a menu all follow projectOpen.
    setControls(form->ProjectBar, above1, projectOpen);
    setControls(
        form->SieveBar, [](int tag) { return tag == 1; }, projectOpen);
    for (QAction* a : {form->SieveAnalysesMenu->menuAction(), form->SieveExchangeFileMenuItem,
                       form->NewSieveBtn, form->OpenSieveBtn})
        a->setEnabled(projectOpen);
    form->SieveAnalysesMenu->setEnabled(projectOpen);
}

void FollowToolbarControls(QAction* item, const QList<QAction*>& controls) {
    if (!item) return;
    // The item is on when any of its controls is, so a command shared by both bars, such as print
    // or zoom, stays on while either bar's button is enabled.
    const auto follow = [item, controls] {
        bool enabled = false;
        for (const QAction* control : controls)
            enabled = enabled || control->isEnabled();
        item->setEnabled(enabled);
    };
    for (QAction* control : controls)
        QObject::connect(control, &QAction::enabledChanged, item, follow);
    // Run once now so the item matches its controls before any of them changes.
    follow();
}

void BindMenuCommands(TMainForm* form) {
    TMainForm& f = *form;
    const std::pair<QAction*, QList<QAction*>> pairs[] = {
        {f.NewProjectMenuItem, {f.NewProjectBtn}},
        {f.OpenProject1, {f.OpenProjectBtn}},
        {f.PopupOpenProject, {f.OpenProjectBtn}},
        {f.CloseProjectMenuItem, {f.CloseProjectBtn}},
        {f.PrintProjectMenuItem, {f.PrintProjectBtn}},
        {f.HelpContentsItem, {f.HelpBtn}},
        {f.FileExitItem, {f.ExitBtn}},
        {f.Exit1, {f.ExitBtn}},
        {f.NewTemplateMenuItem, {f.NewTemBtn}},
        {f.OpenTemplateMenuItem, {f.OpenTemBtn}},
        {f.PopupOpenTemplate, {f.OpenTemBtn}},
        {f.CloseTemplateMenuItem, {f.CloseTemBtn}},
        {f.SaveTemplateMenuItem, {f.SaveTemBtn}},
        {f.SaveAsTemplateMenuItem, {f.SaveAsTemBtn}},
        {f.NewSieveAnalysisMenuItem, {f.NewSieveBtn}},
        {f.PopupNewSieve, {f.NewSieveBtn}},
        {f.OpenSieveAnalysisMenuItem, {f.OpenSieveBtn}},
        {f.PopupOpenSieve, {f.OpenSieveBtn}},
        {f.CloseSieveAnalysisMenuItem, {f.CloseSieveBtn}},
        {f.SaveSieveAnalysisMenuItem, {f.SaveSieveBtn}},
        {f.SaveAsSieveAnalysisMenuItem, {f.SaveAsSieveBtn}},
        {f.ChangeTemplateMenuItem, {f.ChangeTemplateBtn}},
        // One menu command for the buttons of both toolbars.
        {f.FilePrintItem, {f.PrintTemBtn, f.PrintSieveBtn}},
        {f.ZoomInMenuItem, {f.TemZoomInBtn, f.SieveZoomInBtn}},
        {f.ZoomOutMenuItem, {f.TemZoomOutBtn, f.SieveZoomOutBtn}},
        {f.UnzoomMenuItem, {f.UnzoomBtn, f.SieveUnZoomBtn}},
    };
    for (const auto& [item, controls] : pairs)
        FollowToolbarControls(item, controls);
}

void LoadDesktop(TMainForm* form) {
    // The layout is stored as Base64 text of the window's saved state; an empty value leaves the
    // layout as built.
    const QString saved = settings::readString(kToolbarGroup, kLayoutKey, QString());
    if (!saved.isEmpty()) form->restoreState(QByteArray::fromBase64(saved.toLatin1()));

    // At start no project or graph window is open, so every sieve control but the label and tag-0
    // separator, and the tag-2 controls of the other bars, go off.
    setControls(
        form->SieveBar, [](int tag) { return tag > 0; }, false);
    setControls(form->TemplateBar, above1, false);
    setControls(form->ProjectBar, above1, false);

    // Every toolbar is shown at start; only where it was carries over.
    for (QToolBar* bar : {form->ProjectBar, form->SieveBar, form->TemplateBar}) {
        // A bar hidden in the saved layout is shown again with all its controls visible, and the
        // View menu's three checks are set to match.
        if (!bar->isHidden()) continue;
        for (QAction* a : TMainForm::ToolbarControls(bar))
            a->setVisible(true);
        bar->show();
    }
    for (QAction* a : {form->ShowProjectToolbarMenuItem, form->ShowSieveToolbarMenuItem,
                       form->ShowTemplateToolbarMenuItem})
        a->setChecked(true);
}

void SaveDesktop(TMainForm* form) {
    // ToolbarLayout leaves out the breaks FitToolbars added, so only the user's own rows are
    // stored; sync writes the setting at once.
    settings::writeString(kToolbarGroup, kLayoutKey,
                          QString::fromLatin1(form->ToolbarLayout().toBase64()));
    settings::sync();
}
