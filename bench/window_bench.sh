#!/usr/bin/env bash
# The window backend's poll under Xvfb: the cost of a poll with nothing due
# and of one that presents, with the renderer the program picks and with
# each renderer forced through SDL's own SDL_RENDER_DRIVER (forced "software" keeps
# SDL's GL-backed window surface, which the program's choice turns off).
# CPU is that of the whole process (OpenGL in software runs worker threads).
# Usage: bench/window_bench.sh [BUILD_DIR]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
program="$build/bench/window_poll_sdl_bench"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
. "$here/tests/window/lib.sh"
window_test_begin "$build/life" "$here"
start_xvfb 1280x1024x24
for renderer in "" software opengl opengles2; do
    echo "=== renderer: ${renderer:-as the program picks it}"
    SDL_RENDER_DRIVER=$renderer "$program" --benchmark_min_time=0.5 2>&1 |
        grep -E "renderer:|^BM_"
done
