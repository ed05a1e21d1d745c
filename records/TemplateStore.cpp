/*
 * Saves, loads and deletes graph templates kept in eleven database tables, each keyed by the
 * template's Name, through the datasets of a TTemplateStore. bindStatements gives each dataset its
 * SELECT. Each Open* reader opens its dataset on one template's rows and copies the columns into
 * the TTemplate, and for some readers into the page setup or the envelope. A database error in one
 * reader leaves the fields it had not reached as they were. SaveTemplate backs up the database and
 * starts a transaction, then deletes the template's rows in all eleven tables and runs the Save*
 * writers in a fixed order, committing only when every step passed. DeleteTemplate runs the same
 * deletes without a transaction and goes on past failures.
 */
#include "records/TemplateStore.h"

#include "platform/Exceptions.h"
#include "records/DatabaseBackup.h"
#include "records/GradingSpecifications.h"
#include "records/ProgramState.h"
#include "records/StoreErrors.h"
#include "records/StoredSingle.h"
#include "records/TableQueries.h"

#include <algorithm>
#include <array>

namespace {

// Parameter names: "Name" is bound by the delete statement, "NameParam" by every per-template
// SELECT, and "TypeParam" only by the font-open statement.
const QString kName = QStringLiteral("Name");
const QString kNameParam = QStringLiteral("NameParam");
const QString kTypeParam = QStringLiteral("TypeParam");

// Font rows by Type, in the order they are written and read.
struct FontSlot {
    // type is the value of the TemplateFonts Type column, and font selects the matching
    // TTemplateFont inside TTemplate, so one table drives both the writer and the reader.
    const char* type;
    TTemplateFont TTemplate::*font;
};
// Seven slots: a save writes seven font rows per template, and a read opens one row per slot by
// Name and Type. A new font needs one more entry here, with the array size raised to match.
const std::array<FontSlot, 7> kFonts{{
    {"Class", &TTemplate::ClassFont},
    {"SieveSize", &TTemplate::SieveSizeFont},
    {"XTitleFont", &TTemplate::XTitleFont},
    {"YTitleFont", &TTemplate::YTitleFont},
    {"Legend", &TTemplate::LegendFont},
    {"Header", &TTemplate::HeaderFont},
    {"Label", &TTemplate::LabelFont},
}};

// The eleven tables, in the order a delete runs through them.
const std::array<const char*, 11> kTemplateTables{
    "Templates",      "TemplateClass",   "TemplateGraph",  "TemplateSpec",
    "TemplateLayout", "TemplateHeader",  "TemplateLegend", "TemplateLimits",
    "TemplateCurves", "TemplateColumns", "TemplateFonts"};

// Builds the per-template SELECT; the table name comes only from literals in this file. Example:
// byName("TemplateLimits", true) gives SELECT * FROM TemplateLimits WHERE Name = :NameParam ORDER
// BY "Index", where Index is quoted because it is an SQL keyword.
QString byName(const char* table, bool ordered = false) {
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE Name = :NameParam").arg(QLatin1String(table));
    // Multi-row tables are read by rising "Index", the order they were written in.
    if (ordered) sql += QStringLiteral(" ORDER BY \"Index\"");
    return sql;
}

// Gives every dataset of the store its statement.
void bindStatements(TTemplateStore& store) {
    // Templates is selected without a parameter; appendTemplatesRow opens it only to insert the
    // name row.
    store.TemplateTable.SetSQL(QStringLiteral("SELECT * FROM Templates"));
    store.TemplateClassTable.SetSQL(byName("TemplateClass"));
    store.TemplateLimitsTable.SetSQL(byName("TemplateLimits", true));
    store.TemplateGraphTable.SetSQL(byName("TemplateGraph"));
    store.TemplateCurvesTable.SetSQL(byName("TemplateCurves", true));
    store.TemplateSpecTable.SetSQL(byName("TemplateSpec"));
    store.TemplateLayoutTable.SetSQL(byName("TemplateLayout"));
    store.TemplateColumnsTable.SetSQL(byName("TemplateColumns", true));
    store.TemplateHeaderTable.SetSQL(byName("TemplateHeader"));
    store.TemplateFontTable.SetSQL(byName("TemplateFonts"));
    // The reader opens one font row at a time by Name and Type, while TemplateFontTable, which the
    // writer uses, selects all seven font rows of the name. Calling bindStatements again puts back
    // any statement that was replaced in between, such as the ALTER statements
    // MigrateTemplateGraph runs through TemplateGraphTable.
    store.TemplateOpenFontTable.SetSQL(QStringLiteral(
        "SELECT * FROM TemplateFonts WHERE Name = :NameParam AND Type = :TypeParam"));
    store.TemplateLegendTable.SetSQL(byName("TemplateLegend"));
}

// Throws EDatabaseEngineError when no database was set. SaveTemplate and TemplateStored use it
// because they need the connection itself, not a dataset.
TDatabase& connectionOf(TTemplateStore& store) {
    TDatabase* db = store.Database();
    if (!db)
        throw EDatabaseEngineError(QStringLiteral("The template store has no program database."));
    return *db;
}

// Opens a dataset on the rows of one template.
void openByName(const QString& name, TDataset& ds) {
    // The dataset is closed first, so the open runs the query again with this name rather than
    // keeping rows of an earlier one.
    ds.Close();
    ds.ParamByName(kNameParam).SetAsString(name);
    ds.Open();
}

// ---- reading columns; a missing row reads as null, that is 0, false or empty

int32_t longOf(TDataset& ds, const char* column) {
    return ds.FieldByName(QLatin1String(column)).AsInteger();
}
// Colours are stored as signed 32-bit values; the bits come back unchanged.
uint32_t colorOf(TDataset& ds, const char* column) {
    // Example: a stored -16777216 comes back as 0xFF000000, the inverse of setColor.
    return static_cast<uint32_t>(longOf(ds, column));
}
// Pen styles and point types keep their low byte.
uint8_t codeOf(TDataset& ds, const char* column) {
    // Example: a stored 0x105 reads as 5, and -1 reads as 255.
    return static_cast<uint8_t>(longOf(ds, column) & 0xFF);
}
bool flagOf(TDataset& ds, const char* column) {
    return ds.FieldByName(QLatin1String(column)).AsBoolean();
}
float realOf(TDataset& ds, const char* column) {
    return static_cast<float>(ds.FieldByName(QLatin1String(column)).AsFloat());
}
QString textOf(TDataset& ds, const char* column) {
    return ds.FieldByName(QLatin1String(column)).AsString();
}
// Keeps counts read from a table within the arrays they index. For example, an nLimits of -3
// becomes 0, and one above kMaxLimits becomes kMaxLimits.
int32_t clampCount(int32_t n, int32_t max) {
    return std::clamp(n, 0, max);
}

// ---- writing columns

void setLong(TDataset& ds, const char* column, int32_t value) {
    ds.FieldByName(QLatin1String(column)).SetAsInteger(value);
}
void setColor(TDataset& ds, const char* column, uint32_t value) {
    // Example: 0xFF000000 is stored as -16777216.
    setLong(ds, column, static_cast<int32_t>(value));
}
void setFlag(TDataset& ds, const char* column, bool value) {
    ds.FieldByName(QLatin1String(column)).SetAsBoolean(value);
}
// A single as the decimal it shows (0.001, not the 0.0010000000474974513 of
// its binary digits), which reads back to the same single.
void setReal(TDataset& ds, const char* column, float value) {
    ds.FieldByName(QLatin1String(column)).SetAsFloat(SingleAsStored(value));
}
void setText(TDataset& ds, const char* column, const QString& value) {
    ds.FieldByName(QLatin1String(column)).SetAsString(value);
}

// Runs one table writer: opens its dataset for appending, lets `rows` insert
// and post, closes it. Failures go to the store error box.
template <typename Rows>
bool writeTable(const TTemplate& t, TDataset& ds, const char* method, Rows rows) {
    // The dataset is opened on this template's rows, so the inserts go into a query keyed by
    // t.Name. During a save, deleteForSave has already removed that name's earlier rows. Any
    // exception is reported under the given method name, and the writer then returns false, which
    // ends the save chain.
    try {
        openByName(t.Name, ds);
        rows(ds);
        ds.Close();
        return true;
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(QLatin1String(method), e);
    } catch (const std::exception& e) {
        ShowMethodError(QLatin1String(method), e);
    }
    // Cancel drops an insert that was begun but not posted before the dataset is closed.
    ds.Cancel();
    ds.Close();
    return false;
}

// Runs one reader; a database error ends it and leaves the rest as it was.
template <typename Read> void readTable(TDataset& ds, Read read) {
    // Only EDatabaseEngineError is swallowed. Fields assigned before the failure keep their new
    // values and the rest keep their old ones. Any other exception closes the dataset and is
    // rethrown to the caller.
    try {
        read();
    } catch (const EDatabaseEngineError&) {
    } catch (...) {
        ds.Close();
        throw;
    }
    ds.Close();
}

// ---- deleting

void deleteRows(TTemplateStore& store, const QString& table, const QString& name) {
    // The table name is put into the SQL text, so only names listed in kTemplateTables are
    // accepted. Any other name throws before a statement is built, and the caller sees it as a
    // database error.
    if (std::find_if(kTemplateTables.begin(), kTemplateTables.end(), [&](const char* t) {
            return table == QLatin1String(t);
        }) == kTemplateTables.end())
        throw EDatabaseEngineError(QStringLiteral("'%1' is not a template table.").arg(table));
    // One shared query serves every table: it is closed and its SQL replaced on each call, with
    // the template name bound as a parameter.
    TDataset& q = store.DeleteTemDBQuery;
    q.Close();
    q.SetSQL(QStringLiteral("DELETE FROM %1 WHERE Name = :Name").arg(table));
    q.ParamByName(kName).SetAsString(name);
    q.Execute();
}

// Maps a table name to the store dataset that reads it, so that dataset can be closed before its
// rows are deleted. Every name in kTemplateTables has an entry, so the loops here never get
// nullptr.
TDataset* datasetOf(TTemplateStore& store, const QString& table) {
    if (table == QLatin1String("Templates")) return &store.TemplateTable;
    if (table == QLatin1String("TemplateClass")) return &store.TemplateClassTable;
    if (table == QLatin1String("TemplateGraph")) return &store.TemplateGraphTable;
    if (table == QLatin1String("TemplateSpec")) return &store.TemplateSpecTable;
    if (table == QLatin1String("TemplateLayout")) return &store.TemplateLayoutTable;
    if (table == QLatin1String("TemplateHeader")) return &store.TemplateHeaderTable;
    if (table == QLatin1String("TemplateLegend")) return &store.TemplateLegendTable;
    if (table == QLatin1String("TemplateLimits")) return &store.TemplateLimitsTable;
    if (table == QLatin1String("TemplateCurves")) return &store.TemplateCurvesTable;
    if (table == QLatin1String("TemplateColumns")) return &store.TemplateColumnsTable;
    if (table == QLatin1String("TemplateFonts")) return &store.TemplateFontTable;
    return nullptr;
}

// The deletes of a save: the first failure ends the save.
bool deleteForSave(TTemplateStore& store, const QString& name) {
    // The first failing delete throws out of the loop, so later tables are not touched. The
    // failure is shown under "DeleteTemplate()" and the false return stops SaveTemplate before
    // anything is inserted.
    try {
        for (const char* table : kTemplateTables) {
            if (TDataset* ds = datasetOf(store, QLatin1String(table))) ds->Close();
            deleteRows(store, QLatin1String(table), name);
        }
        return true;
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(QStringLiteral("DeleteTemplate()"), e);
    } catch (const std::exception& e) {
        ShowMethodError(QStringLiteral("DeleteTemplate()"), e);
    }
    return false;
}

// Opens the unparameterised Templates query and appends the name row. Because deleteForSave
// removed the name's earlier row first, a completed save leaves one Templates row per name.
bool appendTemplatesRow(TTemplateStore& store, const QString& name) {
    TDataset& ds = store.TemplateTable;
    try {
        ds.Close();
        ds.Open();
        ds.Insert();
        setText(ds, "Name", name);
        ds.Post();
        ds.Close();
        return true;
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(QStringLiteral("SaveTemplate()"), e);
    } catch (const std::exception& e) {
        ShowMethodError(QStringLiteral("SaveTemplate()"), e);
    }
    ds.Cancel();
    ds.Close();
    return false;
}

} // namespace

