#!/usr/bin/env bash
# Soak: the whole sample presentation captured at 30 fps by the sanitizer
# build's h7 (AddressSanitizer, LeakSanitizer at exit), with its resident
# memory (VmRSS) every 10 s of presentation time. Every world is loaded before
# the first frame, so from then on the figures should stay flat.
#
#   bench/soak.sh [H7] [PRESENTATION_DIR]   (defaults: build-test/h7 and data/'s folder, from the source tree)
#
# Every frame is drawn and written (to a RAM disk, emptied as the run goes:
# a capture draws only the frames it writes); the memory is read as soon as
# the frame of each 10 s mark appears, a frame or two later. AddressSanitizer
# holds up to 256 MB of freed memory in quarantine before reusing it, which
# the figures include while it fills and as it churns;
# ASAN_OPTIONS=quarantine_size_mb=16 (passed on) shows the heap's own trend.
# Prints the figures, their trend and LeakSanitizer's verdict; asserts nothing.
#
# LeakSanitizer's report at exit holds a few allocations whose stacks end in
# a module already unloaded (the GL and sound drivers go when the window
# closes), which the suppressions cannot name, and makes h7's exit status 1;
# a 1 s capture follows, whose report should be the same: nothing that grows
# with the run.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
h7=$(realpath "${1:-$source_dir/build-test/h7}")
presentation=$(realpath "${2:-$source_dir}")
fps=30
end=186000
scratch=$(mktemp -d /dev/shm/h7-soak.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# The leak check takes the suppressions the tests use: what the GL driver and
# the windowing and sound libraries keep for the life of the process.
grep -o 'leak:[^\\"]*' "$source_dir/tests/support/sanitizer_defaults.cpp" >"$scratch/suppressions"
export LSAN_OPTIONS="suppressions=$scratch/suppressions:use_tls=0:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"

started=$(date +%s)
"$h7" capture -C "$presentation" --fps "$fps" --frames "$scratch/frames" \
    >/dev/null 2>"$scratch/err" &
pid=$!

# VmRSS, and the part of it that is anonymous memory (the heap, the
# sanitizer's shadow and the driver's buffers), not mapped files.
rss_kb() { awk '/^VmRSS:/ { rss = $2 } /^RssAnon:/ { anon = $2 } END { if (rss) print rss, anon }' "/proc/$pid/status" 2>/dev/null || true; }

echo "h7 capture of the sample presentation at $fps fps (ASAN_OPTIONS=$ASAN_OPTIONS); VmRSS at each 10 s mark"
printf '%10s %10s %10s %10s\n' "time (ms)" "RSS (MB)" "anon (MB)" "wall (s)"
for ((mark = 0; mark <= end; mark += 10000)); do
    frame=$(printf '%s/frames/%07d.ppm' "$scratch" "$mark")
    until [[ -e $frame ]] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
    read -r rss anon <<<"$(rss_kb)" || true
    [[ -n ${rss:-} ]] || break
    printf '%10d %10.1f %10.1f %10d\n' "$mark" "$(awk "BEGIN { print $rss / 1024 }")" \
        "$(awk "BEGIN { print $anon / 1024 }")" "$(($(date +%s) - started))"
    echo "$mark $rss" >>"$scratch/rss"
    find "$scratch/frames" -name '*.ppm' ! -newer "$frame" -delete
done
status=0
wait "$pid" || status=$?
# The trend is the least-squares slope of RSS over presentation time.
awk '$1 >= 10000 { if (!n++) { low = high = start = $2 } low = $2 < low ? $2 : low; high = $2 > high ? $2 : high; last = $2
                   t = $1 / 60000; m = $2 / 1024; st += t; sm += m; stt += t * t; stm += t * m }
     END { if (n) printf "from 10 s on: %d marks, %.1f to %.1f MB (spread %.1f MB), last minus first %+.1f MB, trend %+.2f MB a minute\n",
                         n, low / 1024, high / 1024, (high - low) / 1024, (last - start) / 1024,
                         (n > 1 ? (n * stm - st * sm) / (n * stt - st * st) : 0) }' "$scratch/rss"
echo "h7 exit status $status"
grep -E 'ERROR: AddressSanitizer' "$scratch/err" || true

leak_verdict() {
    if grep -q 'LeakSanitizer: detected memory leaks' "$1"; then
        grep -E '^SUMMARY' "$1"
    else
        echo "no leaks reported"
    fi
}
echo "leak check after the whole capture: $(leak_verdict "$scratch/err")"
"$h7" capture -C "$presentation" --fps "$fps" --to 1000 >/dev/null 2>"$scratch/short-err" || true
echo "leak check after a 1 s capture:      $(leak_verdict "$scratch/short-err")"
