#pragma once

#include <QString>

class TSheetState;

// Sample weights that the weights typed make impossible: a pan as heavy as
// its sample and pan gives a dry sample weight of 0 or less. Nothing is
// computed from such a weight; the user is told once, when the edit is
// complete, and again only after it has been put right and gone wrong anew.

// The dry sample weight (sample and pan less pan) is 0 or less.
bool DrySampleWeightRefused(const TSheetState& sheet);
// The same for the washed sample and the hydrometer sample.
bool WashedSampleWeightRefused(const TSheetState& sheet);
bool HydrometerSampleWeightRefused(const TSheetState& sheet);
// The dry sample weight the weights give is 0 or less (or was, before a
// weight was cleared to type it again), or the weights that gave one were
// cleared: no percentage may stand on it.
bool DrySampleWeightWrong(const TSheetState& sheet);

// What is said when a dry sample, washed sample or hydrometer sample weight
// comes out 0 or less.
QString DrySampleWeightMessage();
QString WashedSampleWeightMessage();
QString HydrometerSampleWeightMessage();

// Tells what stands wrong with the sample weights, and why the readings of
// the "of Total Sample" basis are empty without the moisture weights. Runs at
// the end of each recalculation, not while a number is being typed.
void TellSampleWeightErrors(TSheetState& sheet);
