#pragma once

#include <QList>
#include <QString>
#include <cstdint>

struct TWorkspace;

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

// A size rounded half up to 0.001 mm.
double RoundSize(float size);

// Every specification of table Specs in table order, each with its SpecData
// rows sorted by size, largest first. Reads through the workspace's SpecTable
// and SpecData; database errors pass to the caller.
QList<TSpecification> LoadSpecifications(TWorkspace* workspace);

// Replaces tables Specs and SpecData with the list: a specification without
// SpecID or SpecName is skipped, a row of size 0.0001 mm or less is dropped,
// and a specification's Index and SpecIndex are its position + 1. Runs in the
// caller's transaction; errors pass to the caller.
void WriteSpecifications(TWorkspace* workspace, const QList<TSpecification>& list);

// How SaveSpecifications ended.
enum class TSpecSaveResult {
    Saved,
    NoBackup, // the backup copy could not be made; nothing was written
    Failed,   // a database error; the transaction was rolled back
};

// Backs the program database up to "velastra.tmp" beside the open file, then
// writes the list in one transaction. A database error rolls it back and is
// shown as its class name followed by its message; a failed backup is shown
// and nothing written.
TSpecSaveResult SaveSpecifications(TWorkspace* workspace, const QList<TSpecification>& list);
