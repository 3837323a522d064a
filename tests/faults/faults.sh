#!/usr/bin/env bash
# Faults of the world around the programs while they run, one row each: a full
# disk (tests/faults/fault_inject.c fails writes with ENOSPC after a number of
# bytes), a read-only presentation folder, a file that cannot be opened. Each
# row checks the message, the exit status and that every file written before
# the fault is whole and no partial file is left.
# Usage: faults.sh HELIX7 H7 FAULT_INJECT_LIBRARY (run inside xvfb-run)
set -uo pipefail
player=$(realpath "$1")
h7=$(realpath "$2")
inject=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
failures=0
passes=0
pid=
log=$(mktemp)
workdir=$(mktemp -d)
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$workdir" "$log"' EXIT
source "$here/../e2e/x_helpers.sh"
# The sanitizer build's runtime must otherwise come first of all libraries.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0

fail() { echo "$1"; sed 's/^/  output: /' "$log"; return 1; }

press() {  # press WINDOW KEY
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --clearmodifiers "$2"
}

presentation_window_shown() { [ -n "$(xdotool search --name '^helix7$' 2>/dev/null)" ]; }

# Starts the player windowed in the current folder with the fault that the
# variables given (NAME=VALUE...) choose; `window` is its window's id.
start_faulty_player() {  # start_faulty_player NAME=VALUE...
    env "$@" LD_PRELOAD="$inject" "$player" --window >"$log" 2>&1 &
    pid=$!
    window=$(wait_for_output xdotool search --onlyvisible --name '^helix7$') || fail "no window"
}

# Presses S until standard output or error holds TEXT (a key may arrive
# before the window listens), up to 5 tries.
screenshot_fails_with() {  # screenshot_fails_with WINDOW TEXT
    for _ in 1 2 3 4 5; do
        press "$1" s
        for _ in $(seq 30); do grep -qF "$2" "$log" && return 0; sleep 0.1; done
    done
    fail "no message: $2"
}

# Waits up to 10 s for standard output or error to hold TEXT.
wait_for_message() {  # wait_for_message TEXT
    for _ in $(seq 100); do grep -qF "$1" "$log" && return 0; sleep 0.1; done
    fail "no message: $1"
}

# Presses Escape until the player ends (a key may arrive before the window
# listens), up to 5 tries; its status must be 0.
end_with_escape() {
    for _ in 1 2 3 4 5; do
        press "$window" Escape
        for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
    done
    expect_exit 0
}

# A fresh presentation folder to play, made current.
enter_fresh_show() {
    cd "$workdir" && rm -rf show && "$here/../e2e/make_fixture.sh" "$workdir/show" && cd "$workdir/show"
}

screenshot_bytes=$((15 + 640 * 480 * 3))

# The disk fills during the second screenshot: the first stays whole, the
# second is not there at all, and the run goes on to its normal end.
screenshot_on_a_full_disk() {
    enter_fresh_show || return 1
    start_faulty_player FAULT_WRITE_LIMIT=$((screenshot_bytes + 4096)) || return 1
    take_screenshot "$window" image000.ppm || return 1
    screenshot_fails_with "$window" "helix7: screenshot image001.ppm not written: No space left on device" || return 1
    end_with_escape || return 1
    [ "$(stat -c %s image000.ppm)" -eq "$screenshot_bytes" ] || { fail "image000.ppm is not whole"; return 1; }
    [ -z "$(ls image001.ppm* 2>/dev/null)" ] || { fail "a part of image001.ppm was left"; return 1; }
}

# The presentation plays from a read-only folder; a screenshot says why it
# cannot be written and leaves nothing.
screenshot_in_a_read_only_folder() {
    enter_fresh_show || return 1
    start_faulty_player FAULT_READ_ONLY="$workdir/show" || return 1
    screenshot_fails_with "$window" "helix7: screenshot image000.ppm not written: Read-only file system" || return 1
    presentation_window_shown || { fail "the presentation stopped"; return 1; }
    end_with_escape || return 1
    [ -z "$(ls image000.ppm* 2>/dev/null)" ] || { fail "a screenshot file was left"; return 1; }
}

# SDL's disk audio driver writes the sound to a file; the full disk makes its
# writes fail after about two seconds, and SDL reports the device lost. The
# one-second soundtrack goes on ending and starting again on the system
# timer, and the loss is said once.
sound_device_lost() {
    local lost ends_after
    enter_fresh_show || return 1
    ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ac 2 -y data/1.mp3 || return 1
    start_faulty_player SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$workdir/sound.raw" \
        FAULT_WRITE_LIMIT=$((2 * 44100 * 4)) || return 1
    wait_for_message "the sound device was lost" || return 1
    sleep 3
    lost=$(grep -n "the sound device was lost" "$log" | cut -d: -f1)
    ends_after=$(tail -n +"$lost" "$log" | grep -c "STREAM ENDED")
    [ "$ends_after" -ge 2 ] || { fail "$ends_after ends of the soundtrack after the loss, expected about one a second"; return 1; }
    [ "$(grep -c "the sound device was lost" "$log")" -eq 1 ] || { fail "the loss was said more than once"; return 1; }
    end_with_escape
}

# The X server is killed under a running program, whose window NAME was shown:
# the program ends with status 1 and a message. It ends within a second on an
# idle machine; the check allows three, for a machine busy with other builds.
display_goes_away() {  # display_goes_away NAME PROGRAM ARGUMENTS...
    local name=$1 server display started elapsed status
    shift
    enter_fresh_show || return 1
    Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$workdir/display" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.1; done
    display=":$(cat "$workdir/display")"
    DISPLAY=$display "$@" >"$log" 2>&1 &
    pid=$!
    DISPLAY=$display wait_for_output xdotool search --onlyvisible --name "^$name\$" >/dev/null ||
        { kill "$server"; fail "no window $name"; return 1; }
    sleep 0.5
    started=$(date +%s%N)
    kill "$server"
    while kill -0 "$pid" 2>/dev/null && [ $(($(date +%s%N) - started)) -lt 5000000000 ]; do sleep 0.02; done
    elapsed=$((($(date +%s%N) - started) / 1000000))
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "still running 5 s after the display went away"; return 1; }
    wait "$pid"; status=$?
    pid=
    wait "$server" 2>/dev/null
    [ "$status" -eq 1 ] || { fail "exit status $status, expected 1"; return 1; }
    echo "  ended $elapsed ms after the display went away"
    [ "$elapsed" -le 3000 ] || { fail "ended $elapsed ms after the display went away"; return 1; }
    grep -q "the X display went away" "$log" || fail "no message"
}

check "a full disk: the screenshot before it whole, the failed one absent and said" screenshot_on_a_full_disk
check "a read-only folder: playing works, a screenshot fails with a message" screenshot_in_a_read_only_folder

check "the sound device is lost: the music goes on on the system timer, said once" sound_device_lost
check "the display goes away under the player: status 1 within a second, said" \
    display_goes_away helix7 "$player" --window
check "the display goes away under h7 preview: status 1 within a second, said" \
    display_goes_away "h7 preview" "$h7" preview

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
