#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-sanitize (no benchmarks; -O1, which
# reports the same faults as -O0 and runs the tests in half the time) and runs
# every test there. Undefined behaviour stops the test that meets it.
# Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Configured every time, so that a change of the preset reaches an existing
# build folder.
cmake --preset sanitize > /dev/null
cmake --build build-sanitize
cd build-sanitize
source ../scripts/sanitizer_options.sh
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
