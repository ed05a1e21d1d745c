#pragma once

class TSieveForm;

// Prints the window's chart, with everything its paint adds, on one landscape
// page of the program's printer (printing::printer()), stretched over the page
// less the window's right and bottom margins. The printer is left in portrait.
void PrintGraph(TSieveForm* form);
