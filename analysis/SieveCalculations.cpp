#include "analysis/SieveCalculations.h"

#include "analysis/HydrometerCalculations.h"
#include "analysis/Recalculation.h"
#include "analysis/SampleWeightChecks.h"
#include "analysis/SheetState.h"
#include "analysis/SieveGrids.h"
#include "analysis/WashedCalculations.h"
#include "platform/NumberText.h"

#include <cmath>

bool MoistureDefaults(const TSheetState& F, double& airDried, double& ovenDried) {
    const double pan = F.PanWeight.Value, dry = F.DrySampleWeight.Value;
    const double wet = F.WetSampleWeight.Value;
    if (!(pan > 0 && dry > 0 && wet > 0)) return false;
    airDried = wet - pan;
    ovenDried = dry - pan;
    return true;
}

bool IsMoistureDefault(const TSheetNumber& field, double value) {
    return field.Text == numtext::formatGeneral(value);
}

namespace {

// A moisture field the user has not filled follows its default. Written only
// when it changes, since each write recomputes the hydrometer part.
void followDefault(TSheetNumber& field, bool& entered, double value) {
    if (entered && field.Value != 0) return;
    entered = false;
    if (!IsMoistureDefault(field, value)) field.WriteValue(value);
}

} // namespace

void CalculateSieveData(TSheetState& F) {
    TRecalculation run(F);
    F.SieveCumulativeMode = true;
    if (!(F.PanWeight.Value > 0 && F.DrySampleWeight.Value > 0) && !F.Filling &&
        F.CalcWeight.Value != 0) {
        // Weights that gave a dry sample weight are cleared: it is 0 now, as
        // the stored weights will show it, and nothing is computed from it.
        F.CalcWeight.WriteValue(0);
        F.DrySampleWeightCleared = true;
    }
    if (F.PanWeight.Value > 0 && F.DrySampleWeight.Value > 0) {
        F.DrySampleWeightCleared = false;
        F.CalcWeight.WriteValue(F.DrySampleWeight.Value - F.PanWeight.Value);
        double airDried = 0, ovenDried = 0;
        if (MoistureDefaults(F, airDried, ovenDried)) {
            // Until a separate moisture sample is entered, the moisture is
            // that of the whole sample, as the weights finally stand.
            followDefault(F.AirDried, F.AirDriedEntered, airDried);
            followDefault(F.OvenDried, F.OvenDriedEntered, ovenDried);
            CalculateMoisture(F);
        }
    }
    // A grid of one row is an empty grid.
    if (F.SieveGrid.RowCount() < 2) return;
    const double c =
        CumulativeWeights(F.SieveGrid, F.SieveCumulativeMode, F.SieveCumulativeWritten, false);
    F.PassingAtSplit = F.CalcWeight.Value > 0 ? 1 - c / F.CalcWeight.Value : 0;
    CalculateWashedData(F);
    CalculateHydrometerWeights(F);
    CalculatePercentPassing(F);
}

// Percentages come from the weights once the analysis has a dry sample
// weight: a plotted row whose percentage this run could not compute then
// shows none, rather than an earlier one that no longer holds. Without a dry
// sample weight nothing is computed, and the percentages of the record stand.
double SievePercentPassing(double cumulative, double total) {
    return (1 - cumulative / total) * 100;
}

bool SievePercentPassingInRange(double p) {
    return p >= 0 && p <= 100;
}

void CalculatePercentPassing(TSheetState& F) {
    TRecalculation run(F);
    TCellTable& grid = F.SieveGrid;
    const double total = F.CalcWeight.Value > 0 ? F.CalcWeight.Value : 0;
    if (!(total > 0)) {
        // A dry sample weight of 0 or less gives no percentage.
        if (DrySampleWeightWrong(F))
            for (int row = 0; row < grid.RowCount(); ++row)
                if (GridRowPlotted(grid, row)) grid.SetCell(ColPercent, row, QString());
        return;
    }
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!GridRowPlotted(grid, row)) continue;
        const QString cumText = grid.Cell(ColCumulative, row);
        const double p = SievePercentPassing(numtext::toFloatOrZero(cumText), total);
        if (!cumText.trimmed().isEmpty() && SievePercentPassingInRange(p)) {
            grid.SetCell(ColPercent, row, TwoDecimals(p));
            continue;
        }
        grid.SetCell(ColPercent, row, QString());
        if (!cumText.trimmed().isEmpty())
            ReportCalculationError(
                F, QStringLiteral("Weight Retained must be less than or equal to Total Weight."));
    }
}

void CalculateMoisture(TSheetState& F) {
    TRecalculation run(F);
    if (F.OvenDried.Value > 0 && F.AirDried.Value > 0) {
        const double dry = F.OvenDried.Value;
        const double wet = F.AirDried.Value;
        if (dry > wet) {
            F.CorFactor.WriteValue(0);
        } else {
            // Rounded half up to two decimals from the decimal weights, as by
            // hand: 41.23 over 40 is 3.075, which binary puts a hair below.
            F.CorFactor.WriteValue(RoundToDecimals((wet - dry) / dry * 100, 2));
        }
    }
    CalculateHydrometerWeights(F);
}

void BuildSieveResults(TSheetState& F) {
    QList<TSieveResults>& results = F.Sieve.Results[0];
    results.clear();
    const bool noDryWeight = F.CalcWeight.Value == 0;
    // A row whose percent cell is empty has no percentage to plot.
    const auto percent = [](const TCellTable& grid, int row, double& p) {
        const QString text = grid.Cell(ColPercent, row);
        if (text.trimmed().isEmpty()) return false;
        p = numtext::toFloatOrZero(text);
        return p >= 0;
    };
    const TCellTable& sieve = F.SieveGrid;
    for (int row = 0; row < sieve.RowCount(); ++row) {
        double p = 0;
        if (!GridRowPlotted(sieve, row) || !percent(sieve, row, p)) continue;
        if (F.SieveCumulativeMode || CellValue(sieve, ColRetained, row) >= 0 || noDryWeight)
            results.append({CellValue(sieve, ColSize, row), p});
    }
    const TCellTable& washed = F.WashedGrid;
    for (int row = 0; row < washed.RowCount(); ++row) {
        double p = 0;
        if (!GridRowPlotted(washed, row) || !percent(washed, row, p)) continue;
        if ((F.WashedCumulativeMode && CellValue(washed, ColCumulative, row) >= 0) ||
            (!F.WashedCumulativeMode && CellValue(washed, ColRetained, row) >= 0) || noDryWeight)
            results.append({CellValue(washed, ColSize, row), p});
    }
    // A diameter below the 0.0001 mm it is given in reads 0: no point of a
    // grain-size curve, which starts above 0 mm.
    const TCellTable& hydro = F.HydrometerGrid;
    for (int row = 0; row < hydro.RowCount(); ++row) {
        const double p = CellValue(hydro, 4, row);
        const double d = CellValue(hydro, 3, row);
        if (p > 0 && d > 0) results.append({d, p});
    }
}
