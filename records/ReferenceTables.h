#pragma once

struct TWorkspace;

// The reference tables of the program database: standard sieves (Sizes),
// standard reading times (HydrometerTimes) and user-defined hydrometers
// (UserHydrometers), through the workspace's datasets on VelastraDB.
// Database errors pass to the caller; a save that fails leaves its tables as
// they were.

// Saves store what this copy changed since its last load or save (the
// workspace's Stored lists) and keep what another copy stored meanwhile; an
// entry that both changed differently is asked about. Afterwards the lists
// hold what is stored.

// Fills the workspace's SieveSizeList and HydrometerTimeList. An empty Sizes
// table leaves SieveSizeList as it was.
void LoadSieveDefaults(TWorkspace* workspace);
// Stores the changes of the workspace's SieveSizeList and HydrometerTimeList,
// in one transaction.
void SaveSieveDefaults(TWorkspace* workspace);
// Creates UserHydrometers when the program database lacks it.
void CreateUserHydrometerTable(TWorkspace* workspace);
// Fills the workspace's UserHydrometerList.
void LoadUserHydrometers(TWorkspace* workspace);
// Stores the changes of UserHydrometerList, in one transaction. A new
// hydrometer whose number another copy gave meanwhile takes the next free one.
void SaveUserHydrometers(TWorkspace* workspace);
