#include "graphs/SieveFormStores.h"

#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "graphs/TemplateNameForm.h"
#include "platform/Chart.h"
#include "records/SieveStore.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <optional>

namespace {

// Asks for a name for an unnamed template; false on Cancel.
bool askTemplateName(TSieveForm* form, QString& name) {
    TTemplateNameForm dialog(form, form->Workspace);
    dialog.setWindowTitle(QStringLiteral("Save Template"));
    dialog.NameEdit->clear();
    if (dlg::execModal(dialog) != QDialog::Accepted) return false;
    name = dialog.NameEdit->text();
    return true;
}

// Lets the user pick a stored template for a name that is not stored; false
// when none is picked.
bool chooseStoredTemplate(TSieveForm* form) {
    TSelectTemplateForm dialog(form, form->Workspace);
    dialog.setWindowTitle(QStringLiteral("Select Template"));
    dialog.SetMultiSelect(false);
    if (dlg::execModal(dialog) != QDialog::Accepted || dialog.TemplateList->count() == 0)
        return false;
    const QStringList chosen = dialog.SelectedNames();
    if (chosen.isEmpty()) return false;
    form->Page.GraphTemplate.Name = chosen.first();
    return true;
}

TPageSetup pageSetupOf(const TSieveForm* form) {
    return {form->Page.Margins, form->Page.Orientation, form->Page.Resolution};
}

void setPageSetup(TSieveForm* form, const TPageSetup& page) {
    form->Page.Margins = page.Margins;
    form->Page.Orientation = page.Orientation;
    form->Page.Resolution = page.Resolution;
}

} // namespace

bool SaveSieveOfWindow(TSieveForm* form, bool* storedMeanwhile) {
    // A save that throws leaves the window unsaved.
    form->Document.SaveOutcome(false);
    const TSieveSave end =
        SaveSieveChecked(form->SieveStore, form->Page.Sieve, form->Page.GraphTemplate.Name,
                         form->RenamedFrom, form->KnownStored);
    if (storedMeanwhile) *storedMeanwhile = end == TSieveSave::StoredMeanwhile;
    const bool ok = end == TSieveSave::Saved;
    form->Document.SaveOutcome(ok);
    return ok;
}

bool DeleteSieveOfWindow(TSieveForm* form) {
    return DeleteSieve(form->SieveStore, SieveKeyOf(form->Page.Sieve));
}

void OpenSieveInWindow(TSieveForm* form) {
    form->Recalculate = true;
    TSieveStore& store = form->SieveStore;
    // The rows the window reads are the ones it knows are stored.
    const TSieveKey key = SieveKeyOf(form->Page.Sieve);
    TSieveRowDigest digest;
    store.RowDigest = &digest;
    const auto done = qScopeGuard([&] { store.RowDigest = nullptr; });
    OpenSieveSample(store, form->Page.Sieve, form->Page.GraphTemplate.Name);
    UpdateSieveInfo(form);
    OpenSieveTestData(store, form->Page.Sieve);
    OpenSieveSizeData(store, form->Page.Sieve);
    OpenSieveHydrometer(store, form->Page.Sieve);
    OpenSieveResults(store, form->Page.Sieve);
    form->KnownStored = {key, digest.Result()};
    form->Document.MarkUnchanged();
}

void ReadSieveInfo(TSieveForm* form, TSieveInfo& info) {
    ReadSieveInfo(form->SieveStore, info);
}

bool OpenTemplate(TSieveForm* form) {
    TTemplate& t = form->Page.GraphTemplate;
    if (!TemplateReadable(form->TemplateStore, t.Name) && !chooseStoredTemplate(form)) return false;
    TPageSetup page = pageSetupOf(form);
    std::optional<TEnvelope> envelope;
    // What was read is the window's, also when a reader fails half way.
    const auto keep = qScopeGuard([&] {
        setPageSetup(form, page);
        if (envelope) SetWindowEnvelope(form, *envelope);
    });
    ReadTemplate(form->TemplateStore, t, page, envelope);
    form->Document.MarkUnchanged();
    return true;
}

bool SaveTemplate(TSieveForm* form) {
    const TTemplateSave result =
        SaveTemplate(form->TemplateStore, form->Page.GraphTemplate, pageSetupOf(form),
                     [form](QString& name) { return askTemplateName(form, name); });
    if (result == TTemplateSave::Cancelled) return false;
    form->Document.SaveOutcome(result == TTemplateSave::Saved);
    return form->Saved;
}

bool TemplateStored(TSieveForm* form, const QString& name) {
    return TemplateStored(form->TemplateStore, name);
}

bool DeleteTemplate(TSieveForm* form) {
    return DeleteTemplate(form->TemplateStore, form->Page.GraphTemplate.Name);
}

void WriteSieveExchangeFile(TSieveForm* form, const QString& path) {
    WriteSieveExchangeFile(form->Page.Sieve, form->Page.GraphTemplate.Name, path,
                           form->Workspace ? form->Workspace->CurrentDb.ProjectNumber : QString());
}

QStringList ReadSieveExchangeFileIntoWindow(TSieveForm* form, const QString& path,
                                            TSieveFileUse use) {
    const QStringList notes =
        ReadSieveExchangeFile(form->Page.Sieve, form->Page.GraphTemplate.Name, path, use);
    UpdateSieveInfo(form);
    return notes;
}

void WriteTemplateFile(TSieveForm* form, const QString& path) {
    WriteTemplateFile(form->Page.GraphTemplate, WindowEnvelope(form), path);
}

QStringList ReadTemplateFile(TSieveForm* form, const QString& path, TTemplateFileUse use) {
    TEnvelope envelope;
    const QStringList notes = ReadTemplateFile(form->Page.GraphTemplate, envelope, path, use);
    SetWindowEnvelope(form, envelope);
    return notes;
}

TEnvelope WindowEnvelope(const TSieveForm* form) {
    return form->Page.Envelope;
}

void SetWindowEnvelope(TSieveForm* form, const TEnvelope& envelope) {
    SetPageEnvelope(form->Page, envelope);
}
