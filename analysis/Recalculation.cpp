#include "analysis/Recalculation.h"

#include "analysis/TestSheet.h"
#include "platform/Messages.h"

TRecalculation::TRecalculation(TTestSheet& sheet) : sheet_(sheet) {
    if (sheet_.RecalculationDepth++ == 0) sheet_.RecalculationMessages.clear();
}

TRecalculation::~TRecalculation() {
    --sheet_.RecalculationDepth;
}

void ReportCalculationError(TTestSheet& sheet, const QString& text) {
    if (sheet.Typing) return;
    if (sheet.RecalculationDepth > 0) {
        if (sheet.RecalculationMessages.contains(text)) return;
        sheet.RecalculationMessages.append(text);
    }
    dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
}
