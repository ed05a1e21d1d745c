#include "analysis/HydrometerCalculations.h"

#include "analysis/Recalculation.h"
#include "analysis/SheetState.h"
#include "analysis/SieveGrids.h"
#include "analysis/WashedCalculations.h"
#include "platform/NumberText.h"
#include "records/EntryLimits.h"

#include <algorithm>
#include <cmath>

namespace {

// Effective depth L (cm) of the 152H hydrometer for the actual readings 0 to
// 60 (ASTM D422, Table 2).
constexpr std::array<double, 61> kDepth152H = {
    16.3, 16.1, 16.0, 15.8, 15.6, 15.5, 15.3, 15.2, 15.0, 14.8, 14.7, 14.5, 14.3, 14.2, 14.0, 13.8,
    13.7, 13.5, 13.3, 13.2, 13.0, 12.9, 12.7, 12.5, 12.4, 12.2, 12.0, 11.9, 11.7, 11.5, 11.4, 11.2,
    11.1, 10.9, 10.7, 10.6, 10.4, 10.2, 10.1, 9.9,  9.7,  9.6,  9.4,  9.2,  9.1,  8.9,  8.8,  8.6,
    8.4,  8.3,  8.1,  7.9,  7.8,  7.6,  7.4,  7.3,  7.1,  7.0,  6.8,  6.6,  6.5};

// K factor (ASTM D422, Table 3): rows 16 to 30 degrees Celsius, columns
// specific gravity 2.45 to 2.85 in steps of 0.05. The entry at 16 degrees and
// 2.45 is printed 0.01510 in places; K falls as the temperature rises, and
// Stokes' law gives 0.0153.
constexpr std::array<std::array<double, 9>, 15> kKTable = {{
    {0.01530, 0.01505, 0.01481, 0.01457, 0.01435, 0.01414, 0.01394, 0.01374, 0.01356},
    {0.01511, 0.01486, 0.01462, 0.01439, 0.01417, 0.01396, 0.01376, 0.01356, 0.01338},
    {0.01492, 0.01467, 0.01443, 0.01421, 0.01399, 0.01378, 0.01359, 0.01339, 0.01321},
    {0.01474, 0.01449, 0.01425, 0.01403, 0.01382, 0.01361, 0.01342, 0.01323, 0.01305},
    {0.01456, 0.01431, 0.01408, 0.01386, 0.01365, 0.01344, 0.01325, 0.01307, 0.01289},
    {0.01438, 0.01414, 0.01391, 0.01369, 0.01348, 0.01328, 0.01309, 0.01291, 0.01273},
    {0.01421, 0.01397, 0.01374, 0.01353, 0.01332, 0.01312, 0.01294, 0.01276, 0.01258},
    {0.01404, 0.01381, 0.01358, 0.01337, 0.01317, 0.01297, 0.01279, 0.01261, 0.01243},
    {0.01388, 0.01365, 0.01342, 0.01321, 0.01301, 0.01282, 0.01264, 0.01246, 0.01229},
    {0.01372, 0.01349, 0.01327, 0.01306, 0.01286, 0.01267, 0.01249, 0.01232, 0.01215},
    {0.01357, 0.01334, 0.01312, 0.01291, 0.01272, 0.01253, 0.01235, 0.01218, 0.01201},
    {0.01342, 0.01319, 0.01297, 0.01277, 0.01258, 0.01239, 0.01221, 0.01204, 0.01188},
    {0.01327, 0.01304, 0.01283, 0.01264, 0.01244, 0.01225, 0.01208, 0.01191, 0.01175},
    {0.01312, 0.01290, 0.01269, 0.01249, 0.01230, 0.01212, 0.01195, 0.01178, 0.01162},
    {0.01298, 0.01276, 0.01256, 0.01236, 0.01217, 0.01199, 0.01182, 0.01165, 0.01149},
}};

struct ViscosityPoint {
    double Temperature;
    double Viscosity;
};

// Viscosity of water (mPa s) by temperature (degrees Celsius).
constexpr ViscosityPoint kViscosity[] = {
    {10, 1.304}, {15, 1.137}, {20, 1.002}, {25, 0.891}, {30, 0.798}};

// A reading that cannot be computed shows no diameter and no percentage, so
// that no stale point reaches the curve.
void clearComputed(TCellTable& grid, int row) {
    grid.SetCell(ColDiameter, row, QString());
    grid.SetCell(ColPassing, row, QString());
}

// A percent finer above 100 cannot be: like a sieve row's, it is left empty
// (and so not plotted), and the user is told that the reading or the
// corrected weight is wrong.
void writeComputed(TSheetState& F, int row, double diameter, double percent) {
    TCellTable& grid = F.HydrometerGrid;
    grid.SetCell(ColPassing, row, percent > 100 ? QString() : numtext::formatGeneral(percent));
    grid.SetCell(ColDiameter, row, numtext::formatGeneral(diameter));
    if (percent > 100)
        ReportCalculationError(F, QStringLiteral("Percent Passing must be less than or equal to "
                                                 "100. Check the readings and the corrected "
                                                 "weight."));
}

double truncated(double value, double step, double inverse) {
    return static_cast<double>(numtext::truncateComputed(value * inverse)) * step;
}

} // namespace

