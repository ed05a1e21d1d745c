#include "tests/TestSupport.h"

#include <QTemporaryDir>

namespace testing_support {

QString scratchDir() {
    static QTemporaryDir dir;
    return dir.path();
}

} // namespace testing_support
