# Sourced by the farm recipes. Reads "VIDEO [h7 capture options...]" and sets:
#   h7             the h7 to run: $H7, else the one in PATH, else build/h7 of this repository
#   video          the joined video, absolute
#   chunkDir       where the chunk videos go: VIDEO.chunks/ (on storage every node sees)
#   chunkCount     how many chunks of --chunk-length (default 10) seconds cover --from to --to
#   chunkOptions   the options of every chunk's capture (without --chunk K and --video)
#   joinOptions    the options of the join (-C, --from, --to)
# Paths become absolute, so the tasks may start in any directory.
farmUsage() { echo "usage: $0 VIDEO [-C DIR] [--size WxH] [--fps N] [--from MS] [--to MS] [--chunk-length S] [--lossless]" >&2; exit 2; }

h7=${H7:-$(command -v h7 || echo "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/h7")}
h7=$(realpath "$h7")
[ $# -ge 1 ] || farmUsage
video=$(realpath -m "$1")
shift
chunkDir=$video.chunks
from=0 to=186000 chunkLength=10 directory=$PWD
chunkOptions=()
while [ $# -gt 0 ]; do
    case $1 in
        --lossless) chunkOptions+=("$1"); shift; continue ;;
        -C|--size|--fps|--from|--to|--chunk-length) [ $# -ge 2 ] || farmUsage ;;
        *) echo "$0: $1 is not an option of a farm capture" >&2; farmUsage ;;
    esac
    case $1 in
        -C) directory=$(realpath "$2") ;;
        --from) from=$2 ;;
        --to) to=$2 ;;
        --chunk-length) chunkLength=$2 ;;
        *) chunkOptions+=("$1" "$2") ;;
    esac
    shift 2
done
[[ $from =~ ^[0-9]+$ && $to =~ ^[0-9]+$ && $chunkLength =~ ^[1-9][0-9]*$ ]] && [ "$from" -le "$to" ] ||
    { echo "$0: bad --from, --to or --chunk-length" >&2; exit 2; }
chunkCount=$(((to - from + chunkLength * 1000) / (chunkLength * 1000)))
chunkOptions+=(-C "$directory" --from "$from" --to "$to" --chunk-length "$chunkLength")
joinOptions=(-C "$directory" --from "$from" --to "$to")
mkdir -p "$chunkDir"
