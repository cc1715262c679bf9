#!/usr/bin/env bash
# Imports every pattern file of Golly's pattern collection (the golly
# package's Patterns folder, or FOLDER) with life-slot and counts how each
# went: imported cleanly, imported with a warning, refused for its size,
# refused for its format (or refused otherwise), by the file's extension.
# Scripts (.lua, .py) are left out; archives (.zip) are counted.
#
# Usage: bench/golly_collection.sh [LIFE_SLOT] [FOLDER] [--list]
#        (default: build/life-slot under the repository; --list prints each
#        file's outcome and message)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$here/build/life-slot}
folder=${2:-$(dpkg -L golly 2>/dev/null | grep -m1 '/Patterns$' || true)}
list=${3:-}
if [ ! -x "$tool" ] || [ ! -d "$folder" ]; then
  echo "usage: $0 [LIFE_SLOT] [FOLDER] [--list] (the golly package gives the folder)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find "$folder" -type f ! -name '*.lua' ! -name '*.py' | sort | while read -r file; do
  name=${file##*/}
  case $name in
    *.*.gz) ext=${name#*.} ;;
    *.*) ext=${name##*.} ;;
    *) ext=none ;;
  esac
  status=0
  message=$("$tool" import "$file" "$work/slot.dat" 2>&1 >/dev/null) || status=$?
  if [ $status -eq 0 ] && [ -z "$message" ]; then outcome=clean
  elif [ $status -eq 0 ]; then outcome=warning
  elif grep -q 'larger than\|too large\|holds at most' <<<"$message"; then outcome=size
  else outcome=format
  fi
  printf '%s\t%s\t%s\t%s\n' "$outcome" "$ext" "${file#"$folder"/}" "${message//$'\n'/ }"
done >"$work/outcomes"

if [ "$list" = --list ]; then
  cut -f1,3,4 "$work/outcomes"
fi
awk -F'\t' '
  { n[$1]++; by[$2 "\t" $1]++; exts[$2] = 1; total++ }
  END {
    printf "%d files: %d clean, %d with a warning, %d refused for size, %d refused for format\n",
           total, n["clean"], n["warning"], n["size"], n["format"]
    printf "%-8s %6s %8s %6s %7s\n", "ext", "clean", "warning", "size", "format"
    for (e in exts)
      printf "%-8s %6d %8d %6d %7d\n", e, by[e "\tclean"], by[e "\twarning"], by[e "\tsize"], by[e "\tformat"]
  }' "$work/outcomes"
