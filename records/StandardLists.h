#pragma once

#include <QList>
#include <QString>

// The standard sieves and hydrometer reading times the program database
// lists, from which new analyses take their rows.

// One standard sieve.
struct TSieveSizes {
    double Size = 0; // mm
    QString Label;   // designation, "Sieve No."
};

// One standard hydrometer reading time.
struct TTimes {
    double Time = 0; // minutes
};

// Orders standard sieves coarse to fine, as an analysis lists its rows;
// sieves of equal size keep their order.
void SortSieveSizes(QList<TSieveSizes>& list);
