#pragma once

class TSieveForm;

// Brings the window's page up to date and redraws it: its document's Refresh
// (the chart takes the template, the analysis is recomputed unshown while
// Recalculate is set, the page's results and the chart's series follow).
void UpdateGraph(TSieveForm* form);

// The recomputation of the window's analysis from its test data, then the
// same refresh; clears Recalculate.
void RecalculateSieve(TSieveForm* form);
