#!/usr/bin/env bash
# One scenario of the player's end-to-end test, run inside xvfb-run.
# Usage: scenarios.sh PLAYER SCENARIO
set -uo pipefail
player=$1
scenario=$2
here=$(dirname "$(realpath "$0")")
close_window=${CLOSE_WINDOW:?the close_window helper}
log=$(mktemp)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -f "$log"' EXIT

# Prints the id of the first mapped window whose name is exactly NAME, other
# than the ids given after the name; waits up to 60 s. (xwininfo, since
# xdotool does not match the UTF-8 names that SDL gives its windows.)
window_named() {
    local name=$1; shift
    for _ in $(seq 600); do
        for id in $(xwininfo -root -tree 2>/dev/null | awk -v n="\"$name\":" '$2 == n {print $1}'); do
            [[ " $* " == *" $id "* ]] && continue
            xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

press() {  # press WINDOW KEY
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --clearmodifiers "$2"
}

# Presses KEY in WINDOW until the window goes away: on a loaded machine a key
# can arrive before the window listens. Up to 5 tries, 12 s each.
press_until_closed() {  # press_until_closed WINDOW KEY
    for _ in 1 2 3 4 5; do
        press "$1" "$2"
        for _ in $(seq 120); do
            xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
            sleep 0.1
        done
    done
    echo "window $1 did not close on $2"; return 1
}

start_player() {
    "$player" >"$log" 2>&1 &
    pid=$!
}

# Waits up to 60 s for the player to end and checks its exit status.
expect_exit() {  # expect_exit STATUS
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the player is still running"; kill -9 "$pid"; cat "$log"; return 1
    fi
    wait "$pid"; local status=$?
    [ "$status" -eq "$1" ] || { echo "exit status $status, expected $1"; cat "$log"; return 1; }
}

enter_then_escape() {
    start_player
    box=$(window_named helix7) || { echo "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    window=$(window_named helix7 "$box") || { echo "no presentation window"; cat "$log"; return 1; }
    sleep 0.5
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

escape_in_box() {
    start_player
    box=$(window_named helix7) || { echo "no start-up box"; return 1; }
    press_until_closed "$box" Escape || return 1
    expect_exit 0 || return 1
    if grep -q 'vorlunk\|ERROR' "$log"; then echo "unexpected message:"; cat "$log"; return 1; fi
}

close_window() {
    start_player
    box=$(window_named helix7) || { echo "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    window=$(window_named helix7 "$box") || { echo "no presentation window"; return 1; }
    sleep 0.5
    "$close_window" "$window"
    expect_exit 0
}

refused_mode_yes() {
    start_player
    box=$(window_named helix7) || { echo "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    question=$(window_named vorlund) || { echo "no question box"; cat "$log"; return 1; }
    press_until_closed "$question" Return || return 1
    window=$(window_named helix7 "$box") || { echo "no windowed presentation"; return 1; }
    sleep 0.5
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

refused_mode_no() {
    start_player
    box=$(window_named helix7) || { echo "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    question=$(window_named vorlund) || { echo "no question box"; cat "$log"; return 1; }
    press_until_closed "$question" Escape || return 1
    closing=$(window_named ERROR) || { echo "no closing box"; return 1; }
    press_until_closed "$closing" Return || return 1
    expect_exit 0
}

# A one-second soundtrack loops under the show, which still ends by itself at
# 186 s. F held skips the music a second a frame, so the end comes in seconds.
short_soundtrack_loops_to_the_end() {
    mkdir -p short/data && cp data/errortest.qms short/data/ &&
        ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ac 2 -y short/data/1.mp3 || return 1
    cd short || return 1
    start_player
    box=$(window_named helix7) || { echo "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    window=$(window_named helix7 "$box") || { echo "no presentation window"; cat "$log"; return 1; }
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool keydown F
    expect_exit 0 || return 1
    local ends
    ends=$(grep -c 'STREAM ENDED' "$log")
    [ "$ends" -ge 180 ] || { echo "$ends ends of the soundtrack, expected about one a second"; cat "$log"; return 1; }
}

"$scenario"
