#!/usr/bin/env bash
# Writes a presentation SCALE times the sample into OUT: SCALE copies of the
# sample's four worlds (as separate files), 13 pictures per copy (the
# sample's five and eight more of its picture files, 208 at 16 times), and
# the sample's events for each copy against that copy's worlds and pictures,
# EVENTS times over (the colours, shared, are the sample's). The soundtrack,
# font and light picture are the sample's.
#
#   bench/grow/make_show.sh SAMPLE SCALE OUT [EVENTS]
#
# SAMPLE is the folder holding the sample's data/ (the repository root).
# Scripts run from about 170 lines (1 time) to 10,000 (16 times, EVENTS 4);
# the worlds take 1.5 MB per copy.
set -euo pipefail
sample=$1/data
scale=$2
out=$3
events=${4:-1}
rm -rf "$out"
mkdir -p "$out/data/worlds"
cp "$sample/1.mp3" "$sample/font.jpg" "$sample/licht.jpg" "$out/data/"
cp -r "$sample/pictures" "$sample/textures" "$out/data/"
for ((k = 0; k < scale; k++)); do
    for world in "$sample"/worlds/*.h7w; do cp "$world" "$out/data/worlds/c${k}_$(basename "$world")"; done
done

awk -v scale="$scale" -v events="$events" '
    # The line with its first number (an index) moved on by `by`.
    function shifted(line, by,    f) { split(line, f, " "); sub(/^[^ ]+ [0-9]+/, f[1] " " (f[2] + by), line); return line }
    BEGIN { pictures[0] = "title"; pictures[1] = "interlude"; pictures[2] = "end"; pictures[3] = "porthole" }
    /^#/ || NF == 0 { next }
    $1 == "createScene" { split($3, path, "/"); worlds[++worldCount] = path[length(path)]; next }
    $1 == "loadImage" || $1 == "loadMaskedImage" { images[++imageCount] = $0; next }
    $1 == "configureTag" { tags[++tagCount] = $0; next }
    $1 == "createColorRGB" || $1 == "cameraLens" { shared[++sharedCount] = $0; next }
    { timeline[++eventCount] = $0 }
    END {
        for (k = 0; k < scale; k++) {
            for (w = 1; w <= worldCount; w++) printf "createScene %d data/worlds/c%d_%s\n", w - 1 + 4 * k, k, worlds[w]
            for (i = 1; i <= imageCount; i++) print shifted(images[i], 13 * k)
            for (extra = 5; extra < 13; extra++)
                printf "loadImage %d data/pictures/%s.jpg\n", 13 * k + extra, pictures[extra % 4]
            if (k == 0) for (c = 1; c <= sharedCount; c++) print shared[c]
            for (t = 1; t <= tagCount; t++) print shifted(tags[t], 4 * k)
        }
        for (k = 0; k < scale; k++)
            for (r = 0; r < events; r++)
                for (e = 1; e <= eventCount; e++) {
                    split(timeline[e], f, " ")
                    if (f[1] == "playScene" || f[1] == "useCamera" || f[1] == "resetAnim") print shifted(timeline[e], 4 * k)
                    else if (f[1] == "drawPicture" || f[1] == "drawFullscreenPicture") print shifted(timeline[e], 13 * k)
                    else print timeline[e]
                }
    }
' "$sample/errortest.qms" >"$out/data/errortest.qms"
