#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace USERHYDROMETER {

// One user-defined hydrometer.
struct SUserDefHydro {
    QString Name;
    int32_t Indx = 153;
    double FactorA = 195.15;
    double FactorB = -3.8481;
    double Cm = 0.5;
    double Ro = 1.0;
    bool Present = true; // still in the edited list; not stored
};

} // namespace USERHYDROMETER

using USERHYDROMETER::SUserDefHydro;

// The list of user-defined hydrometers, a value type.
class THydrometerClass {
public:
    QList<SUserDefHydro> Entries;

    int Count() const { return static_cast<int>(Entries.size()); }
    bool Empty() const { return Entries.isEmpty(); }
    void Clear() { Entries.clear(); }
    void Resize(int n) { Entries.resize(n); }
    SUserDefHydro& operator[](int i) { return Entries[i]; }
    const SUserDefHydro& operator[](int i) const { return Entries[i]; }
};
