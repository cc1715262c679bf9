#!/usr/bin/env bash
# Kills a save at random moments and looks at what it leaves: a process saves
# slot 0 over and over with the program's own save (bench/save_kill_probe.cpp)
# and is killed with SIGKILL after a random 0-40 ms, TRIALS times, in a folder
# on the disk and in one on tmpfs (/dev/shm). After each kill the slot must be
# one of the two fields whole: anything else counts as damaged. Then it counts
# the temporary files left behind and, once they are older than the five
# seconds a save in another copy may need to lock its own, how many the next
# save of the slot leaves (the next start itself reads only save0.dat).
# Usage: bench/save_kill.sh [TRIALS] [DISK_FOLDER]   (build/ must be built)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:-300}
disk_parent=${2:-${TMPDIR:-/tmp}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe="$here/build/bench/save_kill_probe"
[ -x "$probe" ] || { echo "no $probe (is build/ built?)" >&2; exit 1; }
"$probe" refs "$work" || exit 1

run_trials()  # FOLDER NAME
{
    local dir=$1 name=$2 i pid damaged=0 a=0 b=0
    : >"$work/seen-$name"
    mkdir -p "$dir"
    (cd "$dir" && "$probe" once) || return 1
    local per_save
    per_save=$(cd "$dir" && "$probe" time 200)
    for i in $(seq "$trials"); do
        (cd "$dir" && exec "$probe" loop) &
        pid=$!
        sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        if cmp -s "$dir/save0.dat" "$work/a.ref"; then a=$((a + 1))
        elif cmp -s "$dir/save0.dat" "$work/b.ref"; then b=$((b + 1))
        else damaged=$((damaged + 1)); fi
        find "$dir" -maxdepth 1 -name 'save0.dat.*.tmp' >>"$work/seen-$name"
    done
    # Every temporary name is new, so the names seen after the kills count
    # the kills that left a file behind (the saves in later trials remove
    # those over five seconds old).
    local left_by_kills left
    left_by_kills=$(sort -u "$work/seen-$name" | wc -l)
    left=$(find "$dir" -maxdepth 1 -name 'save0.dat.*.tmp' | wc -l)
    local slots
    slots=$(find "$dir" -maxdepth 1 -name 'save[0-9].dat' | wc -l)
    sleep 6
    (cd "$dir" && "$probe" once) || return 1
    local after
    after=$(find "$dir" -maxdepth 1 -name 'save0.dat.*.tmp' | wc -l)
    echo "$name: $trials kills, slot damaged $damaged times (whole field a $a, b $b);" \
         "kills that left a temporary file $left_by_kills, still there at the end $left, slot files $slots;" \
         "the next save 6 s later left $after;" \
         "one save takes $per_save us"
    rm -rf "$dir"
}

run_trials "$(mktemp -d "$disk_parent/save-kill-XXXXXX")" "disk-$(df --output=fstype "$disk_parent" | tail -1 | tr -d ' ')"
if [ -d /dev/shm ]; then
    run_trials "$(mktemp -d /dev/shm/save-kill-XXXXXX)" "tmpfs"
fi
