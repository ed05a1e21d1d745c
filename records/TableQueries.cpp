/*
 * Empties tables of a database and looks up table and column names through a workspace's
 * DeleteQuery and TableNameList. TableExists refills the name list on each call, so the list holds
 * what the last check found.
 */
#include "records/TableQueries.h"

#include "platform/Dataset.h"
#include "records/Workspace.h"

#include <QRegularExpression>

void DeleteAllRecords(TWorkspace* workspace, const QString& tableName) {
    // Only a letter or underscore followed by letters, digits and underscores passes. Any other
    // text throws before it is quoted into the statement; for example "Spec Data" fails on its
    // blank.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(tableName).hasMatch())
        throw EDatabaseEngineError(QStringLiteral("Invalid table name '%1'.").arg(tableName));
    workspace->DeleteQuery.Close();
    workspace->DeleteQuery.SetSQL(QStringLiteral("DELETE FROM \"%1\"").arg(tableName));
    workspace->DeleteQuery.Execute();
}

void FillTableNames(TWorkspace* workspace, TDataset& dataset) {
    workspace->TableNameList.clear();
    // The list was already cleared, so a dataset without a database leaves it empty when this
    // throws.
    if (!dataset.Database())
        throw EDatabaseEngineError(QStringLiteral("The dataset has no database."));
    for (const QString& name : dataset.Database()->GetTableNames())
        AddTableName(workspace, name);
}

void AddTableName(TWorkspace* workspace, const QString& name) {
    workspace->TableNameList << name;
}

bool TableExists(TWorkspace* workspace, const QString& tableName, TDataset& dataset) {
    FillTableNames(workspace, dataset);
    const QString wanted = tableName.trimmed();
    // Both sides are trimmed and compared with case counting, so "SpecData " matches "SpecData"
    // but "specdata" does not.
    for (const QString& name : workspace->TableNameList)
        if (name.trimmed() == wanted) return true;
    return false;
}

bool FieldExists(const QString& fieldName, TDataset& dataset) {
    const QStringList names = dataset.GetFieldNames();
    const QString wanted = fieldName.trimmed();
    for (const QString& name : names)
        if (name.trimmed() == wanted) return true;
    return false;
}
