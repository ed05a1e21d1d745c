#pragma once

class TSheetState;

// The washed part of a sieve test, computed on the test sheet.

// Cumulative weights of the washed grid, weight after sieving, washed sample
// weight and accuracy; then the washed percentages.
void CalculateWashedData(TSheetState& sheet);
// Percent passing of the washed grid, from the fraction passing the split.
void CalculateWashedPercentPassing(TSheetState& sheet);
