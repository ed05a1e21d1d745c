#pragma once

#include "records/CurrentProject.h"
#include "records/StandardLists.h"

#include <QList>
#include <QString>

// Program-wide objects, created before the main window exists.
extern TCurrentDb* CurrentDb;
extern QList<TSieveSizes> SieveSizeList;
extern QList<TTimes> HydrometerTimeList;
extern const QString VersionText;
extern QString HelpFilePath;

// Creates CurrentDb (three empty texts) and empties the two lists.
void CreateProgramState();
// Frees CurrentDb.
void FreeCurrentDb();

// Tolerant conversion in the regional number format: empty or unparsable gives 0.
double StrToFloatOrZero(const QString& text);
// The general-format text of a single-precision value's own digits
// (one tenth gives "0.100000001490116").
QString FloatToText(float value);
// False when the text holds any of : # < > ? | " '
bool IsValidName(const QString& name);
// Moves one file to the desktop's trash.
void DeleteToRecycleBin(const QString& path);
