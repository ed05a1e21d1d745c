#pragma once

class QString;
class TSheetNumber;
class TSheetState;

// The sieve part of a test, computed on the test sheet: each reads its inputs
// from the sheet's fields and cells and writes its results back there.

// Dry sample weight, moisture defaults, cumulative weights of the sieve grid
// and the fraction passing the split sieve; then the washed data, the
// hydrometer weights and the sieve percentages.
void CalculateSieveData(TSheetState& sheet);
// Percent passing of the sieve grid, of the whole dry sample.
void CalculatePercentPassing(TSheetState& sheet);
// The percent passing of a sieve row, (1 - cumulative / total) x 100, and
// whether it can be: from 0 to 100 (a cumulative weight from 0 up to the
// dry sample weight).
double SievePercentPassing(double cumulative, double total);
bool SievePercentPassingInRange(double percent);
// The moisture weights of the whole sample (wet and dry sample less the
// pan), which the moisture fields take until the user enters a moisture
// sample of its own; false when the sample weights give none.
bool MoistureDefaults(const TSheetState& sheet, double& airDried, double& ovenDried);
// Whether a moisture field holds its default, compared as the field shows it.
bool IsMoistureDefault(const TSheetNumber& field, double value);
// Hygroscopic moisture in percent; then the hydrometer weights.
void CalculateMoisture(TSheetState& sheet);
// Rebuilds the analysis's own result curve from the three grids.
void BuildSieveResults(TSheetState& sheet);
