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

bool above1(int tag) {
    return tag > 1;
}

} // namespace

void UpdateCommandStates(TMainForm* form) {
    TSieveForm* window = form->ActiveGraphWindow();
    if (!window) {
        form->SaveSieveAnalysisMenuItem->setEnabled(false);
        form->ExportMenu->menuAction()->setEnabled(false);
        setControls(form->SieveBar, above1, false);
        form->SaveTemplateMenuItem->setEnabled(false);
        setControls(form->TemplateBar, above1, false);
    } else if (window->Tag == 0) {
        form->SaveSieveAnalysisMenuItem->setEnabled(true);
        setControls(
            form->SieveBar, [](int) { return true; }, true);
        form->SaveTemplateMenuItem->setEnabled(false);
        form->ExportMenu->menuAction()->setEnabled(true);
        setControls(form->TemplateBar, above1, false);
    } else if (window->Tag == 1) {
        form->SaveTemplateMenuItem->setEnabled(true);
        setControls(
            form->TemplateBar, [](int) { return true; }, true);
        form->SaveSieveAnalysisMenuItem->setEnabled(false);
        form->ExportMenu->menuAction()->setEnabled(true);
        setControls(form->SieveBar, above1, false);
    }
}

void CommandTimerProc(TMainForm* form) {
    if (!form->UpdateCommandsFlag) return;
    UpdateCommandStates(form);
    form->UpdateCommandsFlag = false;
}

void SetProjectCommands(TMainForm* form, bool projectOpen) {
    setControls(form->ProjectBar, above1, projectOpen);
    setControls(
        form->SieveBar, [](int tag) { return tag == 1; }, projectOpen);
    for (QAction* a : {form->SieveAnalysesMenu->menuAction(), form->SieveExchangeFileMenuItem,
                       form->CloseProjectMenuItem, form->PopupNewSieve, form->PopupOpenSieve,
                       form->NewSieveBtn, form->OpenSieveBtn})
        a->setEnabled(projectOpen);
    form->SieveAnalysesMenu->setEnabled(projectOpen);
}

void LoadDesktop(TMainForm* form) {
    const QString saved = settings::readString(kToolbarGroup, kLayoutKey, QString());
    if (!saved.isEmpty()) form->restoreState(QByteArray::fromBase64(saved.toLatin1()));

    setControls(
        form->SieveBar, [](int tag) { return tag > 0; }, false);
    setControls(form->TemplateBar, above1, false);
    setControls(form->ProjectBar, above1, false);

    // Every toolbar is shown at start; only where it was carries over.
    for (QToolBar* bar : {form->ProjectBar, form->SieveBar, form->TemplateBar}) {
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
    settings::writeString(kToolbarGroup, kLayoutKey,
                          QString::fromLatin1(form->saveState().toBase64()));
    settings::sync();
}
