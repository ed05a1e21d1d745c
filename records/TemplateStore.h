#pragma once

#include "platform/Dataset.h"
#include "records/Template.h"

#include <QString>
#include <functional>
#include <optional>

// Graph templates in the program database: the list of names in Templates and
// ten tables keyed by the template name, read and written through the
// datasets of a TTemplateStore bound to that database. Every name reaches the
// database as a bound parameter.

// The datasets through which the store reads and writes the program database.
class TTemplateStore {
public:
    explicit TTemplateStore(TDatabase* database = nullptr);
    TTemplateStore(const TTemplateStore&) = delete;
    TTemplateStore& operator=(const TTemplateStore&) = delete;

    void SetDatabase(TDatabase* database);
    TDatabase* Database() const { return TemplateTable.Database(); }

    TDataset TemplateTable;
    TDataset TemplateClassTable;
    TDataset TemplateLimitsTable;
    TDataset TemplateGraphTable;
    TDataset TemplateCurvesTable;
    TDataset TemplateSpecTable;
    TDataset TemplateLayoutTable;
    TDataset TemplateColumnsTable;
    TDataset TemplateHeaderTable;
    TDataset TemplateFontTable;
    TDataset TemplateOpenFontTable;
    TDataset TemplateLegendTable;
    TDataset DeleteTemDBQuery;
};

// Whether the classification row of the template, the first one a read
// needs, is stored.
bool TemplateReadable(TTemplateStore& store, const QString& name);

// Reads the template named by t.Name with the page set-up stored beside it;
// when the template shows a specification, `envelope` gets that
// specification's envelope (else it stays as it is). Numbers are brought
// within what the drawing handles.
void ReadTemplate(TTemplateStore& store, TTemplate& t, TPageSetup& page,
                  std::optional<TEnvelope>& envelope);

// The readers, in the order ReadTemplate runs them. Each catches the database
// errors of its own table and leaves the fields it had not read yet as they
// were; other errors (a missing column) pass to the caller.
void OpenTemplateClass(TTemplateStore& store, TTemplate& t);
void OpenTemplateLimits(TTemplateStore& store, TTemplate& t);
void OpenTemplateGraph(TTemplateStore& store, TTemplate& t);
void OpenTemplateCurves(TTemplateStore& store, TTemplate& t);
void OpenTemplateSpec(TTemplateStore& store, TTemplate& t, std::optional<TEnvelope>& envelope);
void OpenTemplateLayout(TTemplateStore& store, TTemplate& t, TPageSetup& page);
void OpenTemplateColumns(TTemplateStore& store, TTemplate& t);
void OpenTemplateFonts(TTemplateStore& store, TTemplate& t);
void OpenTemplateHeader(TTemplateStore& store, TTemplate& t);
void OpenTemplateLegend(TTemplateStore& store, TTemplate& t);

// How a template save ended.
enum class TTemplateSave { Saved, Failed, Cancelled };

// Writes the template with its page set-up. Refreshes the backup
// "velastra.bak" beside the open file first (a backup that cannot be made
// stops the save); asks for a name through askName when the template has none
// (false: Cancelled, nothing written); deletes the old rows and writes the
// Templates row and the ten tables in one transaction. A failure is shown in
// one store error box and the transaction is rolled back.
TTemplateSave SaveTemplate(TTemplateStore& store, TTemplate& t, const TPageSetup& page,
                           const std::function<bool(QString& name)>& askName);

// Whether a template of that name is stored (names compared as the database
// compares them). Database errors pass to the caller.
bool TemplateStored(TTemplateStore& store, const QString& name);

// Deletes every row of the template of that name from the eleven tables,
// going on after a failing table; true when every delete ran.
bool DeleteTemplate(TTemplateStore& store, const QString& name);
// Deletes the rows of one template from one template table; false on a
// database error. Other tables are refused.
bool DeleteTemplateDBValues(TTemplateStore& store, const QString& tableName, const QString& name);

// The table writers, in the order SaveTemplate runs them. Each appends its
// rows, reports its own failure in the store error box and gives false.
bool SaveTemplateClass(TTemplateStore& store, TTemplate& t);
bool SaveTemplateLimits(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateGraph(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateCurves(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateSpec(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateLayout(TTemplateStore& store, const TTemplate& t, const TPageSetup& page);
bool SaveTemplateColumns(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateFonts(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateHeader(TTemplateStore& store, const TTemplate& t);
bool SaveTemplateLegend(TTemplateStore& store, const TTemplate& t);

// Adds the columns that older program databases lack to TemplateGraph
// (SieveSizeTitle with NoUSstandard, TitleJustify with SpecPos). A failing
// statement leaves the table as it was.
void MigrateTemplateGraph(TTemplateStore& store, const QString& name);
