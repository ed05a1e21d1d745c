#pragma once

#include <QString>

class TMainForm;

// The preferences of the main window, stored as strings under the groups
// "Directories" and "Other" of the program's settings.

// The built-in folders: <generic data location>/Morvane/Database and
// <generic data location>/Velastra/Default.
QString DefaultDatabaseDir();
QString DefaultDefaultDir();

// Gives every preference member its stored value, or its default.
void ReadPreferences(TMainForm* form);
// Stores all ten preferences.
void WritePreferences(TMainForm* form);
