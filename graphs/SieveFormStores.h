#pragma once

#include "records/SieveExchange.h"
#include "records/SieveRecord.h"
#include "records/Template.h"
#include "records/TemplateExchange.h"

#include <QString>
#include <QStringList>

class TSieveForm;

// The stores and exchange files as a graph window uses them: its record,
// template, page set-up and envelope series go in and come back, and its
// flags follow (Saved, Recalculate, NotYetStored, RenamedFrom, SeriesInfo
// row 0).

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
// Reads the analysis of the key already in the window's record: sets
// Recalculate, fills the record, the template name and SeriesInfo row 0
// (before the test data is read, so row 0 keeps the test date and tester the
// window had), sets Saved. Database errors pass to the caller.
void OpenSieveInWindow(TSieveForm* form);
// Fills one SeriesInfo row whose keys are set.
void ReadSieveInfo(TSieveForm* form, TSieveInfo& info);

// Reads the template named by the window's GraphTemplate.Name with its page
// set-up and, when it shows a specification, the envelope series. When the
// name is not stored, the selection dialog asks for one; false when none is
// chosen (the window is then unchanged). True sets Saved.
bool OpenTemplate(TSieveForm* form);
// Writes the window's template and page set-up, asking for a name when it has
// none. Saved takes the outcome once the save gets as far as writing (a
// cancelled name leaves it alone).
bool SaveTemplate(TSieveForm* form);
bool TemplateStored(TSieveForm* form, const QString& name);
// Deletes the template named by the window's GraphTemplate.Name.
bool DeleteTemplate(TSieveForm* form);

// The exchange files of the window's analysis (reading fills SeriesInfo row
// 0) and of its template with the envelope series.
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
