#pragma once

struct TWorkspace;

// The reference tables of the program database: standard sieves (Sizes),
// standard reading times (HydrometerTimes) and user-defined hydrometers
// (UserHydrometers), through the workspace's datasets on VelastraDB.
// Database errors pass to the caller; a save that fails leaves its tables as
// they were.

// Saves store what this copy changed since its last load or save (the
// workspace's Stored lists) and keep what another copy stored meanwhile; an
// entry that both changed differently is asked about, and entries stored
// twice under one name stay two. Each takes the write lock before it reads,
// waiting out another copy's save, and writes nothing into a program database
// SQLite's integrity check finds damaged (RefuseWritesIfDamaged). Afterwards
// the lists hold what is stored.

// Loads the program database's lists at start: LoadSieveDefaults,
// CreateUserHydrometerTable and LoadUserHydrometers. When one fails the file
// is checked: EDamagedDatabase names it and its backup velastra.bak when
// SQLite's integrity check finds it damaged; any other failure passes on as
// EDatabaseEngineError naming both too.
void LoadProgramDatabase(TWorkspace* workspace);

// Fills the workspace's SieveSizeList and HydrometerTimeList. An empty Sizes
// table leaves SieveSizeList as it was.
void LoadSieveDefaults(TWorkspace* workspace);
// Stores the changes of the workspace's SieveSizeList and HydrometerTimeList,
// in one transaction.
void SaveSieveDefaults(TWorkspace* workspace);
// Creates UserHydrometers when the program database lacks it.
void CreateUserHydrometerTable(TWorkspace* workspace);
// Fills the workspace's UserHydrometerList, with the largest number ever
// given (table UserHydrometerNumbers; 0 in a database without it).
void LoadUserHydrometers(TWorkspace* workspace);
// Stores the changes of UserHydrometerList, in one transaction. Stored
// hydrometers are told apart by their numbers. A new hydrometer keeps the
// number its editor gave unless any hydrometer ever had it (another copy gave
// it meanwhile, or gave and deleted it): then it takes the next number never
// given. The largest number given is stored with the list.
void SaveUserHydrometers(TWorkspace* workspace);
