#!/usr/bin/env bash
# Times the PNG export of the graph page against a matplotlib page drawing the
# same chart, alternating the two in one run, and prints the ratios (against
# the figure built and saved, and against saving a figure built once), at 5
# curves of 30 points and of 1000 points. Installs Debian's python3-matplotlib
# first when it is missing (as root, or through sudo). Arguments go to
# bench/matplotlib_page.py (--runs N, --points N, --keep DIR); with --points
# only that size is run.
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

scripts/build.sh >/dev/null
case " $* " in
  *" --points "*) exec "$python" bench/matplotlib_page.py build/export_bench "$@" ;;
esac
"$python" bench/matplotlib_page.py build/export_bench --points 30 "$@"
echo
"$python" bench/matplotlib_page.py build/export_bench --points 1000 "$@"
