#include "analysis/Recalculation.h"

#include "analysis/DataEntryForm.h"
#include "platform/Dialogs.h"

TRecalculation::TRecalculation(TDataEntryForm* form) : form_(form) {
    if (form_->RecalculationDepth++ == 0) form_->RecalculationMessages.clear();
}

TRecalculation::~TRecalculation() {
    --form_->RecalculationDepth;
}

void ReportCalculationError(TDataEntryForm* form, const QString& text) {
    if (form->RecalculationDepth > 0) {
        if (form->RecalculationMessages.contains(text)) return;
        form->RecalculationMessages.append(text);
    }
    dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
}