// ---------------------------------------------------------------- reading

TTemplateStore::TTemplateStore(TDatabase* database) {
    bindStatements(*this);
    SetDatabase(database);
}

void TTemplateStore::SetDatabase(TDatabase* database) {
    // All thirteen datasets, including the font-open dataset and the delete query, share the one
    // connection. A null database is passed on as it stands.
    for (TDataset* ds :
         {&TemplateTable, &TemplateClassTable, &TemplateLimitsTable, &TemplateGraphTable,
          &TemplateCurvesTable, &TemplateSpecTable, &TemplateLayoutTable, &TemplateColumnsTable,
          &TemplateHeaderTable, &TemplateFontTable, &TemplateOpenFontTable, &TemplateLegendTable,
          &DeleteTemDBQuery})
        ds->SetDatabase(database);
}

// Tests TemplateClass rather than Templates, so a name with a Templates row but no TemplateClass
// row reads as not readable. TemplateStored checks Templates instead. An error from the open is
// not caught here.
bool TemplateReadable(TTemplateStore& store, const QString& name) {
    bindStatements(store);
    TDataset& ds = store.TemplateClassTable;
    openByName(name, ds);
    const bool stored = ds.RecordCount() > 0;
    ds.Close();
    return stored;
}

// Every reader keys on t.Name, so the caller sets it first. envelope is replaced only when
// OpenTemplateSpec obtains one; otherwise the caller's value stays.
void ReadTemplate(TTemplateStore& store, TTemplate& t, TPageSetup& page,
                  std::optional<TEnvelope>& envelope) {
    OpenTemplateClass(store, t);
    OpenTemplateLimits(store, t);
    OpenTemplateGraph(store, t);
    OpenTemplateCurves(store, t);
    OpenTemplateSpec(store, t, envelope);
    OpenTemplateLayout(store, t, page);
    OpenTemplateColumns(store, t);
    OpenTemplateFonts(store, t);
    OpenTemplateHeader(store, t);
    OpenTemplateLegend(store, t);
    // Runs last, so values read from the tables, and values left over from a reader that stopped
    // on a database error, are all brought into range.
    ClampTemplateValues(t);
}

