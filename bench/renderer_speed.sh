#!/usr/bin/env bash
# The engine's OpenGL 1.1 layer on an OpenGL ES 2.0 context against the
# system's OpenGL, on the same machine in the same run: the render benchmark
# (200,000 lit, textured triangles) and the capture of the sample show at
# 640 x 480, 30 frames per second, nothing written.
#
#   bench/renderer_speed.sh [BUILD] [TO_MS]   (defaults: this build, 186000)
#
# Run it on an optimised build (make build) from the repository root.
set -euo pipefail
build=${1:-$(dirname "$0")/..}
to=${2:-186000}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=2.0

declare -A renderMs showMs
for renderer in gl es2; do
    "$build/bench/world_render_bench" "$renderer" | tee "/tmp/renderer_speed.$$"
    renderMs[$renderer]=$(awk '/World::render \(vertex arrays\)/ { print $(NF) }' "/tmp/renderer_speed.$$")
    rm -f "/tmp/renderer_speed.$$"
    TIMEFORMAT='%R'
    wall=$({ time "$build/h7" capture --renderer "$renderer" --fps 30 --to "$to" >/dev/null 2>&1; } 2>&1)
    frames=$((to * 30 / 1000 + 1))
    showMs[$renderer]=$(awk -v w="$wall" -v f="$frames" 'BEGIN { print 1000 * w / f }')
    printf "sample show, %s: %d frames in %s s, %.2f ms a frame\n" "$renderer" "$frames" "$wall" "${showMs[$renderer]}"
done
awk -v rg="${renderMs[gl]}" -v re="${renderMs[es2]}" -v sg="${showMs[gl]}" -v se="${showMs[es2]}" 'BEGIN {
    printf "layer / system OpenGL: render benchmark %.2f x (%.1f / %.1f ms wall), sample show %.2f x (%.2f / %.2f ms) (goal <= 1.3)\n",
        re / rg, re, rg, se / sg, se, sg }'
