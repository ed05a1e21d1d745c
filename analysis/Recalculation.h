#pragma once

#include <QString>

class TDataEntryForm;

// One recalculation of the data entry dialog: everything one edit (or the
// fill) computes, however often its calculations run inside it. Each distinct
// message is shown at most once in it. Recalculations nest: the outermost one
// counts.
class TRecalculation {
public:
    explicit TRecalculation(TDataEntryForm* form);
    ~TRecalculation();
    TRecalculation(const TRecalculation&) = delete;
    TRecalculation& operator=(const TRecalculation&) = delete;

private:
    TDataEntryForm* form_;
};

// An error box of the calculations (caption "Error", OK only, no icon), shown
// unless the running recalculation has shown the same text already.
void ReportCalculationError(TDataEntryForm* form, const QString& text);
