/*
 * A real-number spin box that keeps its own value_ instead of QAbstractSpinBox's value handling,
 * plus a typed_ flag for text the user edited but has not had taken yet. SetFloatValue is the one
 * path that rounds to Precision, stores, shows and notifies. Typed text is committed by
 * TakeTypedText on Enter, on a real focus exit and before an arrow step. There RefuseEntry or the
 * range may reject it, which shows a message and returns the focus after a delay.
 */
#include "widgets/SpinEdit.h"

#include "platform/NumberText.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

TRealSpinEdit::TRealSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setAccelerated(true);
    lineEdit()->setText(numtext::formatFloat(QStringLiteral("0.00"), 0));
    // setText from code emits no textEdited, so only the user's typing sets typed_, and
    // SetFloatValue can clear it.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
}

QString TRealSpinEdit::Format(double value) const {
    // Example: Precision 3 gives the pattern "0.000"; a Precision of 0 or less gives "0", a whole
    // number.
    const QString pattern =
        Precision > 0 ? QStringLiteral("0.") + QString(Precision, QLatin1Char('0')) : "0";
    return numtext::formatFloat(pattern, value);
}

void TRealSpinEdit::SetFloatValue(double value) {
    const QString text = Format(value);
    // value_ is parsed back from the shown text, so it equals what is displayed: with Precision 2,
    // 1.236 is shown and stored as 1.24.
    value_ = numtext::toFloatOrZero(text);
    typed_ = false;
    lineEdit()->setText(text);
    if (OnValueSet) OnValueSet();
}

void TRealSpinEdit::stepBy(int steps) {
    // Pending typed text is taken first; if it is refused, the step is dropped.
    if (!TakeTypedText()) return;
    // The arrows clamp to the range: at 99.5 with increment 1 and maximum 100, one step up gives
    // 100.
    SetFloatValue(Clamp(value_ + steps * FloatIncrement));
}

QValidator::State TRealSpinEdit::validate(QString& input, int&) const {
    // Only digits, one decimal separator and a leading sign pass. Any other character makes the
    // text Invalid, which blocks the key, while text such as "-" that does not parse yet is
    // Intermediate.
    const QChar sep = numtext::decimalSeparator();
    bool seenSep = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit()) continue;
        if (c == sep && !seenSep) {
            seenSep = true;
            continue;
        }
        if ((c == '-' || c == '+') && i == 0) continue;
        return QValidator::Invalid;
    }
    double v = 0;
    return numtext::tryParse(input, v) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TRealSpinEdit::fixup(QString& input) const {
    double v = 0;
    // Text that does not parse is replaced by the stored value.
    if (!numtext::tryParse(input, v)) input = numtext::formatFloat(QStringLiteral("0.00"), value_);
}

QAbstractSpinBox::StepEnabled TRealSpinEdit::stepEnabled() const {
    StepEnabled e = StepNone;
    // Each arrow is disabled once value_ reaches its bound.
    if (value_ < MaxFloatValue) e |= StepUpEnabled;
    if (value_ > MinFloatValue) e |= StepDownEnabled;
    return e;
}

void TRealSpinEdit::keyPressEvent(QKeyEvent* event) {
    // Enter takes the typed value first; a refused one keeps the key from
    // the dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !TakeTypedText()) {
        event->accept();
        return;
    }
    // The separator of either convention, as the number fields take it.
    const QString text = TypedNumberText(*lineEdit(), *event);
    // A key that cannot belong to the number is kept out with a word.
    if (text.size() == 1 && text[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        // The key is judged by the text it would produce; for example, a letter typed after "12"
        // makes "12a", which is Invalid.
        QString after = TextAfterKey(*lineEdit(), text);
        int pos = static_cast<int>(after.size());
        if (validate(after, pos) == QValidator::Invalid) {
            TellRefusal(this, OnlyNumbersText());
            event->accept();
            return;
        }
    }
    // With no separator swapped, the original event goes through unchanged.
    if (text == event->text()) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    // Otherwise a copy carrying the swapped text is sent, and its acceptance is copied back to the
    // original event.
    QKeyEvent separator(event->type(), event->key(), event->modifiers(), text,
                        event->isAutoRepeat(), event->count());
    QAbstractSpinBox::keyPressEvent(&separator);
    event->setAccepted(separator.isAccepted());
}

void TRealSpinEdit::focusOutEvent(QFocusEvent* event) {
    // A message box or a menu taking the focus for a while is no exit, and
    // a button that throws the entry away (Cancel) judges nothing.
    const bool passing =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    // A focus that moves to a widget which discards entries leaves the typed text untaken.
    if (!passing && !DiscardsEntries(QApplication::focusWidget())) TakeTypedText();
    QAbstractSpinBox::focusOutEvent(event);
}

bool TRealSpinEdit::TakeTypedText() {
    // Nothing has been typed since the last set, so there is nothing to judge and the call
    // succeeds.
    if (!typed_) return true;
    double v = value_;
    // Text that does not parse is not refused; the previous value is simply shown again.
    if (!numtext::tryParse(lineEdit()->text(), v)) {
        SetFloatValue(value_);
        return true;
    }
    // The value is rounded to Precision before it is judged, so the test sees the value that would
    // be stored.
    v = numtext::toFloatOrZero(Format(v));
    QString why;
    if (RefuseEntry)
        why = RefuseEntry(v);
    else if (v < MinFloatValue || v > MaxFloatValue)
        why =
            QStringLiteral("The value must be between %1 and %2.")
                .arg(numtext::formatGeneral(MinFloatValue), numtext::formatGeneral(MaxFloatValue));
    if (why.isEmpty()) {
        SetFloatValue(v);
        return true;
    }
    // The text returns to the kept value and typed_ is cleared before the modal message, so no
    // later exit or Enter judges the refused text again.
    typed_ = false;
    lineEdit()->setText(Format(value_));
    dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
    // Taken back once the focus change under way is over.
    QTimer::singleShot(0, this, [self = QPointer<TRealSpinEdit>(this)] {
        // The refocus is skipped if the edit was deleted or hidden in the meantime, for instance
        // when its dialog closed.
        if (!self || !self->isVisible()) return;
        self->setFocus(Qt::OtherFocusReason);
        self->selectAll();
    });
    return false;
}

double TRealSpinEdit::Clamp(double value) const {
    // std::clamp requires the lower bound not to exceed the upper one, so an inverted range is
    // lifted to the minimum: with minimum 5 and maximum 3, every value becomes 5.
    return std::clamp(value, MinFloatValue, std::max(MinFloatValue, MaxFloatValue));
}
