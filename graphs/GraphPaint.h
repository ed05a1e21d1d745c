#pragma once

#include <QPolygon>
#include <vector>

class TSieveForm;

// The polygons that shade the specification envelope of a window, in chart
// pixels of the present geometry: none when the template hides the envelope,
// does not shade it or one of the two limit series has no point; one polygon
// (inside the envelope) for shading style 1 and any other non-zero style
// except 2; two (below the lower and above the upper limits) for style 2.
std::vector<QPolygon> EnvelopeShadePolygons(const TSieveForm* form);
