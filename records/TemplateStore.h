#pragma once

class TSieveForm;

// Writes the window's template to the program database; sets and gives Saved.
bool SaveTemplate(TSieveForm* form);
