#pragma once

#include "platform/Dataset.h"
#include "records/CurrentProject.h"
#include "records/StandardLists.h"
#include "records/UserHydrometers.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSelectTemplateForm;
class TTemplateNameForm;

// What the program shares with the code beneath the main window: the open
// project, the three database connections with the datasets of the program
// database's reference tables, the standard lists, the folders and the
// preferences that change results or files, and the user-defined
// hydrometers. The main window owns one; the stores, windows and dialogs
// beneath it are handed it, or the part of it they use.
struct TWorkspace {
    TWorkspace();
    TWorkspace(const TWorkspace&) = delete;
    TWorkspace& operator=(const TWorkspace&) = delete;

    TCurrentDb CurrentDb;
    // The standard sieves (coarse to fine) and reading times new analyses
    // take, and the sieve scale draws.
    QList<TSieveSizes> SieveSizeList;
    QList<TTimes> HydrometerTimeList;
    THydrometerClass UserHydrometerList;
    // The reference lists as this copy last read or stored them. A save
    // stores what was changed since and keeps what another copy of the
    // program stored meanwhile.
    QList<TSieveSizes> StoredSieveSizes;
    QList<TTimes> StoredHydrometerTimes;
    THydrometerClass StoredUserHydrometers;
    QStringList TableNameList;
    // preferences
    QString DatabaseDir;
    QString DefaultDir;
    bool ExtendLine = false;
    bool IncludeSplitSieve = false;

    // The master project list, the open project's database and the program
    // database.
    TDatabase Projects;
    TDatabase Data;
    TDatabase VelastraDB;
    // On the program database.
    TDataset SizeTable;
    TDataset HydrometerTimeTable;
    TDataset UserHydrometersQuery;
    TDataset DeleteQuery;

    // The template naming and selection dialogs, while one is open.
    TTemplateNameForm* TemplateNameForm = nullptr;
    TSelectTemplateForm* SelectTemplateForm = nullptr;
};