// Only the first matching row is read, and with no row every field reads as null (0).
// ClassLocation is read back, but SaveTemplateClass always stores 0.
void OpenTemplateClass(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateClassTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        t.Classification = longOf(ds, "Classification");
        t.nLimits = clampCount(longOf(ds, "nLimits"), kMaxLimits);
        t.ClassLocation = longOf(ds, "ClassLocation");
        t.ClassLineThickness = longOf(ds, "ClassLineThickness");
        t.ClassLineStyle = codeOf(ds, "ClassLineStyle");
        t.ClassLineColor = colorOf(ds, "ClassLineColor");
        t.InteriorLineThickness = longOf(ds, "InteriorLineThickness");
        t.InteriorLineStyle = codeOf(ds, "InteriorLineStyle");
        t.InteriorLineColor = colorOf(ds, "InteriorLineColor");
    });
}

// The k-th row by rising Index fills Limits[k], and rows past kMaxLimits are ignored. Example:
// with 3 rows, Limits[0..2] are replaced and Limits[3] onward keep their previous values.
void OpenTemplateLimits(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateLimitsTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        int k = 0;
        for (ds.First(); !ds.Eof() && k < kMaxLimits; ds.Next(), ++k)
            t.Limits[k] = realOf(ds, "Limit");
    });
}

