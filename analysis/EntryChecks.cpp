#include "analysis/EntryChecks.h"

#include "analysis/SampleWeightChecks.h"
#include "analysis/SheetState.h"
#include "analysis/SieveCalculations.h"
#include "analysis/SieveGrids.h"
#include "platform/NumberText.h"
#include "records/EntryLimits.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace {

QString negativeWeightMessage() {
    return QStringLiteral("Weights cannot be negative. Please change the input.");
}

// Values are kept in single precision: a number beyond it cannot be stored.
QString tooLargeMessage() {
    return QStringLiteral("This number is too large. Please change the input.");
}

bool tooLarge(double v) {
    return std::fabs(v) > FLT_MAX;
}

// A sample and pan weighed with their pan: the sample weight is their difference.
struct TPanPair {
    const TSheetNumber* Sample;
    const TSheetNumber* Pan;
    QString (*Message)();
};

std::array<TPanPair, 3> panPairs(const TSheetState& F) {
    return {{{&F.DrySampleWeight, &F.PanWeight, &DrySampleWeightMessage},
             {&F.WeightAfterWash, &F.WashedPanWeight, &WashedSampleWeightMessage},
             {&F.HydrometerWgt, &F.HydrometerPanWgt, &HydrometerSampleWeightMessage}}};
}

// The weights the user types, in the order of the dialog's pages.
std::array<const TSheetNumber*, 10> typedWeights(const TSheetState& F) {
    return {&F.WetSampleWeight,  &F.DrySampleWeight,
            &F.PanWeight,        &F.WeightAfterWash,
            &F.WashedPanWeight,  &F.AirDried,
            &F.OvenDried,        &F.HydrometerWgt,
            &F.HydrometerPanWgt, &F.HydrometerWgtRetained};
}

bool isTypedWeight(const TSheetState& F, const TSheetNumber& field) {
    for (const TSheetNumber* w : typedWeights(F))
        if (w == &field) return true;
    return false;
}

QString hydrometerCellRefusal(const TSheetState& F, int col, const QString& text) {
    // Judged as the record will hold it, by the rule the calculation and the
    // import apply.
    const double v = numtext::toFloatOrZero(text);
    if (tooLarge(v)) return tooLargeMessage();
    switch (col) {
    case ColTime:
        if (v < 0) return QStringLiteral("Times cannot be negative. Please change the input.");
        break;
    case ColReading: {
        const QString type = F.HydrometerType.CurrentText();
        if (type == QLatin1String("151H") && !Reading151HInRange(v))
            return QStringLiteral("Readings for 151H Hydrometers must be between 1.000 and "
                                  "1.038. Please change the input");
        if (type == QLatin1String("152H") && !Reading152HInRange(v))
            return QStringLiteral("Readings for 152H Hydrometers must be between 0 and 60.");
        break;
    }
    case ColTemperature:
        if (!TemperatureInRange(v))
            return QStringLiteral("Temperature must be between 16 and 30 degrees.");
        break;
    default:
        break;
    }
    return QString();
}

// The weight retained on the No. 10 sieve: at most the hydrometer sample it
// was sieved from, less than the total sample, and within what the
// calculation takes. Judged once the weight it is compared with is known.
QString retainedOnNo10Refusal(const TSheetState& F, double value) {
    if (!RetainedOnNo10InRange(value) && value >= 0)
        return QStringLiteral("Wt. Retained on No. 10 cannot be more than %1 g.")
            .arg(numtext::formatGeneral(kMaxRetainedOnNo10));
    if (F.PercentHydro && F.HydrometerSampleWgt.Value > 0 && value > F.HydrometerSampleWgt.Value)
        return QStringLiteral("Wt. Retained on No. 10 cannot be more than the Sample Weight of "
                              "the hydrometer sample.");
    if (!F.PercentHydro && F.CalcWeight.Value > 0 && value >= F.CalcWeight.Value)
        return QStringLiteral("Wt. Retained on No. 10 must be less than the Dry Sample Weight.");
    return QString();
}

} // namespace

QString FieldEntryRefusal(const TSheetState& F, const TSheetNumber& field, const QString& text) {
    if (!isTypedWeight(F, field)) return QString();
    double value = 0;
    if (!text.trimmed().isEmpty() && !numtext::tryParse(text, value)) return QString();
    if (tooLarge(value)) return tooLargeMessage();
    if (value < 0) return negativeWeightMessage();
    if (&field == &F.HydrometerWgtRetained) return retainedOnNo10Refusal(F, value);
    for (const TPanPair& pair : panPairs(F)) {
        // A sample typed over a weighed pan must weigh more than it (0 too:
        // the sample weight would be below 0); a pan is judged once its
        // sample and pan are weighed.
        if (&field == pair.Sample && pair.Pan->Value > 0 && value - pair.Pan->Value <= 0)
            return pair.Message();
        if (&field == pair.Pan && value > 0 && pair.Sample->Value > 0 &&
            pair.Sample->Value - value <= 0)
            return pair.Message();
    }
    return QString();
}

