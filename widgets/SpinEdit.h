#pragma once

#include <QAbstractSpinBox>
#include <functional>

// A spin edit for a real number with a minimum, a maximum, an increment and a
// number of decimals. The arrows and typed values keep to the range; a value
// set from code is shown as it is (rounded to the decimals), so that a record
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

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    void TakeTypedText();
    double Clamp(double value) const;

    double value_ = 0;
    bool typed_ = false;
};
