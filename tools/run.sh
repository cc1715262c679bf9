#!/usr/bin/env bash
# Builds the program and starts it in FOLDER (default: the current directory),
# where its slot files save0.dat .. save9.dat are kept.
# Usage: tools/run.sh [FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$PWD}
"$here/tools/setup.sh" run
mkdir -p "$folder"
cd "$folder"
exec "$here/build/life"
