#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-sanitize (no benchmarks; the code
# under test at -O1, the tests' own code at -O0) and runs every test there.
# Undefined behaviour stops the test that meets it. The programs are linked
# without PIE: the sanitizers give a position-independent test program 700,000
# relocations, a third of what each test process spends before its test
# starts.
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
