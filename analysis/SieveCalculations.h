#pragma once

#include <QStringList>

class QString;
class TCellTable;
class TSheetNumber;
class TTestSheet;

// The sieve part of a test, computed on the test sheet: each reads its inputs
// from the sheet's fields and cells and writes its results back there.

// Dry sample weight, moisture defaults, cumulative weights of the sieve grid
// and the fraction passing the split sieve; then the washed data, the
// hydrometer weights and the sieve percentages.
void CalculateSieveData(TTestSheet& sheet);
// Cumulative weights of the washed grid, weight after sieving, washed sample
// weight and accuracy; then the washed percentages.
void CalculateWashedData(TTestSheet& sheet);
// Percent passing of the sieve grid, of the whole dry sample.
void CalculatePercentPassing(TTestSheet& sheet);
// Percent passing of the washed grid, from the fraction passing the split.
void CalculateWashedPercentPassing(TTestSheet& sheet);
// The moisture weights of the whole sample (wet and dry sample less the
// pan), which the moisture fields take until the user enters a moisture
// sample of its own; false when the sample weights give none.
bool MoistureDefaults(const TTestSheet& sheet, double& airDried, double& ovenDried);
// Whether a moisture field holds its default, compared as the field shows it.
bool IsMoistureDefault(const TSheetNumber& field, double value);
// Hygroscopic moisture in percent; then the hydrometer weights.
void CalculateMoisture(TTestSheet& sheet);
// Rebuilds the analysis's own result curve from the three grids.
void BuildSieveResults(TTestSheet& sheet);

// A sieve grid row takes part in the analysis when its plot mark holds an "X".
bool GridRowPlotted(const TCellTable& grid, int row);
// Whether a row's cumulative weight is the one the calculations wrote there
// (`written`, by row), rather than one the user typed.
bool CumulativeComputed(const TCellTable& grid, const QStringList& written, int row);
