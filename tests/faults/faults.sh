#!/usr/bin/env bash
# Faults of the world around the programs while they run, one row each: a full
# disk (tests/faults/fault_inject.c fails writes with ENOSPC after a number of
# bytes), a read-only presentation folder, a file that cannot be opened, an
# ffmpeg that is missing, fails or is killed. Each row checks the message, the
# exit status and that every file written before the fault is whole and no
# partial file is left.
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

# Runs h7 (or another program) with the fault library, under the variables
# given first (NAME=VALUE...); it must end within 120 s with STATUS. Its
# output is in $log.
ends_with() {  # ends_with STATUS [NAME=VALUE...] PROGRAM ARGUMENTS...
    local expected=$1 status
    shift
    timeout 120 env LD_PRELOAD="$inject" "$@" >"$log" 2>&1
    status=$?
    [ "$status" -ne 124 ] || { fail "still running after 120 s"; return 1; }
    [ "$status" -eq "$expected" ] || { fail "exit status $status, expected $expected"; return 1; }
}

said() { grep -qF -- "$1" "$log" || fail "no message: $1"; }

no_partial_file_in() {  # no_partial_file_in FOLDER
    local left
    left=$(find "$1" -name '*.part*')
    [ -z "$left" ] || fail "partial files left: $left"
}

small_capture=(capture --size 320x240 --fps 10 --to 2000)
frame_bytes=$((15 + 320 * 240 * 3))

