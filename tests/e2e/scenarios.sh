#!/usr/bin/env bash
# One scenario of the player's end-to-end test, run inside xvfb-run in the
# presentation folder. Usage: scenarios.sh PLAYER SCENARIO [ARGUMENT]
set -uo pipefail
player=$1
scenario=$2
argument=${3:-}
close_window=${CLOSE_WINDOW:?the close_window helper}
log=$(mktemp)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -f "$log"' EXIT
source "$(dirname "$(realpath "$0")")/x_helpers.sh"

fail() {  # fail MESSAGE: says what went wrong, with what the player printed
    echo "$1"; sed 's/^/  player: /' "$log"; return 1
}

# Prints the ids of the mapped windows whose name is exactly NAME and whose
# kind is KIND: "box" (a dialog window, as SDL's message boxes are) or
# "window" (a normal one, as the presentation's). xwininfo, since xdotool does
# not match the UTF-8 names that SDL gives its windows. A window whose state
# could not be read this time is left out.
windows_now() {  # windows_now NAME KIND
    local id type
    for id in $(xwininfo -root -tree 2>/dev/null | awk -v n="\"$1\":" '$2 == n {print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || continue
        type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)
        case "$type" in
        *_NET_WM_WINDOW_TYPE_DIALOG*) [ "$2" = box ] && echo "$id" ;;
        *_NET_WM_WINDOW_TYPE_NORMAL*) [ "$2" = window ] && echo "$id" ;;
        esac
    done
    return 0
}

# The first mapped window as windows_now finds it.
first_window() {  # first_window NAME KIND
    windows_now "$1" "$2" | head -n 1
}

# Waits up to 60 s for a window as windows_now finds it and prints its id;
# gives up as soon as the player has ended.
find_window() {  # find_window NAME KIND
    wait_for_output first_window "$1" "$2"
}

presentation_window_shown() { [ -n "$(windows_now helix7 window)" ]; }

press() {  # press WINDOW KEY
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --clearmodifiers "$2"
}

# True once WINDOW is unmapped or destroyed; not when xwininfo could not
# reach the display.
is_gone() {  # is_gone WINDOW
    local info
    info=$(xwininfo -id "$1" 2>&1)
    [[ "$info" != *"unable to open display"* && "$info" != *IsViewable* ]]
}

# Presses KEY in WINDOW until the window goes away: on a loaded machine a key
# can arrive before the window listens. Up to 5 tries, 12 s each.
press_until_closed() {  # press_until_closed WINDOW KEY
    for _ in 1 2 3 4 5; do
        press "$1" "$2"
        for _ in $(seq 120); do
            is_gone "$1" && return 0
            sleep 0.1
        done
    done
    echo "window $1 did not close on $2"; return 1
}

# The signals a script's background job would ignore are given back their
# default, as an interactive shell leaves them.
start_player() {  # start_player [ARGUMENTS...]
    env --default-signal=INT,TERM,HUP "$player" "$@" >"$log" 2>&1 &
    pid=$!
}

# A box the display could not show says so in the log; so does one answered
# on standard error (its caption and text).
boxes_were_shown() {
    if grep -E -q 'cannot show the message box|^(helix7: duskhollow|vorlund: |vorlunk: |ERROR: )' "$log"; then
        fail "a message box was not shown on the display"
    fi
}

current_mode() {  # the screen's mode, as xrandr marks it; tried again if xrandr fails
    local mode
    for _ in 1 2 3 4 5; do
        mode=$(xrandr 2>/dev/null | awk '$2 ~ /\*/ {print $1; exit}')
        [ -n "$mode" ] && { echo "$mode"; return 0; }
        sleep 0.2
    done
    echo "unknown"
}

# Presses Enter in the start-up box and prints the presentation window's id.
answer_box_with_enter() {
    local box window
    box=$(find_window helix7 box) || { fail "no start-up box" >&2; return 1; }
    press_until_closed "$box" Return >&2 || return 1
    window=$(find_window helix7 window) || { fail "no presentation window" >&2; return 1; }
    echo "$window"
}

