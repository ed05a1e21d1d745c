#pragma once

#include "records/BackgroundBackup.h"
#include "records/CurrentProject.h"

class TMainForm;

// Opens a project: creates its folder (when the user agrees) and its database
// (a copy of the blank project database) when they are missing, gives the
// open sieve-analysis windows their save question, points Data at the
// project database, enables the project commands, makes the project current
// with its caption and stores it as the last project. Gives false, with the
// reason shown and nothing re-pointed, when the project did not open.
bool OpenProjectDatabase(TMainForm* form, const TCurrentDb& project);

// Forgets the current project after its deletion: its sieve-analysis windows
// go without a question, the project commands are disabled, the caption is
// "Velastra", the workspace's CurrentDb is emptied and Data lets go of the file.
void ForgetCurrentProject(TMainForm* form);

// The end of the project's backup refresh: the status bar stops saying it
// runs; a damaged database is announced and the project turns read-only; a
// copy that could not be made is said once.
void ProjectBackupFinished(TMainForm* form, const QString& databaseFile, TBackgroundBackup::End end,
                           const QString& message);