void CalculateHydrometerWeights(TSheetState& F) {
    TRecalculation run(F);
    if (!(F.HydrometerWgt.Value > 0 && F.HydrometerPanWgt.Value > 0) && !F.Filling &&
        F.HydrometerSampleWgt.Value != 0) {
        // Weights that gave a sample weight are cleared: there is no sample,
        // and no corrected weight, as the stored weights will show.
        F.HydrometerSampleWgt.WriteValue(0);
        F.CorWeight.SetText(QStringLiteral("0"));
    }
    if (F.HydrometerWgt.Value > 0 && F.HydrometerPanWgt.Value > 0) {
        F.HydrometerSampleWgt.WriteValue(
            truncated(F.HydrometerWgt.Value - F.HydrometerPanWgt.Value, 0.01, 100));
        const double S = F.HydrometerSampleWgt.Value;
        const double R10 = F.HydrometerWgtRetained.Value;
        const double w = F.CorFactor.Value;
        if (RetainedOnNo10InRange(R10) && w >= 0) {
            // Corrected weight in hundredths of a gram. A weight retained
            // above the sample gives a negative one, a divisor of 0 none (0):
            // either way no reading is computed from it, and none from the
            // weight the field held before.
            double h = 0;
            if (F.PercentHydro) {
                h = (S - R10) * 100 * 100 / (100 + w);
            } else if (F.CalcWeight.Value > 0) {
                const double passing = 1 - R10 / F.CalcWeight.Value;
                if (F.AirDried.Value != 0 && passing != 0)
                    h = S * F.OvenDried.Value / F.AirDried.Value * 100 / passing;
            }
            if (!std::isfinite(h)) h = 0;
            F.CorWeight.SetText(
                numtext::formatGeneral(static_cast<double>(numtext::truncateComputed(h)) * 0.01));
        } else {
            // No corrected weight from a weight the calculation does not
            // take, nor the one an earlier key left.
            F.CorWeight.SetText(QStringLiteral("0"));
        }
    }
    CalculateHydrometer(F);
    CalculateWashedData(F);
}

void CalculateHydrometer(TSheetState& F) {
    TRecalculation run(F);
    const int32_t type = F.Sieve.HydrometerType;
    if (type != 151 && type != 152) {
        CalculateUserHydrometer(F);
        return;
    }
    TCellTable& grid = F.HydrometerGrid;
    const double Gs = F.SpecificGravity();
    for (int row = 0; row < grid.RowCount(); ++row) {
        const double reading = CellValue(grid, ColReading, row);
        const double R = reading > 0 ? reading : 0;
        const double T = GetTime(F, row);
        const double theta = GetTemperature(F, row);
        const double W = F.CorWeight.Value > 0 ? F.CorWeight.Value : 0;
        bool computed = false;
        if (Gs > 0 && R > 0 && W > 0 && T > 0) {
            if (type == 151 && Reading151HInRange(R)) {
                const double K = GetKValue(F, static_cast<float>(theta), static_cast<float>(Gs));
                if (K > 0) {
                    const double P = truncated((100000 / W) * Gs / (Gs - 1) * (R - 1) * 10, 0.1, 1);
                    // A straight line through the 151H depths.
                    const double L = 16.295 - (R - 1) * 264.5;
                    const double D = truncated(std::sqrt(L / T) * K * 10000, 0.0001, 1);
                    writeComputed(F, row, D, P);
                    computed = true;
                }
            } else if (type == 152 && Reading152HInRange(R)) {
                const double K = GetKValue(F, static_cast<float>(theta), static_cast<float>(Gs));
                if (K > 0) {
                    // Correction for the specific gravity of the solids, 1 at 2.65.
                    const double a = 1.53 - 0.2 * Gs;
                    const double P = truncated(R * a / W * 100 * 10, 0.1, 1);
                    const double L = F.Depth152H[static_cast<size_t>(numtext::truncate(R))];
                    const double D = truncated(std::sqrt(L / T) * K * 10000, 0.0001, 1);
                    writeComputed(F, row, D, P);
                    computed = true;
                }
            }
        }
        if (!computed) clearComputed(grid, row);
    }
}