# The disk fills while the third frame is written: the two before are whole,
# the third is not there at all.
frames_on_a_full_disk() {
    enter_fresh_show || return 1
    ends_with 1 FAULT_WRITE_LIMIT=$((2 * frame_bytes + 1000)) "$h7" "${small_capture[@]}" --frames frames || return 1
    said "h7: cannot write $PWD/frames/0000200.ppm: No space left on device" || return 1
    [ "$(echo $(ls frames))" = "0000000.ppm 0000100.ppm" ] || { fail "frames written: $(ls frames)"; return 1; }
    for frame in frames/*; do
        [ "$(stat -c %s "$frame")" -eq "$frame_bytes" ] || { fail "$frame is not whole"; return 1; }
    done
    no_partial_file_in .
}

# A video that cannot be written whole (ffmpeg's writes fail, or ffmpeg is
# missing, ends early or is killed) leaves the earlier video of that name as
# it was and no part of the new one.
video_fails_with() {  # video_fails_with MESSAGE [NAME=VALUE...]
    local message=$1
    shift
    enter_fresh_show || return 1
    echo "an earlier video" >video.mp4
    ends_with 1 "$@" "$h7" "${small_capture[@]}" --video video.mp4 || return 1
    said "${message//VIDEO/$PWD/video.mp4}" || return 1
    [ "$(cat video.mp4)" = "an earlier video" ] || { fail "the earlier video was changed"; return 1; }
    no_partial_file_in .
}

# A folder holding only an ffmpeg that runs SCRIPT.
fake_ffmpeg() {  # fake_ffmpeg SCRIPT
    mkdir -p "$workdir/fake" && printf '#!/bin/sh\n%s\n' "$1" >"$workdir/fake/ffmpeg" && chmod +x "$workdir/fake/ffmpeg"
    echo "$workdir/fake"
}

# ffmpeg is killed from outside while it encodes: h7 ends at once with a
# message saying so, and leaves no part of the video.
ffmpeg_killed() {
    local encoder status
    enter_fresh_show || return 1
    "$h7" capture --size 320x240 --fps 10 --to 600000 --video video.mp4 >"$log" 2>&1 &
    pid=$!
    encoder=$(wait_for_output pgrep -P "$pid" ffmpeg) || { fail "no ffmpeg started"; return 1; }
    sleep 1
    kill -KILL "$encoder"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "still running 30 s after ffmpeg was killed"; return 1; }
    wait "$pid"; status=$?
    pid=
    [ "$status" -eq 1 ] || { fail "exit status $status, expected 1"; return 1; }
    said "h7: ffmpeg stopped taking frames for $PWD/video.mp4" || return 1
    said "h7: ffmpeg could not write $PWD/video.mp4 (killed by signal 9 (Killed))" || return 1
    [ ! -e video.mp4 ] || { fail "a video was left"; return 1; }
    no_partial_file_in .
}

# A model with one textured triangle: OBJ, MTL and a PNG.
make_model() {
    mkdir -p "$workdir/model" && cd "$workdir/model" || return 1
    ffmpeg -loglevel error -f lavfi -i color=red:s=64x64 -frames:v 1 -y red.png || return 1
    printf 'newmtl red\nKd 1 1 1\nmap_Kd red.png\n' >cube.mtl
    printf 'mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl red\nf 1/1 2/2 3/3\n' >cube.obj
    cd - >/dev/null
}

# The disk fills after the texture's JPEG: the JPEG is whole (the bytes of an
# import without the fault), the world is not written and an earlier world
# of that name stays as it was.
import_on_a_full_disk() {
    local texture_bytes
    enter_fresh_show && make_model || return 1
    ends_with 0 "$h7" world import "$workdir/model/cube.obj" -o data/whole.wld || return 1
    texture_bytes=$(stat -c %s data/whole_red.jpg)
    echo "an earlier world" >data/cube.wld
    ends_with 1 FAULT_WRITE_LIMIT="$texture_bytes" "$h7" world import "$workdir/model/cube.obj" -o data/cube.wld || return 1
    said "h7: cannot write data/cube.wld: No space left on device" || return 1
    cmp -s data/whole_red.jpg data/cube_red.jpg || { fail "the texture is not whole"; return 1; }
    [ "$(cat data/cube.wld)" = "an earlier world" ] || { fail "the earlier world was changed"; return 1; }
    no_partial_file_in .
}

# The disk is full as the texture's picture is written: the import says so,
# writes no part of it and no world, which would name a picture not there.
import_texture_on_a_full_disk() {
    enter_fresh_show && make_model || return 1
    ends_with 1 FAULT_WRITE_LIMIT=0 "$h7" world import "$workdir/model/cube.obj" -o data/cube.wld || return 1
    said "h7: cannot write data/cube_red.jpg: No space left on device" || return 1
    [ -z "$(ls data/cube* 2>/dev/null)" ] || { fail "files left: $(ls data/cube*)"; return 1; }
    no_partial_file_in .
}

# h7 pack on a full disk, as the archive is written (LIMIT 100) or as the
# check captures the unpacked presentation (a frame is more than LIMIT): an
# earlier archive of that name stays as it was, and no part of the new one.
pack_on_a_full_disk() {  # pack_on_a_full_disk LIMIT MESSAGE
    enter_fresh_show || return 1
    echo "an earlier archive" >show.zip
    ends_with 1 FAULT_WRITE_LIMIT="$1" "$h7" pack --force -o show.zip --windows-player none --linux-player none \
        --web-player none || return 1
    said "${2//ARCHIVE/$PWD/show.zip}" || return 1
    said "No space left on device" || return 1
    [ "$(cat show.zip)" = "an earlier archive" ] || { fail "the earlier archive was changed"; return 1; }
    no_partial_file_in .
}

check "a full disk: the screenshot before it whole, the failed one absent and said" screenshot_on_a_full_disk
check "a read-only folder: playing works, a screenshot fails with a message" screenshot_in_a_read_only_folder

check "the sound device is lost: the music goes on on the system timer, said once" sound_device_lost
check "the display goes away under the player: status 1 within a second, said" \
    display_goes_away helix7 "$player" --window
check "the display goes away under h7 preview: status 1 within a second, said" \
    display_goes_away "h7 preview" "$h7" preview

check "a full disk under h7 capture --frames: the frames before whole, no part of the next" frames_on_a_full_disk
check "a full disk under h7 capture --video: ffmpeg's failure said, the earlier video kept" \
    video_fails_with "h7: ffmpeg could not write VIDEO (exit status 1)" FAULT_WRITE_LIMIT=1000
check "no ffmpeg: said at once, the earlier video kept" \
    video_fails_with "h7: cannot run ffmpeg for VIDEO: No such file or directory" PATH="$workdir/no-programs"
check "ffmpeg ends early: its status said, the earlier video kept" \
    video_fails_with "h7: ffmpeg could not write VIDEO (exit status 3)" PATH="$(fake_ffmpeg 'exit 3')"
check "ffmpeg killed during a capture: h7 ends at once, said, no video left" ffmpeg_killed
check "a full disk under h7 world import: the texture before whole, the earlier world kept" import_on_a_full_disk
check "a full disk as the import writes a texture: said, no part of it, no world" import_texture_on_a_full_disk
check "a full disk as h7 pack writes the archive: said, the earlier archive kept" \
    pack_on_a_full_disk 100 "h7 pack: cannot write ARCHIVE: No space left on device"
check "a full disk as h7 pack checks the archive: said, the earlier archive kept" \
    pack_on_a_full_disk 300000 "h7 pack: the archive failed its check, nothing written"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
