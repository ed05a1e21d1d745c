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

// How making a new project database ended.
enum class TNewDatabaseEnd {
    Made,
    Exists,      // a file of that name is there: it is left as it is
    JournalLeft, // a journal lies beside the name and cannot be removed
    Failed,      // the blank database cannot be read, or the new file not written
};

// Makes a new project database at `path`, a copy of the blank one: a new
// file, never over one that is there, with the mode a new file takes under
// the user's umask (not the blank file's). A journal beside the name (what a
// save cut short left of a database deleted since) goes first: SQLite would
// play it into the new database at its first open and damage it.
TNewDatabaseEnd MakeProjectDatabase(const QString& blankFile, const QString& path);

// The journal SQLite keeps beside a database while a save runs.
QString JournalPath(const QString& databaseFile);

// Whether a row of the master list has that project number, compared as the
// database compares text.
bool ProjectNumberUsed(TDatabase& projects, const QString& projectNumber);
