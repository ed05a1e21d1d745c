#pragma once

#include "analysis/SheetState.h"
#include "records/SieveRecord.h"
#include "records/UserHydrometers.h"

#include <QString>
#include <cstdint>

// The test sheet: what the data entry dialog holds, apart from the dialog. A
// copy of an analysis record goes in (Sieve), Fill shows it on the sheet and
// runs every calculation, each edit recomputes at once, and OK writes the
// sheet back into Sieve with the rebuilt result points. The calculations read
// and write the sheet's fields and cells as texts, in the order the dialog
// always has, so every rounding through a text stays where it is. The dialog
// binds its controls to a sheet; the recalculation of an analysis on open
// runs a sheet alone.
class TTestSheet : public TSheetState {
public:
    TTestSheet();
    TTestSheet(const TTestSheet&) = delete;
    TTestSheet& operator=(const TTestSheet&) = delete;

    // The user's new specific gravity: the readings are computed again with it.
    void ChangeSpecificGravity(double value);

    // ---- fill and OK
    // Shows Sieve on the sheet and runs the calculations.
    void Fill();
    // Writes the sheet back into Sieve, rebuilds its result points and
    // checks for duplicate sieves: false (with a message) when one is found.
    bool OK();

    // One key typed into a field: the field takes its text as it now stands.
    void TypeInto(TSheetNumber& field, const QString& text);
    // The sieve data recomputed while a grid cell is typed into or the grid
    // is left: no message (a box would take the keys that follow); what
    // stands wrong is told when the cell is left.
    void RecalculateWhileTyping();

    // ---- edits other than typing into a field or a cell
    void SplitSampleClick();
    void SplitSieveChange();
    void HydrometerTypeChange();
    // Leaving a hydrometer cell checks the reading or temperature typed
    // there; false when the cell may not be left.
    bool HydrometerCellLeaving(int row, int col);
    // Leaving a cell of the sieve or washed grid: false (with the message)
    // for a negative weight, or one that takes the running sum beyond the
    // dry sample weight, which may not be left standing.
    bool SieveCellLeaving(const TCellTable& grid, int row, int col);
    // The plot mark of a sieve or washed row, ticked or cleared.
    void TogglePlotMark(TCellTable& grid, int row);
    // Insert with a hydrometer row current: the row that becomes current.
    int InsertReading(int row);
    void DeleteReading(int row);

    // Whether the sieve rows hold two of a size or of a label (with the
    // message of the first found).
    bool CheckDuplicateSieveRows();

private:
    void PlaceSieveRows(const QList<TSieveSizeData>& rows, const QStringList* percents,
                        const QList<bool>* computed, bool fromFill);
};

// Whether a sieve row of this size is entered with the dry-sieved rows (the
// sieve grid) rather than with the washed rows.
bool SieveRowInSieveGrid(const TSieve& sieve, double size, bool includeSplitSieve);

// The hydrometer type of a type-list text: 151, 152, the number of the last
// user hydrometer of that name, or `current` when none matches.
int32_t HydrometerTypeFromText(const THydrometerClass* list, const QString& text, int32_t current);

// An analysis recomputed as the program does when it opens one: filled into a
// sheet of its own and taken back through OK, whatever the calculations
// reported.
void RecomputeAnalysis(TSieve& sieve, const THydrometerClass* list, bool includeSplitSieve);
