#!/usr/bin/env bash
# Joins chunks 1 to CHUNK_COUNT of CHUNK_DIR into VIDEO and removes them: the
# job that slurm_capture.sh runs once the whole array has succeeded, and the
# last step of parallel_capture.sh.
#   join_chunks.sh H7 VIDEO CHUNK_DIR CHUNK_COUNT JOIN_OPTIONS...
#SBATCH --job-name=h7-join
set -euo pipefail
h7=$1 video=$2 chunkDir=$3 count=$4
shift 4
chunks=()
for chunk in $(seq 1 "$count"); do chunks+=("$(printf '%s/chunk-%04d.mp4' "$chunkDir" "$chunk")"); done
"$h7" join "$@" --video "$video" "${chunks[@]}"
rm -f "${chunks[@]}"
