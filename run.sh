#!/usr/bin/env bash
# Builds Velastra, puts the shipped databases in place when the database
# folder has none, and starts the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
dbdir="${XDG_DATA_HOME:-$HOME/.local/share}/Morvane/Database"
mkdir -p "$dbdir"
if ! ls "$dbdir"/*.mdb >/dev/null 2>&1; then
    cp build/databases/*.mdb "$dbdir"/
    echo "Shipped databases copied to $dbdir"
fi
exec build/velastra "$@"
