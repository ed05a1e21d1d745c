#pragma once

#include "records/Template.h"

#include <QList>
#include <QString>

class TDatabase;

// One row of a grading specification: the limits of one sieve.
struct TSpecData {
    double SieveSize = 0;  // mm
    double LowerLimit = 0; // percent passing
    double UpperLimit = 0; // percent passing
    QString SieveLabel;

    bool operator==(const TSpecData&) const = default;
};

// The SpecData rows of one SpecID (compared as the database compares it), by
// rising SieveIndex, rows of equal SieveIndex in the order they were stored.
// A value that is NULL reads as 0. Database errors, a null database among
// them, pass to the caller.
QList<TSpecData> ReadSpecRows(TDatabase* database, const QString& specId);

// The envelope the rows draw: a lower and an upper point for each row with a
// limit above 0, in the order of the rows.
TEnvelope SpecEnvelope(const QList<TSpecData>& rows);
