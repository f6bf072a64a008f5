#!/bin/bash
# The Windows build's live show under Wine with its sound output starved (the
# feeder stalled 500 ms, twice, through VELMORA_TEST_AUDIO_STALLS) into a private
# PulseAudio null sink. The show ends by itself when its picture reaches 111.5 s;
# the recording says how far the song had been heard then, which must be within
# LIMIT_MS of the end (a picture that ran on with the clock ends a second early).
# Usage: starved_sound_e2e.sh VELMORA_EXE LIMIT_MS
set -uo pipefail
velmora=$1 limit_ms=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TEST_TMPDIR:-/tmp}/starved-sound.XXXXXX")
export WINEDEBUG=${WINEDEBUG:--all}
fail() {
    echo "FAIL: $*"
    [ -s "$work/stderr" ] && sed 's/^/  show: /' "$work/stderr" | tail -20
    exit 1
}
source "$here/../app/xvfb_session.sh"
source "$here/../app/null_sink_session.sh"
source "$here/wine_display.sh"
cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    null_sink_stop
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

in_xvfb
wine_meets_display
in_null_sink
null_sink_record "$work/recording.raw"
VELMORA_TEST_AUDIO_STALLS=2x500 wine "$velmora" --seed 7 160 90 0 >"$work/stdout" 2>"$work/stderr" &
pid=$!
wait_exit "$pid" 400
pid=
[ "$status" = 0 ] || fail "the show did not end by itself with status 0: $status"
sleep 0.5
null_sink_stop
wine "$velmora" --seed 7 --wav "$work/render.wav" --seconds 111.5 2>/dev/null || fail "--wav failed"
heard=$(/usr/bin/python3 "$here/../app/live/heard_end.py" "$work/recording.raw" "$work/render.wav") ||
    fail "$heard"
behind_ms=$(python3 -c "print(round((111.5 - $heard) * 1000))")
echo "the picture ended at 111.5 s with the song heard up to $heard s: ${behind_ms} ms behind"
[ "$behind_ms" -le "$limit_ms" ] || fail "the sound is ${behind_ms} ms behind the picture (limit ${limit_ms} ms)"
echo "ok"
