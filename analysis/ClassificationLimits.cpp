/*
 * Holds one fixed table for each grain-size classification system that a template code selects,
 * and turns a table into what the band under the plot shows for an axis range. Each table lists
 * ticks and labels from coarse to fine. Each element has a rule on the range that decides whether
 * it is drawn, and label ends and divider ends may follow the axis ends. ClassificationBand
 * resolves those ends for lo and hi and keeps the ticks whose rule holds. It also keeps a label
 * whose rule fails, but only where drawn ticks already frame the part of its class within the
 * range. The other public functions read the same result or the tables.
 */
#include "analysis/ClassificationLimits.h"

#include "records/Template.h"

#include <algorithm>
#include <initializer_list>

namespace {

// One end of a label or of the row divider: a fixed size, or one that follows
// the axis end when the axis reaches beyond it.
struct End {
    // Fixed uses size alone. Lo and Hi take the axis end and ignore size. The Min and Max kinds
    // take the smaller or larger of size and that axis end, as endSize resolves them.
    enum Kind { Fixed, Lo, Hi, MinLo, MaxHi, MinHi, MaxLo } kind = Fixed;
    double size = 0;
};
// Short builders that keep the tables below readable; each sets the kind and, where the kind reads
// it, the size.
constexpr End at(double size) {
    return {End::Fixed, size};
}
constexpr End lo() {
    return {End::Lo, 0};
}
constexpr End hi() {
    return {End::Hi, 0};
}
constexpr End minLo(double size) {
    return {End::MinLo, size};
}
constexpr End maxHi(double size) {
    return {End::MaxHi, size};
}
constexpr End minHi(double size) {
    return {End::MinHi, size};
}
constexpr End maxLo(double size) {
    return {End::MaxLo, size};
}

// The row a label sits in; Both spans the two rows.
enum class Row { Upper, Lower, Both };

// A tick at a boundary or a class label, drawn when hi >= needHi and
// lo <= needLo (a tick's default: the axis range holds its size).
struct Element {
    // Chooses which fields are read: size and full for a tick, or text, row and the ends a and b
    // for a label.
    bool tick = false;
    double size = 0; // tick
    bool full = true;
    const char* text = nullptr; // label
    Row row = Row::Both;
    // Label ends in either order: ClassificationBand sorts them into fine and coarse before
    // testing the range.
    End a, b;
    // A label's bounds need not equal its ends. For example, the Unified BOULDERS label starts at
    // 300 but needs hi >= 1000 to be drawn by its own rule.
    double needHi = 0;
    double needLo = 0;
};

// A tick's default rule draws it only while lo <= size <= hi.
Element tick(double size, bool full) {
    Element e;
    e.tick = true;
    e.size = size;
    e.full = full;
    e.needHi = e.needLo = size;
    return e;
}
Element fullTick(double size) {
    return tick(size, true);
}
Element lowerTick(double size) {
    return tick(size, false);
}
// A tick drawn under a condition of its own.
Element fullTickWhen(double size, double needHi, double needLo) {
    Element e = tick(size, true);
    e.needHi = needHi;
    e.needLo = needLo;
    return e;
}
Element lowerTickWhen(double size, double needHi, double needLo) {
    Element e = tick(size, false);
    e.needHi = needHi;
    e.needLo = needLo;
    return e;
}
// A label has no default rule: every table entry states both bounds.
Element label(const char* text, Row row, End a, End b, double needHi, double needLo) {
    Element e;
    e.text = text;
    e.row = row;
    e.a = a;
    e.b = b;
    e.needHi = needHi;
    e.needLo = needLo;
    return e;
}

// One system's table. limits is handed out unchanged as the boundary list. The divider ends are
// resolved per range, and only when divider is set.
struct BandSystem {
    const char* title;
    std::vector<float> limits;
    bool divider;
    End dividerFrom, dividerTo;
    // ClassificationBand keeps this order, so ticks and labels come out as listed.
    std::vector<Element> elements; // coarse to fine
};

// One-letter aliases that keep the label rows of the tables short.
constexpr Row U = Row::Upper;
constexpr Row L = Row::Lower;
constexpr Row B = Row::Both;

// Each system is a function-local static, built on the first call and then shared by reference;
// nothing writes to it.
const BandSystem& unified() {
    // The divider runs from the smaller of hi and 76.2 down to lo: with hi = 100 it starts at
    // 76.2, with hi = 50 at 50. The tick at 0.005 is drawn only when lo <= 0.0025 <= hi.
    static const BandSystem s{"Unified Soil Classification System",
                              {0.005f, 0.075f, 0.42f, 2, 4.8f, 19, 76.2f, 300},
                              true,
                              minHi(76.2),
                              lo(),
                              {fullTick(300),
                               label("BOULDERS", B, at(300), maxHi(1000), 1000, 300),
                               fullTick(76.2),
                               label("COBBLES", B, at(76.2), at(300), 300, 76.2),
                               lowerTick(19),
                               label("coarse", L, at(19), at(76.2), 76.2, 19),
                               fullTick(4.8),
                               label("fine", L, at(4.8), at(19), 19, 4.8),
                               label("GRAVEL", U, at(4.8), at(76.2), 19, 4.8),
                               lowerTick(2),
                               label("coarse", L, at(2), at(4.8), 4.8, 2),
                               lowerTick(0.42),
                               label("medium", L, at(0.42), at(2), 2, 0.42),
                               fullTick(0.075),
                               label("fine", L, at(0.075), at(0.42), 0.42, 0.075),
                               label("SAND", U, at(0.075), at(4.8), 0.42, 0.075),
                               lowerTickWhen(0.005, 0.0025, 0.0025),
                               label("Silt", L, at(0.005), at(0.075), 0.075, 0.0025),
                               label("Clay", L, minLo(0.001), at(0.005), 0.005, 0.0015),
                               label("SILT or CLAY", U, minLo(0.001), at(0.075), 0.005, 0.0025)}};
    return s;
}

const BandSystem& usda() {
    // The COBBLES tick sits at 76.2 but its rule tests 76, so an axis ending at 76 still draws it.
    static const BandSystem s{
        "USDA Classification System",
        {0.002f, 0.02f, 0.05f, 0.1f, 0.25f, 0.5f, 1, 2, 5, 20, 76.2f, 250, 600},
        true,
        minHi(76.2),
        maxLo(0.002),
        {fullTickWhen(600, 650, 600),
         label("BOULDERS", B, at(600), maxHi(1000), 3000, 600),
         fullTick(250),
         label("STONES", B, at(250), at(600), 600, 250),
         fullTickWhen(76.2, 76, 76),
         label("COBBLES", B, at(76.2), at(250), 300, 76.2),
         lowerTick(20),
         label("coarse", L, at(20), at(76.2), 76.2, 20),
         lowerTick(5),
         label("medium", L, at(5), at(20), 20, 5),
         fullTick(2),
         label("fine", L, at(2), at(5), 5, 2),
         label("GRAVEL", U, at(2), at(76.2), 5, 2),
         lowerTick(1),
         label("v.c.", L, at(1), at(2), 2, 1),
         lowerTick(0.5),
         label("coarse", L, at(0.5), at(1), 1, 0.5),
         lowerTick(0.25),
         label("med.", L, at(0.25), at(0.5), 0.5, 0.25),
         lowerTick(0.1),
         label("fine", L, at(0.1), at(0.25), 0.25, 0.1),
         fullTick(0.05),
         label("v.f.", L, at(0.05), at(0.1), 0.1, 0.05),
         label("SAND", U, at(0.05), at(2), 0.1, 0.05),
         lowerTick(0.02),
         label("coarse", L, at(0.02), at(0.05), 0.05, 0.02),
         fullTick(0.002),
         label("fine", L, at(0.002), at(0.02), 0.02, 0.002),
         label("SILT", U, at(0.002), at(0.05), 0.02, 0.002),
         fullTickWhen(0.001, 0.001, 0.0015),
         label("CLAY", B, at(0.001), at(0.002), 0.002, 0.0015)}};
    return s;
}

const BandSystem& international() {
    // The divider runs from the larger of lo and 0.02 up to the smaller of hi and 2.
    static const BandSystem s{"International Classification System",
                              {0.002f, 0.02f, 0.25f, 2, 20},
                              true,
                              maxLo(0.02),
                              minHi(2),
                              {fullTick(20), label("STONES", B, at(20), maxHi(1000), 500, 20),
                               fullTick(2), label("GRAVEL", B, at(2), at(20), 20, 2),
                               lowerTick(0.25), label("coarse", L, at(0.25), at(2), 2, 0.25),
                               fullTick(0.02), label("fine", L, at(0.02), at(0.25), 0.25, 0.02),
                               label("SAND", U, at(0.02), at(2), 0.25, 0.02), fullTick(0.002),
                               label("SILT", B, at(0.002), at(0.02), 0.02, 0.002),
                               label("CLAY", B, minLo(0.001), at(0.002), 0.002, 0.0015)}};
    return s;
}

const BandSystem& aashto() {
    static const BandSystem s{"AASHTO Classification System",
                              {0.005f, 0.074f, 0.42f, 2, 9.5f, 25, 75},
                              true,
                              minHi(75),
                              maxLo(0.074),
                              {fullTick(75), label("BOULDERS", B, at(75), maxHi(1000), 500, 75),
                               lowerTick(25), label("coarse", L, at(25), at(75), 75, 25),
                               lowerTick(9.5), label("medium", L, at(9.5), at(25), 25, 9.5),
                               fullTick(2), label("fine", L, at(2), at(9.5), 9.5, 2),
                               label("GRAVEL or STONES", U, at(2), at(75), 9.5, 2), lowerTick(0.42),
                               label("coarse", L, at(0.42), at(2), 2, 0.42), fullTick(0.074),
                               label("fine", L, at(0.074), at(0.42), 0.42, 0.074),
                               label("SAND", U, at(0.074), at(2), 0.42, 0.074), fullTick(0.005),
                               label("SILT", B, at(0.005), at(0.074), 0.074, 0.005),
                               fullTick(0.001),
                               label("CLAY", B, at(0.001), at(0.005), 0.002, 0.0010001)}};
    return s;
}

const BandSystem& modifiedWentworth() {
    // divider is false, so the divider ends are left empty and never read.
    static const BandSystem s{"Modified Wentworth Classification System",
                              {0.004f, 0.062f, 2, 64, 256},
                              false,
                              {},
                              {},
                              {fullTick(256), label("Boulders", B, at(256), hi(), 600, 256),
                               fullTick(64), label("Cobbles", B, at(64), at(256), 256, 64),
                               fullTick(2), label("Pebbles", B, at(2), at(64), 64, 2),
                               fullTick(0.062), label("Sand", B, at(0.062), at(2), 2, 0.062),
                               fullTick(0.004),
                               label("Silt", B, at(0.004), at(0.062), 0.062, 0.004),
                               label("Clay", B, minLo(0.001), at(0.004), 0.004, 0.0015)}};
    return s;
}

const BandSystem& australian() {
    static const BandSystem s{"Australian Classification System",
                              {0.002f, 0.075f, 0.2f, 0.6f, 2.36f, 6, 20, 63, 200},
                              true,
                              minHi(63),
                              // Silt and clay fill both rows: the divider
                              // ends where they begin.
                              maxLo(0.075),
                              {fullTickWhen(200, 250, 200),
                               label("BOULDERS", B, at(200), maxHi(1000), 1000, 200),
                               fullTick(63),
                               label("COBBLES", B, at(63), at(200), 200, 63),
                               lowerTick(20),
                               label("coarse", L, at(20), at(63), 63, 20),
                               lowerTick(6),
                               label("medium", L, at(6), at(20), 20, 6),
                               fullTick(2.36),
                               label("fine", L, at(2.36), at(6), 6, 2.36),
                               label("GRAVEL", U, at(2.36), at(63), 6, 2.36),
                               lowerTick(0.6),
                               label("coarse", L, at(0.6), at(2.36), 2.36, 0.6),
                               lowerTick(0.2),
                               label("medium", L, at(0.2), at(0.6), 0.6, 0.2),
                               fullTick(0.075),
                               label("fine", L, at(0.075), at(0.2), 0.2, 0.075),
                               label("SAND", U, at(0.075), at(2.36), 0.2, 0.075),
                               fullTick(0.002),
                               label("SILT", B, at(0.002), at(0.075), 0.075, 0.002),
                               label("CLAY", B, at(0.001), at(0.002), 0.002, 0.0015)}};
    return s;
}

const BandSystem& detailedWentworth() {
    // The divider spans the whole axis, lo to hi, under upper-row classes that each carry
    // lower-row subclasses.
    static const BandSystem s{
        "Detailed Wentworth Classification System",
        {0.00024f, 0.0005f, 0.001f, 0.002f, 0.004f, 0.008f, 0.016f, 0.031f,
         0.063f,   0.125f,  0.25f,  0.5f,   1,      2,      4,      8,
         16,       32,      64,     128,    256,    512,    1024,   2048},
        true,
        lo(),
        hi(),
        {lowerTick(2048), label("v.l.", L, at(2048), hi(), 2048, 256), lowerTick(1024),
         label("large", L, at(1024), at(2048), 2048, 1024), lowerTick(512),
         label("medium", L, at(512), at(1024), 1024, 512), fullTick(256),
         label("BOULDERS", U, at(256), maxHi(1000), 3000, 256),
         label("small", L, at(256), at(512), 512, 256), lowerTick(128),
         label("large", L, at(128), at(256), 256, 128), fullTick(64),
         label("COBBLES", U, at(64), at(256), 256, 64), label("small", L, at(64), at(128), 128, 64),
         lowerTick(32), label("v.c.", L, at(32), at(64), 64, 32), lowerTick(16),
         label("coarse", L, at(16), at(32), 32, 16), lowerTick(8),
         label("medium", L, at(8), at(16), 16, 8), lowerTick(4),
         label("fine", L, at(4), at(8), 8, 4), fullTick(2),
         label("GRAVEL", U, at(2), at(64), 64, 2), label("v.f", L, at(2), at(4), 4, 2),
         lowerTick(1),
         // Drawn when its own class is in range, like the other subclasses.
         label("v.c.", L, at(1), at(2), 2, 1), lowerTick(0.5),
         label("coarse", L, at(0.5), at(1), 1, 0.5), lowerTick(0.25),
         label("medium", L, at(0.25), at(0.5), 0.5, 0.25), lowerTick(0.125),
         label("fine", L, at(0.125), at(0.25), 0.25, 0.125), fullTick(0.063),
         label("SAND", U, at(0.063), at(2), 2, 0.063),
         label("v.f", L, at(0.063), at(0.125), 0.125, 0.063), lowerTick(0.031),
         label("coarse", L, at(0.031), at(0.063), 0.063, 0.031), lowerTick(0.016),
         label("medium", L, at(0.016), at(0.031), 0.031, 0.016), lowerTick(0.008),
         label("fine", L, at(0.008), at(0.016), 0.016, 0.008), fullTick(0.004),
         label("SILT", U, at(0.004), at(0.063), 0.063, 0.004),
         label("v.f", L, at(0.004), at(0.008), 0.008, 0.004), lowerTick(0.002),
         label("coarse", L, at(0.002), at(0.004), 0.004, 0.002), lowerTick(0.001),
         label("medium", L, at(0.001), at(0.002), 0.002, 0.001), lowerTick(0.0005),
         label("fine", L, at(0.0005), at(0.001), 0.001, 0.0005), fullTick(0.00024),
         label("CLAY", U, at(0.00024), at(0.004), 0.004, 0.00024),
         label("v.f", L, at(0.00024), at(0.0005), 0.0005, 0.00024)}};
    return s;
}

const BandSystem& bs5930() {
    // The list starts at 0, so Limits[0] is 0 and the fine boundaries begin at index 1.
    static const BandSystem s{
        "BS 5930:1999 Classification System",
        {0, 0.002f, 0.006f, 0.02f, 0.063f, 0.2f, 0.6f, 2, 6, 20, 60, 200},
        true,
        minHi(60),
        maxLo(0.002),
        {fullTick(200), label("BOULDERS", B, at(200), hi(), 200, 200), fullTick(60),
         label("COBBLES", B, at(60), at(200), 200, 60), lowerTick(20),
         label("coarse", L, at(20), at(60), 60, 20), lowerTick(6),
         label("medium", L, at(6), at(20), 20, 6), fullTick(2),
         label("GRAVEL", U, at(2), at(60), 60, 2), label("fine", L, at(2), at(6), 6, 2),
         lowerTick(0.6), label("coarse", L, at(0.6), at(2), 2, 0.6), lowerTick(0.2),
         label("medium", L, at(0.2), at(0.6), 0.6, 0.2), fullTick(0.063),
         label("SAND", U, at(0.063), at(2), 2, 0.063),
         label("fine", L, at(0.063), at(0.2), 0.2, 0.063), lowerTick(0.02),
         label("coarse", L, at(0.02), at(0.063), 0.063, 0.02), lowerTick(0.006),
         label("medium", L, at(0.006), at(0.02), 0.02, 0.006), fullTick(0.002),
         label("SILT", U, at(0.002), at(0.063), 0.063, 0.002),
         label("fine", L, at(0.002), at(0.006), 0.006, 0.002),
         // The boundary 0 lies at the fine end of the axis.
         fullTickWhen(0, 0.002, 0.002), label("CLAY", B, at(0), at(0.002), 0.002, 0.002)}};
    return s;
}

// Maps a template code to its table. Any other code gives null, which each public function below
// turns into an empty or absent result.
const BandSystem* systemOf(int code) {
    switch (code) {
    case clsUnified:
        return &unified();
    case clsUSDA:
        return &usda();
    case clsInternational:
        return &international();
    case clsAASHTO:
        return &aashto();
    case clsModifiedWentworth:
        return &modifiedWentworth();
    case clsAustralian:
        return &australian();
    case clsDetailedWentworth:
        return &detailedWentworth();
    case clsBS5930:
        return &bs5930();
    default:
        return nullptr;
    }
}

// Sizes are compared with the axis ends in single precision, as the template
// holds them: a boundary typed as the axis end lies on the axis.
bool atLeast(float value, double bound) {
    // Example: with hi = 76.2f, a double comparison against 76.2 fails because 76.2f is slightly
    // below 76.2; cast to float, both are the same value.
    return value >= static_cast<float>(bound);
}
bool atMost(float value, double bound) {
    return value <= static_cast<float>(bound);
}

// Resolves an End against the axis. maxHi(1000) gives 1000 for hi = 500 and 2000 for hi = 2000;
// minLo(0.001) gives lo when lo is finer than 0.001.
double endSize(const End& e, float lo, float hi) {
    switch (e.kind) {
    case End::Lo:
        return lo;
    case End::Hi:
        return hi;
    case End::MinLo:
        return std::min<double>(lo, e.size);
    case End::MaxHi:
        return std::max<double>(hi, e.size);
    case End::MinHi:
        return std::min<double>(hi, e.size);
    case End::MaxLo:
        return std::max<double>(lo, e.size);
    case End::Fixed:
        break;
    }
    return e.size;
}

// An element's own rule: the range must reach needHi upwards and needLo downwards.
bool shown(const Element& e, float lo, float hi) {
    return atLeast(hi, e.needHi) && atMost(lo, e.needLo);
}

} // namespace

