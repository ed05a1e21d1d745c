#include "analysis/Recalculation.h"

#include "analysis/SampleWeightChecks.h"
#include "analysis/TestSheet.h"
#include "platform/Messages.h"

TRecalculation::TRecalculation(TTestSheet& sheet) : sheet_(sheet) {
    if (sheet_.RecalculationDepth++ == 0) sheet_.RecalculationMessages.clear();
}

TRecalculation::~TRecalculation() {
    // What the edit left wrong is told once everything it computes is done.
    if (--sheet_.RecalculationDepth == 0) TellSampleWeightErrors(sheet_);
}

void ReportCalculationError(TTestSheet& sheet, const QString& text) {
    if (sheet.Typing) return;
    if (sheet.RecalculationDepth > 0) {
        if (sheet.RecalculationMessages.contains(text)) return;
        sheet.RecalculationMessages.append(text);
    }
    dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
}
