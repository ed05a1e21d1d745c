#pragma once

#include "page/GraphDocument.h"
#include "records/SieveExchange.h"
#include "records/SieveRecord.h"
#include "records/Template.h"
#include "records/TemplateExchange.h"

#include <QString>
#include <QStringList>

class QWidget;
class TSieveForm;

// The stores and exchange files as a graph window uses them: each hands the
// window's document to the document's own operation, and the window answers
// what needs the user (a template to pick, a name to give).

// The answer to TLoadEnd::TemplateNotStored: the template selection dialog
// (owned by `owner`) picks a stored template for the document, which loads
// it; false when none is picked (the document keeps its template).
bool ChooseStoredTemplate(QWidget* owner, TGraphDocument& document);

// The new-key dialog with its edits emptied (New, Save As, a save's No):
// false for Cancel, else the keys typed, trimmed.
bool AskNewSieveKey(QWidget* owner, TWorkspace* workspace, const QString& caption, TSieveKey& key);
// The naming dialog with its edit emptied: false for Cancel.
bool AskTemplateName(QWidget* owner, TWorkspace* workspace, const QString& caption, QString& name);

// Answers how a save of the window's document ended and saves again until
// it is done: a stored version under its keys or name (replace it, save
// under new keys or a new name asked for as Save As asks, or Cancel), a
// template without a name (asked for). True when stored.
bool AnswerSave(TSieveForm* form, TSaveEnd end);

// Saves the window as its Save commands and its close box do (its document's
// Save, answered). A window whose analysis or template is not yet stored by it
// (New, an import, new keys) and whose keys or name another stored one has
// asks first: Yes replaces the stored one, No saves under new keys or a new
// name (asked for as Save As asks), Cancel saves nothing. True when saved.
bool SaveWindow(TSieveForm* form);

// Writes the window's analysis and template name; Saved takes the outcome,
// and a save that succeeds forgets RenamedFrom and NotYetStored. When its key
// holds rows the window does not know of (another window or copy of the
// program stored them since the window read its analysis, or a new
// analysis's key has been taken), nothing is written, false is given and
// *storedMeanwhile is set; KnownStored then holds those rows, so that a save
// once the user has agreed replaces them.
bool SaveSieveOfWindow(TSieveForm* form, bool* storedMeanwhile = nullptr);
// Deletes the rows of the window's key.
bool DeleteSieveOfWindow(TSieveForm* form);
// Reads the analysis of the key already in the window's record
// (TGraphDocument::OpenSieve).
void OpenSieveInWindow(TSieveForm* form);
// Fills one SeriesInfo row whose keys are set.
void ReadSieveInfo(TSieveForm* form, TSieveInfo& info);

// Reads the template named by the window's GraphTemplate.Name with its page
// set-up and, when it shows a specification, the envelope. When the name is
// not stored, the selection dialog asks for one; false when none is chosen
// (the window is then unchanged). True sets Saved.
bool OpenTemplate(TSieveForm* form);
// Writes the window's template and page set-up, asking for a name when it has
// none (a cancelled name saves nothing and leaves Saved alone). Saved takes
// the outcome of a save that gets as far as writing.
bool SaveTemplate(TSieveForm* form);
bool TemplateStored(TSieveForm* form, const QString& name);
// Deletes the template named by the window's GraphTemplate.Name.
bool DeleteTemplate(TSieveForm* form);

// The exchange files of the window's analysis (reading fills the record and
// SeriesInfo row 0, nothing else) and of its template with the envelope.
void WriteSieveExchangeFile(TSieveForm* form, const QString& path);
QStringList ReadSieveExchangeFileIntoWindow(TSieveForm* form, const QString& path,
                                            TSieveFileUse use = TSieveFileUse::Import);
void WriteTemplateFile(TSieveForm* form, const QString& path);
QStringList ReadTemplateFile(TSieveForm* form, const QString& path,
                             TTemplateFileUse use = TTemplateFileUse::Import);

// The envelope of the window's page (shown by Series6, lower limits, and
// Series7, upper limits).
TEnvelope WindowEnvelope(const TSieveForm* form);
void SetWindowEnvelope(TSieveForm* form, const TEnvelope& envelope);
