#pragma once

struct TWorkspace;

// The reference tables of the program database: standard sieves (Sizes),
// standard reading times (HydrometerTimes) and user-defined hydrometers
// (UserHydrometers), through the workspace's datasets on VelastraDB.
// Database errors pass to the caller; a save that fails leaves its tables as
// they were.

// Fills SieveSizeList and HydrometerTimeList. An empty Sizes table leaves
// SieveSizeList as it was.
void LoadSieveDefaults(TWorkspace* workspace);
// Rewrites Sizes and HydrometerTimes from the two lists, in one transaction.
void SaveSieveDefaults(TWorkspace* workspace);
// Creates UserHydrometers when the program database lacks it.
void CreateUserHydrometerTable(TWorkspace* workspace);
// Fills the workspace's UserHydrometerList.
void LoadUserHydrometers(TWorkspace* workspace);
// Rewrites UserHydrometers from UserHydrometerList, in one transaction.
void SaveUserHydrometers(TWorkspace* workspace);
