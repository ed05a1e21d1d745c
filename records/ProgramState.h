#pragma once

#include <QList>
#include <QString>

struct TWorkspace;
class TDataset;

// The open project; an empty ProjectNumber means no project is open.
struct TCurrentDb {
    QString ProjectNumber;
    QString ProjectDirectory;
    QString ProjectName;
};

// One standard sieve.
struct TSieveSizes {
    double Size = 0; // mm
    QString Label;   // designation, "Sieve No."
};

// One standard hydrometer reading time.
struct TTimes {
    double Time = 0; // minutes
};

// Program-wide objects, created before the main window exists.
extern TCurrentDb* CurrentDb;
extern QList<TSieveSizes> SieveSizeList;
extern QList<TTimes> HydrometerTimeList;
extern const QString VersionText;
extern QString HelpFilePath;

// Orders standard sieves coarse to fine, as an analysis lists its rows;
// sieves of equal size keep their order.
void SortSieveSizes(QList<TSieveSizes>& list);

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

// Empties one table of the program database through the workspace's
// DeleteQuery; the table name must be one of the system's own. Database errors
// pass to the caller.
void DeleteAllRecords(TWorkspace* workspace, const QString& tableName);
// A table of that name (trimmed, case counting) in the dataset's database;
// the workspace's TableNameList keeps the names found.
bool TableExists(TWorkspace* workspace, const QString& tableName, TDataset& dataset);
// A column of that name (trimmed, case counting) in the dataset, which is opened
// and left open.
bool FieldExists(const QString& fieldName, TDataset& dataset);
