#pragma once

#include <QString>

struct TWorkspace;
class TDataset;

// Empties one table of the program database through the workspace's
// DeleteQuery; the table name must be one of the system's own. Database errors
// pass to the caller.
void DeleteAllRecords(TWorkspace* workspace, const QString& tableName);
// A table of that name (trimmed, case counting) in the dataset's database;
// the workspace's TableNameList keeps the names found.
bool TableExists(TWorkspace* workspace, const QString& tableName, TDataset& dataset);
// Refills the workspace's TableNameList with the table names of the
// dataset's database, each appended by AddTableName.
void FillTableNames(TWorkspace* workspace, TDataset& dataset);
void AddTableName(TWorkspace* workspace, const QString& name);
// A column of that name (trimmed, case counting) in the dataset, which is opened
// and left open.
bool FieldExists(const QString& fieldName, TDataset& dataset);
