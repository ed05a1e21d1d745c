#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The classification systems of the grain-size graph (codes 1 to 8 as the
// template stores them): the boundary sizes between their classes, which the
// fraction percentages use, and what their band under the plot shows for an
// axis range.

// The boundary sizes (mm, ascending) and the title of a system code; empty for
// codes outside 1 to 8.
std::vector<float> ClassificationBoundaries(int code);
QString ClassificationTitle(int code);

// What the band of a system shows for an axis range lo..hi (sizes in mm, lo
// not above hi), coarse to fine: the label texts, and the sizes of the ticks.
QStringList ClassificationBandLabels(int code, float lo, float hi);
std::vector<double> ClassificationBandTicks(int code, float lo, float hi);

// One element of a band as shown for an axis range: a tick at a boundary
// (Full: through both rows, else through the lower one only), or a class
// label centred between two sizes in one of the rows (the ends of the part
// of its class within the range).
struct TBandElement {
    enum class Row { Upper, Lower, Both };
    bool Tick = false;
    double Size = 0;
    bool Full = true;
    QString Text;
    Row LabelRow = Row::Both;
    double From = 0;
    double To = 0;
};

// The band of a system for an axis range lo..hi (sizes in mm, lo not above
// hi): its title, its boundary sizes, the divider between its two rows (when
// it has one) and the elements shown, coarse to fine. A class whose label
// its own rule leaves out is labelled all the same where the band shows its
// cell, or the part of it the range does not cut off, between the ticks of
// its boundaries within the range. None for codes outside 1 to 8.
struct TClassificationBand {
    QString Title;
    std::vector<float> Limits;
    bool Divider = false;
    double DividerFrom = 0;
    double DividerTo = 0;
    std::vector<TBandElement> Elements;
};
std::optional<TClassificationBand> ClassificationBand(int code, float lo, float hi);
