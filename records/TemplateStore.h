#pragma once

#include <QString>

class TSieveForm;
class TQxDaoDataset;

// Graph templates in the program database: the list of names in Templates and
// ten tables keyed by the template name. Every name reaches the database as a
// bound parameter.

// Reads the template named by the window's GraphTemplate.Name, and fills the
// envelope series from its specification. When the name is not stored, the
// selection dialog asks for one; false when none is chosen (the window is then
// unchanged). True sets the window's Saved.
bool OpenTemplate(TSieveForm* form);

// The readers, in the order OpenTemplate runs them. Each catches the database
// errors of its own table and leaves the fields it had not read yet as they
// were; other errors (a missing column) pass to the caller.
void OpenTemplateClass(TSieveForm* form);
void OpenTemplateLimits(TSieveForm* form);
void OpenTemplateGraph(TSieveForm* form);
void OpenTemplateCurves(TSieveForm* form);
void OpenTemplateSpec(TSieveForm* form);
void OpenTemplateLayout(TSieveForm* form);
void OpenTemplateColumns(TSieveForm* form);
void OpenTemplateFonts(TSieveForm* form);
void OpenTemplateHeader(TSieveForm* form);
void OpenTemplateLegend(TSieveForm* form);

// Replaces the window's envelope (Series6 lower limits, Series7 upper limits)
// with the rows of a specification that have a limit above 0, coarse to fine.
// `rows` is an open dataset over SpecData.
void FillEnvelopeSeries(TSieveForm* form, TQxDaoDataset& rows);

// Writes the window's template. Refreshes the backup "velastra.bak" beside the
// open file first (a backup that cannot be made stops the save); asks for a
// name when the template has none; deletes the old rows and writes the
// Templates row and the ten tables in one transaction. A failure is shown in
// one store error box, the transaction is rolled back, and the result is false. Sets Saved to the result once it
// gets as far as writing (a cancelled name leaves Saved alone).
bool SaveTemplate(TSieveForm* form);

// Whether a template of that name is stored (names compared as the database
// compares them). Database errors pass to the caller.
bool TemplateStored(TSieveForm* form, const QString& name);

// Deletes every row of the template named by GraphTemplate.Name from the
// eleven tables, going on after a failing table; true when every delete ran.
bool DeleteTemplate(TSieveForm* form);
// Deletes the rows of one template from one template table; false on a
// database error. Other tables are refused.
bool DeleteTemplateDBValues(TSieveForm* form, const QString& tableName, const QString& name);

// The table writers, in the order SaveTemplate runs them. Each appends its
// rows, reports its own failure in the store error box and gives false.
bool SaveTemplateClass(TSieveForm* form);
bool SaveTemplateLimits(TSieveForm* form);
bool SaveTemplateGraph(TSieveForm* form);
bool SaveTemplateCurves(TSieveForm* form);
bool SaveTemplateSpec(TSieveForm* form);
bool SaveTemplateLayout(TSieveForm* form);
bool SaveTemplateColumns(TSieveForm* form);
bool SaveTemplateFonts(TSieveForm* form);
bool SaveTemplateHeader(TSieveForm* form);
bool SaveTemplateLegend(TSieveForm* form);

// Adds the columns that older program databases lack to TemplateGraph
// (SieveSizeTitle with NoUSstandard, TitleJustify with SpecPos). A failing
// statement leaves the table as it was.
void MigrateTemplateGraph(TSieveForm* form);
