#include "analysis/SieveCalculations.h"

#include "analysis/HydrometerCalculations.h"
#include "analysis/Recalculation.h"
#include "analysis/SampleWeightChecks.h"
#include "analysis/TestSheet.h"
#include "platform/NumberText.h"

#include <cmath>

namespace {

// The dry sample weight the weights give is 0 or less (or was, before a
// weight was cleared to type it again): no percentage may stand on it.
bool dryWeightWrong(const TTestSheet& F) {
    return F.CalcWeight.Value < 0 || DrySampleWeightRefused(F);
}

QString twoDecimals(double value) {
    return numtext::formatFloat(QStringLiteral("0.00"), value);
}

double cellValue(const TCellTable& grid, int col, int row) {
    return numtext::toFloatOrZero(grid.Cell(col, row));
}

// Running cumulative weight retained down a grid. Above the first positive
// weight retained the user may type cumulative weights, which are taken as
// they stand (cumulative mode); from there on the column is computed. A
// cumulative weight the calculation wrote is no typed one: where its weight
// has gone, it follows the running total like any row without a weight.
// Gives the running total after the last plotted row.
double CumulativeWeights(TCellTable& grid, bool& cumulativeMode, QStringList& written,
                         bool washed) {
    const auto write = [&](int row, const QString& text) {
        grid.SetCell(ColCumulative, row, text);
        while (written.size() <= row)
            written.append(QString());
        written[row] = text;
    };
    double c = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!GridRowPlotted(grid, row)) continue;
        const double w = cellValue(grid, ColRetained, row);
        const bool computed = CumulativeComputed(grid, written, row);
        if (w > 0) {
            cumulativeMode = false;
            c += w;
            write(row, washed ? numtext::formatGeneral(c) : twoDecimals(c));
        } else if (cumulativeMode && !computed && cellValue(grid, ColCumulative, row) > 0) {
            c = cellValue(grid, ColCumulative, row);
        } else if (!cumulativeMode || computed) {
            write(row, twoDecimals(c));
        }
    }
    return c;
}

} // namespace

bool GridRowPlotted(const TCellTable& grid, int row) {
    return grid.Cell(ColPlot, row).contains(QLatin1Char('X'));
}

bool CumulativeComputed(const TCellTable& grid, const QStringList& written, int row) {
    return row < written.size() && !written[row].isEmpty() &&
           grid.Cell(ColCumulative, row) == written[row];
}

bool MoistureDefaults(const TTestSheet& F, double& airDried, double& ovenDried) {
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

void CalculateSieveData(TTestSheet& F) {
    TRecalculation run(F);
    F.SieveCumulativeMode = true;
    if (F.PanWeight.Value > 0 && F.DrySampleWeight.Value > 0) {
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

void CalculateWashedData(TTestSheet& F) {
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
            F.Accuracy.WriteValue(static_cast<double>(numtext::truncateComputed(diff * 10000 / c)) *
                                  0.01);
        }
    }
    CalculateWashedPercentPassing(F);
}

// Percentages come from the weights once the analysis has a dry sample
// weight: a plotted row whose percentage this run could not compute then
// shows none, rather than an earlier one that no longer holds. Without a dry
// sample weight nothing is computed, and the percentages of the record stand.
void CalculatePercentPassing(TTestSheet& F) {
    TRecalculation run(F);
    TCellTable& grid = F.SieveGrid;
    const double total = F.CalcWeight.Value > 0 ? F.CalcWeight.Value : 0;
    if (!(total > 0)) {
        // A dry sample weight of 0 or less gives no percentage.
        if (dryWeightWrong(F))
            for (int row = 0; row < grid.RowCount(); ++row)
                if (GridRowPlotted(grid, row)) grid.SetCell(ColPercent, row, QString());
        return;
    }
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!GridRowPlotted(grid, row)) continue;
        const QString cumText = grid.Cell(ColCumulative, row);
        const double p = (1 - numtext::toFloatOrZero(cumText) / total) * 100;
        if (!cumText.trimmed().isEmpty() && p >= 0 && p <= 100) {
            grid.SetCell(ColPercent, row, twoDecimals(p));
            continue;
        }
        grid.SetCell(ColPercent, row, QString());
        if (!cumText.trimmed().isEmpty())
            ReportCalculationError(
                F, QStringLiteral("Weight Retained must be less than or equal to Total Weight."));
    }
}

void CalculateWashedPercentPassing(TTestSheet& F) {
    TRecalculation run(F);
    TCellTable& grid = F.WashedGrid;
    const double base = F.CorWeight.Value > 0 ? F.CorWeight.Value : 0;
    const bool wrong = dryWeightWrong(F);
    const bool computed = F.CalcWeight.Value > 0 || wrong;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!GridRowPlotted(grid, row)) continue;
        const QString cumText = grid.Cell(ColCumulative, row);
        if (base > 0 && !cumText.isEmpty() && !wrong) {
            const double cum = numtext::toFloatOrZero(cumText);
            // A percentage truncated to one decimal.
            const double g = static_cast<double>(numtext::truncateComputed(
                                 (F.PassingAtSplit - cum / base) * 1000)) *
                             0.1;
            if (g >= 0 && g <= 100) {
                grid.SetCell(ColPercent, row, twoDecimals(g));
                continue;
            }
        }
        if (computed) grid.SetCell(ColPercent, row, QString());
    }
}

void CalculateMoisture(TTestSheet& F) {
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

void BuildSieveResults(TTestSheet& F) {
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
        if (F.SieveCumulativeMode || cellValue(sieve, ColRetained, row) >= 0 || noDryWeight)
            results.append({cellValue(sieve, ColSize, row), p});
    }
    const TCellTable& washed = F.WashedGrid;
    for (int row = 0; row < washed.RowCount(); ++row) {
        double p = 0;
        if (!GridRowPlotted(washed, row) || !percent(washed, row, p)) continue;
        if ((F.WashedCumulativeMode && cellValue(washed, ColCumulative, row) >= 0) ||
            (!F.WashedCumulativeMode && cellValue(washed, ColRetained, row) >= 0) || noDryWeight)
            results.append({cellValue(washed, ColSize, row), p});
    }
    const TCellTable& hydro = F.HydrometerGrid;
    for (int row = 0; row < hydro.RowCount(); ++row) {
        const double p = cellValue(hydro, 4, row);
        if (p > 0) results.append({cellValue(hydro, 3, row), p});
    }
}
