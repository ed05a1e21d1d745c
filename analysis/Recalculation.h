#pragma once

#include <QString>

class TTestSheet;

// One recalculation of the test sheet: everything one edit (or the fill)
// computes, however often its calculations run inside it. Each distinct
// message is shown at most once in it. Recalculations nest: the outermost one
// counts.
class TRecalculation {
public:
    explicit TRecalculation(TTestSheet& sheet);
    ~TRecalculation();
    TRecalculation(const TRecalculation&) = delete;
    TRecalculation& operator=(const TRecalculation&) = delete;

private:
    TTestSheet& sheet_;
};

// An error box of the calculations (caption "Error", OK only, no icon), shown
// unless the running recalculation has shown the same text already, or a
// number is being typed into a field.
void ReportCalculationError(TTestSheet& sheet, const QString& text);