enter_then_escape() {
    local window
    start_player
    window=$(answer_box_with_enter) || return 1
    sleep 0.5
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

escape_in_box() {
    start_player
    box=$(find_window helix7 box) || { fail "no start-up box"; return 1; }
    press_until_closed "$box" Escape || return 1
    expect_exit 0 no-window
}

closing_the_box_cancels() {
    start_player
    box=$(find_window helix7 box) || { fail "no start-up box"; return 1; }
    "$close_window" "$box"
    expect_exit 0 no-window || return 1
    is_gone "$box" || { fail "the start-up box is still there"; return 1; }
}

close_window() {
    local window
    start_player
    window=$(answer_box_with_enter) || return 1
    sleep 0.5
    "$close_window" "$window"
    expect_exit 0
}

refused_mode_yes() {
    start_player
    box=$(find_window helix7 box) || { fail "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    question=$(find_window vorlund box) || { fail "no question box"; return 1; }
    press_until_closed "$question" Return || return 1
    window=$(find_window helix7 window) || { fail "no windowed presentation"; return 1; }
    sleep 0.5
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

refused_mode_no() {
    start_player
    box=$(find_window helix7 box) || { fail "no start-up box"; return 1; }
    press_until_closed "$box" Return || return 1
    question=$(find_window vorlund box) || { fail "no question box"; return 1; }
    press_until_closed "$question" Escape || return 1
    closing=$(find_window ERROR box) || { fail "no closing box"; return 1; }
    press_until_closed "$closing" Return || return 1
    expect_exit 0 no-window
}

# A fullscreen run ended by the signal named in the argument.
signal_ends_run() {
    local before window
    before=$(current_mode)
    start_player
    window=$(answer_box_with_enter) || return 1
    sleep 1
    kill -s "$argument" "$pid"
    expect_exit 0 || return 1
    is_gone "$window" || { fail "the window is still there"; return 1; }
    [ "$(current_mode)" = "$before" ] || { fail "display mode $(current_mode), was $before"; return 1; }
}

signal_in_box() {
    start_player
    box=$(find_window helix7 box) || { fail "no start-up box"; return 1; }
    kill -s TERM "$pid"
    expect_exit 0 no-window || return 1
    is_gone "$box" || { fail "the start-up box is still there"; return 1; }
}

# On a display without the X core fonts SDL cannot draw its box: the player
# must say so and not start unasked.
box_not_shown() {
    start_player
    expect_exit 1 no-window || return 1
    grep -q 'cannot show the message box "helix7"' "$log" &&
        grep -q 'start-up box could not be shown' "$log" || { fail "no reason given"; return 1; }
}

# The option in the argument (--window or --fullscreen) opens the presentation
# without the start-up box.
display_option() {
    start_player "$argument"
    window=$(find_window helix7 window) || { fail "no presentation window"; return 1; }
    [ -z "$(windows_now helix7 box)" ] || { fail "a start-up box was shown"; return 1; }
    sleep 0.5
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

fullscreen_option_refused() {
    start_player --fullscreen
    expect_exit 1 no-window || return 1
    [ -z "$(windows_now vorlund box)" ] || { fail "the question was asked"; return 1; }
    grep -q 'fullscreen not available: the display has no 640 x 480 mode' "$log" || { fail "not the expected message"; return 1; }
}

# The folder in the argument has no script: the window was up and fullscreen
# when loading failed, so the mode must be back.
missing_script() {
    local before
    before=$(current_mode)
    start_player --fullscreen "$argument"
    expect_exit 1 || return 1
    grep -q "cannot open scene script data/errortest.qms" "$log" || { fail "not the expected message"; return 1; }
    [ "$(current_mode)" = "$before" ] || { fail "display mode $(current_mode), was $before"; return 1; }
}

# Run from elsewhere with the presentation folder as the argument.
directory_argument() {
    local here
    here=$(pwd)
    cd / || return 1
    start_player --window "$here"
    window=$(find_window helix7 window) || { fail "no presentation window"; return 1; }
    sleep 0.5
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

# A one-second soundtrack loops under the show, which still ends by itself at
# 186 s. F held skips the music a second a frame, so the end comes in seconds.
short_soundtrack_loops_to_the_end() {
    local window ends
    mkdir -p short/data && cp data/errortest.qms short/data/ &&
        ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ac 2 -y short/data/1.mp3 || return 1
    cd short || return 1
    start_player
    window=$(answer_box_with_enter) || return 1
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool keydown F
    expect_exit 0 || return 1
    ends=$(grep -c 'STREAM ENDED' "$log")
    [ "$ends" -ge 180 ] || { fail "$ends ends of the soundtrack, expected about one a second"; return 1; }
}

# A show with an endShow line of 10 s ends by itself at 10 s, with status 0,
# its one-second soundtrack looped under it about ten times.
end_show_ends_the_run() {
    local started elapsed ends
    mkdir -p ten/data && printf 'endShow 10\nclearColor 0 0 0 1\n' > ten/data/errortest.qms &&
        ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ac 2 -y ten/data/1.mp3 || return 1
    cd ten || return 1
    started=$(date +%s%N)
    start_player --window
    expect_exit 0 || return 1
    elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
    [ "$elapsed" -ge 9500 ] || { fail "the run ended after $elapsed ms, before the show's end at 10 s"; return 1; }
    [ "$elapsed" -le 25000 ] || { fail "the run ended after $elapsed ms, long after the show's end at 10 s"; return 1; }
    ends=$(grep -c 'STREAM ENDED' "$log")
    [ "$ends" -ge 9 ] && [ "$ends" -le 11 ] || { fail "$ends ends of the soundtrack in a 10 s show"; return 1; }
}

# The bytes of the pixel at COLUMN, ROW (from the top) of a PPM screenshot.
pixel_of() {  # pixel_of FILE WIDTH HEIGHT COLUMN ROW
    local header=$((${#2} + ${#3} + 9))  # "P6\nW H\n255\n"
    od -An -tu1 -j $((header + ($5 * $2 + $4) * 3)) -N3 "$1" | tr -s ' ' | sed 's/^ //'
}

# A screenshot of the white picture at WIDTH x HEIGHT: the 4:3 picture is
# centred, with black bars of BARS pixels at its left and right (or, with
# "rows", above and below it).
check_screenshot() {  # check_screenshot FILE WIDTH HEIGHT BARS [rows]
    local file=$1 width=$2 height=$3 bars=$4 header
    header=$(head -c $((${#width} + ${#height} + 9)) "$file" | tr '\n' ' ')
    [ "$header" = "P6 $width $height 255 " ] || { fail "$file begins '$header'"; return 1; }
    [ "$(stat -c %s "$file")" -eq $((${#width} + ${#height} + 9 + width * height * 3)) ] ||
        { fail "$file is cut short"; return 1; }
    local inBar outside middle
    if [ "${5:-}" = rows ]; then
        inBar=$(pixel_of "$file" "$width" "$height" $((width / 2)) $((bars - 1)))
        outside=$(pixel_of "$file" "$width" "$height" $((width / 2)) $((height - bars)))
    else
        inBar=$(pixel_of "$file" "$width" "$height" $((bars - 1)) $((height / 2)))
        outside=$(pixel_of "$file" "$width" "$height" $((width - bars)) $((height / 2)))
    fi
    middle=$(pixel_of "$file" "$width" "$height" $((width / 2)) $((height / 2)))
    [ "$inBar" = "0 0 0" ] && [ "$outside" = "0 0 0" ] || { fail "$file: bars of $inBar and $outside"; return 1; }
    [ "$middle" = "255 255 255" ] || { fail "$file: the picture's middle is $middle"; return 1; }
}

# A presentation whose picture is all white, so that the black bars show. The
# folder is made anew: a screenshot left by an earlier scenario would be taken
# for this one's.
enter_white_presentation() {
    rm -rf white && mkdir -p white/data && printf 'clearColor 0 1 1 1\n' > white/data/errortest.qms && cd white
}

# --size renders in a window of that size; the picture keeps its 4:3 shape
# between black bars, also when the window is resized, and S writes the
# frame at the size rendered.
size_option() {
    local window
    enter_white_presentation || return 1
    start_player --size 1280x720
    window=$(find_window helix7 window) || { fail "no presentation window"; return 1; }
    [ "$(window_size "$window")" = 1280x720 ] || { fail "a window of $(window_size "$window")"; return 1; }
    take_screenshot "$window" image000.ppm || return 1
    check_screenshot image000.ppm 1280 720 160 || return 1
    xdotool windowsize "$window" 600 800
    for _ in $(seq 50); do [ "$(window_size "$window")" = 600x800 ] && break; sleep 0.1; done
    sleep 0.5
    take_screenshot "$window" image001.ppm || return 1
    check_screenshot image001.ppm 600 800 175 rows || return 1
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

# --desktop fills the display at its own size without switching its mode.
desktop_option() {
    local before window screen
    before=$(current_mode)
    enter_white_presentation || return 1
    start_player --desktop
    window=$(find_window helix7 window) || { fail "no presentation window"; return 1; }
    [ -z "$(windows_now helix7 box)" ] || { fail "a start-up box was shown"; return 1; }
    screen=$(window_size -root)
    [ "$(window_size "$window")" = "$screen" ] || { fail "a window of $(window_size "$window") on $screen"; return 1; }
    take_screenshot "$window" image000.ppm || return 1
    check_screenshot image000.ppm "${screen%x*}" "${screen#*x}" $(( (${screen%x*} - ${screen#*x} * 4 / 3) / 2 )) ||
        return 1
    [ "$(current_mode)" = "$before" ] || { fail "display mode $(current_mode), was $before"; return 1; }
    press_until_closed "$window" Escape || return 1
    expect_exit 0
}

case "$scenario" in
box_not_shown) "$scenario" ;;
*) "$scenario" && boxes_were_shown ;;
esac
