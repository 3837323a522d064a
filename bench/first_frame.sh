#!/usr/bin/env bash
# How soon the first frame of a presentation is there: in `h7 capture --at 0`
# (the whole run, which ends with that frame) and in the player (to the swap
# that shows it, offscreen, on SDL's dummy sound driver), each the median of
# RUNS runs, with the capture's peak resident memory.
#
#   bench/first_frame.sh [DIR] [RUNS]   (defaults: the current directory, 7)
#
# DIR holds the presentation's data/; `make bench` runs it from the
# repository root, on the sample presentation. H7_BUILD=FOLDER times the h7
# and helix7 of another build (the probe stays this build's).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-.}" && pwd)
runs=${2:-7}
h7=${H7_BUILD:-$here/..}/h7
player=${H7_BUILD:-$here/..}/helix7
probe=$here/lib/first_frame_probe.so
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

nowNs() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The loading screens come first, one per world the script declares.
worlds=$(grep -c '^createScene' "$dir/data/errortest.qms" || true)

for ((run = 0; run < runs; run++)); do
    start=$(nowNs)
    /usr/bin/time -f '%M %U %S' -o "$scratch/time" "$h7" capture -C "$dir" --at 0 --frames "$scratch/frames" \
        >/dev/null 2>"$scratch/err" || { cat "$scratch/err" >&2; exit 1; }
    echo $(( ($(nowNs) - start) / 1000 )) >>"$scratch/capture"
    read -r kb user system <"$scratch/time"
    echo "$kb" >>"$scratch/capture_rss"
    awk -v u="$user" -v s="$system" 'BEGIN { print u + s }' >>"$scratch/capture_cpu"

    start=$(nowNs)
    H7_PROBE_SWAP=$((worlds + 1)) LD_PRELOAD=$probe "$player" --window "$dir" >/dev/null 2>"$scratch/err" || true
    swapped=$(sed -n 's/^first frame swapped at //p' "$scratch/err")
    [ -n "$swapped" ] || { echo "first_frame: the player showed no frame" >&2; cat "$scratch/err" >&2; exit 1; }
    echo $(( (swapped - start) / 1000 )) >>"$scratch/player"
    sed -n 's/^main thread cpu //p' "$scratch/err" >>"$scratch/player_cpu"
done

echo "first frame of $dir, median of $runs runs, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
awk -v us="$(median <"$scratch/capture")" -v kb="$(median <"$scratch/capture_rss")" -v cpu="$(median <"$scratch/capture_cpu")" \
    'BEGIN { printf "h7 capture --at 0   %6.3f s   cpu %5.2f s   peak resident %5.0f MB\n", us / 1e6, cpu, kb / 1024 }'
awk -v us="$(median <"$scratch/player")" -v cpu="$(median <"$scratch/player_cpu")" \
    'BEGIN { printf "helix7 --window     %6.3f s   main thread cpu %5.2f s (to the swap of the first frame)\n", us / 1e6, cpu }'
