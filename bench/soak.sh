#!/usr/bin/env bash
# Soak: the whole sample presentation captured at 30 fps by the sanitizer
# build's h7 (AddressSanitizer, LeakSanitizer at exit), with its resident
# memory (VmRSS) every 10 s of presentation time. Every world is loaded before
# the first frame, so from then on the figures should stay flat.
#
#   bench/soak.sh [H7] [PRESENTATION_DIR]   (defaults: build-test/h7 and data/'s folder, from the source tree)
#
# A frame is written (to a RAM disk) at each 10 s mark; the memory is read as
# soon as its file appears, a frame or two later. Prints the figures and
# LeakSanitizer's verdict; asserts nothing.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
h7=$(realpath "${1:-$source_dir/build-test/h7}")
presentation=$(realpath "${2:-$source_dir}")
fps=30
end=186000
scratch=$(mktemp -d /dev/shm/h7-soak.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

marks=$(seq -s, 0 10000 "$end")
# The leak check takes the suppressions the tests use: what the GL driver and
# the windowing and sound libraries keep for the life of the process.
grep -o 'leak:[^\\"]*' "$source_dir/tests/support/sanitizer_defaults.cpp" >"$scratch/suppressions"
export LSAN_OPTIONS="suppressions=$scratch/suppressions:use_tls=0:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"

started=$(date +%s)
"$h7" capture -C "$presentation" --fps "$fps" --at "$marks" --frames "$scratch/frames" \
    >/dev/null 2>"$scratch/err" &
pid=$!

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }

echo "h7 capture of the sample presentation at $fps fps under AddressSanitizer; VmRSS at each 10 s mark"
printf '%10s %10s %10s\n' "time (ms)" "RSS (MB)" "wall (s)"
first=
for ((mark = 0; mark <= end; mark += 10000)); do
    frame=$(printf '%s/frames/%07d.ppm' "$scratch" "$mark")
    until [[ -e $frame ]] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
    rss=$(rss_kb)
    [[ -n $rss ]] || break
    first=${first:-$rss}
    printf '%10d %10.1f %10d\n' "$mark" "$(awk "BEGIN { print $rss / 1024 }")" "$(($(date +%s) - started))"
    last=$rss
    rm -f "$frame"
done
status=0
wait "$pid" || status=$?
if [[ -n $first ]]; then
    awk -v a="$first" -v b="$last" 'BEGIN { printf "change from 0 s to the last mark: %+.1f MB\n", (b - a) / 1024 }'
fi
echo "h7 exit status $status"
if grep -q 'LeakSanitizer: detected memory leaks' "$scratch/err"; then
    echo "LeakSanitizer: leaks reported:"
    grep -E '^(Direct|Indirect) leak|^SUMMARY' "$scratch/err"
else
    echo "LeakSanitizer: no leaks reported"
fi
grep -E 'ERROR: AddressSanitizer' "$scratch/err" || true
