#pragma once

#include <QAbstractSpinBox>
#include <functional>

// A spin edit for a real number with a minimum, a maximum, an increment and a
// number of decimals. The arrows keep to the range. A typed value is taken
// when the edit is left or Enter is pressed; one outside the range is
// refused with a message naming the range, and the value stays. A value set
// from code is shown as it is (rounded to the decimals), so that a record
// holding a value outside the range shows it rather than a changed one.
class TRealSpinEdit : public QAbstractSpinBox {
public:
    explicit TRealSpinEdit(QWidget* parent = nullptr);

    double MinFloatValue = 0;
    double MaxFloatValue = 100;
    double FloatIncrement = 1;
    int Precision = 2;

    // The value shown: the number of the text.
    double FloatValue() const { return value_; }
    void SetFloatValue(double value);
    // Runs after each SetFloatValue, from code, the arrows or a typed value.
    std::function<void()> OnValueSet;
    // Why a typed value cannot be taken (empty when it can); by default a
    // value outside the range is refused with the range.
    std::function<QString(double value)> RefuseEntry;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // Takes the typed text as leaving the edit does; false when it was
    // refused (the message shown, the value kept).
    bool TakeTypedText();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double Clamp(double value) const;
    QString Format(double value) const;

    double value_ = 0;
    bool typed_ = false;
};
