#!/usr/bin/env bash
# The player as a person uses it, on a real X display (Xvfb) with keys pressed
# by xdotool: the start-up box, the window, Escape, the close box, signals,
# the command line, and displays that refuse the presentation's mode or
# cannot draw a message box.
set -uo pipefail
player=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
failures=0
passes=0

source "$here/x_helpers.sh"

# Runs one scenario on a fresh Xvfb screen of the given size; Xvfb finds the
# X core fonts on its default font path unless other server options say so.
# A failed scenario is run again, up to three times in all, and its earlier
# failures are shown: this Xvfb now and then drops one of two connections
# opened at the same moment (measured: about 1 start-up box in 20 while the
# test polls the window list), and xvfb-run -a can race another test for a
# display number. A fault of the player fails every time.
scenario() {  # scenario SCREEN SCENARIO [ARGUMENT] [-- SERVER-OPTIONS...]
    local screen=$1 name=$2 argument= options=()
    shift 2
    if [ $# -gt 0 ] && [ "$1" != -- ]; then argument=$1; shift; fi
    [ "${1:-}" = -- ] && { shift; options=("$@"); }
    local attempt output
    for attempt in 1 2 3; do
        if output=$(xvfb-run -a -s "-screen 0 $screen -nolisten tcp ${options[*]}" \
                bash "$here/scenarios.sh" "$player" "$name" "$argument" 2>&1); then
            [ "$attempt" -eq 1 ] || echo "  (passed at attempt $attempt)"
            return 0
        fi
        echo "  attempt $attempt failed:"
        echo "$output" | sed 's/^/    /'
    done
    return 1
}

# The player's output and status for ARGUMENTS, without a display.
prints() {  # prints STATUS STREAM PATTERN ARGUMENTS...
    local status=$1 stream=$2 pattern=$3 out err actual
    shift 3
    out=$(mktemp); err=$(mktemp)
    env -u DISPLAY -u WAYLAND_DISPLAY "$player" "$@" >"$out" 2>"$err"; actual=$?
    local text; text=$(cat "$([ "$stream" = out ] && echo "$out" || echo "$err")")
    rm -f "$out" "$err"
    [ "$actual" -eq "$status" ] || { echo "exit status $actual, expected $status"; return 1; }
    [[ "$text" =~ $pattern ]] || { echo "standard $stream: $text"; return 1; }
}

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
mkdir "$workdir/show" "$workdir/empty"
"$here/make_fixture.sh" "$workdir/show"
cd "$workdir/show"

check "Enter in the start-up box starts, Escape ends with status 0" scenario 640x480x24 enter_then_escape
check "Escape in the start-up box ends with status 0 and no window" scenario 640x480x24 escape_in_box
check "closing the start-up box cancels: status 0, no window" scenario 640x480x24 closing_the_box_cancels
check "closing the window ends the run" scenario 640x480x24 close_window
check "a refused display mode asks, Yes opens a window" scenario 1024x768x24 refused_mode_yes
check "a refused display mode asks, No says closing and ends" scenario 1024x768x24 refused_mode_no
check "a one-second soundtrack loops and the show still ends at 186 s" scenario 640x480x24 short_soundtrack_loops_to_the_end
check "endShow 10 ends the run by itself at 10 s with status 0" scenario 640x480x24 end_show_ends_the_run
for signal in INT TERM HUP; do
    check "SIG$signal ends a fullscreen run with status 0, the display mode restored" \
        scenario 640x480x24 signal_ends_run "$signal"
done
check "a signal in the start-up box closes it and ends with status 0" scenario 640x480x24 signal_in_box
check "without the X core fonts the box says why and nothing starts (status 1)" \
    scenario 640x480x24 box_not_shown -- -fp built-ins

for option in --window --fullscreen; do
    check "$option opens the presentation without the start-up box" scenario 640x480x24 display_option "$option"
done
check "--fullscreen on a display without the mode fails with status 1, no question" \
    scenario 1024x768x24 fullscreen_option_refused
check "a missing script after a fullscreen start ends with status 1, the mode restored" \
    scenario 640x480x24 missing_script "$workdir/empty"
check "DIR plays the presentation in DIR" scenario 640x480x24 directory_argument
check "--size renders at that size, 4:3 between black bars, and follows resizing" \
    scenario 1920x1080x24 size_option
check "--desktop fills the display at its own resolution, the mode unchanged" scenario 1920x1080x24 desktop_option
check "--help prints the usage on standard output" prints 0 out '^usage: helix7 .*--window.*--fullscreen' --help
check "--version prints the version" prints 0 out '^helix7 [0-9]+\.[0-9]+' --version
check "an unknown option prints the usage line, status 2" prints 2 err "unknown option '--bogus'.*usage: helix7" --bogus
check "a size out of range is status 2" prints 2 err "size 100x100 out of range" --size 100x100
check "--size with --desktop is status 2" prints 2 err "--size and --desktop exclude each other" --desktop --size 800x600
check "a DIR that is not a folder is status 2" prints 2 err "is not a folder" "$workdir/show/data/errortest.qms"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
