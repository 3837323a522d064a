#!/usr/bin/env bash
# helix7.exe as a person uses it, under wine on a real X display (Xvfb) with
# keys pressed by xdotool: the start-up box, the fullscreen question on a
# display that refuses 640 x 480, the window, a screenshot that matches the
# Linux player's picture of the same still scene, Escape; then the fullscreen
# switch in wine's virtual desktop, which offers 640 x 480.
# Usage: player.sh HELIX7_EXE LINUX_PLAYER
set -uo pipefail
here=$(dirname "$(realpath "$0")")
if [ -z "${WINE_PLAYER_ON_XVFB:-}" ]; then
    source "$here/wine_env.sh"  # skips the test without wine
    WINE_PLAYER_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi
source "$here/wine_env.sh"
exe=$(realpath "$1")
linux_player=$(realpath "$2")
[ -f "$exe" ] || { echo "$exe is missing: 'make windows' builds it"; exit 1; }
failures=0
passes=0
log=
pid=

workdir=$(mktemp -d)
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; stop_wine_prefix; rm -rf "$workdir"' EXIT

source "$here/../e2e/x_helpers.sh"

fail() {  # fail MESSAGE: says what went wrong, with what the player printed
    echo "$1"; [ -n "$log" ] && grep -v '^ALSA lib' "$log" | sed 's/^/  player: /'; return 1
}

# The viewable windows of helix7.exe, one "ID NAME WIDTHxHEIGHT" line each;
# NAME is "-" for a window without one (the start-up box has no title). In
# the virtual desktop they are children of the desktop's window.
program_windows() {
    xwininfo -root -tree 2>/dev/null | awk '/\("helix7.exe" "helix7.exe"\)/ && $0 !~ /Default IME/ {
        id = $1; name = "-"
        if (match($0, /"[^"]*":/)) name = substr($0, RSTART + 1, RLENGTH - 3)
        for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, size, "+"); print id, name, size[1]; break }
    }' | while read -r id name size; do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id $name $size"
    done
    return 0
}

# The id and size of the first window of helix7.exe named NAME ("-": the box).
first_window() {  # first_window NAME
    program_windows | awk -v n="$1" '$2 == n && $3 != "1x1" {print $1, $3; exit}'
}

# Waits up to 60 s for a window named NAME and prints its id and size; gives
# up as soon as the program has ended.
find_window() {  # find_window NAME
    wait_for_output first_window "$1"
}

presentation_window_shown() { program_windows | grep -q ' helix7 '; }

# A key held for a tenth of a second: the frame loop reads the keys once a
# frame, so a press and release in the same frame would go unseen.
press() {  # press WINDOW KEY
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool keydown "$2"; sleep 0.1; xdotool keyup "$2"
}

start_program() {  # start_program [ARGUMENTS...]
    log=$workdir/log
    wine "$exe" "$@" >"$log" 2>&1 &
    pid=$!
}

# A presentation folder whose script shows one picture, still, for 200 s.
mkdir -p "$workdir/show/data/pictures"
cp "$here/../../data/font.jpg" "$here/../../data/licht.jpg" "$workdir/show/data/"
cp "$here/../../data/pictures/title.jpg" "$workdir/show/data/pictures/"
printf 'loadImage 0 data/pictures/title.jpg\ndrawFullscreenPicture 0 0 200\n' > "$workdir/show/data/errortest.qms"
cd "$workdir/show"

# The Linux player's picture of the same scene, as the screenshot to match.
linux_frame() {
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$linux_player" --window >"$workdir/linux.log" 2>&1 &
    local linux=$! window=
    for _ in $(seq 300); do
        window=$(xdotool search --name '^helix7$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { kill -9 $linux; echo "the Linux player showed no window"; cat "$workdir/linux.log"; return 1; }
    pid=$linux
    take_screenshot "$window" image000.ppm || return 1
    mv image000.ppm "$workdir/linux.ppm"
    press "$window" Escape
    expect_exit 0
}

# The peak signal-to-noise ratio of the two pictures in dB ("inf" when equal).
psnr() {  # psnr A B
    ffmpeg -hide_banner -i "$1" -i "$2" -lavfi psnr -f null - 2>&1 | sed -n 's/.* average:\([^ ]*\).*/\1/p'
}

box_enter_question_yes_screenshot_escape() {
    rm -f image000.ppm
    start_program
    local box question window size ratio
    box=$(find_window -) || { fail "no start-up box"; return 1; }
    [ "${box#* }" = 200x98 ] || { fail "the start-up box measures ${box#* }, not 200 x 98 (132 x 77 units of Verdana 7 pt)"; return 1; }
    press "${box% *}" Return
    question=$(find_window vorlund) || { fail "plain Xvfb refuses 640 x 480, yet no question was asked"; return 1; }
    press "${question% *}" y
    window=$(find_window helix7) || { fail "no window titled helix7 after Yes"; return 1; }
    size=$(window_size "${window% *}")
    [ "$size" = 640x480 ] || { fail "the window's client area is $size"; return 1; }
    take_screenshot "${window% *}" image000.ppm || return 1
    ratio=$(psnr image000.ppm "$workdir/linux.ppm")
    echo "  screenshot against the Linux player's: PSNR $ratio dB"
    [[ "$ratio" == inf || "${ratio%.*}" -ge 40 ]] || { fail "the screenshot differs from the Linux player's"; return 1; }
    press "${window% *}" Escape
    expect_exit 0 || return 1
    grep -q 'Error initializing output device' "$log" ||
        { fail "without a sound device the music should say so and the clock run silent"; return 1; }
}

box_escape() {
    start_program
    local box
    box=$(find_window -) || { fail "no start-up box"; return 1; }
    press "${box% *}" Escape
    expect_exit 0 no-window
}

# wine's virtual desktop (1024 x 768) offers 640 x 480: no question, the
# desktop switched to 640 x 480 and a 640 x 480 window over all of it.
fullscreen_in_virtual_desktop() {
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1 &&
        wineserver -w || { fail "could not set up the virtual desktop"; return 1; }
    start_program
    local box desktop window
    box=$(find_window -) || { fail "no start-up box in the virtual desktop"; return 1; }
    desktop=$(xdotool search --name 'Wine desktop' | head -n 1)
    press "$desktop" Return
    window=$(find_window helix7) || { fail "no presentation window"; return 1; }
    [ "${window#* }" = 640x480 ] || { fail "the fullscreen window measures ${window#* }"; return 1; }
    program_windows | grep -q ' vorlund ' && { fail "the question was asked although the mode exists"; return 1; }
    local desktop_size
    desktop_size=$(window_size "$desktop")
    [ "$desktop_size" = 640x480 ] || { fail "the desktop is $desktop_size during the run, not 640x480"; return 1; }
    press "$desktop" Escape
    expect_exit 0
}

start_wine_prefix "$workdir/prefix" || exit 1
check "the Linux player's screenshot of the still scene" linux_frame
check "Enter in the box starts; the question on plain Xvfb; Yes: a window titled helix7; S matches Linux; Escape ends with 0" \
    box_enter_question_yes_screenshot_escape
check "Escape in the start-up box ends with 0 and no window" box_escape
check "in wine's virtual desktop the switch to 640 x 480 succeeds and Escape ends with 0" fullscreen_in_virtual_desktop

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
