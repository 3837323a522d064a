# Sourced: the checks of a joined video against one whole capture.
#   sameVideo ONE JOINED   the same decoded frames, both streams of JOINED
#                          starting at 0 with the durations of ONE's; says what differs
frameDigests() { ffmpeg -v error -i "$1" -map 0:v -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }'; }
streams() { ffprobe -v error -show_entries stream=codec_type,start_time,duration -of compact=p=0 "$1"; }

sameVideo() {
    local one=$1 joined=$2 ok=0
    if ! cmp -s <(frameDigests "$one") <(frameDigests "$joined"); then
        echo "FAIL: $joined does not decode to the frames of $one ($(frameDigests "$joined" | wc -l) against $(frameDigests "$one" | wc -l))"
        ok=1
    fi
    if [ "$(streams "$joined")" != "$(streams "$one")" ]; then
        printf 'FAIL: the streams differ\n  one capture: %s\n  joined:      %s\n' "$(streams "$one" | tr '\n' ' ')" \
            "$(streams "$joined" | tr '\n' ' ')"
        ok=1
    fi
    if [ "$(streams "$joined" | grep -c 'start_time=0.000000')" != 2 ]; then
        echo "FAIL: not both streams of $joined start at 0: $(streams "$joined" | tr '\n' ' ')"
        ok=1
    fi
    return $ok
}
