#pragma once

class TColumnGrid;
class TFloatEdit;
class TDataEntryForm;

// The sieve part of a test, computed on the data entry dialog's controls:
// each reads its inputs from the dialog and writes its results back into it.

// Dry sample weight, moisture defaults, cumulative weights of the sieve grid
// and the fraction passing the split sieve; then the washed data, the
// hydrometer weights and the sieve percentages.
void CalculateSieveData(TDataEntryForm* form);
// Cumulative weights of the washed grid, weight after sieving, washed sample
// weight and accuracy; then the washed percentages.
void CalculateWashedData(TDataEntryForm* form);
// Percent passing of the sieve grid, of the whole dry sample.
void CalculatePercentPassing(TDataEntryForm* form);
// Percent passing of the washed grid, from the fraction passing the split.
void CalculateWashedPercentPassing(TDataEntryForm* form);
// The moisture weights of the whole sample (wet and dry sample less the
// pan), which the moisture fields take until the user enters a moisture
// sample of its own; false when the sample weights give none.
bool MoistureDefaults(const TDataEntryForm* form, double& airDried, double& ovenDried);
// Whether a moisture field holds its default, compared as the field shows it.
bool IsMoistureDefault(const TFloatEdit* field, double value);
// Hygroscopic moisture in percent; then the hydrometer weights.
void CalculateMoisture(TDataEntryForm* form);
// Rebuilds the analysis's own result curve from the three grids.
void BuildSieveResults(TDataEntryForm* form);

// A sieve grid row takes part in the analysis when its plot mark holds an "X".
bool GridRowPlotted(const TColumnGrid* grid, int row);
