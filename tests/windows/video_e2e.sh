#!/bin/bash
# --video's process plumbing on Windows, under Wine and Xvfb: velmora.exe finds
# "ffmpeg.exe" on PATH (here the stand-in fake_encoder.exe), starts it with
# CreateProcessW, feeds the pictures through its standard input and the sound
# through a named pipe, and it writes the temporary file by name, which then
# replaces the target. The stand-in reports what it read: every picture byte,
# and the very samples --wav renders for the same span.
#
# video_e2e.sh VELMORA_EXE FAKE_ENCODER_EXE
set -uo pipefail
velmora=$1 encoder=$2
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
cp "$encoder" "$work/bin/ffmpeg.exe"
export WINEPATH="$(winepath -w "$work/bin" 2>/dev/null)"
[ -n "$WINEPATH" ] || fail "no Windows name for $work/bin"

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
