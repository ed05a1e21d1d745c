#pragma once

#include <QStringList>

class TCellTable;

// The arithmetic of the sieve and washed grids that both parts of a test
// share.

// A weight as the grids show it: two decimals.
QString TwoDecimals(double value);
// A grid cell's number; an empty or unreadable cell counts 0.
double CellValue(const TCellTable& grid, int col, int row);

// A sieve grid row takes part in the analysis when its plot mark holds an "X".
bool GridRowPlotted(const TCellTable& grid, int row);
// Whether a row's cumulative weight is the one the calculations wrote there
// (`written`, by row), rather than one the user typed.
bool CumulativeComputed(const TCellTable& grid, const QStringList& written, int row);

// Running cumulative weight retained down a grid. Above the first positive
// weight retained the user may type cumulative weights, which are taken as
// they stand (cumulative mode); from there on the column is computed. A
// cumulative weight the calculation wrote is no typed one: where its weight
// has gone, it follows the running total like any row without a weight.
// Gives the running total after the last plotted row. The washed grid's
// totals are written in general format, the sieve grid's with two decimals.
double CumulativeWeights(TCellTable& grid, bool& cumulativeMode, QStringList& written, bool washed);