// Adds the SieveSizeTitle/NoUSstandard pair or the TitleJustify/SpecPos pair when the first column
// of a pair is missing. Example: a table that has SieveSizeTitle but not TitleJustify skips the
// first step and runs the two ALTER statements of the second. It always ends with the dataset
// closed and its SQL back on the per-template SELECT.
void MigrateTemplateGraph(TTemplateStore& store, const QString& name) {
    TDataset& ds = store.TemplateGraphTable;
    const QString select = byName("TemplateGraph");
    struct Step {
        const char* tested;
        const char* statements[2];
    };
    static const Step steps[] = {
        {"SieveSizeTitle",
         {"ALTER TABLE TemplateGraph ADD SieveSizeTitle TEXT COLLATE NOCASE",
          "ALTER TABLE TemplateGraph ADD NoUSstandard INTEGER"}},
        {"TitleJustify",
         {"ALTER TABLE TemplateGraph ADD TitleJustify INTEGER",
          "ALTER TABLE TemplateGraph ADD SpecPos INTEGER"}},
    };
    // The columns a connection has found stay: each open of a template would
    // otherwise read the table twice more.
    static const QString check = QStringLiteral("TemplateGraph columns");
    // Once this connection has recorded the check, the statement is only restored, without testing
    // or altering the table.
    TDatabase* db = ds.Database();
    if (db && db->Checked(check)) {
        ds.Close();
        if (ds.SQL() != select) ds.SetSQL(select);
        return;
    }
    bool complete = true;
    for (const Step& step : steps) {
        ds.Close();
        ds.SetSQL(select);
        ds.ParamByName(kNameParam).SetAsString(name);
        // FieldExists is given the SELECT with the name already bound, so it tests the real
        // table's columns.
        if (FieldExists(QLatin1String(step.tested), ds)) continue;
        ds.Close();
        try {
            for (const char* sql : step.statements) {
                ds.SetSQL(QLatin1String(sql));
                ds.Execute();
            }
        } catch (const EDatabaseEngineError&) {
            complete = false;
        }
    }
    ds.Close();
    ds.SetSQL(select);
    // The check is recorded only when no ALTER statement failed. With no database nothing is
    // recorded, and the test runs again on every open and save.
    if (complete && db) db->SetChecked(check);
}

// Migrating first makes sure TitleJustify and SpecPos exist before they are read. XStyle comes
// back as dashed or solid only, while YStyle keeps its full low byte.
void OpenTemplateGraph(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateGraphTable;
    readTable(ds, [&] {
        MigrateTemplateGraph(store, t.Name);
        openByName(t.Name, ds);
        t.ShowSieve = flagOf(ds, "ShowSieve");
        t.XTitle = textOf(ds, "XTitle");
        t.MinX = realOf(ds, "MinX");
        t.MaxX = realOf(ds, "MaxX");
        // Only whether the grid is solid is stored: anything else comes back dashed.
        t.XStyle = flagOf(ds, "XStyle") ? psDashCode : psSolidCode;
        t.XColor = colorOf(ds, "XColor");
        t.XWidth = longOf(ds, "XWidth");
        t.LeftTitle = textOf(ds, "LeftTitle");
        t.RightTitle = textOf(ds, "RightTitle");
        t.MinY = realOf(ds, "MinY");
        t.MaxY = realOf(ds, "MaxY");
        t.YStyle = codeOf(ds, "YStyle");
        t.YColor = colorOf(ds, "YColor");
        t.YWidth = longOf(ds, "YWidth");
        t.TitleJustify = longOf(ds, "TitleJustify");
        t.SpecPos = longOf(ds, "SpecPos");
        ds.Close();
    });
    // The sieve-size fields are read in a second open and guarded by HasField, so a table that
    // migration could not extend gives an empty title and false. Any other exception gives the
    // same defaults.
    try {
        openByName(t.Name, ds);
        if (ds.HasField(QStringLiteral("SieveSizeTitle"))) {
            const QString title = textOf(ds, "SieveSizeTitle");
            // A single blank is what SaveTemplateGraph stores for an empty title, so it maps back
            // to empty here.
            t.SieveSizeTitle = title == QLatin1String(" ") ? QString() : title;
            t.NoUSstandard = flagOf(ds, "NoUSstandard");
        } else {
            t.SieveSizeTitle.clear();
            t.NoUSstandard = false;
        }
    } catch (const std::exception&) {
        t.SieveSizeTitle.clear();
        t.NoUSstandard = false;
    }
    ds.Close();
}

// Rows fill curves 0 to kCurves-1 by rising Index. Curves with no row keep their previous values.
void OpenTemplateCurves(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateCurvesTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        int k = 0;
        for (ds.First(); !ds.Eof() && k < kCurves; ds.Next(), ++k) {
            t.CurveDegree[k] = longOf(ds, "CurveDegree");
            t.PtColor[k] = colorOf(ds, "PtColor");
            t.PtSize[k] = longOf(ds, "PtSize");
            t.PtType[k] = codeOf(ds, "PtType");
            t.PtLineColor[k] = colorOf(ds, "PtLineColor");
            t.PtLineWidth[k] = longOf(ds, "PtLineWidth");
            t.PtLineStyle[k] = codeOf(ds, "PtLineStyle");
            t.ShowLabel[k] = flagOf(ds, "ShowLabel");
            t.LabelBackground[k] = colorOf(ds, "LabelBackground");
            t.LabelFrameWidth[k] = longOf(ds, "LabelFrameWidth");
            t.LabelFrameStyle[k] = codeOf(ds, "LabelFrameStyle");
            t.LabelFrameColor[k] = colorOf(ds, "LabelFrameColor");
        }
    });
}

// nSpecPts is taken as stored, and ClampTemplateValues later brings it into range. The envelope is
// looked up after the spec fields are filled, because TemplateEnvelope receives this template.
void OpenTemplateSpec(TTemplateStore& store, TTemplate& t, std::optional<TEnvelope>& envelope) {
    TDataset& ds = store.TemplateSpecTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        t.ShowSpec = flagOf(ds, "ShowSpec");
        t.SpecId = textOf(ds, "SpecId");
        t.SpecName = textOf(ds, "SpecName");
        t.nSpecPts = longOf(ds, "nSpecPts");
        t.SpecPtColor = colorOf(ds, "SpecPtColor");
        t.SpecPtSize = longOf(ds, "SpecPtSize");
        t.SpecPtType = codeOf(ds, "SpecPtType");
        t.SpecLineColor = colorOf(ds, "SpecLineColor");
        t.SpecLineStyle = codeOf(ds, "SpecLineStyle");
        t.SpecLineWidth = longOf(ds, "SpecLineWidth");
        t.SpecShadeStyle = longOf(ds, "SpecShadeStyle");
        t.SpecShadeColor = colorOf(ds, "SpecShadeColor");
        // The caller's envelope is replaced only when a value comes back, so an empty result keeps
        // the earlier envelope.
        if (std::optional<TEnvelope> shown = TemplateEnvelope(store.Database(), t))
            envelope = std::move(shown);
    });
}

