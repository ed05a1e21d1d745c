#include "widgets/SpinEdit.h"

#include "platform/NumberText.h"

#include <QLineEdit>
#include <algorithm>

TRealSpinEdit::TRealSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setAccelerated(true);
    lineEdit()->setText(numtext::formatFloat(QStringLiteral("0.00"), 0));
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { TakeTypedText(); });
}

void TRealSpinEdit::SetFloatValue(double value) {
    const QString pattern =
        Precision > 0 ? QStringLiteral("0.") + QString(Precision, QLatin1Char('0')) : "0";
    const QString text = numtext::formatFloat(pattern, value);
    value_ = numtext::toFloatOrZero(text);
    typed_ = false;
    lineEdit()->setText(text);
    if (OnValueSet) OnValueSet();
}

void TRealSpinEdit::stepBy(int steps) {
    TakeTypedText();
    SetFloatValue(Clamp(value_ + steps * FloatIncrement));
}

QValidator::State TRealSpinEdit::validate(QString& input, int&) const {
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
    if (!numtext::tryParse(input, v)) input = numtext::formatFloat(QStringLiteral("0.00"), value_);
}

QAbstractSpinBox::StepEnabled TRealSpinEdit::stepEnabled() const {
    StepEnabled e = StepNone;
    if (value_ < MaxFloatValue) e |= StepUpEnabled;
    if (value_ > MinFloatValue) e |= StepDownEnabled;
    return e;
}

void TRealSpinEdit::TakeTypedText() {
    if (!typed_) return;
    double v = value_;
    if (numtext::tryParse(lineEdit()->text(), v))
        SetFloatValue(Clamp(v));
    else
        SetFloatValue(value_);
}

double TRealSpinEdit::Clamp(double value) const {
    return std::clamp(value, MinFloatValue, std::max(MinFloatValue, MaxFloatValue));
}
