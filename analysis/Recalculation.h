#pragma once

class TSheetState;

// One recalculation of the test sheet: everything one edit (or the fill)
// computes, however often its calculations run inside it. Each distinct
// message is shown at most once in it. Recalculations nest: the outermost one
// counts.
class TRecalculation {
public:
    explicit TRecalculation(TSheetState& sheet);
    ~TRecalculation();
    TRecalculation(const TRecalculation&) = delete;
    TRecalculation& operator=(const TRecalculation&) = delete;

private:
    TSheetState& sheet_;
};
