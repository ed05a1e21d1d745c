/*
 * Clears an analysis to a fresh record with today's date and fixed defaults, keeping its three
 * keys and result slots 1 to 4.
 */
#include "records/SieveRecord.h"

#include "platform/Dates.h"

void ResetSieve(TSieve& s) {
    TSieve fresh;
    fresh.BoreholeNumber = s.BoreholeNumber;
    fresh.SampleNumber = s.SampleNumber;
    fresh.TestNumber = s.TestNumber;
    fresh.TestDate = dates::today();
    fresh.SplitSieve = 2.0;
    fresh.SpecificGravity = 2.5;
    fresh.HydrometerType = 151;
    for (int k = 1; k < kResultSlots; ++k)
        fresh.Results[k] = s.Results[k];
    s = fresh;
}
