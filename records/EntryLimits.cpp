/*
 * Range checks on test values, each inclusive at both ends, and the rounding that gives the
 * specific gravity the value the record holds.
 */
#include "records/EntryLimits.h"

#include "platform/NumberText.h"

bool TemperatureInRange(double t) {
    return t >= kMinTemperature && t <= kMaxTemperature;
}

bool Reading151HInRange(double r) {
    return r >= kMin151HReading && r <= kMax151HReading;
}

bool Reading152HInRange(double r) {
    return r >= kMin152HReading && r <= kMax152HReading;
}

bool SpecificGravityInRange(double gs) {
    return gs >= kMinSpecificGravity && gs <= kMaxSpecificGravity;
}

// Formats the value with two decimals and reads that text back, so 2.654 becomes 2.65.
double SpecificGravityAsHeld(double gs) {
    return numtext::toFloatOrZero(numtext::formatFloat(QStringLiteral("0.00"), gs));
}

bool RetainedOnNo10InRange(double w) {
    return w >= 0 && w <= kMaxRetainedOnNo10;
}

bool GrainAxisMinimumFits(float minimum) {
    return minimum > 0;
}

// The test is strict, so a minimum equal to the maximum is refused.
bool AxisRangeFits(float minimum, float maximum) {
    return minimum < maximum;
}
