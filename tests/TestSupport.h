#pragma once

#include <QString>

namespace testing_support {

// A scratch folder for the running test program, removed at exit.
QString scratchDir();

} // namespace testing_support
