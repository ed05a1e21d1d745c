#!/usr/bin/env bash
# Builds everything from nothing in a scratch folder, runs every test there and
# prints where the time went: wall and CPU time (user, system) of the build and
# of the tests, and the slowest units of the build.
#
#   scripts/build_time.sh [plain|sanitize] [CPUS]
#
# CPUS pins the whole run to those processors, as taskset takes them:
# `scripts/build_time.sh plain 0,1` measures CI's 2-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-plain}
pin=()
[ -n "${2:-}" ] && pin=(taskset -c "$2")
scripts/deps.sh
dir=$(mktemp -d "${TMPDIR:-/tmp}/velastra-build-time.XXXXXX")
trap 'rm -rf "$dir"' EXIT

cmake --preset "$preset" -B "$dir" > "$dir/configure.log"
timed() { # label, command...
    local label=$1; shift
    /usr/bin/time -f "$label: wall %e s, CPU user %U s, system %S s" -o "$dir/$label.time" "$@"
}
timed build "${pin[@]}" cmake --build "$dir" > "$dir/build.log" ||
    { tail -n 30 "$dir/build.log"; exit 1; }
[ "$preset" = sanitize ] && source scripts/sanitizer_options.sh
(cd "$dir" && QT_QPA_PLATFORM=offscreen timed tests "${pin[@]}" \
    sh -c 'ctest -j"$(nproc)"' > "$dir/tests.log") || { tail -n 30 "$dir/tests.log"; exit 1; }

echo "$preset build on $("${pin[@]}" nproc) processors ($(nproc) here, load $(cut -d' ' -f1-3 /proc/loadavg)):"
cat "$dir/build.time" "$dir/tests.time"
grep -E "tests passed" "$dir/tests.log"
echo "slowest units (s):"
awk 'NR > 1 { printf "%7.1f  %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" | sort -rn | head -n 10
