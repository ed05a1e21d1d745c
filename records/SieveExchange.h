#pragma once

#include "records/SieveRecord.h"

#include <QString>
#include <QStringList>

class TIniFile;

// The sieve exchange file (".sve", also the undo snapshots of a sieve-analysis
// window): one analysis and its template name as an INI text file with the
// sections [General], [Test Data], [Sieve Size Data], [Hydrometer Data] and
// [Results].
//
// A description of several lines keeps its first line under "Description",
// as every reader of the format expects, and its further lines under
// "Description 2", "Description 3"... with their count in "Description Lines"
// (written only when there is more than one line). Lines end at a line feed;
// the carriage return of a CR LF break, or a lone one, stays in its line (as
// every control character, escaped), so that each break reads back as it
// was. The sample's depth is
// kept under "Depth" in [General]. A text value that starts or ends with a
// blank, or that is enclosed in quotes, is written inside one more pair of
// double quotes, which INI readers remove.

// Writes an analysis, its template name and the number of the project it
// belongs to into the file (created when missing; keys that this write does
// not touch stay). File errors pass to the caller.
void WriteSieveExchangeFile(const TSieve& sieve, const QString& templateName, const QString& path,
                            const QString& projectNumber);
// The same into an INI file in memory (or one the caller writes).
void WriteSieveExchange(TIniFile& ini, const TSieve& sieve, const QString& templateName,
                        const QString& projectNumber);

// Reads the file into the record and the template name; Results slots 1 to 4
// stay, and so does Depth when the file has none. Missing keys take their
// defaults.
//
// Refused with platform::Exception, the record left unchanged: a file that is
// no sieve exchange file (not text, or none of its sections), and an import
// whose [General] section does not give the three keys of the analysis (they
// would become the file's path, or an empty key; an undo snapshot gives back
// what its window had). A file that cannot be opened throws
// platform::EInOutError.
//
// Gives what a damaged file lost (rows it declares but does not hold, values
// that do not convert or exceed single precision, texts longer than a field
// holds) and, for an import, each value no dialog could have made that was
// left out or brought into range (LimitImportedSieve), one line each; empty
// for a sound file.
enum class TSieveFileUse { Import, UndoSnapshot };
QStringList ReadSieveExchangeFile(TSieve& sieve, QString& templateName, const QString& path,
                                  TSieveFileUse use = TSieveFileUse::Import);
