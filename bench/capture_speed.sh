#!/usr/bin/env bash
# Capture speed of the sample presentation at 60 frames per second, at each
# size: frames drawn per second with nothing written and with the video
# encoded (at 640 x 480 also with every frame written as a PPM to a RAM disk),
# each against real time; then how the processor time per frame grows with
# the pixel count.
#
#   [BEFORE=OLDER_H7] bench/capture_speed.sh [H7] [TO_MS] [SIZE...]
#       (defaults: the h7 beside this build, 186000, 640x480 1280x960 1920x1080)
#
# BEFORE names an older h7 (a build of an earlier commit) that runs each case
# right after this one, for a before and after on the same load: the
# processor time per frame is the figure to compare on a shared machine, the
# load average (of the last minute, at each case's end) says how far to trust
# the wall times. Run it on an optimised build (make build); the frames are
# only timed, not kept.
set -euo pipefail
h7=${1:-$(dirname "$0")/../h7}
before=${BEFORE:-}
to=${2:-186000}
if [ $# -gt 2 ]; then sizes=("${@:3}"); else sizes=(640x480 1280x960 1920x1080); fi
fps=60
frames=$((to * fps / 1000 + 1))
scratch=$(mktemp -d /dev/shm/h7-bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
declare -A cpuPerFrame

# Wall time against real time, and the processor time of h7 and its ffmpeg:
# on a shared machine the second shows what the capture itself costs.
timeCapture() {  # timeCapture H7 SIZE LABEL [OPTIONS...]: prints the case's line, sets cpu
    local binary=$1 size=$2 label=$3
    shift 3
    local TIMEFORMAT='%R %U %S' times wall user system
    times=$({ time "$binary" capture --size "$size" --fps "$fps" --to "$to" "$@" >/dev/null 2>"$scratch/err"; } 2>&1) ||
        { cat "$scratch/err" >&2; exit 1; }
    read -r wall user system <<<"$times"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
    awk -v label="$label" -v wall="$wall" -v cpu="$cpu" -v frames="$frames" -v seconds="$((to / 1000))" \
        -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
            printf "%-32s %6.1f s %6.1f frames/s %5.2f x real time   cpu %6.1f s %6.1f frames/cpu-s   load %s\n",
                label, wall, frames / wall, seconds / wall, cpu, frames / cpu, load }'
    rm -rf "$scratch/frames" "$scratch/video.mp4"
}

run() {  # run SIZE LABEL [OPTIONS...]
    local size=$1 label=$2 now
    shift 2
    timeCapture "$h7" "$size" "$size $label" "$@"
    now=$cpu
    cpuPerFrame["$size $label"]=$(awk -v c="$cpu" -v f="$frames" 'BEGIN { print c / f }')
    [ -n "$before" ] || return 0
    timeCapture "$before" "$size" "  before" "$@"
    awk -v now="$now" -v old="$cpu" 'BEGIN { printf "  %.2f x the frames per processor-second of before\n", old / now }'
}

echo "h7 capture of $((to / 1000)) s of presentation at $fps fps ($frames frames), $(nproc) cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in "${sizes[@]}"; do
    run "$size" "nothing written"
    [ "$size" != 640x480 ] || run "$size" "--frames on /dev/shm" --frames "$scratch/frames"
    run "$size" "--video" --video "$scratch/video.mp4"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Processor time per frame against the first size's, beside the growth of the
# drawable's pixels and of the 4:3 picture's (the bars cost only a clear).
echo
echo "growth against ${sizes[0]}: processor time per frame, drawable pixels, picture pixels"
base=${sizes[0]}
for size in "${sizes[@]}"; do
    awk -v size="$size" -v base="$base" -v plain="${cpuPerFrame["$size nothing written"]}" \
        -v plainBase="${cpuPerFrame["$base nothing written"]}" -v video="${cpuPerFrame["$size --video"]}" \
        -v videoBase="${cpuPerFrame["$base --video"]}" 'BEGIN {
            split(size, s, "x"); split(base, b, "x")
            pictureHeight = (s[1] * 3 >= s[2] * 4) ? s[2] : int(s[1] * 3 / 4)
            basePictureHeight = (b[1] * 3 >= b[2] * 4) ? b[2] : int(b[1] * 3 / 4)
            printf "%-10s nothing written %5.2f x   --video %5.2f x   drawable %5.2f x   picture %5.2f x\n",
                size, plain / plainBase, video / videoBase, (s[1] * s[2]) / (b[1] * b[2]),
                (pictureHeight * pictureHeight) / (basePictureHeight * basePictureHeight) }'
done
