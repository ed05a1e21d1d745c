#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace USERHYDROMETER {

// One user-defined hydrometer.
struct SUserDefHydro {
    QString Name;
    int32_t Indx = 153; // the number an analysis stores as its hydrometer type
    double FactorA = 195.15;
    double FactorB = -3.8481;
    double Cm = 0.5;
    double Ro = 1.0;
    bool Present = true; // still in the edited list; not stored
};

} // namespace USERHYDROMETER

using USERHYDROMETER::SUserDefHydro;

// The list of user-defined hydrometers, a value type. Numbers 151 and 152 are
// the built-in hydrometers; user entries are numbered from 153 and keep their
// number while their name exists. A number once given is never given again:
// stored analyses keep the number of the hydrometer they were tested with.
class THydrometerClass {
public:
    QList<SUserDefHydro> Entries;
    // The largest number ever stored with this list, deleted entries' too;
    // 0 when none is known.
    int32_t LargestIndx = 0;

    // FindByName's answer when no entry has the name.
    static constexpr int NotFound = 9999999;

    int Count() const { return static_cast<int>(Entries.size()); }
    bool Empty() const { return Entries.isEmpty(); }
    void Clear() { Entries.clear(); }
    void Resize(int n) { Entries.resize(n); }
    SUserDefHydro& operator[](int i) { return Entries[i]; }
    const SUserDefHydro& operator[](int i) const { return Entries[i]; }

    // A new name is appended with the next free number; an existing name has
    // its values replaced and keeps its number. Either way it is present.
    void AddOrUpdate(SUserDefHydro entry);
    // One above the largest number in the list or ever given with it, 153 for
    // a list without one.
    int32_t NextIndex() const;
    // Position of the first entry of exactly that name (case counts), else NotFound.
    int FindByName(const QString& name) const;
    void ClearFlags();
    // Drops the entries that are not present, keeping the order of the others.
    void Purge();
};
