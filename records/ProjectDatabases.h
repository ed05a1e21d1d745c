#pragma once

#include "records/ProgramState.h"

#include <QString>

class TDatabase;

// Files of the database folder and of a project's folder.
QString MasterDatabasePath(const QString& databaseDir);  // morvaneproject.mdb
QString ProgramDatabasePath(const QString& databaseDir); // velastra.mdb
QString BlankDatabasePath(const QString& databaseDir);   // velastrablank.mdb
// The project number followed directly by "velastra.mdb".
QString ProjectDatabaseName(const QString& projectNumber);
QString ProjectDatabasePath(const QString& projectDirectory, const QString& projectNumber);

// A project number becomes part of file names: it must be a valid name, not
// empty, with no path separator, no leading dot and no control character.
bool IsValidProjectNumber(const QString& projectNumber);

// A folder as the master list keeps it: absolute, without a trailing separator.
QString ProjectDirectoryText(const QString& folder);

// The folder a row of the master list names: a relative one lies in the
// database folder (the master list's own), whatever the working folder.
QString ListedProjectDirectory(const QString& databaseDir, const QString& directory);

// Whether a row of the master list has that project number, compared as the
// database compares text.
bool ProjectNumberUsed(TDatabase& projects, const QString& projectNumber);
