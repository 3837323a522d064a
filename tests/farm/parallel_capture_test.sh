#!/usr/bin/env bash
# The GNU parallel recipe on this machine: a short show's chunks joined are
# one capture's video. Skipped (77) where GNU parallel is missing.
#   parallel_capture_test.sh H7
set -uo pipefail
h7=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
repo=$(realpath "$here/../..")
parallel --version 2>/dev/null | grep -q 'GNU parallel' ||
    { echo "skipped: GNU parallel is not installed (make deps installs it)"; exit 77; }
source "$here/same_video.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

options=(-C "$repo" --size 320x240 --fps 20 --to 2500 --lossless)
"$h7" capture "${options[@]}" --video "$work/one.mp4" >/dev/null 2>"$work/one.log" || { cat "$work/one.log"; exit 1; }
if ! H7=$h7 PARALLEL_OPTIONS="--jobs 2" "$repo/tools/farm/parallel_capture.sh" "$work/joined.mp4" "${options[@]}" \
        --chunk-length 1 >"$work/run.log" 2>&1; then
    echo "FAIL: the recipe failed:"
    cat "$work/run.log" "$work"/joined.mp4.chunks/*.log 2>/dev/null | tail -40
    exit 1
fi
sameVideo "$work/one.mp4" "$work/joined.mp4" || exit 1
[ ! -e "$work/joined.mp4.chunks" ] || { echo "FAIL: the chunks' folder is left behind"; exit 1; }
echo "passed"
