#!/usr/bin/env bash
# A capture on a Slurm cluster: an array job with one task per chunk, which
# Slurm spreads over any number of nodes as they free up, and a job that
# joins the chunks when the whole array has succeeded.
#
#   tools/farm/slurm_capture.sh [--wait] VIDEO [-C DIR] [--size WxH] [--fps N]
#       [--from MS] [--to MS] [--chunk-length S] [--lossless]
#
# h7, the presentation and VIDEO's folder must be at the same paths on every
# node (shared storage). $H7 names the h7 to run, $SBATCH_OPTIONS adds options
# to both submissions (a partition, an account, --cpus-per-task for bigger
# tasks). Prints the two job ids; with --wait, returns when the join has ended,
# with its status.
set -euo pipefail
wait=false
if [ "${1:-}" = --wait ]; then wait=true; shift; fi
source "$(dirname "$0")/chunk_options.sh"
here=$(cd "$(dirname "$0")" && pwd)
read -ra extra <<<"${SBATCH_OPTIONS:-}"
array=$(sbatch --parsable "${extra[@]}" --array="1-$chunkCount" --output="$chunkDir/chunk-%a.log" \
    "$here/capture_chunk.sbatch" "$h7" "$chunkDir" "${chunkOptions[@]}")
echo "capture: job $array, $chunkCount chunks (logs in $chunkDir)"
# afterok: a failed chunk leaves the join waiting for nothing, so it is dropped.
join=$(sbatch --parsable "${extra[@]}" --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    --output="$chunkDir/join.log" "$here/join_chunks.sh" "$h7" "$video" "$chunkDir" "$chunkCount" "${joinOptions[@]}")
echo "join: job $join, into $video"

# The join's end state; status 0 when it completed. Asked every second:
# `sbatch --wait` asks at doubling intervals of up to 32 s, which added
# half a minute to a one-minute capture. A job that Slurm no longer knows
# (after a minute of asking) is an error too.
waitForJob() {
    local state unknown=0
    while :; do
        state=$(scontrol show job -o "$1" 2>/dev/null | grep -o 'JobState=[A-Z_]*' | cut -d= -f2) || state=
        case $state in
            COMPLETED) return 0 ;;
            PENDING | CONFIGURING | RUNNING | COMPLETING | SUSPENDED | REQUEUED | REQUEUE_HOLD | RESIZING | STAGE_OUT) ;;
            "") if ((++unknown > 60)); then echo "join: Slurm does not know job $1" >&2 && return 1; fi ;;
            *) echo "join: job $1 ended $state (logs in $chunkDir)" >&2 && return 1 ;;
        esac
        sleep 1
    done
}
if $wait; then waitForJob "$join"; fi
