#!/bin/bash
# The Windows build's live show under Wine and a private X server.
#
# live_show_e2e.sh VELMORA_EXE CASE
#   sound   with a PulseAudio null sink: the window "Kovra - Velmora" opens, the
#           sink's recording holds the samples --wav renders (same seed), and
#           Escape ends the show with status 0
#   silent  with no sound server at all: the show says it plays without sound,
#           opens its window all the same, and Escape ends it with status 0
set -uo pipefail
velmora=$1 case=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TEST_TMPDIR:-/tmp}/live-show.XXXXXX")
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
seed=7
seconds=12
if [ "$case" = sound ]; then
    in_null_sink
    null_sink_record "$work/recording.raw"
else
    # Nowhere to play: no server, none started on demand, and no sound card for
    # Wine to fall back on.
    unset PULSE_SERVER
    export XDG_RUNTIME_DIR="$work/no-runtime" PULSE_CLIENTCONFIG="$work/client.conf"
    mkdir -p "$XDG_RUNTIME_DIR"
    echo "autospawn = no" >"$PULSE_CLIENTCONFIG"
fi

start_show() {
    wine "$velmora" --seed $seed 320 180 0 >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

start_show
if ! id=$(find_window "Kovra - Velmora"); then
    # Seen once in many runs, in CI right after the Linux suites: no window in
    # 60 s and not a word from the show. What was running is printed, and the
    # show is started once more in a fresh Wine session (and, with sound, a
    # fresh recording); a show that opens no window twice fails.
    echo "no window after 60 s; the show is $(kill -0 "$pid" 2>/dev/null && echo running || echo gone)"
    ps -eo pid,etimes,stat,args | grep -iE 'wine|\.exe' | grep -v grep | sed 's/^/  /'
    sed 's/^/  show: /' "$work/stderr" | tail -20
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$case" = sound ]; then
        kill "$null_sink_recorder" 2>/dev/null
        wait "$null_sink_recorder" 2>/dev/null
        rm -f "$work/recording.raw"
        null_sink_record "$work/recording.raw"
    fi
    wine_meets_display
    echo "started again"
    start_show
    id=$(find_window "Kovra - Velmora") || fail "no window titled \"Kovra - Velmora\" appeared"
fi
echo "window $id opened"

if [ "$case" = sound ]; then
    # Plays until the sink has heard a few seconds of the song (or a long limit).
    for _ in $(seq 600); do
        bytes=$(stat -c %s "$work/recording.raw" 2>/dev/null || echo 0)
        heard=$(tr -d '\0' <"$work/recording.raw" 2>/dev/null | head -c 1 | wc -c)
        [ "$heard" = 1 ] && [ "$bytes" -gt $((44100 * 4 * seconds)) ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
else
    for _ in $(seq 300); do
        grep -q "playing without sound" "$work/stderr" && break
        sleep 0.2
    done
    grep -q "playing without sound" "$work/stderr" ||
        fail "the show did not say that it plays without sound"
fi

xdotool windowfocus --sync "$id" 2>/dev/null
xdotool key Escape
wait_exit "$pid" 60
pid=
[ "$status" = 0 ] || fail "Escape ended the show with status $status"
echo "Escape ended the show with status 0"

if [ "$case" = sound ]; then
    null_sink_stop
    wine "$velmora" --wav "$work/render.wav" --seconds 60 --seed $seed 2>/dev/null ||
        fail "--wav failed"
    /usr/bin/python3 "$here/recording_vs_render.py" "$work/recording.raw" "$work/render.wav" ||
        fail "the recording is not the rendered song"
fi