QString SpecificGravityRefusal(double gs) {
    if (SpecificGravityInRange(gs)) return QString();
    return QStringLiteral("Specific Gravity must be between %1 and %2.")
        .arg(numtext::formatGeneral(kMinSpecificGravity),
             numtext::formatGeneral(kMaxSpecificGravity));
}

namespace {

// The weights retained add up to at most the dry sample weight: the
// cumulative weights as the calculation has them are judged, of the row
// alone or of the row and every row below it (where a weight typed above
// takes the sum beyond).
bool runningSumBeyondTotal(const TSheetState& F, const TCellTable& grid, int row, bool rowsBelow) {
    if (&grid != &F.SieveGrid || !(F.CalcWeight.Value > 0)) return false;
    const int last = rowsBelow ? grid.RowCount() - 1 : row;
    for (int r = row; r <= last; ++r) {
        if (!GridRowPlotted(grid, r)) continue;
        const QString cumulative = grid.Cell(ColCumulative, r);
        // Below 0 %: beyond the dry sample (a negative weight is told as such).
        if (!cumulative.trimmed().isEmpty() &&
            SievePercentPassing(numtext::toFloatOrZero(cumulative), F.CalcWeight.Value) < 0)
            return true;
    }
    return false;
}

QString cellRefusal(const TSheetState& F, const TCellTable& grid, int col, int row,
                    bool rowsBelow) {
    const QString text = grid.Cell(col, row);
    if (&grid == &F.HydrometerGrid)
        return text == QLatin1String("0") ? QString() : hydrometerCellRefusal(F, col, text);
    if (col != ColRetained && col != ColCumulative) return QString();
    if (tooLarge(numtext::toFloatOrZero(text))) return tooLargeMessage();
    if (numtext::toFloatOrZero(text) < 0) return negativeWeightMessage();
    if (runningSumBeyondTotal(F, grid, row, rowsBelow))
        return QStringLiteral("Weight Retained must be less than or equal to Total Weight.");
    return QString();
}

} // namespace

QString CellEntryRefusal(const TSheetState& F, const TCellTable& grid, int col, int row) {
    return cellRefusal(F, grid, col, row, true);
}

TRefusedEntry FirstRefusedEntry(const TSheetState& F) {
    const auto field = [&F](const TSheetNumber& f) {
        TRefusedEntry e;
        if (f.Value < 0) e.Message = negativeWeightMessage();
        if (tooLarge(f.Value)) e.Message = tooLargeMessage();
        if (&f == &F.HydrometerWgtRetained && e.Message.isEmpty())
            e.Message = retainedOnNo10Refusal(F, f.Value);
        for (const TPanPair& pair : panPairs(F))
            if (&f == pair.Sample && f.Value > 0 && pair.Pan->Value > 0 &&
                f.Value - pair.Pan->Value <= 0)
                e.Message = pair.Message();
        e.Field = &f;
        return e;
    };
    // Empty cells of a grid are no entry: only what is typed is judged.
    const auto grid = [&F](const TCellTable& g, std::initializer_list<int> cols) {
        for (int row = 0; row < g.RowCount(); ++row)
            for (int col : cols) {
                if (g.Cell(col, row).trimmed().isEmpty()) continue;
                // The row where a running sum passes the dry sample weight.
                if (const QString why = cellRefusal(F, g, col, row, false); !why.isEmpty())
                    return TRefusedEntry{why, nullptr, &g, col, row};
            }
        return TRefusedEntry{};
    };
    const auto sieveFields = {&F.WetSampleWeight, &F.DrySampleWeight, &F.PanWeight};
    for (const TSheetNumber* f : sieveFields)
        if (TRefusedEntry e = field(*f)) return e;
    if (TRefusedEntry e = grid(F.SieveGrid, {ColRetained, ColCumulative})) return e;
    if (F.SplitSample) {
        for (const TSheetNumber* f : {&F.WeightAfterWash, &F.WashedPanWeight})
            if (TRefusedEntry e = field(*f)) return e;
        if (TRefusedEntry e = grid(F.WashedGrid, {ColRetained, ColCumulative})) return e;
    }
    for (const TSheetNumber* f : {&F.AirDried, &F.OvenDried, &F.HydrometerWgt, &F.HydrometerPanWgt,
                                  &F.HydrometerWgtRetained})
        if (TRefusedEntry e = field(*f)) return e;
    return grid(F.HydrometerGrid, {ColTime, ColReading, ColTemperature});
}
