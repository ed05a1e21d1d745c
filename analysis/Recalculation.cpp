#include "analysis/Recalculation.h"

#include "analysis/SampleWeightChecks.h"
#include "analysis/SheetState.h"
#include "platform/Messages.h"

TRecalculation::TRecalculation(TSheetState& sheet) : sheet_(sheet) {
    if (sheet_.RecalculationDepth++ == 0) sheet_.RecalculationMessages.clear();
}

TRecalculation::~TRecalculation() {
    // What the edit left wrong is told once everything it computes is done.
    if (--sheet_.RecalculationDepth == 0) TellSampleWeightErrors(sheet_);
}
