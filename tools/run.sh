#!/usr/bin/env bash
# Builds the program and starts it in FOLDER (default: the current directory),
# where its slot files save0.dat .. save9.dat are kept, with the program's
# options after it (life --help lists them).
# Usage: tools/run.sh [FOLDER [OPTION...]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$PWD}
[ $# -gt 0 ] && shift
"$here/tools/setup.sh" run
mkdir -p "$folder"
cd "$folder"
exec "$here/build/life" "$@"
