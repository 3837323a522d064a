#!/usr/bin/env bash
# A capture through GNU parallel: one job per chunk, on this machine or on
# several (--sshlogin), then the join here.
#
#   tools/farm/parallel_capture.sh VIDEO [-C DIR] [--size WxH] [--fps N]
#       [--from MS] [--to MS] [--chunk-length S] [--lossless]
#
# $PARALLEL_OPTIONS goes to parallel, e.g. "--jobs 4" or
# "--sshlogin 2/render1,2/render2,:" (two jobs on each of two hosts and the
# default on this one); h7, the presentation and VIDEO's folder must then be at
# the same paths on every host (shared storage). $H7 names the h7 to run.
set -euo pipefail
source "$(dirname "$0")/chunk_options.sh"
read -ra extra <<<"${PARALLEL_OPTIONS:-}"
cores=$(nproc)
# Unless told, one job per core, each drawing with one core's worth of llvmpipe threads.
[ ${#extra[@]} -gt 0 ] || extra=(--jobs "$cores")
# The command goes through a shell on each host: every word is quoted for it.
command=$(printf '%q ' env LP_NUM_THREADS="${LP_NUM_THREADS:-1}" "$h7" capture "${chunkOptions[@]}")
parallel --halt now,fail=1 "${extra[@]}" \
    "$command --chunk {} --video $(printf %q "$chunkDir")/chunk-\$(printf %04d {}).mp4 > $(printf %q "$chunkDir")/chunk-{}.log 2>&1" \
    ::: $(seq 1 "$chunkCount")
"$(dirname "$0")/join_chunks.sh" "$h7" "$video" "$chunkDir" "$chunkCount" "${joinOptions[@]}"
rm -rf "$chunkDir"
