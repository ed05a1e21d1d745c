// The template commands of the main window and the specifications editor.
#include "forms/SpecForm.h"
#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/SieveFormStores.h"
#include "records/ExchangeFiles.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "shell/SieveCommands.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>
#include <QStatusBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>

namespace {

// Runs the naming dialog with its edit emptied; the entered name, or an empty
// text for Cancel.
QString askTemplateName(TMainForm* main, const QString& caption) {
    QString name;
    return AskTemplateName(main, main->Workspace.get(), caption, name) ? name : QString();
}

void rememberTemplate(TMainForm* main, const QString& name) {
    main->LastTemplate = name;
    WritePreferences(main);
}

} // namespace

void TMainForm::NewTemBtnClick() {
    const QString name = askTemplateName(this, QStringLiteral("New Template"));
    if (name.isEmpty()) return;
    auto document = std::make_unique<TGraphDocument>(Workspace.get());
    document->NewTemplate(name);
    ShowDocument(this, std::move(document), TemplateWindowCaption(name));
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
    auto document = std::make_unique<TGraphDocument>(Workspace.get());
    // A template that does not load leaves the built-in one.
    if (document->OpenTemplateByName(name) == TLoadEnd::TemplateNotStored &&
        ChooseStoredTemplate(this, *document))
        document->MarkUnchanged();
    ShowDocument(this, std::move(document), TemplateWindowCaption(name));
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
    form->setWindowTitle(TemplateWindowCaption(name));
    // Saved is what the save gave: a failed save leaves the window unsaved.
    form->Document.SaveTemplateAs(name);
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
    // The status line shows which template is being deleted.
    TTemplateStore store(&Workspace->VelastraDB);
    for (const QString& name : names) {
        ShowProgress(this, QStringLiteral("Deleting Template: ") + name);
        DeleteTemplate(store, name);
    }
    StatusLine->clearMessage();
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

    // A file that does not read leaves no window.
    auto document = std::make_unique<TGraphDocument>(Workspace.get());
    const TImportEnd end = document->ImportTemplate(path);
    TSieveForm* form = ShowDocument(this, std::move(document),
                                    TemplateWindowCaption(QFileInfo(path).completeBaseName()), true);
    rememberTemplate(this, form->Page.GraphTemplate.Name);
    if (!end.Skipped.isEmpty())
        dlg::messageBox(DamagedFileMessage(path, end.Skipped), QStringLiteral("Warning"), dlg::Ok,
                        dlg::Icon::Warning);
}

void TMainForm::Specifications1Click() {
    TSpecForm form(this, Workspace.get());
    dlg::execModal(form); // the editor stores its own changes
}
