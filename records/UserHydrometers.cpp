/*
 * Keeps the user hydrometer list keyed by exact name. AddOrUpdate uses FindByName to either
 * refresh an entry in place or append it with the number NextIndex gives. Entries added or updated
 * after ClearFlags survive Purge; the rest are dropped.
 */
#include "records/UserHydrometers.h"

#include <algorithm>

void THydrometerClass::AddOrUpdate(SUserDefHydro entry) {
    const int at = FindByName(entry.Name);
    if (at == NotFound) {
        // Whatever Indx the new entry came with is replaced.
        entry.Indx = NextIndex();
        Entries.append(entry);
        return;
    }
    SUserDefHydro& e = Entries[at];
    e.Name = entry.Name;
    e.FactorA = entry.FactorA;
    e.FactorB = entry.FactorB;
    e.Cm = entry.Cm;
    e.Ro = entry.Ro;
    e.Present = true;
}

int32_t THydrometerClass::NextIndex() const {
    int32_t largest = std::max(LargestIndx, 0);
    for (const SUserDefHydro& e : Entries)
        largest = std::max(largest, e.Indx);
    // Example: LargestIndx 160 and entries numbered 153 and 155 give 161.
    return largest == 0 ? 153 : largest + 1;
}

int THydrometerClass::FindByName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Entries[i].Name == name) return i;
    return NotFound;
}

void THydrometerClass::ClearFlags() {
    for (SUserDefHydro& e : Entries)
        e.Present = false;
}

void THydrometerClass::Purge() {
    Entries.removeIf([](const SUserDefHydro& e) { return !e.Present; });
}
