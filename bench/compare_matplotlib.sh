#!/usr/bin/env bash
# Times the PNG export of the graph page against a matplotlib page drawing the
# same chart, alternating the two in one run, and prints the ratios (first
# against saving again a figure built once, then against the figure built and
# saved), at 5
# curves of 30 points and of 1000 points. Installs Debian's python3-matplotlib
# first when it is missing (as root, or through sudo). Arguments go to
# bench/matplotlib_page.py (--runs N, --points N, --keep DIR); with --points
# only that size is run. Builds the export benchmark in build-compare, a
# folder of its own, never in the source tree's build/.
set -euo pipefail
cd "$(dirname "$0")/.."

python=/usr/bin/python3
if ! "$python" -c 'import matplotlib' 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing python3-matplotlib (Debian) for the comparison..."
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
    python3-matplotlib >/dev/null
fi

scripts/deps.sh
out=build-compare
[ -f "$out/build.ninja" ] || cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" --target export_bench >/dev/null
case " $* " in
  *" --points "*) exec "$python" bench/matplotlib_page.py "$out/export_bench" "$@" ;;
esac
"$python" bench/matplotlib_page.py "$out/export_bench" --points 30 "$@"
echo
"$python" bench/matplotlib_page.py "$out/export_bench" --points 1000 "$@"
