#!/usr/bin/env bash
# The player as a person uses it, on a real X display (Xvfb) with keys pressed
# by xdotool: the start-up box, the window, Escape, the close box, and a
# display that refuses the presentation's mode.
set -uo pipefail
player=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
failures=0
passes=0

check() {  # check NAME CONDITION...
    local name=$1; shift
    if "$@"; then passes=$((passes + 1)); echo "ok: $name"
    else failures=$((failures + 1)); echo "FAILED: $name"; fi
}

# Runs one scenario on a fresh Xvfb screen of the given size.
scenario() {  # scenario SCREEN FUNCTION
    xvfb-run -a -s "-screen 0 $1 -nolisten tcp" bash "$here/scenarios.sh" "$player" "$2"
}

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
"$here/make_fixture.sh" "$workdir"

check "Enter in the start-up box starts, Escape ends with status 0" scenario 640x480x24 enter_then_escape
check "Escape in the start-up box ends with status 0 and no window" scenario 640x480x24 escape_in_box
check "closing the window ends the run" scenario 640x480x24 close_window
check "a refused display mode asks, Yes opens a window" scenario 1024x768x24 refused_mode_yes
check "a refused display mode asks, No says closing and ends" scenario 1024x768x24 refused_mode_no
check "a one-second soundtrack loops and the show still ends at 186 s" scenario 640x480x24 short_soundtrack_loops_to_the_end

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
