#pragma once

class TSieveForm;

// Takes the window's newest undo snapshot of its kind back (the analysis of a
// sieve-analysis window, the template of a template window), deletes the file
// to the trash and redraws the window. An empty list does nothing; a snapshot
// file that has gone is dropped from the list. The main window's undo button
// of the kind is disabled once the list is empty. Saved is not changed.
void UndoLastChange(TSieveForm* form);

// Prints the window's chart, with everything its paint adds, on one landscape
// page of the program's printer (printing::printer()), stretched over the page
// less the window's right and bottom margins. The printer is left in portrait.
void PrintGraph(TSieveForm* form);
