#pragma once

// The ranges the values of a test may take. The data entry refuses a value
// outside, the calculations skip it and the import leaves it out, each by
// the same rule, on the number as the record holds it (a double, as typed):
// a value the dialog takes is one the calculation computes and the import
// reads back.

// Hydrometer temperatures, degrees Celsius (the K factor table's rows).
inline constexpr double kMinTemperature = 16;
inline constexpr double kMaxTemperature = 30;
bool TemperatureInRange(double temperature);

// Readings of the 151H hydrometer (specific gravity of the suspension) and
// of the 152H hydrometer (grams per litre).
inline constexpr double kMin151HReading = 1;
inline constexpr double kMax151HReading = 1.038;
inline constexpr double kMin152HReading = 0;
inline constexpr double kMax152HReading = 60;
bool Reading151HInRange(double reading);
bool Reading152HInRange(double reading);

// The specific gravity of the solids (the K factor table's columns), held
// to two decimals as the data entry shows it (SpecificGravityAsHeld).
inline constexpr double kMinSpecificGravity = 2.45;
inline constexpr double kMaxSpecificGravity = 2.85;
bool SpecificGravityInRange(double specificGravity);
double SpecificGravityAsHeld(double specificGravity);

// The weight retained on the No. 10 sieve, g.
inline constexpr double kMaxRetainedOnNo10 = 10000;
bool RetainedOnNo10InRange(double weight);

// The axes of a graph, as a template holds them (single precision): the
// grain-size axis is logarithmic and starts above 0; an axis runs from its
// minimum up to a maximum above it.
bool GrainAxisMinimumFits(float minimum);
bool AxisRangeFits(float minimum, float maximum);
