#!/usr/bin/env bash
# One task of the array job that slurm_capture.sh submits: the capture of
# chunk $SLURM_ARRAY_TASK_ID.
#   capture_chunk.sbatch H7 CHUNK_DIR CAPTURE_OPTIONS...
#SBATCH --job-name=h7-chunk
#SBATCH --cpus-per-task=1
set -euo pipefail
h7=$1 chunkDir=$2
shift 2
# llvmpipe draws with the cores Slurm gave the task, not with every core of the node.
export LP_NUM_THREADS=${SLURM_CPUS_PER_TASK:-1}
chunk=$SLURM_ARRAY_TASK_ID
exec "$h7" capture "$@" --chunk "$chunk" --video "$(printf '%s/chunk-%04d.mp4' "$chunkDir" "$chunk")"
