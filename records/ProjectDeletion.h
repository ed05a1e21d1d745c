#pragma once

#include "records/CurrentProject.h"

#include <QString>
#include <functional>

class TDatabase;
class TDataset;

// Deleting and importing projects of the master list.

// Databases the sister programs keep for the same project in its folder.
QString OstrimoDatabasePath(const QString& projectDirectory, const QString& projectNumber);
QString LodrimaDatabasePath(const QString& projectDirectory, const QString& projectNumber);

// Deletes the project of the dataset's current row of Projects, after the
// user's Yes: the row, then its project database (with the journal a save
// cut short left beside it; the backup stays) and the sister programs'
// databases the user agreed to (asked before anything is deleted). A "No" to
// a sister database keeps the row and that database. A relative folder in the row lies in the
// database folder. When it is the current project, forgetCurrentProject runs first (the main window
// lets go of it). Gives whether the row was deleted.
bool DeleteProject(const QString& databaseDir, const TCurrentDb& currentProject,
                   TDataset& projectTable, const std::function<void()>& forgetCurrentProject);

// The project number in a project database's file name: the part before the
// first "velastra.mdb" (case counts); empty when the name lacks it.
QString ProjectNumberFromFileName(const QString& fileName);

// Backs the master project database up to morvaneproject.bak beside it,
// through its connection (SQLite's VACUUM INTO), replacing an older copy.
// Gives whether the copy was made.
bool BackupMasterDatabase(TDatabase& projects);
