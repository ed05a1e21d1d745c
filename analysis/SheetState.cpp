/*
 * Carries out the numeric field's change check, the sheet's specific-gravity and date setters, and
 * its error box. Every text change passes through ChangeText and then InternalChange, which
 * converts the text, records it as the last valid text, shows the field and runs OnChange. A text
 * that does not convert, and is no number still being typed, is replaced by LastValidText.
 */
#include "analysis/SheetState.h"

#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "records/EntryLimits.h"

#include <algorithm>

// ---- numeric fields

void TSheetNumber::WriteValue(double value) {
    Value = value;
    const QString text = numtext::formatGeneral(value);
    // LastValidText is set before the text changes, so the change check keeps the written text and
    // never reverts it.
    LastValidText = text;
    // An unchanged text still runs the check, so OnChange fires on every write.
    if (Text == text)
        InternalChange();
    else
        ChangeText(text);
}

void TSheetNumber::SetText(const QString& text) {
    if (text != Text) ChangeText(text);
}

void TSheetNumber::TakeText(const QString& text) {
    ChangeText(text);
}

void TSheetNumber::Exit() {
    if (Convert(Text)) {
        LastValidText = Text;
        Show();
        if (OnChange) OnChange();
    } else {
        WriteValue(0);
    }
}

void TSheetNumber::ChangeText(const QString& text) {
    Text = text;
    InternalChange();
}

void TSheetNumber::InternalChange() {
    const QString t = Text;
    if (Convert(t)) {
        LastValidText = t;
        Show();
        if (OnChange) OnChange();
        return;
    }
    Show();
    // A number still being typed ("-", "1e", "2.") stays as it is.
    if (!t.isEmpty() && ValidChar(t.back(), static_cast<int>(t.size()) - 1)) return;
    // This comparison ends the recursion: once Text equals LastValidText, nothing is changed again
    // even if it fails to convert.
    if (LastValidText != Text) ChangeText(LastValidText);
}

bool TSheetNumber::Convert(const QString& t) {
    // An empty field converts to 0, so clearing a field is a valid entry.
    if (t.isEmpty()) {
        Value = 0;
        return true;
    }
    double v = 0;
    if (!numtext::tryParse(t, v)) return false;
    Value = v;
    return true;
}

bool TSheetNumber::ValidChar(QChar c, int position) const {
    return numtext::floatCharFits(Text, c, position);
}

// ---- the sheet

void TSheetState::SetSpecificGravity(double value) {
    specificGravity_ = SpecificGravityAsHeld(value);
}

void TSheetState::SetTestDate(const QDate& date) {
    if (!date.isValid()) return;
    // An invalid date keeps the old one; any other date is clamped to the picker's range.
    TestDate = std::clamp(date, QDate(1752, 9, 14), QDate(9999, 12, 31));
}

void ReportCalculationError(TSheetState& sheet, const QString& text) {
    if (sheet.Typing) return;
    // Outside any recalculation, every call shows its box.
    if (sheet.RecalculationDepth > 0) {
        if (sheet.RecalculationMessages.contains(text)) return;
        sheet.RecalculationMessages.append(text);
    }
    dlg::messageBox(text, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
}
