#pragma once

#include "platform/Dataset.h"
#include "records/ProgramState.h"
#include "records/UserHydrometers.h"

#include <QString>
#include <QStringList>

// What the main window shares with the code beneath it: the three database
// connections with the datasets of the program database's reference tables,
// the folders and the preferences that change results or files, and the
// user-defined hydrometers. The main window is one; the stores, windows and
// dialogs beneath it are handed it, or the part of it they use.
struct TWorkspace {
    TWorkspace();
    TWorkspace(const TWorkspace&) = delete;
    TWorkspace& operator=(const TWorkspace&) = delete;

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
    TDataset SpecTable;
    TDataset SpecData;
    TDataset DeleteQuery;
};
