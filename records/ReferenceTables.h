#pragma once

class TMainForm;

// The reference tables of the program database: standard sieves (Sizes),
// standard reading times (HydrometerTimes) and user-defined hydrometers
// (UserHydrometers), through the main window's datasets on VelastraDB.
// Database errors pass to the caller; a save that fails leaves its tables as
// they were.

// Fills SieveSizeList and HydrometerTimeList. An empty Sizes table leaves
// SieveSizeList as it was.
void LoadSieveDefaults(TMainForm* form);
// Rewrites Sizes and HydrometerTimes from the two lists, in one transaction.
void SaveSieveDefaults(TMainForm* form);
// Creates UserHydrometers when the program database lacks it.
void CreateUserHydrometerTable(TMainForm* form);
// Fills the main window's UserHydrometerList.
void LoadUserHydrometers(TMainForm* form);
// Rewrites UserHydrometers from UserHydrometerList, in one transaction.
void SaveUserHydrometers(TMainForm* form);
