#pragma once

#include "platform/NumberText.h"

#include <cmath>

// A single-precision figure of a template as a database column or an
// exchange file holds it: the double of the shortest decimal that reads back
// to the same single (0.001, not the 0.0010000000474974513 of its binary
// digits). Not-a-number and infinities stay as they are.
inline double SingleAsStored(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    return numtext::toFloatOrZero(numtext::formatSingle(value));
}
