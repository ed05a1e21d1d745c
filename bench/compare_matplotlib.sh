#!/usr/bin/env bash
# Times the PNG export of the graph page against a matplotlib page drawing the
# same chart, alternating the two in one run, and prints the ratio. Installs
# Debian's python3-matplotlib first when it is missing (as root, or through
# sudo). Arguments go to bench/matplotlib_page.py (--runs N, --points N,
# --keep DIR).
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
exec "$python" bench/matplotlib_page.py build/export_bench "$@"
