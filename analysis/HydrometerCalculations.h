#pragma once

class TSheetState;

// The hydrometer part of a test, computed on the test sheet: the 151H and
// 152H hydrometers by the method and tables of ASTM D422, user-defined
// hydrometers by their calibration line and the sedimentation formula of
// BS 1377-2.

// Hydrometer sample weight and corrected weight; then the readings and the
// washed data.
void CalculateHydrometerWeights(TSheetState& sheet);
// Diameter and percent passing of every reading of a 151H or 152H
// hydrometer; hands other types to CalculateUserHydrometer.
void CalculateHydrometer(TSheetState& sheet);
void CalculateUserHydrometer(TSheetState& sheet);

// K factor at a temperature (0 for none: the last valid one is used) and a
// specific gravity, interpolated between the specific-gravity columns; 0
// outside 2.45 to 2.85. Remembers a valid temperature in LastTemperature.
double GetKValue(TSheetState& sheet, float temperature, float specificGravity);
// Viscosity of water in mPa s, 0 outside 10 to 30 degrees Celsius.
double GetViscosity(double temperature);
double Interpolate(double x, double x0, double y0, double x1, double y1);
// x rounded half up to n decimals (0 to 4).
double RoundToDecimals(double x, int decimals);
// A row's temperature, or 0 when empty or outside 16 to 30 (with a message).
double GetTemperature(TSheetState& sheet, int row);
// A row's elapsed time when positive, else 0.
double GetTime(const TSheetState& sheet, int row);
// Loads the 152H depths and the K factors and resets LastTemperature to 20.
void InitHydrometerTables(TSheetState& sheet);
