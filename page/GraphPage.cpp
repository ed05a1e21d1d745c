/*
 * Resets a graph page to its defaults, puts an envelope's limits in order of size, and copies the
 * page's analysis record into series-info row 0 as text. The header carries the contract; these
 * comments add the details.
 */
#include "page/GraphPage.h"

#include "platform/Dates.h"
#include "platform/NumberText.h"
#include "records/Workspace.h"

#include <algorithm>

void ResetGraphPage(TGraphPage& page) {
    const TPageSetup setup = DefaultPageSetup();
    page.Margins = setup.Margins;
    page.Orientation = setup.Orientation;
    page.Resolution = setup.Resolution;
    // Every slot becomes inactive and set to show all of its points.
    page.SeriesActive.fill(0);
    page.ShownPoints.fill(TShownPoints::All);
    page.Envelope = {};
    // Each slot's kFractionTexts result texts become empty strings.
    for (auto& slot : page.Fractions)
        slot.fill(QString());
    ResetSieve(page.Sieve);
    ResetTemplate(page.GraphTemplate);
}

void SetPageEnvelope(TGraphPage& page, const TEnvelope& envelope) {
    page.Envelope = envelope;
    // Lower and upper are sorted apart. The stable sort keeps points of equal size in the order
    // they were given, so a limit that rises straight up at one size keeps that order.
    for (QList<TEnvelopePoint>* limit : {&page.Envelope.Lower, &page.Envelope.Upper})
        std::stable_sort(limit->begin(), limit->end(),
                         [](const TEnvelopePoint& a, const TEnvelopePoint& b) {
                             return a.Size < b.Size;
                         });
}

void UpdateSieveInfo(TGraphPage& page) {
    TSieveInfo& info = page.SeriesInfo[0];
    const TSieve& s = page.Sieve;
    // A page without a workspace gets an empty project number.
    info.ProjectNumber = page.Workspace ? page.Workspace->CurrentDb.ProjectNumber : QString();
    info.BoreholeNumber = s.BoreholeNumber;
    info.SampleNumber = s.SampleNumber;
    info.TestNumber = s.TestNumber;
    info.Description = s.Description;
    info.Location = s.Location;
    info.Source = s.Source;
    info.Client = s.Client;
    // Numbers and the test date are stored as display text, because SeriesInfo holds only strings.
    info.Northing = numtext::formatGeneral(s.Northing);
    info.Easting = numtext::formatGeneral(s.Easting);
    info.Depth = numtext::formatGeneral(s.Depth);
    info.Length = numtext::formatGeneral(s.Length);
    info.CollectedBy = s.CollectedBy;
    info.UserDefined1 = s.UserDefined1;
    info.TestDate = dates::dateToText(s.TestDate);
    info.TestedBy = s.TestedBy;
}