// Fills both the template and the page setup from the single TemplateLayout row.
void OpenTemplateLayout(TTemplateStore& store, TTemplate& t, TPageSetup& page) {
    TDataset& ds = store.TemplateLayoutTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        t.LayoutSelection = longOf(ds, "LayoutSelection");
        t.GraphHeight = longOf(ds, "GraphHeight");
        t.LegendHeight = longOf(ds, "LegendHeight");
        t.HeaderHeight = longOf(ds, "HeaderHeight");
        t.GraphRect.Left = longOf(ds, "GraphRectLeft");
        t.GraphRect.Top = longOf(ds, "GraphRectTop");
        t.GraphRect.Right = longOf(ds, "GraphRectRight");
        t.GraphRect.Bottom = longOf(ds, "GraphRectBottom");
        t.LegendRect.Left = longOf(ds, "LegendRectLeft");
        t.LegendRect.Top = longOf(ds, "LegendRectTop");
        t.LegendRect.Right = longOf(ds, "LegendRectRight");
        t.LegendRect.Bottom = longOf(ds, "LegendRectBottom");
        t.HeaderRect.Left = longOf(ds, "HeaderRectLeft");
        t.HeaderRect.Top = longOf(ds, "HeaderRectTop");
        t.HeaderRect.Right = longOf(ds, "HeaderRectRight");
        t.HeaderRect.Bottom = longOf(ds, "HeaderRectBottom");
        // Clamped so that the column loops never run past kMaxColumns entries.
        t.nColumns = clampCount(longOf(ds, "nColumns"), kMaxColumns);
        page.Margins.Left = longOf(ds, "MarginsLeft");
        page.Margins.Top = longOf(ds, "MarginsTop");
        page.Margins.Right = longOf(ds, "MarginsRight");
        page.Margins.Bottom = longOf(ds, "MarginsBottom");
        page.Resolution = longOf(ds, "Resolution");
        page.Orientation = longOf(ds, "Orientation");
    });
}

void OpenTemplateColumns(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateColumnsTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        int k = 0;
        for (ds.First(); !ds.Eof() && k < kMaxColumns; ds.Next(), ++k) {
            t.ColumnPercentage[k] = longOf(ds, "ColumnPercentage");
            t.ColumnContents[k] = textOf(ds, "ColumnContents");
            t.ColumnTitles[k] = textOf(ds, "ColumnTitles");
        }
    });
}

// Opens one row per font slot by Name and Type. A database error on one slot leaves that font
// unchanged and moves on to the next slot; other exceptions propagate.
void OpenTemplateFonts(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateOpenFontTable;
    for (const FontSlot& slot : kFonts) {
        TTemplateFont& f = t.*slot.font;
        try {
            ds.Close();
            ds.ParamByName(kNameParam).SetAsString(t.Name);
            ds.ParamByName(kTypeParam).SetAsString(QLatin1String(slot.type));
            ds.Open();
            // A slot with no row reads nulls, so that font's face name becomes empty and its
            // numbers become 0.
            f.setFaceName(textOf(ds, "FontName"));
            f.Color = colorOf(ds, "Color");
            f.lfHeight = longOf(ds, "Height");
            f.lfWeight = longOf(ds, "Weight");
            f.lfItalic = flagOf(ds, "Italic") ? 1 : 0;
            f.lfUnderline = flagOf(ds, "Underline") ? 1 : 0;
        } catch (const EDatabaseEngineError&) {
        }
    }
    ds.Close();
}

// The column-name arrays here must match those in SaveTemplateHeader, name for name, or values
// land in other fields.
void OpenTemplateHeader(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateHeaderTable;
    static const char* rows[3] = {"HeaderRow1", "HeaderRow2", "HeaderRow3"};
    static const char* columns[3] = {"HeaderColumn1", "HeaderColumn2", "HeaderColumn3"};
    static const char* contents[kHeaderCells] = {
        "HeaderContent1", "HeaderContent2", "HeaderContent3", "HeaderContent4", "HeaderContent5",
        "HeaderContent6", "HeaderContent7", "HeaderContent8", "HeaderContent9"};
    readTable(ds, [&] {
        openByName(t.Name, ds);
        t.HeaderSelection = longOf(ds, "HeaderSelection");
        t.HeaderWidth = longOf(ds, "HeaderWidth");
        t.HeaderPenStyle = codeOf(ds, "HeaderPenStyle");
        t.HeaderPenColor = colorOf(ds, "HeaderPenColor");
        t.HeaderPenWidth = longOf(ds, "HeaderPenWidth");
        t.HeaderBitmap = textOf(ds, "HeaderBitmap");
        for (int j = 0; j < 3; ++j)
            t.HeaderRow[j] = longOf(ds, rows[j]);
        for (int j = 0; j < 3; ++j)
            t.HeaderColumn[j] = longOf(ds, columns[j]);
        for (int k = 0; k < kHeaderCells; ++k)
            t.HeaderContent[k] = textOf(ds, contents[k]);
    });
}

