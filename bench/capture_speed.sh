#!/usr/bin/env bash
# Capture speed of the sample presentation at 640 x 480, 60 frames per second:
# frames drawn per second with nothing written, with every frame written as a
# PPM to a RAM disk, and with the video encoded, each against real time.
#
#   bench/capture_speed.sh [H7] [TO_MS]     (defaults: the h7 beside this build, 186000)
#
# Run it on an optimised build (make build); the frames are only timed, not kept.
set -euo pipefail
h7=${1:-$(dirname "$0")/../h7}
to=${2:-186000}
fps=60
frames=$((to * fps / 1000 + 1))
scratch=$(mktemp -d /dev/shm/h7-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Wall time against real time, and the processor time of h7 and its ffmpeg:
# on a shared machine the second shows what the capture itself costs.
run() {
    local label=$1
    shift
    local TIMEFORMAT='%R %U %S' times
    times=$({ time "$h7" capture --fps "$fps" --to "$to" "$@" >/dev/null 2>"$scratch/err"; } 2>&1) ||
        { cat "$scratch/err" >&2; exit 1; }
    read -r wall user system <<<"$times"
    awk -v label="$label" -v wall="$wall" -v cpu="$(awk "BEGIN { print $user + $system }")" -v frames="$frames" \
        -v seconds="$((to / 1000))" 'BEGIN {
            printf "%-22s %6.1f s %6.1f frames/s %5.2f x real time   cpu %6.1f s %6.1f frames/cpu-s\n",
                label, wall, frames / wall, seconds / wall, cpu, frames / cpu }'
    rm -rf "$scratch/frames" "$scratch/video.mp4"
}

echo "h7 capture of $((to / 1000)) s of presentation at $fps fps ($frames frames), $(nproc) cores"
run "nothing written"
run "--frames on /dev/shm" --frames "$scratch/frames"
run "--video" --video "$scratch/video.mp4"
