#!/bin/bash
# Plays the live show in a small window under a private Xvfb, then ends it
# with Escape, and checks it ended with status 0.
#   disk: SDL's disk audio driver; the sound is left in OUTDIR/live.raw (44100 Hz
#         16-bit stereo, little-endian) for the caller to compare.
#   pulse: SDL's pulseaudio driver into a private PulseAudio server's null sink,
#         whose monitor is recorded to OUTDIR/live.raw (same format).
#   no-audio: an audio driver that cannot open: the show says so in one line on
#         stderr and goes on without sound.
#   start: --start 110 plays the last 1.5 s of the 111.5 s show with its music
#         (fading to silence; the sound is left in OUTDIR/live.raw), with the
#         song file SONG when one is given.
#         and ends by itself (no Escape).
# Usage: live_sound_e2e.sh VELMORA OUTDIR CASE SEED PLAY_SECONDS [SONG]
set -u
velmora=$1
out=$2
case_name=$3
seed=$4
play_seconds=$5
song_args=()
[ $# -ge 6 ] && song_args=(--song "$6")

fail() { echo "FAIL: $*"; [ -s "$out/stderr" ] && sed 's/^/  stderr: /' "$out/stderr"; exit 1; }

xvfb_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    null_sink_stop
}
trap cleanup EXIT

# A private Xvfb (in_xvfb), shared with the other window checks.
work=$out
# shellcheck source=tests/app/xvfb_session.sh
source "$(dirname "$0")/../xvfb_session.sh"
# shellcheck source=tests/app/null_sink_session.sh
source "$(dirname "$0")/../null_sink_session.sh"
in_xvfb

case "$case_name" in
disk)
    # The disk driver paces itself in real time, so the file grows as a sound
    # card would play it.
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/live.raw"
    ;;
pulse)
    # The recording starts before the show, so it holds the song's first frame.
    in_null_sink
    rm -f "$out/live.raw"
    null_sink_record "$out/live.raw"
    export SDL_AUDIODRIVER=pulseaudio
    ;;
no-audio)
    export SDL_AUDIODRIVER=no-such-driver
    ;;
start)
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/live.raw"
    timeout -k 5 120 "$velmora" "${song_args[@]}" --start 110 160 90 0 2>"$out/stderr" &
    pid=$!
    status="still running"
    for _ in $(seq 300); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            break
        fi
        sleep 0.1
    done
    [ "$status" = 0 ] || fail "--start 110: the show did not end by itself with status 0: $status"
    pid=
    [ -s "$out/live.raw" ] || fail "--start 110: no sound was written"
    echo "ok: $case_name"
    exit 0
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
timeout -k 5 120 "$velmora" --seed "$seed" 160 90 0 2>"$out/stderr" &
pid=$!

id=
for _ in $(seq 150); do
    # xwininfo, because xdotool's name search misses titles stored as UTF-8.
    id=$(xwininfo -root -tree 2>/dev/null |
        awk '$2 " " $3 " " $4 ~ /"Kovra - Velmora":/ {print $1; exit}')
    [ -n "$id" ] && break
    sleep 0.2
done
[ -n "$id" ] || fail "no window titled \"Kovra - Velmora\""

sleep "$play_seconds"
kill -0 "$pid" 2>/dev/null || fail "the show ended on its own"
xdotool key --window "$id" Escape

status="still running"
for _ in $(seq 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break
    fi
    sleep 0.1
done
pid_done=$pid
pid=
[ "$status" = 0 ] || { pid=$pid_done; fail "exit status after Escape: $status"; }
case "$case_name" in
disk)
    [ -s "$out/live.raw" ] || fail "the disk driver wrote nothing"
    ;;
pulse)
    null_sink_stop
    [ -s "$out/live.raw" ] || fail "nothing was recorded from the null sink"
    grep -q "no audio device" "$out/stderr" && fail "SDL's pulseaudio driver did not open"
    ;;
no-audio)
    [ "$(grep -c "no audio device" "$out/stderr")" = 1 ] ||
        fail "stderr does not say once that there is no audio device"
    ;;
esac
echo "ok: $case_name"
