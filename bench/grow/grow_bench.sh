#!/usr/bin/env bash
# How the cost of a presentation grows with its size: shows 1, 4 and 16 times
# the sample (make_show.sh), and one of 16 times with its events four times
# over (10,000 script lines), each timed with h7 capture:
#   start-up   the run of `--at 0`, which ends with the first frame
#   memory     the peak resident memory of the run below
#   frame      processor time per frame drawn from 60 to 66 s at 30 fps,
#              less the run to 60 s that precedes those frames
# Each figure is the median of RUNS runs; the last columns divide the growth
# against the first show by the growth of the content (worlds and pictures
# for start-up and memory, events for the frame): 1.0 is linear.
#
#   bench/grow/grow_bench.sh [SAMPLE] [RUNS] [SCALE[xEVENTS]...]
#       (defaults: the current directory, 3, 1 4 16 16x4)
#
# Run from the build folder (build/bench/grow_bench); the shows are written
# into its bench/grow/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sample=$(cd "${1:-.}" && pwd)
runs=${2:-3}
if [ $# -gt 2 ]; then shows=("${@:3}"); else shows=(1 4 16 16x4); fi
h7=${H7_BUILD:-$here/..}/h7
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# timed NAME ARGS...: appends "wall cpu kb" of `h7 capture ARGS` to $scratch/NAME.
timed() {
    local name=$1
    shift
    local start=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$scratch/time" "$h7" capture "$@" >/dev/null 2>"$scratch/err" ||
        { cat "$scratch/err" >&2; exit 1; }
    local wall=$(( ($(date +%s%N) - start) / 1000 ))
    awk -v w="$wall" '{ print w / 1e6, $1 + $2, $3 }' "$scratch/time" >>"$scratch/$name"
}
column() { awk -v c="$2" '{ print $c }' "$scratch/$1" | median; }

printf "%-7s %6s %7s %5s %9s %9s %8s %9s   %s\n" show lines worlds MB start-s start-cpu peak-MB frame-ms \
    "growth/size: start memory frame"
for show in "${shows[@]}"; do
    scale=${show%x*}
    events=1
    [ "$show" = "$scale" ] || events=${show#*x}
    dir=$here/grow/show$show
    "$here/grow/make_show.sh" "$sample" "$scale" "$dir" "$events"
    rm -f "$scratch"/start "$scratch"/span "$scratch"/before
    for ((run = 0; run < runs; run++)); do
        timed start -C "$dir" --at 0 --frames "$scratch/frames"
        timed before -C "$dir" --fps 30 --at 60000 --frames "$scratch/frames"
        timed span -C "$dir" --fps 30 --from 60000 --to 66000
    done
    lines=$(grep -c . "$dir/data/errortest.qms")
    megabytes=$(du -sm "$dir/data/worlds" | cut -f1)
    startWall=$(column start 1)
    startCpu=$(column start 2)
    peak=$(column span 3)
    frameMs=$(awk -v s="$(column span 2)" -v b="$(column before 2)" 'BEGIN { print (s - b) / 180 * 1000 }')
    [ -n "${base:-}" ] || base="$scale $startCpu $peak $frameMs $((scale * events))"
    awk -v show="$show" -v lines="$lines" -v worlds="$((4 * scale))" -v mb="$megabytes" -v wall="$startWall" \
        -v cpu="$startCpu" -v kb="$peak" -v frame="$frameMs" -v scale="$scale" -v events="$((scale * events))" -v base="$base" 'BEGIN {
            split(base, b, " ")
            growth = scale / b[1]
            printf "%-7s %6d %7d %5d %9.3f %9.2f %8.0f %9.2f   %5.2f %6.2f %5.2f\n", show, lines, worlds, mb, wall, cpu,
                kb / 1024, frame, cpu / b[2] / growth, kb / b[3] / growth, frame / b[4] / (events / b[5]) }'
done
