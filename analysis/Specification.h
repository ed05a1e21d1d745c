#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One sieve of a grading specification: its limits in percent passing.
struct TSpecData {
    double SieveSize = 0; // mm, stored rounded to 0.001 mm
    double LowerLimit = 0;
    double UpperLimit = 0;
    QString SieveLabel;
};

// A grading specification: an envelope of percent-passing limits per sieve.
struct TSpecification {
    int32_t Index = 0; // 1-based position in the list of specifications
    QString SpecID;
    QString SpecName;
    QString Agency;
    QString Description;
    QList<TSpecData> SpecRows;

    bool operator<(const TSpecification& other) const { return Index < other.Index; }
};
