/*
 * Works out the washed part of the sheet. CalculateWashedData sums the washed grid into cumulative
 * weights and derives the washed sample weight and the accuracy. It then calls
 * CalculateWashedPercentPassing, which turns each plotted row's cumulative weight into a percent
 * passing. Each function holds a TRecalculation on the sheet while it runs.
 */
#include "analysis/WashedCalculations.h"

#include "analysis/Recalculation.h"
#include "analysis/SampleWeightChecks.h"
#include "analysis/SheetState.h"
#include "analysis/SieveGrids.h"
#include "platform/NumberText.h"

#include <cmath>

void CalculateWashedData(TSheetState& F) {
    TRecalculation run(F);
    F.WashedCumulativeMode = true;
    const double c =
        CumulativeWeights(F.WashedGrid, F.WashedCumulativeMode, F.WashedCumulativeWritten, true);
    F.CalcWashedWeight.WriteValue(c);
    if (F.WashedPanWeight.Value > 0 && F.WeightAfterWash.Value > 0) {
        F.WashedSampleWeight.WriteValue(F.WeightAfterWash.Value - F.WashedPanWeight.Value);
        if (WashedSampleWeightRefused(F)) {
            // No accuracy from a washed sample of 0 or less.
            F.Accuracy.SetText(QString());
        } else if (c > 0) {
            // Truncated, not rounded, to two decimals.
            const double diff = std::fabs(c - F.WashedSampleWeight.Value);
            // For example, c = 60 and a washed sample of 60.4 give 0.4 * 10000 / 60 = 66.67,
            // truncated to 66, so the accuracy is 0.66.
            F.Accuracy.WriteValue(static_cast<double>(numtext::truncateComputed(diff * 10000 / c)) *
                                  0.01);
        }
    }
    CalculateWashedPercentPassing(F);
}

void CalculateWashedPercentPassing(TSheetState& F) {
    TRecalculation run(F);
    TCellTable& grid = F.WashedGrid;
    // A corrected weight of 0 or less leaves base at 0, so no row gets a percentage.
    const double base = F.CorWeight.Value > 0 ? F.CorWeight.Value : 0;
    const bool wrong = DrySampleWeightWrong(F);
    // Rows that get no percentage are cleared only when this holds; otherwise their old text
    // stays.
    const bool computed = F.CalcWeight.Value > 0 || wrong;
    for (int row = 0; row < grid.RowCount(); ++row) {
        // Unplotted rows keep whatever percent they already show.
        if (!GridRowPlotted(grid, row)) continue;
        const QString cumText = grid.Cell(ColCumulative, row);
        if (base > 0 && !cumText.isEmpty() && !wrong) {
            // For example, PassingAtSplit 0.4, cumulative 30 and base 300 give (0.4 - 0.1) * 1000
            // = 300, which becomes 30.0.
            const double cum = numtext::toFloatOrZero(cumText);
            // A percentage truncated to one decimal.
            const double g = static_cast<double>(numtext::truncateComputed(
                                 (F.PassingAtSplit - cum / base) * 1000)) *
                             0.1;
            // A value outside 0 to 100 falls through to the clearing below.
            if (g >= 0 && g <= 100) {
                grid.SetCell(ColPercent, row, TwoDecimals(g));
                continue;
            }
        }
        if (computed) grid.SetCell(ColPercent, row, QString());
    }
}
