#pragma once

#include <QString>
#include <cstdint>

// The program's ten preferences, stored as strings under the groups
// "Directories" and "Other" of the program's settings. The main window holds
// them (shell/MainForm.h reads and writes its own).
struct TPreferences {
    QString DatabaseDir;
    QString DefaultDir;
    QString LastProject;
    QString LastProjectName;
    QString LastProjectDirectory;
    QString LastTemplate;
    bool SkipIntro = false;
    bool ExtendLine = true;
    uint32_t BackgroundColor = 0;
    bool IncludeSplitSieve = true;
};

// The built-in folders: <generic data location>/Morvane/Database and
// <generic data location>/Velastra/Default.
QString DefaultDatabaseDir();
QString DefaultDefaultDir();

// Every preference as stored, or its default.
TPreferences StoredPreferences();
// Stores all ten preferences.
void StorePreferences(const TPreferences& preferences);
