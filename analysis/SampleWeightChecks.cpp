/*
 * Decides whether the dry, washed and hydrometer sample weights came out 0 or less while both
 * weights that give them are positive, and tells the user through ReportCalculationError.
 * TellSampleWeightErrors runs from the destructor of the outermost TRecalculation, after
 * everything an edit computes. tellWhile keeps each shown text in StandingMessages, so a message
 * appears once while its condition holds and again only after the condition has cleared and
 * returned.
 */
#include "analysis/SampleWeightChecks.h"

#include "analysis/SheetState.h"
#include "platform/NumberText.h"

namespace {

const char* kDryMessage = "Dry Sample Weight must be greater than 0: the pan cannot weigh as "
                          "much as the dry sample and pan.";
const char* kWashedMessage = "Dry Sample Weight of the washed sample must be greater than 0: the "
                             "pan cannot weigh as much as the dry sample and pan.";
const char* kHydrometerMessage = "Sample Weight of the hydrometer sample must be greater than 0: "
                                 "the pan cannot weigh as much as the sample and pan.";
const char* kMoistureMessage =
    "The readings cannot be computed \"of Total Sample\" without the moisture weights: enter the "
    "Wet Sample Weight and the Dry Sampled Weight (or the Wet Sample & Pan weight), or choose "
    "\"of Hydrometer Sample\".";

// A reading that a corrected weight would turn into a point.
bool hasReadings(const TSheetState& F) {
    // A row counts only when both its reading and its time parse as positive; a text that is no
    // number counts as 0.
    const TCellTable& grid = F.HydrometerGrid;
    for (int row = 0; row < grid.RowCount(); ++row)
        if (numtext::toFloatOrZero(grid.Cell(ColReading, row)) > 0 &&
            numtext::toFloatOrZero(grid.Cell(ColTime, row)) > 0)
            return true;
    return false;
}

// Shows a message the first time its condition is found, and forgets it once
// the condition is gone.
void tellWhile(TSheetState& F, const QString& text, bool holds) {
    // Forgetting the text here is what lets the same message be shown again once the condition
    // comes back.
    if (!holds) {
        F.StandingMessages.removeAll(text);
        return;
    }
    if (F.StandingMessages.contains(text)) return;
    F.StandingMessages.append(text);
    ReportCalculationError(F, text);
}

} // namespace

QString DrySampleWeightMessage() {
    return QString::fromLatin1(kDryMessage);
}

QString WashedSampleWeightMessage() {
    return QString::fromLatin1(kWashedMessage);
}

QString HydrometerSampleWeightMessage() {
    return QString::fromLatin1(kHydrometerMessage);
}

// Each computed weight is written only while both of its weights are
// positive, so it is only judged then.
bool DrySampleWeightRefused(const TSheetState& F) {
    return F.PanWeight.Value > 0 && F.DrySampleWeight.Value > 0 && F.CalcWeight.Value <= 0;
}

bool DrySampleWeightWrong(const TSheetState& F) {
    // Unlike DrySampleWeightRefused, a negative CalcWeight counts even when a weight is 0, and so
    // does DrySampleWeightCleared.
    return F.CalcWeight.Value < 0 || DrySampleWeightRefused(F) || F.DrySampleWeightCleared;
}

bool WashedSampleWeightRefused(const TSheetState& F) {
    return F.WashedPanWeight.Value > 0 && F.WeightAfterWash.Value > 0 &&
           F.WashedSampleWeight.Value <= 0;
}

bool HydrometerSampleWeightRefused(const TSheetState& F) {
    return F.HydrometerPanWgt.Value > 0 && F.HydrometerWgt.Value > 0 &&
           F.HydrometerSampleWgt.Value <= 0;
}

void TellSampleWeightErrors(TSheetState& F) {
    // Nothing is told or forgotten while typing or filling, so StandingMessages is left as it is
    // and the conditions are judged again at the next recalculation.
    if (F.Typing || F.Filling) return;
    tellWhile(F, QString::fromLatin1(kDryMessage), DrySampleWeightRefused(F));
    // The washed weight is judged only for a split sample, because only then is the washed sheet
    // in use.
    tellWhile(F, QString::fromLatin1(kWashedMessage),
              F.SplitSample && WashedSampleWeightRefused(F));
    const bool hydrometerRefused = HydrometerSampleWeightRefused(F);
    tellWhile(F, QString::fromLatin1(kHydrometerMessage), hydrometerRefused);
    // Either moisture weight at 0 or below leaves the "of Total Sample" basis without a moisture
    // ratio.
    const bool noMoisture = !(F.AirDried.Value > 0 && F.OvenDried.Value > 0);
    tellWhile(F, QString::fromLatin1(kMoistureMessage),
              !F.PercentHydro && noMoisture && F.CalcWeight.Value > 0 &&
                  F.HydrometerWgt.Value > 0 && F.HydrometerPanWgt.Value > 0 && !hydrometerRefused &&
                  hasReadings(F));
}