void CalculateUserHydrometer(TSheetState& F) {
    TRecalculation run(F);
    if (!F.UserHydrometerList) return;
    TCellTable& grid = F.HydrometerGrid;
    const double Gs = F.SpecificGravity();
    const THydrometerClass& list = *F.UserHydrometerList;
    const SUserDefHydro* hydrometer = nullptr;
    for (const SUserDefHydro& e : list.Entries)
        if (e.Indx == F.Sieve.HydrometerType) hydrometer = &e;
    if (!hydrometer) return;
    const double W = F.CorWeight.Value;
    if (!(W > 0)) {
        // No corrected weight: nothing can be computed, and nothing stale may stay.
        for (int row = 0; row < grid.RowCount(); ++row)
            clearComputed(grid, row);
        return;
    }
    const double A = hydrometer->FactorA, B = hydrometer->FactorB, Ro = hydrometer->Ro;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const double T = GetTime(F, row);
        const double reading = CellValue(grid, ColReading, row);
        const double R = reading < 0 ? 0 : reading;
        const double theta = GetTemperature(F, row);
        double eta = GetViscosity(theta);
        if (eta == 0) eta = 1.002; // no valid temperature: water at 20 degrees
        // Effective depth in mm from the calibration line.
        const double L = R * B + A;
        // The formulas need a specific gravity above 1 and a depth of 0 or more.
        if (R > 0 && T > 0 && Gs > 1 && L >= 0) {
            const double Rd = R - Ro;
            const double P = 100 * Gs / ((Gs - 1) * W) * Rd;
            const double D = 0.005531 * std::sqrt(eta * L / ((Gs - 1) * T));
            writeComputed(F, row, RoundToDecimals(D, 3), RoundToDecimals(P, 2));
        } else {
            clearComputed(grid, row);
        }
    }
}

double GetKValue(TSheetState& F, float temperature, float Gs) {
    int row;
    if (temperature > 0) {
        row = numtext::truncate32(static_cast<double>(temperature) - 16);
        F.LastTemperature = temperature;
    } else {
        row = numtext::truncate32(F.LastTemperature - 16);
    }
    row = std::clamp(row, 0, 14);
    if (!SpecificGravityInRange(Gs)) return 0;
    const auto& k = F.KTable[static_cast<size_t>(row)];
    for (int i = 1; i <= 8; ++i) {
        const float lo = static_cast<float>(2.45 + (i - 1) * 0.05);
        const float hi = static_cast<float>(2.45 + i * 0.05);
        if (Gs == lo) return k[i - 1];
        if (Gs == hi) return k[i];
        if (lo < Gs && Gs < hi) {
            const float span = Gs - lo;
            const float step = static_cast<float>(k[i] - k[i - 1]);
            const float base = static_cast<float>(k[i - 1]);
            return static_cast<float>(static_cast<double>(span) * 20 * step + base);
        }
    }
    return 0;
}

double GetViscosity(double T) {
    if (T < 10 || T > 30) return 0;
    for (const ViscosityPoint& p : kViscosity)
        if (T == p.Temperature) return p.Viscosity;
    for (size_t i = 0; i + 1 < std::size(kViscosity); ++i) {
        const ViscosityPoint& a = kViscosity[i];
        const ViscosityPoint& b = kViscosity[i + 1];
        if (T >= a.Temperature && T < b.Temperature)
            return Interpolate(T, a.Temperature, a.Viscosity, b.Temperature, b.Viscosity);
    }
    return 0;
}

double Interpolate(double x, double x0, double y0, double x1, double y1) {
    return y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}

double RoundToDecimals(double x, int decimals) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    const double s = kScale[std::clamp(decimals, 0, 4)];
    return static_cast<double>(numtext::truncateComputed(x * s + 0.5)) / s;
}

double GetTemperature(TSheetState& F, int row) {
    const double t = CellValue(F.HydrometerGrid, ColTemperature, row);
    if (!(t > 0)) return 0;
    if (!TemperatureInRange(t)) {
        ReportCalculationError(F, QStringLiteral("Temperature must be between 16 and 30 degrees."));
        return 0;
    }
    return t;
}

double GetTime(const TSheetState& F, int row) {
    const double t = CellValue(F.HydrometerGrid, ColTime, row);
    return t > 0 ? t : 0;
}

void InitHydrometerTables(TSheetState& F) {
    F.Depth152H = kDepth152H;
    F.KTable = kKTable;
    F.LastTemperature = 20.0;
}
