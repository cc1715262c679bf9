#!/usr/bin/env bash
# Installs what the build needs (apt-get) and builds with CMake.
# Usage: tools/setup.sh run|test
set -euo pipefail
cd "$(dirname "$0")/.."

want=(g++ cmake make pkg-config libsdl2-dev)
if [ "${1:-run}" = test ]; then
  want+=(libgtest-dev libgmock-dev libbenchmark-dev libpng-dev xvfb xauth xdotool x11-apps x11-utils python3 openbox
         desktop-file-utils man-db)
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run this, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-run}" = test ]; then
  cmake --build build -j"$jobs"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLIFE_SANITIZE=ON -DLIFE_WINDOW=OFF >/dev/null
  cmake --build build-sanitize -j"$jobs"
else
  cmake --build build -j"$jobs" --target life
fi
