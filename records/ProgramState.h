#pragma once

#include <QString>

// The program's version and its help file.
extern const QString VersionText;
extern QString HelpFilePath;

// Tolerant conversion in the regional number format: empty or unparsable gives 0.
double StrToFloatOrZero(const QString& text);
// The general-format text of a single-precision value's own digits
// (one tenth gives "0.100000001490116").
QString FloatToText(float value);
// False when the text holds any of : # < > ? | " '
bool IsValidName(const QString& name);
// Moves one file to the desktop's trash.
void DeleteToRecycleBin(const QString& path);
