#pragma once

class TSieveForm;

// Writes the window's analysis to the project database; sets and gives Saved.
bool SaveSieve(TSieveForm* form);
