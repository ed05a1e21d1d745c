#pragma once

#include "records/ProgramState.h"

#include <QString>

class TMainForm;
class TQxDaoDataBase;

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
bool ProjectNumberUsed(TQxDaoDataBase& projects, const QString& projectNumber);

// Opens a project: creates its folder (when the user agrees) and its database
// (a copy of the blank project database) when they are missing, gives the
// open sieve-analysis windows their save question, points Data at the
// project database, enables the project commands, makes the project current
// with its caption and stores it as the last project. Gives false, with the
// reason shown and nothing re-pointed, when the project did not open.
bool OpenProjectDatabase(TMainForm* form, const TCurrentDb& project);

// Forgets the current project after its deletion: its sieve-analysis windows
// go without a question, the project commands are disabled, the caption is
// "Velastra", CurrentDb is emptied and Data lets go of the file.
void ForgetCurrentProject(TMainForm* form);
