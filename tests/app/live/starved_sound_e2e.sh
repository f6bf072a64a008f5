#!/bin/bash
# The live show whose sound output starves (the feeder stalled 500 ms, twice,
# through VELMORA_TEST_AUDIO_STALLS) into a private PulseAudio null sink: the
# server plays silence in the stalls, and the picture must wait for the sound.
# The show ends by itself when its picture reaches 111.5 s; the
# recording says how far the song had been heard then, which must be within
# LIMIT_MS of the end (a picture that ran on with the clock ends a second early).
# Usage: starved_sound_e2e.sh VELMORA OUTDIR LIMIT_MS
set -u
velmora=$1
out=$2
limit_ms=$3
fail() { echo "FAIL: $*"; [ -s "$out/stderr" ] && sed 's/^/  stderr: /' "$out/stderr"; exit 1; }
xvfb_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    null_sink_stop
}
trap cleanup EXIT
work=$out
mkdir -p "$out"
# shellcheck source=tests/app/xvfb_session.sh
source "$(dirname "$0")/../xvfb_session.sh"
# shellcheck source=tests/app/null_sink_session.sh
source "$(dirname "$0")/../null_sink_session.sh"
in_xvfb
in_null_sink
rm -f "$out/live.raw"
null_sink_record "$out/live.raw"
export SDL_AUDIODRIVER=pulseaudio VELMORA_TEST_AUDIO_STALLS=2x500
timeout -k 5 400 "$velmora" --seed 7 160 90 0 2>"$out/stderr" &
pid=$!
wait "$pid"
status=$?
pid=
[ "$status" = 0 ] || fail "the show did not end by itself with status 0: $status"
sleep 0.5
null_sink_stop
unset VELMORA_TEST_AUDIO_STALLS
"$velmora" --seed 7 --wav "$out/render.wav" --seconds 111.5 2>/dev/null || fail "--wav failed"
heard=$(/usr/bin/python3 "$(dirname "$0")/heard_end.py" "$out/live.raw" "$out/render.wav") ||
    fail "$heard"
behind_ms=$(python3 -c "print(round((111.5 - $heard) * 1000))")
echo "the picture ended at 111.5 s with the song heard up to $heard s: ${behind_ms} ms behind"
[ "$behind_ms" -le "$limit_ms" ] || fail "the sound is ${behind_ms} ms behind the picture (limit ${limit_ms} ms)"
echo "ok"
