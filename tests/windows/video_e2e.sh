#!/bin/bash
# --video's process plumbing on Windows, under Wine and Xvfb: velmora.exe finds
# "ffmpeg.exe" on PATH (here the stand-in fake_encoder.exe), starts it with
# CreateProcessW, feeds the pictures through its standard input and the sound
# through a named pipe, and it writes the temporary file by name, which then
# replaces the target. The stand-in reports what it read: every picture byte,
# and the very samples --wav renders for the same span.
#
# video_e2e.sh VELMORA_EXE FAKE_ENCODER_EXE [CASE]
#   path     (the default) ffmpeg.exe on PATH, as above
#   beside   ffmpeg.exe only beside a copy of velmora.exe, none on PATH: found there
#   missing  no ffmpeg.exe anywhere: refused before any work, with status 2 and
#            a message that says where to get it and where to put it
set -uo pipefail
velmora=$1 encoder=$2 case=${3:-path}
work=$(mktemp -d "${TEST_TMPDIR:-/tmp}/video.XXXXXX")
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=${WINEDEBUG:--all}
fail() {
    echo "FAIL: $*"
    exit 1
}
source "$(dirname "$0")/wine_display.sh"
wine_meets_display
mkdir -p "$work/bin" "$work/out"
case $case in
path)
    cp "$encoder" "$work/bin/ffmpeg.exe"
    export WINEPATH="$(winepath -w "$work/bin" 2>/dev/null)"
    [ -n "$WINEPATH" ] || fail "no Windows name for $work/bin"
    ;;
beside | missing)
    # A folder with accents in its name, as a user's unpacked zip may be.
    mkdir -p "$work/Música y más"
    cp "$velmora" "$work/Música y más/velmora.exe"
    velmora="$work/Música y más/velmora.exe"
    [ "$case" = beside ] && cp "$encoder" "$work/Música y más/ffmpeg.exe"
    unset WINEPATH
    ;;
esac
if [ "$case" = missing ]; then
    wine "$velmora" --video "$work/out/clip.mkv" --size 32x18 --from 0 --to 0.5 \
        >"$work/stdout" 2>"$work/stderr"
    status=$?
    [ "$status" = 2 ] || fail "--video without ffmpeg.exe ended with status $status, not 2"
    grep -q "beside velmora.exe" "$work/stderr" && grep -q "ffmpeg.org" "$work/stderr" ||
        fail "the message does not say where to get ffmpeg.exe and where to put it: $(cat "$work/stderr")"
    [ -z "$(ls -A "$work/out")" ] || fail "files left: $(ls -A "$work/out")"
    echo "refused: $(grep velmora "$work/stderr")"
    exit 0
fi

width=32 height=18 fps=30
# Half a second: 15 pictures and 22050 sample frames.
wine "$velmora" --video "$work/out/clip.mkv" --size ${width}x$height --fps $fps --from 0 --to 0.5 \
    >"$work/stdout" 2>"$work/stderr" || fail "--video failed: $(grep -v ALSA "$work/stderr" | tail -5)"
[ -f "$work/out/clip.mkv" ] || fail "no output file"
[ "$(ls -A "$work/out" | wc -l)" = 1 ] || fail "files left beside the output: $(ls -A "$work/out")"
read -r _ video_bytes _ _ audio_bytes audio_sum <"$work/out/clip.mkv"
[ "$video_bytes" = $((15 * width * height * 3)) ] ||
    fail "the encoder read $video_bytes picture bytes, not $((15 * width * height * 3))"
[ "$audio_bytes" = $((22050 * 4)) ] || fail "the encoder read $audio_bytes sound bytes, not $((22050 * 4))"

wine "$velmora" --wav "$work/span.wav" --seconds 0.5 2>/dev/null || fail "--wav failed"
expected=$(/usr/bin/python3 -c '
import sys
data = open(sys.argv[1], "rb").read()[44:]
print(sum((i + 1) * b for i, b in enumerate(data)))' "$work/span.wav")
[ "$audio_sum" = "$expected" ] || fail "the sound the encoder read is not the --wav render of the span"
echo "the encoder read 15 pictures of ${width}x$height and the span's $((22050)) sound frames as --wav renders them"
