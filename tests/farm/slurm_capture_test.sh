#!/usr/bin/env bash
# The Slurm recipe for real: a one-node cluster started on this machine runs
# the array job of a short show's chunks and the dependent join, and the
# joined video is one capture's. Skipped (77) where Slurm or munge is missing.
#   slurm_capture_test.sh H7
set -uo pipefail
h7=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
repo=$(realpath "$here/../..")
for program in sbatch slurmctld slurmd munged mungekey; do
    command -v "$program" >/dev/null || { echo "skipped: $program is not installed (make deps installs slurm-wlm and munge)"; exit 77; }
done
source "$repo/tools/farm/one_node_slurm.sh"
source "$here/same_video.sh"
work=$(mktemp -d)
trap 'stopSlurm; rm -rf "$work"' EXIT

# 2.5 s of the sample show in chunks of 1 s: two whole chunks and a short last one.
options=(-C "$repo" --size 320x240 --fps 20 --to 2500 --lossless)
"$h7" capture "${options[@]}" --video "$work/one.mp4" >/dev/null 2>"$work/one.log" || { cat "$work/one.log"; exit 1; }

startSlurm 2 || exit 1
started=$SECONDS
if ! H7=$h7 timeout 300 "$repo/tools/farm/slurm_capture.sh" --wait "$work/joined.mp4" "${options[@]}" --chunk-length 1; then
    echo "FAIL: the Slurm jobs did not end well within 300 s"
    cat "$work"/joined.mp4.chunks/*.log "$slurmDir/slurmctld.log" 2>/dev/null | tail -40
    exit 1
fi
echo "the array of 3 chunks and the join took $((SECONDS - started)) s"
sameVideo "$work/one.mp4" "$work/joined.mp4" || exit 1
[ -z "$(ls "$work/joined.mp4.chunks"/*.mp4 2>/dev/null)" ] || { echo "FAIL: the join left the chunks behind"; exit 1; }

# A chunk that fails cancels the join, and --wait says so with a failure at
# once rather than at Slurm's next doubling of its polling interval.
started=$SECONDS
if H7=/bin/false timeout 120 "$repo/tools/farm/slurm_capture.sh" --wait "$work/failed.mp4" "${options[@]}" \
    --chunk-length 1 >/dev/null 2>"$work/failed.log"; then
    echo "FAIL: --wait succeeded although every chunk failed"
    exit 1
fi
grep -q "ended CANCELLED" "$work/failed.log" || { echo "FAIL: no word of the cancelled join:"; cat "$work/failed.log"; exit 1; }
[ ! -e "$work/failed.mp4" ] || { echo "FAIL: a video was written from failed chunks"; exit 1; }
echo "the failed array was reported after $((SECONDS - started)) s"
echo "passed"
