// The template commands of the main window and the specifications editor.
#include "forms/SpecForm.h"
#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/SieveFormStores.h"
#include "graphs/TemplateNameForm.h"
#include "graphs/UpdateGraph.h"
#include "records/ExchangeFiles.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "shell/SieveCommands.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>

namespace {

// Runs the naming dialog with its edit emptied; the entered name, or an empty
// text for Cancel.
QString askTemplateName(TMainForm* main, const QString& caption) {
    TTemplateNameForm dialog(main, main->Workspace.get());
    dialog.setWindowTitle(caption);
    dialog.NameEdit->clear();
    if (dlg::execModal(dialog) != QDialog::Accepted) return {};
    return dialog.NameEdit->text();
}

// A new template window named `name`, reset to the built-in template, with
// its caption and the command state of an opened template window.
TSieveForm* newTemplateWindow(TMainForm* main, const QString& name, bool keepUndo = false) {
    TSieveForm* form = CreateGraphWindow(main, TGraphWindowKind::Template);
    form->setWindowTitle(TemplateWindowCaption(name));
    ResetSieveForm(form);
    SetOpenWindowCommands(main, TGraphWindowKind::Template, keepUndo);
    form->Page.GraphTemplate.Name = name;
    return form;
}

void rememberTemplate(TMainForm* main, const QString& name) {
    main->LastTemplate = name;
    WritePreferences(main);
}

} // namespace

void TMainForm::NewTemBtnClick() {
    const QString name = askTemplateName(this, QStringLiteral("New Template"));
    if (name.isEmpty()) return;
    TSieveForm* form = newTemplateWindow(this, name);
    form->showMaximized();
    UpdateGraph(form);
    form->Document.MarkNotYetStored(); // stored only when saved
    rememberTemplate(this, name);
}

void TMainForm::OpenTemBtnClick() {
    const QString name = ChooseOneTemplate(this, QStringLiteral("Open Template"));
    if (name.isEmpty()) return;
    // One window per template: two would overwrite each other's saves.
    if (TSieveForm* open = OpenTemplateWindow(this, name)) {
        BringToFront(this, open);
        return;
    }
    TSieveForm* form = newTemplateWindow(this, name);
    OpenTemplate(form); // a template that does not load leaves the built-in one
    form->showMaximized();
    UpdateGraph(form);
    rememberTemplate(this, name);
}

void TMainForm::SaveTemBtnClick() {
    TSieveForm* form = ActiveGraphWindow();
    if (!form || form->Kind != TGraphWindowKind::Template) return;
    SaveWindow(form); // reports its own failure and sets Saved
}

void TMainForm::SaveAsTemBtnClick() {
    QPointer<TSieveForm> form = ActiveGraphWindow();
    if (!form || form->Kind != TGraphWindowKind::Template) return;
    const QString name = askTemplateName(this, QStringLiteral("Save Template"));
    if (name.isEmpty() || !form) return;
    form->Page.GraphTemplate.Name = name;
    form->setWindowTitle(TemplateWindowCaption(name));
    // Saved is what the save gave: a failed save leaves the window unsaved.
    SaveTemplate(form);
}

void TMainForm::DeleteTemplateMenuItemClick() {
    QPointer<TSieveForm> active = ActiveGraphWindow();
    QStringList names;
    {
        TSelectTemplateForm dialog(this, Workspace.get());
        dialog.setWindowTitle(QStringLiteral("Delete Template"));
        dialog.SetMultiSelect(true);
        if (dlg::execModal(dialog) != QDialog::Accepted) return;
        names = dialog.SelectedNames();
    }
    // A one-line window shows which template is being deleted.
    TSieveForm* progress = CreateProgressWindow(this);
    try {
        for (const QString& name : names) {
            ShowProgress(progress, QStringLiteral("Deleting Template: ") + name);
            progress->Page.GraphTemplate.Name = name;
            DeleteTemplate(progress);
        }
    } catch (...) {
        DestroyGraphWindow(progress);
        throw;
    }
    DestroyGraphWindow(progress);
    RestoreActiveWindow(this, active, true);
}

void TMainForm::TemplateExchangeFileMenuItemClick() {
    dlg::FileRequest request = OpenDialog;
    request.kind = dlg::FileRequest::Kind::Open;
    request.caption = QStringLiteral("Import Template");
    request.directory = Workspace->DefaultDir;
    request.filter = QStringLiteral("Exchange Template Files (*.stm)");
    request.defaultSuffix = QStringLiteral("stm");
    const QString path = dlg::openFileName(request);
    if (path.isEmpty()) return;

    const QString name = QFileInfo(path).completeBaseName();
    TSieveForm* form = newTemplateWindow(this, name, true);
    form->Document.MarkNotYetStored(); // stored only when saved
    QStringList skipped;
    try {
        skipped = ReadTemplateFile(form, path); // the file's own name key names the template
    } catch (...) {
        DestroyGraphWindow(form);
        throw;
    }
    form->showMaximized();
    UpdateGraph(form);
    rememberTemplate(this, form->Page.GraphTemplate.Name);
    if (!skipped.isEmpty())
        dlg::messageBox(DamagedFileMessage(path, skipped), QStringLiteral("Warning"), dlg::Ok,
                        dlg::Icon::Warning);
}

void TMainForm::Specifications1Click() {
    TSpecForm form(this, Workspace.get());
    dlg::execModal(form); // the editor stores its own changes
}
