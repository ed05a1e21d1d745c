#pragma once

#include "records/SieveRecord.h"
#include "records/Template.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TChart;
struct TSmoothedCurveCache;
struct TWorkspace;

inline constexpr int kFractionTexts = 33;

// Which of a slot's result points its chart shows: all of them (a stored
// analysis opened or imported, Plot Results), or only those from 0 percent up
// (the analysis's own points after an edit of its test data).
enum class TShownPoints { All, FromZero };

// What a page shows: an analysis page plots its curves over the template's
// layout; a template page shows the layout being edited, without curves.
enum class TGraphPageKind { Analysis, Template };

// A graph page: the template that lays it out, the analysis plotted in it,
// what is plotted in its five slots and the results read off their curves,
// and the page set-up it prints with. A window shows it; the drawing and the
// exports read it and need no window.
struct TGraphPage {
    TGraphPageKind Kind = TGraphPageKind::Analysis;
    TTemplate GraphTemplate;
    TSieve Sieve;
    std::array<int, kResultSlots> SeriesActive{};
    QList<TSieveInfo> SeriesInfo = QList<TSieveInfo>(kResultSlots); // always five entries
    // The points of slot k are Sieve.Results[k], shown by this rule.
    std::array<TShownPoints, kResultSlots> ShownPoints{};
    // The envelope of the grading limits the template shows, each limit by
    // rising size (SetPageEnvelope).
    TEnvelope Envelope;

    // Results of the active slots' smoothed curves (UpdatePageResults).
    std::array<std::array<QString, kFractionTexts>, kResultSlots> Fractions;
    std::array<double, kResultSlots> D10{};
    std::array<double, kResultSlots> D30{};
    std::array<double, kResultSlots> D60{};
    std::array<double, kResultSlots> DXX{};
    std::array<double, kResultSlots> D84{};
    std::array<double, kResultSlots> D50{};
    std::array<double, kResultSlots> D16{};
    std::array<double, kResultSlots> D1578{};
    // The smoothed curves of the slots, kept between updates and paints.
    std::shared_ptr<TSmoothedCurveCache> SmoothedCurves;

    TMargins Margins;
    int32_t Orientation = 0; // 0 landscape, 1 portrait
    int32_t Resolution = 0;
    float FontScale = 1.0f;

    // What the drawing reads of the program: the preferences (ExtendLine),
    // the standard sieves of the sieve scale and the open project for the
    // header. A page without one draws no sieve scale and no project.
    const TWorkspace* Workspace = nullptr;
    // The chart the page is drawn on; the page does not own it.
    TChart* Chart = nullptr;
};

// The page's defaults: the default page set-up, no slot active, no fraction
// texts, and the built-in defaults of its analysis (whose three keys stay) and
// template.
void ResetGraphPage(TGraphPage& page);

// Fills SeriesInfo row 0, the page's own analysis, from the open project and
// the page's record.
void UpdateSieveInfo(TGraphPage& page);

// Gives the page an envelope, each limit's points put in order of rising
// size (points of one size keep their order).
void SetPageEnvelope(TGraphPage& page, const TEnvelope& envelope);
