#!/usr/bin/env bash
# Capture at scale on this machine: one capture against the same capture cut
# into chunks and run by `h7 capture --jobs N`, by a Slurm array job on a
# one-node cluster started here (root and slurm-wlm needed, else left out) and
# by GNU parallel, each joined; then what a chunk costs (the replay to its
# start, loading, the encoder's start) against its length.
#
#   bench/parallel_capture.sh [H7] [TO_MS] [SIZE] [FPS] [N]
#       (defaults: the h7 beside this build, 186000, 1280x960, 30, the number of cores)
#
# Run it from the repository root on an optimised build (make build). Wall
# times are only meaningful on a machine nobody else is using: the load
# average is printed before and after, and the processor time beside each
# figure that has one.
set -euo pipefail
h7=$(realpath "${1:-$(dirname "$0")/../h7}")
to=${2:-186000}
size=${3:-1280x960}
fps=${4:-30}
n=${5:-$(nproc)}
repo=$PWD
[ -x "$repo/tools/farm/slurm_capture.sh" ] || { echo "$0: run it from the repository root" >&2; exit 2; }
scratch=$(mktemp -d /dev/shm/h7-parallel.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
options=(-C "$repo" --size "$size" --fps "$fps" --to "$to")

# "WALL CPU" of a command (CPU: its own and its children's, user and system).
timed() {
    local TIMEFORMAT='%R %U %S' times
    times=$({ time "$@" >/dev/null 2>"$scratch/err"; } 2>&1) || { cat "$scratch/err" >&2; exit 1; }
    awk '{ printf "%s %.1f\n", $1, $2 + $3 }' <<<"$times"
}
report() {  # report LABEL "WALL CPU" [BASE_WALL]
    awk -v label="$1" -v base="${3:-}" '{
        printf "  %-34s %7.1f s", label, $1
        if ($2 != "") printf "   cpu %7.1f s", $2
        if (base != "") printf "   speed-up %.2f x", base / $1
        printf "\n" }' <<<"$2"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)   ($(nproc) cores)"
echo "capture start: the first frame of a capture from 180 s (loading included)"
report "--at 180000" "$(timed "$h7" capture -C "$repo" --fps 60 --at 180000 --frames "$scratch/start")"

echo "$((to / 1000)) s of the sample show at $size, $fps fps, video"
one=$(timed "$h7" capture "${options[@]}" --video "$scratch/one.mp4")
report "one capture" "$one"
base=${one%% *}
report "--jobs $n (chunks of 10 s)" "$(timed "$h7" capture "${options[@]}" --jobs "$n" --video "$scratch/jobs.mp4")" "$base"
if command -v parallel >/dev/null; then
    report "GNU parallel, $n jobs" "$(H7=$h7 PARALLEL_OPTIONS="--jobs $n" timed "$repo/tools/farm/parallel_capture.sh" \
        "$scratch/parallel.mp4" "${options[@]}")" "$base"
fi
if command -v slurmctld >/dev/null && [ "$(id -u)" = 0 ]; then
    source "$repo/tools/farm/one_node_slurm.sh"
    # Called where errexit does not apply: the daemons' wait reports the
    # signal that ended them, which would otherwise end this script.
    trap 'stopSlurm || true; rm -rf "$scratch"' EXIT
    startSlurm "$(nproc)"
    slurm=$(H7=$h7 timed "$repo/tools/farm/slurm_capture.sh" --wait "$scratch/slurm.mp4" "${options[@]}")
    report "Slurm array on one node" "${slurm%% *}" "$base"
    stopSlurm || true
fi

# One worker, so the processor time is the chunks' own: its growth over one
# capture's, spread over the chunks, is what each chunk costs.
echo "chunk length against overhead: 30 s at 640x480, 60 fps, one chunk at a time"
short=(-C "$repo" --size 640x480 --fps 60 --to 29999)
whole=$(timed "$h7" capture "${short[@]}" --video "$scratch/whole.mp4")
report "one capture" "$whole"
for length in 1 2 5 10; do
    chunked=$(timed "$h7" capture "${short[@]}" --jobs 1 --chunk-length "$length" --video "$scratch/chunked.mp4")
    awk -v label="chunks of $length s" -v whole="$whole" -v count=$((30 / length)) '{
        split(whole, w, " ")
        printf "  %-34s %7.1f s   cpu %7.1f s   %.2f cpu-s per chunk over one capture\n",
            label, $1, $2, ($2 - w[2]) / count }' <<<"$chunked"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
