#!/bin/sh
# The player in a web page against the desktop: each step of the start to the
# show's first frame, the shader programs built, a second visit from the
# service worker, and the frame time in headless Chromium (bench/web_speed.mjs), the
# desktop's frame time through the OpenGL ES 2.0 layer (h7 capture, offscreen,
# 300 frames drawn from 20 s on, less the replay before them), and what the
# page downloads: the player's scripts and WebAssembly compressed (goal under
# 1 MB) and the presentation beside it.
# Usage: bench/web_speed.sh [WEB_BUILD [BUILD]]   (after make web and make build)
set -eu
web=${1:-build-web}
build=${2:-build}
here=$(dirname "$0")

node "$here/web_speed.mjs" "$web"

seconds() {  # seconds TO: the time h7 capture takes to draw the frames from 20 s to TO
    start=$(date +%s.%N)
    SDL_AUDIODRIVER=dummy "$build/h7" capture --renderer es2 --from 20000 --to "$1" >/dev/null 2>&1
    echo "$(date +%s.%N) - $start" | bc
}
one=$(seconds 20000)
many=$(seconds 25000)
echo "desktop es2: $(echo "scale=2; ($many - $one) * 1000 / 300" | bc) ms a frame (offscreen, 640x480, drawn as fast as it goes)"

for file in index.html helix7.js helix7.wasm mp3_pieces.js service_worker.js; do
    echo "download: $file $(wc -c < "$web/$file") bytes, $(gzip -9 < "$web/$file" | wc -c) with gzip -9"
done
total=$(cat "$web/index.html" "$web/helix7.js" "$web/helix7.wasm" "$web/mp3_pieces.js" "$web/service_worker.js" | gzip -9 | wc -c)
echo "download: the player $total bytes with gzip -9 (goal under 1048576)"
echo "download: the presentation $(du -L -b -s "$web/data" | cut -f1) bytes in $(wc -l < "$web/files.txt") files"
