/*
 * Connects a graph window to the store operations of its document: choosing and opening templates,
 * saving and deleting templates and analyses, reading and writing exchange and template files, and
 * getting or setting the envelope. Most functions hand straight over to form->Document or its
 * stores. Saving starts with one call to the document, and AnswerSave then takes the returned
 * TSaveEnd through the user's questions. It saves again after each answer until a save ends Stored
 * or Failed, or the user cancels.
 */
#include "graphs/SieveFormStores.h"

#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveForm.h"
#include "forms/NewSieveForm.h"
#include "graphs/TemplateNameForm.h"
#include "records/SieveStore.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

// Gives false when the dialog is cancelled, when its list is empty, when nothing is selected, or
// when UseTemplate refuses the name. Multi-select is off, so only the first selected name is used.
bool ChooseStoredTemplate(QWidget* owner, TGraphDocument& document) {
    TSelectTemplateForm dialog(owner, document.Workspace);
    dialog.setWindowTitle(QStringLiteral("Select Template"));
    dialog.SetMultiSelect(false);
    if (dlg::execModal(dialog) != QDialog::Accepted || dialog.TemplateList->count() == 0)
        return false;
    const QStringList chosen = dialog.SelectedNames();
    return !chosen.isEmpty() && document.UseTemplate(chosen.first());
}

// One save attempt, with no questions asked. Keys found taken or stored meanwhile lead straight to
// ReplaceStored, and storedMeanwhile (which may be null) reports that. The result is true only
// when SaveSieve itself ended Stored, so after a replacement it is false.
bool SaveSieveOfWindow(TSieveForm* form, bool* storedMeanwhile) {
    const TSaveEnd end = form->Document.SaveSieve();
    const bool found = end == TSaveEnd::StoredMeanwhile || end == TSaveEnd::KeyTaken;
    if (found) form->Document.ReplaceStored();
    if (storedMeanwhile) *storedMeanwhile = found;
    return end == TSaveEnd::Stored;
}

bool DeleteSieveOfWindow(TSieveForm* form) {
    return form->Document.DeleteSieve();
}

void OpenSieveInWindow(TSieveForm* form) {
    form->Document.OpenSieve();
}

void ReadSieveInfo(TSieveForm* form, TSieveInfo& info) {
    ReadSieveInfo(form->SieveStore, info);
}

// When the document cannot open its template itself, the user picks a stored one. The pick counts
// as the unchanged state, so closing straight away asks nothing.
bool OpenTemplate(TSieveForm* form) {
    TGraphDocument& document = form->Document;
    if (document.OpenTemplate()) return true;
    if (!ChooseStoredTemplate(form, document)) return false;
    document.MarkUnchanged();
    return true;
}

bool SaveTemplate(TSieveForm* form) {
    return AnswerSave(form, form->Document.SaveTemplate());
}

bool TemplateStored(TSieveForm* form, const QString& name) {
    return TemplateStored(form->TemplateStore, name);
}

bool DeleteTemplate(TSieveForm* form) {
    return form->Document.DeleteTemplate();
}

void WriteSieveExchangeFile(TSieveForm* form, const QString& path) {
    form->Document.WriteSieveExchangeFile(path);
}

// Fills the page's analysis and its template's name, then refreshes SeriesInfo row 0 so that it
// matches what was read. The file's notes are passed back unchanged.
QStringList ReadSieveExchangeFileIntoWindow(TSieveForm* form, const QString& path,
                                            TSieveFileUse use) {
    const QStringList notes =
        ReadSieveExchangeFile(form->Page.Sieve, form->Page.GraphTemplate.Name, path, use);
    UpdateSieveInfo(form);
    return notes;
}

void WriteTemplateFile(TSieveForm* form, const QString& path) {
    form->Document.WriteTemplateFile(path);
}

// The envelope is read into a local and only then set through SetPageEnvelope, so the page's
// envelope is replaced as a whole.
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

// ---------------------------------------------------------------- saving

