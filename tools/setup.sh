#!/usr/bin/env bash
# Installs what the build needs (apt-get) and builds with CMake: run builds the
# program, web the page (build-web/page), test everything with the test tools.
# Usage: tools/setup.sh run|web|test
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
want=(cmake make)
if [ "$mode" != web ]; then
  want+=(g++ pkg-config libsdl2-dev zlib1g-dev)
fi
if [ "$mode" = web ] || [ "$mode" = test ]; then
  want+=(emscripten node-acorn python3)
fi
if [ "$mode" = test ]; then
  want+=(libgtest-dev libgmock-dev libbenchmark-dev libpng-dev xvfb xauth xdotool xclip x11-apps x11-utils python3 openbox
         desktop-file-utils man-db clang libclang-rt-14-dev golly)
  # The Debian package's build and its checks (tools/package.sh, tests/package).
  want+=(build-essential debhelper dpkg-dev lintian appstream)
  # The census across machines: three hosts as network namespaces, each
  # with an sshd, GNU parallel spreading the shards (tests/hosts), and GNU
  # time for the census's peak memory.
  want+=(openssh-server openssh-client parallel iproute2 time)
  # The page's tests run in Chromium and in Firefox (Debian's ESR).
  want+=(chromium-headless-shell firefox-esr)
  # Node.js and npm for the browser tests' driver, unless another package of
  # them (which Debian's npm would conflict with) is installed already.
  command -v node >/dev/null || want+=(nodejs)
  command -v npm >/dev/null || want+=(npm)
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
# The test command's builds stop at a warning; a build for use keeps warnings
# as warnings (another compiler may warn where this one does not).
werror=()
if [ "$mode" = test ]; then werror=(-DLIFE_WERROR=ON); fi

# The page: the program compiled by emscripten, which finds its JavaScript
# parser (acorn) among Debian's Node.js modules only through NODE_PATH.
build_web() {
  local acorn
  acorn=$(dpkg -L node-acorn | grep '/acorn/package.json$' | head -n 1)
  export NODE_PATH=$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DLIFE_WINDOW=OFF -DLIFE_BENCH=OFF "${werror[@]}" >/dev/null
  cmake --build build-web -j"$jobs"
}
if [ "$mode" = web ]; then
  build_web
  exit 0
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
if [ "$mode" = test ]; then
  build_web
  # The browser tests' driver, at the versions package-lock.json records.
  bash tests/web/install_driver.sh
  cmake --build build -j"$jobs"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLIFE_SANITIZE=ON -DLIFE_WINDOW=OFF "${werror[@]}" >/dev/null
  cmake --build build-sanitize -j"$jobs"
else
  # The programs and what `cmake --install build` puts beside them.
  cmake --build build -j"$jobs" --target life life-slot icons
fi
