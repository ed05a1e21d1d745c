#pragma once

#include <QString>

class TSieveForm;

// The sieve exchange file (".sve", also the undo snapshots of a sieve-analysis
// window): one analysis and its template name as an INI text file with the
// sections [General], [Test Data], [Sieve Size Data], [Hydrometer Data] and
// [Results].
//
// A description of several lines keeps its first line under "Description",
// as every reader of the format expects, and its further lines under
// "Description 2", "Description 3"... with their count in "Description Lines"
// (written only when there is more than one line). A text value that starts
// or ends with a blank, or that is enclosed in quotes, is written inside one
// more pair of double quotes, which INI readers remove.

// Writes the window's analysis into the file (created when missing; keys that
// this write does not touch stay). File errors pass to the caller.
void WriteSieveExchangeFile(TSieveForm* form, const QString& path);

// Reads the file into the window's record and template name and fills
// SeriesInfo row 0; Depth, Results slots 1 to 4, Saved and Recalculate stay.
// Missing keys take their defaults. A file that cannot be read, or that is no
// sieve exchange file (binary content, none of the sections), throws
// platform::Exception and leaves the window unchanged.
void ReadSieveExchangeFile(TSieveForm* form, const QString& path);