void OpenTemplateLegend(TTemplateStore& store, TTemplate& t) {
    TDataset& ds = store.TemplateLegendTable;
    readTable(ds, [&] {
        openByName(t.Name, ds);
        t.LegendWidth = longOf(ds, "LegendWidth");
        t.LegendPenStyle = codeOf(ds, "LegendPenStyle");
        t.LegendPenColor = colorOf(ds, "LegendPenColor");
        t.LegendPenWidth = longOf(ds, "LegendPenWidth");
        t.LegendShadeColor = colorOf(ds, "LegendShadeColor");
    });
}

// ---------------------------------------------------------------- saving

TTemplateSave SaveTemplate(TTemplateStore& store, TTemplate& t, const TPageSetup& page,
                           const std::function<bool(QString& name)>& askName) {
    // bindStatements restores every statement first. With no database, connectionOf throws out of
    // SaveTemplate before any backup is made.
    bindStatements(store);
    TDatabase& db = connectionOf(store);
    // The user's safety copy of the program database as it was before this
    // save; nothing is ever put back from it.
    try {
        // A backup failure ends the save as Failed before a name is asked for or anything is
        // deleted.
        BackUpDatabase(db, BackupPathBeside(db.DatabaseName(), QStringLiteral("velastra.bak")));
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(QStringLiteral("SaveTemplate()"), e);
        return TTemplateSave::Failed;
    } catch (const platform::Exception& e) {
        ShowMethodError(QStringLiteral("SaveTemplate()"), e);
        return TTemplateSave::Failed;
    }

    // An unnamed template asks the caller for a name, which askName writes into t.Name. With no
    // askName, or when it returns false, the save is Cancelled with nothing written.
    if (t.Name.isEmpty() && !(askName && askName(t.Name))) return TTemplateSave::Cancelled;

    // One transaction: its rollback (or SQLite's journal at the next open) is
    // what undoes a failed save.
    try {
        // The transaction starts only after the backup and the name are settled, so a cancelled
        // save never opens one.
        db.StartTransaction();
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(QStringLiteral("SaveTemplate()"), e);
        return TTemplateSave::Failed;
    }
    // Each step reports its own failure; the first one ends the save.
    bool ok = deleteForSave(store, t.Name) && appendTemplatesRow(store, t.Name) &&
              SaveTemplateClass(store, t) && SaveTemplateLimits(store, t) &&
              SaveTemplateGraph(store, t) && SaveTemplateCurves(store, t) &&
              SaveTemplateSpec(store, t) && SaveTemplateLayout(store, t, page) &&
              SaveTemplateColumns(store, t) && SaveTemplateFonts(store, t) &&
              SaveTemplateHeader(store, t) && SaveTemplateLegend(store, t);
    // A failed commit counts as a failed save. AbandonTransaction then takes back the deletes and
    // the partial inserts together, because both ran inside this one transaction.
    if (ok) {
        try {
            db.Commit();
        } catch (const EDatabaseEngineError& e) {
            ShowDatabaseError(QStringLiteral("SaveTemplate()"), e);
            ok = false;
        }
    }
    // t.ClassLocation stays 0 even when the save fails, because SaveTemplateClass sets it before
    // writing.
    if (!ok) AbandonTransaction(db);
    return ok ? TTemplateSave::Saved : TTemplateSave::Failed;
}

// Uses its own dataset on the connection and checks the Templates table. LIMIT 1 means the count
// is 0 or 1, and with no database connectionOf throws.
bool TemplateStored(TTemplateStore& store, const QString& name) {
    TDataset ds(&connectionOf(store));
    ds.SetSQL(QStringLiteral("SELECT Name FROM Templates WHERE Name = :Name LIMIT 1"));
    ds.ParamByName(QStringLiteral("Name")).SetAsString(name);
    ds.Open();
    return ds.RecordCount() > 0;
}

// Sets the caller's ClassLocation to 0 and stores 0, so the template in memory matches what a
// later read returns.
bool SaveTemplateClass(TTemplateStore& store, TTemplate& t) {
    t.ClassLocation = 0;
    return writeTable(t, store.TemplateClassTable, "SaveTemplateClass()", [&](TDataset& ds) {
        ds.Insert();
        setText(ds, "Name", t.Name);
        setLong(ds, "Classification", t.Classification);
        setLong(ds, "nLimits", t.nLimits);
        setLong(ds, "ClassLocation", 0);
        setLong(ds, "ClassLineThickness", t.ClassLineThickness);
        setLong(ds, "ClassLineStyle", t.ClassLineStyle);
        setColor(ds, "ClassLineColor", t.ClassLineColor);
        setLong(ds, "InteriorLineThickness", t.InteriorLineThickness);
        setLong(ds, "InteriorLineStyle", t.InteriorLineStyle);
        setColor(ds, "InteriorLineColor", t.InteriorLineColor);
        ds.Post();
    });
}

// Writes LimitCount() rows, numbering Index from 1. Example: 4 limits give Index 1 to 4, which
// OpenTemplateLimits reads back in that order into Limits[0..3].
bool SaveTemplateLimits(TTemplateStore& store, const TTemplate& t) {
    return writeTable(t, store.TemplateLimitsTable, "SaveTemplateLimits()", [&](TDataset& ds) {
        for (int k = 0; k < t.LimitCount(); ++k) {
            ds.Insert();
            setText(ds, "Name", t.Name);
            setLong(ds, "Index", k + 1);
            setReal(ds, "Limit", t.Limits[k]);
            ds.Post();
        }
    });
}

