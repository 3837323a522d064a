#!/usr/bin/env bash
# Parallel capture of the sample presentation: how soon a capture from late in
# the show writes its first frame, and one whole capture against N segments
# captured side by side (xargs -P) and joined with ffmpeg's concat, with a
# check that the joined video decodes to the same frames.
#
#   bench/parallel_capture.sh [H7] [N] [TO_MS] [FPS]
#       (defaults: the h7 beside this build, the number of cores, 186000, 30)
#
# Run it from the repository root on an optimised build (make build).
set -euo pipefail
h7=$(realpath "${1:-$(dirname "$0")/../h7}")
n=${2:-$(nproc)}
to=${3:-186000}
fps=${4:-30}
scratch=$(mktemp -d /dev/shm/h7-parallel.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

seconds() { local TIMEFORMAT=%R; { time "$@" >/dev/null 2>"$scratch/err"; } 2>&1 || { cat "$scratch/err" >&2; exit 1; }; }

echo "capture start: the first frame of a capture from 180 s (loading included)"
echo "  --at 180000: $(seconds "$h7" capture --fps 60 --at 180000 --frames "$scratch/start") s"

echo "$((to / 1000)) s at $fps fps, lossless video, $(nproc) cores"
single=$(seconds "$h7" capture --fps "$fps" --to "$to" --lossless --video "$scratch/single.mp4")
echo "  one capture:             $single s"
parallel=$(seconds bash -c "
    seq 1 $n | xargs -P $n -I K '$h7' capture --fps $fps --to $to --lossless --segment K/$n --video '$scratch/part-K.mp4'
    for k in \$(seq 1 $n); do echo \"file '$scratch/part-\$k.mp4'\"; done > '$scratch/parts.txt'
    ffmpeg -v error -f concat -safe 0 -i '$scratch/parts.txt' -c copy '$scratch/joined.mp4'")
echo "  $n segments in parallel:  $parallel s (joined)"
awk -v a="$single" -v b="$parallel" 'BEGIN { printf "  speed-up %.2f x\n", a / b }'

digests() { ffmpeg -v error -i "$1" -map 0:v -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }'; }
if cmp -s <(digests "$scratch/single.mp4") <(digests "$scratch/joined.mp4"); then
    echo "  the joined video decodes to the frames of the single capture ($(digests "$scratch/joined.mp4" | wc -l) frames)"
else
    echo "  THE JOINED VIDEO DIFFERS from the single capture" >&2
    exit 1
fi
