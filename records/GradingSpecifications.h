#pragma once

#include "records/Template.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class TDatabase;

// The grading specifications of the program database: table Specs, one row
// per specification, and table SpecData, one row per sieve of one, found by
// SpecID (compared as the database compares it). Whoever reads the tables
// reads them here; the editor's save (SaveSpecifications) writes them.
// Database errors, a null database among them, pass to the caller.

// One row of a grading specification: the limits of one sieve.
struct TSpecData {
    double SieveSize = 0;  // mm
    double LowerLimit = 0; // percent passing
    double UpperLimit = 0; // percent passing
    QString SieveLabel;

    bool operator==(const TSpecData&) const = default;
};

// A named grading specification with its rows. Index is its 1-based position
// as last stored; it orders the list after a deletion.
struct TSpecification {
    int32_t Index = 0;
    QString SpecID;
    QString SpecName;
    QString Agency;
    QString Description;
    QList<TSpecData> SpecRows;

    bool operator<(const TSpecification& other) const { return Index < other.Index; }
};

// Every specification of table Specs in table order, texts as stored (a NULL
// value reads as 0 or empty), without its rows; `rowIds`, when given, gets
// the rowid of each.
QList<TSpecification> ListSpecifications(TDatabase* database, QList<qint64>* rowIds = nullptr);
// The same, each with its rows (ReadSpecRows).
QList<TSpecification> ReadSpecifications(TDatabase* database, QList<qint64>* rowIds = nullptr);

// Reads into `spec` the first specification of table Specs, in table order,
// whose SpecID is `specId`, then its rows (ReadSpecRows); gives false, and
// leaves `spec` alone, when there is none. An error passes to the caller,
// what was read before it kept in `spec`.
bool ReadSpecification(TDatabase* database, const QString& specId, TSpecification& spec);

// The SpecData rows of one SpecID, by rising SieveIndex, rows of equal
// SieveIndex in the order they were stored. A value that is NULL reads as 0.
QList<TSpecData> ReadSpecRows(TDatabase* database, const QString& specId);

// The envelope the rows draw: a lower and an upper point for each row with a
// limit above 0, in the order of the rows.
TEnvelope SpecEnvelope(const QList<TSpecData>& rows);

// The envelope a template shows: when it shows its specification (ShowSpec),
// the envelope of the rows of its SpecId; none when it does not.
std::optional<TEnvelope> TemplateEnvelope(TDatabase* database, const TTemplate& t);
// The same, of an envelope already read for the template's specification:
// that envelope, or none (empty) when the template does not show it.
TEnvelope TemplateEnvelope(const TTemplate& t, const TEnvelope& read);