// Migration runs before the insert so that the SieveSizeTitle, NoUSstandard, TitleJustify and
// SpecPos columns exist. If migration fails, the save stops here.
bool SaveTemplateGraph(TTemplateStore& store, const TTemplate& t) {
    try {
        MigrateTemplateGraph(store, t.Name);
    } catch (const EDatabaseEngineError& e) {
        ShowDatabaseError(QStringLiteral("SaveTemplateGraph()"), e);
        return false;
    } catch (const std::exception& e) {
        ShowMethodError(QStringLiteral("SaveTemplateGraph()"), e);
        return false;
    }
    return writeTable(t, store.TemplateGraphTable, "SaveTemplateGraph()", [&](TDataset& ds) {
        ds.Insert();
        setText(ds, "Name", t.Name);
        setFlag(ds, "ShowSieve", t.ShowSieve);
        setText(ds, "XTitle", t.XTitle);
        setReal(ds, "MinX", t.MinX);
        setReal(ds, "MaxX", t.MaxX);
        // Any style other than solid is stored as true, which the reader turns into psDashCode.
        setFlag(ds, "XStyle", t.XStyle != psSolidCode);
        setColor(ds, "XColor", t.XColor);
        setLong(ds, "XWidth", t.XWidth);
        setText(ds, "LeftTitle", t.LeftTitle);
        setText(ds, "RightTitle", t.RightTitle);
        setReal(ds, "MinY", t.MinY);
        setReal(ds, "MaxY", t.MaxY);
        setLong(ds, "YStyle", t.YStyle);
        setColor(ds, "YColor", t.YColor);
        setLong(ds, "YWidth", t.YWidth);
        setLong(ds, "TitleJustify", t.TitleJustify);
        setLong(ds, "SpecPos", t.SpecPos);
        // An empty title is stored as one blank.
        setText(ds, "SieveSizeTitle",
                t.SieveSizeTitle.isEmpty() ? QStringLiteral(" ") : t.SieveSizeTitle);
        setFlag(ds, "NoUSstandard", t.NoUSstandard);
        ds.Post();
    });
}

// All kCurves rows are always written, whereas limits and columns write only as many rows as their
// counts give.
bool SaveTemplateCurves(TTemplateStore& store, const TTemplate& t) {
    return writeTable(t, store.TemplateCurvesTable, "SaveTemplateCurves()", [&](TDataset& ds) {
        for (int k = 0; k < kCurves; ++k) {
            ds.Insert();
            setText(ds, "Name", t.Name);
            setLong(ds, "Index", k + 1);
            setLong(ds, "CurveDegree", t.CurveDegree[k]);
            setColor(ds, "PtColor", t.PtColor[k]);
            setLong(ds, "PtSize", t.PtSize[k]);
            setLong(ds, "PtType", t.PtType[k]);
            setColor(ds, "PtLineColor", t.PtLineColor[k]);
            setLong(ds, "PtLineWidth", t.PtLineWidth[k]);
            setLong(ds, "PtLineStyle", t.PtLineStyle[k]);
            setFlag(ds, "ShowLabel", t.ShowLabel[k]);
            setColor(ds, "LabelBackground", t.LabelBackground[k]);
            setLong(ds, "LabelFrameWidth", t.LabelFrameWidth[k]);
            setLong(ds, "LabelFrameStyle", t.LabelFrameStyle[k]);
            setColor(ds, "LabelFrameColor", t.LabelFrameColor[k]);
            ds.Post();
        }
    });
}

bool SaveTemplateSpec(TTemplateStore& store, const TTemplate& t) {
    return writeTable(t, store.TemplateSpecTable, "SaveTemplateSpec()", [&](TDataset& ds) {
        ds.Insert();
        setText(ds, "Name", t.Name);
        setFlag(ds, "ShowSpec", t.ShowSpec);
        setText(ds, "SpecId", t.SpecId);
        setText(ds, "SpecName", t.SpecName);
        setLong(ds, "nSpecPts", t.nSpecPts);
        setColor(ds, "SpecPtColor", t.SpecPtColor);
        setLong(ds, "SpecPtSize", t.SpecPtSize);
        setLong(ds, "SpecPtType", t.SpecPtType);
        setColor(ds, "SpecLineColor", t.SpecLineColor);
        setLong(ds, "SpecLineStyle", t.SpecLineStyle);
        setLong(ds, "SpecLineWidth", t.SpecLineWidth);
        setLong(ds, "SpecShadeStyle", t.SpecShadeStyle);
        setColor(ds, "SpecShadeColor", t.SpecShadeColor);
        ds.Post();
    });
}

bool SaveTemplateLayout(TTemplateStore& store, const TTemplate& t, const TPageSetup& page) {
    return writeTable(t, store.TemplateLayoutTable, "SaveTemplateLayout()", [&](TDataset& ds) {
        ds.Insert();
        setText(ds, "Name", t.Name);
        setLong(ds, "LayoutSelection", t.LayoutSelection);
        setLong(ds, "GraphHeight", t.GraphHeight);
        setLong(ds, "LegendHeight", t.LegendHeight);
        setLong(ds, "HeaderHeight", t.HeaderHeight);
        setLong(ds, "GraphRectLeft", t.GraphRect.Left);
        setLong(ds, "GraphRectRight", t.GraphRect.Right);
        setLong(ds, "GraphRectTop", t.GraphRect.Top);
        setLong(ds, "GraphRectBottom", t.GraphRect.Bottom);
        setLong(ds, "LegendRectLeft", t.LegendRect.Left);
        setLong(ds, "LegendRectRight", t.LegendRect.Right);
        setLong(ds, "LegendRectTop", t.LegendRect.Top);
        setLong(ds, "LegendRectBottom", t.LegendRect.Bottom);
        setLong(ds, "HeaderRectLeft", t.HeaderRect.Left);
        setLong(ds, "HeaderRectRight", t.HeaderRect.Right);
        setLong(ds, "HeaderRectTop", t.HeaderRect.Top);
        setLong(ds, "HeaderRectBottom", t.HeaderRect.Bottom);
        setLong(ds, "nColumns", t.nColumns);
        setLong(ds, "MarginsLeft", page.Margins.Left);
        setLong(ds, "MarginsRight", page.Margins.Right);
        setLong(ds, "MarginsTop", page.Margins.Top);
        setLong(ds, "MarginsBottom", page.Margins.Bottom);
        setLong(ds, "Orientation", page.Orientation);
        setLong(ds, "Resolution", page.Resolution);
        ds.Post();
    });
}