namespace {

QString projectOfWindow(const TSieveForm* form) {
    return form->Workspace ? form->Workspace->CurrentDb.ProjectNumber : QString();
}

// What to do with a window whose keys or name a stored one has.
dlg::Result askReplace(const QString& text, const QString& caption) {
    return dlg::messageBox(text, caption, dlg::Yes | dlg::No | dlg::Cancel, dlg::Icon::Warning);
}

// The question of a save that found its keys or name taken; the answer:
// Yes replaces the stored one, No gives new keys or a new name.
dlg::Result askAboutStored(TSieveForm* form, TSaveEnd end) {
    // NameTaken is the only template case. Every other end gets the analysis text, with trimmed
    // keys and the current project number.
    if (end == TSaveEnd::NameTaken)
        return askReplace(QStringLiteral("A template named %1 is already stored.\n\nYes "
                                         "replaces the stored template with this one, No saves "
                                         "this one under a new name, Cancel saves nothing.")
                              .arg(form->Page.GraphTemplate.Name),
                          QStringLiteral("Save Template"));
    const TSieve& s = form->Page.Sieve;
    const QString text =
        (end == TSaveEnd::StoredMeanwhile
             ? QStringLiteral("In project %1 the sieve analysis with Borehole: %2, "
                              "Sample: %3, Test: %4 has been saved by another window "
                              "or another copy of the program since this window "
                              "read it.")
             : QStringLiteral("Project %1 already holds a sieve analysis with "
                              "Borehole: %2, Sample: %3, Test: %4.")) +
        QStringLiteral("\n\nYes replaces the stored analysis with this one, No saves this one "
                       "under new numbers, Cancel saves nothing.");
    return askReplace(text.arg(projectOfWindow(form), s.BoreholeNumber.trimmed(),
                               s.SampleNumber.trimmed(), s.TestNumber.trimmed()),
                      QStringLiteral("Save Sieve Analysis"));
}

} // namespace

// The three fields are cleared so that the dialog never proposes the current keys. On cancel, key
// is left as it was.
bool AskNewSieveKey(QWidget* owner, TWorkspace* workspace, const QString& caption, TSieveKey& key) {
    TNewSieveForm dialog(owner, workspace);
    dialog.setWindowTitle(caption);
    for (QLineEdit* edit : {dialog.BoreholeID, dialog.SampleID, dialog.TestID})
        edit->clear();
    if (dlg::execModal(dialog) != QDialog::Accepted) return false;
    key = {dialog.BoreholeID->text().trimmed(), dialog.SampleID->text().trimmed(),
           dialog.TestID->text().trimmed()};
    return true;
}

// Unlike the keys in AskNewSieveKey, the name is taken untrimmed.
bool AskTemplateName(QWidget* owner, TWorkspace* workspace, const QString& caption, QString& name) {
    TTemplateNameForm dialog(owner, workspace);
    dialog.setWindowTitle(caption);
    dialog.NameEdit->clear();
    if (dlg::execModal(dialog) != QDialog::Accepted) return false;
    name = dialog.NameEdit->text();
    return true;
}

// Loops until a save ends Stored or Failed, or the user cancels. For example, Save gives KeyTaken
// and the user answers No, then enters Borehole 3, Sample 1, Test 2. GiveKey sets those keys and
// the title follows, and the loop calls SaveSieve. If that gives Stored, the result is true; if
// the new keys are taken too, the question comes again.
bool AnswerSave(TSieveForm* form, TSaveEnd end) {
    TGraphDocument& document = form->Document;
    for (;;) {
        switch (end) {
        case TSaveEnd::Stored:
            return true;
        case TSaveEnd::Failed:
            return false;
        case TSaveEnd::NeedsName: {
            QString name;
            // A cancelled name saves nothing and leaves the window as it was.
            if (!AskTemplateName(form, form->Workspace, QStringLiteral("Save Template"), name))
                return false;
            document.Page.GraphTemplate.Name = name;
            break;
        }
        case TSaveEnd::StoredMeanwhile:
        case TSaveEnd::KeyTaken:
        case TSaveEnd::NameTaken:
            switch (askAboutStored(form, end)) {
            case dlg::Result::Yes:
                // Yes only marks the stored record for replacement; the save below the switch then
                // writes over it.
                document.ReplaceStored();
                break;
            case dlg::Result::No:
                if (end == TSaveEnd::NameTaken) {
                    QString name;
                    if (!AskTemplateName(form, form->Workspace, QStringLiteral("Save Template"),
                                         name))
                        return false;
                    document.Page.GraphTemplate.Name = name;
                    // The title follows the new name at once, even if the save that follows fails.
                    form->setWindowTitle(TemplateWindowCaption(name));
                } else {
                    TSieveKey key;
                    if (!AskNewSieveKey(form, form->Workspace,
                                        QStringLiteral("Save Sieve Analysis"), key))
                        return false;
                    document.GiveKey(key);
                    form->setWindowTitle(SieveWindowCaption(document.Page.Sieve));
                }
                break;
            default:
                // Cancel, or closing the box, ends the loop with nothing saved.
                return false;
            }
            // Control reaches the save below only from NeedsName or a Yes or No answer, each of
            // which returns false when cancelled.
            break;
        }
        // Names are a template's, keys an analysis's.
        end = end == TSaveEnd::NeedsName || end == TSaveEnd::NameTaken ? document.SaveTemplate()
                                                                        : document.SaveSieve();
    }
}

bool SaveWindow(TSieveForm* form) {
    return AnswerSave(form, form->Document.Save());
}

