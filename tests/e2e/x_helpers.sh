# Shell helpers shared by the end-to-end tests on an X display: the player's
# (tests/e2e/scenarios.sh) and helix7.exe's under wine (tests/windows/player.sh).
# The script that sources this file keeps `pid`, the program under test, and
# defines `fail MESSAGE` (says what went wrong, with the program's output),
# `press WINDOW KEY` and `presentation_window_shown` (true while a
# presentation window is viewable).

# Counts and reports one named check: `failures` and `passes`.
check() {  # check NAME CONDITION...
    local name=$1; shift
    if "$@"; then passes=$((passes + 1)); echo "ok: $name"
    else failures=$((failures + 1)); echo "FAILED: $name"; fi
}

# Runs COMMAND five times a second for up to 60 s until it prints something,
# and prints that; gives up as soon as the program has ended. (Each look opens
# X connections, and Xvfb may drop one that the program opens at the same moment.)
wait_for_output() {  # wait_for_output COMMAND...
    local output
    for _ in $(seq 300); do
        output=$("$@")
        [ -n "$output" ] && { echo "$output"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# Waits up to 60 s for the program to end and checks its exit status. With
# "no-window", fails as soon as a presentation window is seen meanwhile.
expect_exit() {  # expect_exit STATUS [no-window]
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        if [ "${2:-}" = no-window ] && presentation_window_shown; then
            fail "a presentation window appeared"; return 1
        fi
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fail "the program is still running"; return 1; fi
    wait "$pid"; local status=$?
    pid=
    [ "$status" -eq "$1" ] || { fail "exit status $status, expected $1"; return 1; }
}

# The size of a window (or, with -root, of the screen) as xwininfo gives it: WIDTHxHEIGHT.
window_size() {  # window_size WINDOW | window_size -root
    local target=(-id "$1")
    [ "$1" = -root ] && target=(-root)
    xwininfo "${target[@]}" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# Presses S in WINDOW until the screenshot FILE is written whole (a key may
# arrive before the window listens), up to 5 tries.
take_screenshot() {  # take_screenshot WINDOW FILE
    for _ in 1 2 3 4 5; do
        press "$1" s
        for _ in $(seq 50); do
            [ -s "$2" ] && sleep 0.5 && return 0
            sleep 0.1
        done
    done
    fail "no screenshot $2"
}