bool SaveTemplateColumns(TTemplateStore& store, const TTemplate& t) {
    return writeTable(t, store.TemplateColumnsTable, "SaveTemplateColumns()", [&](TDataset& ds) {
        for (int k = 0; k < t.ColumnCount(); ++k) {
            ds.Insert();
            setText(ds, "Name", t.Name);
            setLong(ds, "Index", k + 1);
            setLong(ds, "ColumnPercentage", t.ColumnPercentage[k]);
            setText(ds, "ColumnContents", t.ColumnContents[k]);
            setText(ds, "ColumnTitles", t.ColumnTitles[k]);
            ds.Post();
        }
    });
}

// Seven rows per template, one per kFonts slot, with Type taken from the slot.
bool SaveTemplateFonts(TTemplateStore& store, const TTemplate& t) {
    return writeTable(t, store.TemplateFontTable, "SaveTemplateFonts()", [&](TDataset& ds) {
        for (const FontSlot& slot : kFonts) {
            const TTemplateFont& f = t.*slot.font;
            ds.Insert();
            setText(ds, "Name", t.Name);
            setText(ds, "Type", QLatin1String(slot.type));
            // The face name is cut to TLogFont::MaxFaceNameLength characters before it is stored.
            setText(ds, "FontName", f.lfFaceName.left(TLogFont::MaxFaceNameLength));
            setColor(ds, "Color", f.Color);
            setLong(ds, "Height", f.lfHeight);
            setLong(ds, "Weight", f.lfWeight);
            setFlag(ds, "Italic", f.lfItalic != 0);
            setFlag(ds, "Underline", f.lfUnderline != 0);
            ds.Post();
        }
    });
}

// One row holding the three row values, the three column values and the header cell texts, named
// as in OpenTemplateHeader.
bool SaveTemplateHeader(TTemplateStore& store, const TTemplate& t) {
    static const char* rows[3] = {"HeaderRow1", "HeaderRow2", "HeaderRow3"};
    static const char* columns[3] = {"HeaderColumn1", "HeaderColumn2", "HeaderColumn3"};
    static const char* contents[kHeaderCells] = {
        "HeaderContent1", "HeaderContent2", "HeaderContent3", "HeaderContent4", "HeaderContent5",
        "HeaderContent6", "HeaderContent7", "HeaderContent8", "HeaderContent9"};
    return writeTable(t, store.TemplateHeaderTable, "SaveTemplateHeader()", [&](TDataset& ds) {
        ds.Insert();
        setText(ds, "Name", t.Name);
        setLong(ds, "HeaderSelection", t.HeaderSelection);
        setLong(ds, "HeaderWidth", t.HeaderWidth);
        setLong(ds, "HeaderPenStyle", t.HeaderPenStyle);
        setColor(ds, "HeaderPenColor", t.HeaderPenColor);
        setLong(ds, "HeaderPenWidth", t.HeaderPenWidth);
        setText(ds, "HeaderBitmap", t.HeaderBitmap);
        for (int j = 0; j < 3; ++j)
            setLong(ds, rows[j], t.HeaderRow[j]);
        for (int j = 0; j < 3; ++j)
            setLong(ds, columns[j], t.HeaderColumn[j]);
        for (int k = 0; k < kHeaderCells; ++k)
            setText(ds, contents[k], t.HeaderContent[k]);
        ds.Post();
    });
}

bool SaveTemplateLegend(TTemplateStore& store, const TTemplate& t) {
    return writeTable(t, store.TemplateLegendTable, "SaveTemplateLegend()", [&](TDataset& ds) {
        ds.Insert();
        setText(ds, "Name", t.Name);
        setLong(ds, "LegendWidth", t.LegendWidth);
        setLong(ds, "LegendPenStyle", t.LegendPenStyle);
        setColor(ds, "LegendPenColor", t.LegendPenColor);
        setLong(ds, "LegendPenWidth", t.LegendPenWidth);
        setColor(ds, "LegendShadeColor", t.LegendShadeColor);
        ds.Post();
    });
}

// ---------------------------------------------------------------- deleting

bool DeleteTemplate(TTemplateStore& store, const QString& name) {
    // There is no transaction here, so tables deleted before a failure stay deleted. Each dataset
    // is closed before its table's rows go.
    bindStatements(store);
    bool all = true;
    for (const char* table : kTemplateTables) {
        if (TDataset* ds = datasetOf(store, QLatin1String(table))) ds->Close();
        // The call comes before && all so that every table is still tried after a failure. The
        // result is true only when all eleven deletes succeeded.
        all = DeleteTemplateDBValues(store, QLatin1String(table), name) && all;
    }
    return all;
}

// Turns a database error into false. A table name outside kTemplateTables also gives false,
// because deleteRows throws EDatabaseEngineError for it; other exceptions propagate.
bool DeleteTemplateDBValues(TTemplateStore& store, const QString& tableName, const QString& name) {
    try {
        deleteRows(store, tableName, name);
        return true;
    } catch (const EDatabaseEngineError&) {
        return false;
    }
}
