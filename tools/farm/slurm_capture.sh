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
wait=()
if [ "${1:-}" = --wait ]; then wait=(--wait); shift; fi
source "$(dirname "$0")/chunk_options.sh"
here=$(cd "$(dirname "$0")" && pwd)
read -ra extra <<<"${SBATCH_OPTIONS:-}"
array=$(sbatch --parsable "${extra[@]}" --array="1-$chunkCount" --output="$chunkDir/chunk-%a.log" \
    "$here/capture_chunk.sbatch" "$h7" "$chunkDir" "${chunkOptions[@]}")
echo "capture: job $array, $chunkCount chunks (logs in $chunkDir)"
# afterok: a failed chunk leaves the join waiting for nothing, so it is dropped.
join=$(sbatch --parsable "${extra[@]}" "${wait[@]}" --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    --output="$chunkDir/join.log" "$here/join_chunks.sh" "$h7" "$video" "$chunkDir" "$chunkCount" "${joinOptions[@]}")
echo "join: job $join, into $video"