std::optional<TClassificationBand> ClassificationBand(int code, float lo, float hi) {
    const BandSystem* system = systemOf(code);
    if (!system) return std::nullopt;
    TClassificationBand band;
    band.Title = QString::fromLatin1(system->title);
    band.Limits = system->limits;
    band.Divider = system->divider;
    // The divider ends are resolved only for a system with a divider; otherwise they keep their
    // zero defaults.
    if (band.Divider) {
        band.DividerFrom = endSize(system->dividerFrom, lo, hi);
        band.DividerTo = endSize(system->dividerTo, lo, hi);
    }
    // Ticks drawn for this range are gathered first, so each label's check below sees every tick,
    // whatever its place in the list.
    std::vector<double> ticks;
    for (const Element& e : system->elements)
        if (e.tick && shown(e, lo, hi)) ticks.push_back(e.size);
    const auto tickAt = [&ticks](double size) {
        // Any label end that can lie inside the range comes from at(), the same double a tick
        // holds, so an exact match is expected.
        return std::find(ticks.begin(), ticks.end(), size) != ticks.end();
    };
    for (const Element& e : system->elements) {
        TBandElement out;
        // Set once for both branches below.
        out.Tick = e.tick;
        if (e.tick) {
            // A tick whose rule fails is dropped; ticks have no fallback.
            if (!shown(e, lo, hi)) continue;
            out.Size = e.size;
            out.Full = e.full;
            band.Elements.push_back(out);
            continue;
        }
        const double from = endSize(e.a, lo, hi), to = endSize(e.b, lo, hi);
        // fine and coarse serve only the range test below, while From and To keep the order of a
        // and b.
        const double fine = std::min(from, to), coarse = std::max(from, to);
        if (!shown(e, lo, hi)) {
            // A class whose label its rule leaves out is named all the same
            // where the band shows its cell, or the part of it within the
            // range (the range up to 100 mm cuts the cobbles short): between
            // the ticks of its boundaries, or a tick and the band's end.
            const bool fineInside = static_cast<float>(fine) > lo; // else at the band's end
            const bool coarseInside = static_cast<float>(coarse) < hi;
            // Example: Unified COBBLES with lo = 0.001 and hi = 100. Its rule needs hi >= 300 and
            // fails. Its fine end 76.2 lies inside and has a drawn tick, while 300 lies outside,
            // so the part 76.2 to 100 is labelled.
            const double partFine = fineInside ? fine : lo;
            const double partCoarse = coarseInside ? coarse : hi;
            // No part of the class is in range. For example, with hi = 50 the COBBLES part would
            // run from 76.2 to 50.
            if (!(partFine < partCoarse)) continue;
            // A boundary inside the range must carry a drawn tick; otherwise the cell has no edge
            // there and the label is left out.
            if ((fineInside && !tickAt(fine)) || (coarseInside && !tickAt(coarse))) continue;
        }
        out.Text = QString::fromLatin1(e.text);
        out.LabelRow = e.row == Row::Upper   ? TBandElement::Row::Upper
                       : e.row == Row::Lower ? TBandElement::Row::Lower
                                             : TBandElement::Row::Both;
        // Centred on the part of its cell the band shows.
        out.From = std::clamp<double>(from, lo, hi);
        // Clamping keeps the label on the axis: for BOULDERS at hi = 500, maxHi(1000) gives 1000
        // and To becomes 500.
        out.To = std::clamp<double>(to, lo, hi);
        band.Elements.push_back(out);
    }
    return band;
}

// Reads the same table as the band; an unknown code gives an empty list.
std::vector<float> ClassificationBoundaries(int code) {
    const BandSystem* system = systemOf(code);
    return system ? system->limits : std::vector<float>();
}

QString ClassificationTitle(int code) {
    const BandSystem* system = systemOf(code);
    return system ? QString::fromLatin1(system->title) : QString();
}

// Labels keep the band's coarse-to-fine order; an unknown code gives an empty list.
QStringList ClassificationBandLabels(int code, float lo, float hi) {
    QStringList labels;
    if (const std::optional<TClassificationBand> band = ClassificationBand(code, lo, hi))
        for (const TBandElement& e : band->Elements)
            if (!e.Tick) labels << e.Text;
    return labels;
}

// Tick sizes in the band's order, and only those whose rule holds for lo and hi.
std::vector<double> ClassificationBandTicks(int code, float lo, float hi) {
    std::vector<double> ticks;
    if (const std::optional<TClassificationBand> band = ClassificationBand(code, lo, hi))
        for (const TBandElement& e : band->Elements)
            if (e.Tick) ticks.push_back(e.Size);
    return ticks;
}
