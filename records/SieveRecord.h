#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// One point of a grain-size curve.
struct TSieveResults {
    double Size = 0;           // mm
    double PercentPassing = 0; // percent finer by weight
};

// Plot codes of a sieve row.
inline constexpr int32_t kSievePlotted = 99;
inline constexpr int32_t kSieveNotPlotted = 150;

// One sieve row.
struct TSieveSizeData {
    int32_t Checked = 0;         // plot code: kSievePlotted, kSieveNotPlotted, else by weight
    double SieveSize = 0;        // mm
    QString SieveLabel;          // designation, "Sieve No."
    double WeightRetained = 0;   // g
    double CumulativeWeight = 0; // g
};

// One hydrometer reading.
struct THydrometer {
    double Time = 0; // minutes
    double Reading = 0;
    double Temperature = 0; // degrees Celsius
    QString SoilDiameter;   // computed diameter as shown, never stored
};

// A row with a code other than plotted or not plotted shows its plot mark by weight.
inline bool SieveRowPlotted(const TSieveSizeData& row) {
    if (row.Checked == kSievePlotted) return true;
    if (row.Checked == kSieveNotPlotted) return false;
    return row.WeightRetained > 0 || row.CumulativeWeight > 0;
}

inline constexpr int kResultSlots = 5;

// The key of a stored sieve analysis.
struct TSieveKey {
    QString BoreholeNumber;
    QString SampleNumber;
    QString TestNumber;

    bool operator==(const TSieveKey&) const = default;
};

// The texts that identify an analysis plotted in one of a graph's series slots.
struct TSieveInfo {
    QString ProjectNumber;
    QString BoreholeNumber;
    QString SampleNumber;
    QString TestNumber;
    QString Description;
    QString Reserved; // nothing writes or reads it
    QString Location;
    QString Source;
    QString Client;
    QString Northing;
    QString Easting;
    QString Depth;
    QString Length;
    QString CollectedBy;
    QString UserDefined1;
    QString TestDate;
    QString TestedBy;
};

// The record of one sieve analysis, a value type.
struct TSieve {
    QString BoreholeNumber;
    QString SampleNumber;
    QString TestNumber;
    QString Description;
    QString Location;
    QString Source;
    QString Client;
    double Northing = 0;
    double Easting = 0;
    double Depth = 0;
    double Length = 0;
    QString CollectedBy;
    QString UserDefined1;
    double TestDate = 0; // days since 1899-12-30
    QString TestedBy;
    double WetSampleWeight = 0;
    double DrySampleWeight = 0;
    double PanWeight = 0;
    bool SplitSample = false;
    double SplitSieve = 0;
    double WeightAfterWash = 0;
    double WashedPanWeight = 0;
    double OvenDriedWeight = 0;
    double AirDriedWeight = 0;
    double HydrometerSampleWeight = 0;
    double HydrometerPanWeight = 0;
    // Signed: above 0 the hydrometer percentages are of the hydrometer sample,
    // 0 or below of the total sample; the weight is the absolute value.
    double HydrometerWeightRetained = 0;
    double SpecificGravity = 0;
    int32_t HydrometerType = 0; // 151, 152, or a user hydrometer's Indx
    QString UserDefined;
    std::array<QList<TSieveResults>, kResultSlots> Results; // slot 0 is this analysis
    QList<TSieveSizeData> SieveRows;
    QList<THydrometer> HydrometerRows;
};

// A new analysis: every value its default (today's date, the 2 mm split sieve,
// the 151H hydrometer at specific gravity 2.5); the three keys and the result
// points of slots 1 to 4 stay.
void ResetSieve(TSieve& s);
