#!/usr/bin/env bash
# Builds the Debian package of life and life-slot with Debian's own tools
# (dpkg-buildpackage, debhelper's CMake support, debian/) into build-deb/,
# or into OUT: life_VERSION_ARCH.deb with its source package beside it.
# The build works on a copy of the checkout inside OUT, since
# dpkg-buildpackage writes its results into the parent of the source folder;
# nothing is written outside OUT. The version is the project's own
# (project() in CMakeLists.txt, what `life-slot --version` prints), which
# debian/changelog and the metainfo's release must name.
# Usage: tools/package.sh [OUT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$here/build-deb}")

for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: apt-get install dpkg-dev debhelper (tools/setup.sh test installs them)" >&2
        exit 1
    }
done

if ! unmet=$(dpkg-checkbuilddeps "$here/debian/control" 2>&1); then
    echo "$unmet" >&2
    echo "install them with apt-get (tools/setup.sh test does), then try again" >&2
    exit 1
fi

version=$(sed -n 's/^project(life VERSION \([0-9][0-9.]*\) .*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }
changelog=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$here"/desktop/*.metainfo.xml | head -n 1)
stale=()
[ "$changelog" = "$version" ] || stale+=("debian/changelog names $changelog")
[ "$release" = "$version" ] || stale+=("the metainfo's latest release is ${release:-missing}")
if [ ${#stale[@]} -gt 0 ]; then
    echo "the project's version is $version, but ${stale[*]/%/;}" \
         "give them an entry for $version (dch -v $version; a <release> first in desktop/*.metainfo.xml)" >&2
    exit 1
fi

# The source: the files git knows of and the new ones it does not ignore, as
# they are in the checkout; without git, everything but the build folders.
source=$out/life-$version
# Only what an earlier build left in OUT goes: OUT may be a folder of the user's.
rm -rf "$source"
rm -f "$out"/life_* "$out"/life-dbgsym_* "$out/build.log"
mkdir -p "$source"
echo "copying the source into $source"
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$here" && git ls-files -z --cached --others --exclude-standard |
         while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
         tar --null -T - -cf -) | tar -C "$source" -xf -
else
    (cd "$here" && tar --exclude='./build*' --exclude=./.git --exclude=./tests/web/node_modules \
         --exclude='save[0-9].dat' --exclude='*.tmp' -cf - .) | tar -C "$source" -xf -
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
echo "building life $version with dpkg-buildpackage ($jobs jobs; the log is $out/build.log)"
if ! (cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
          dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
fi
rm -rf "$source"
deb=$(ls "$out"/life_"$version"_*.deb)
echo "built $deb ($(du -k "$deb" | cut -f1) KB)"
echo "depends on: $(dpkg-deb -f "$deb" Depends)"
