#!/bin/bash
# The instrument in a real host: Debian's jalv over JACK's dummy driver finds the
# bundle through LV2_PATH, a JACK MIDI sequencer plays notes into it, and what
# comes out of its audio ports is recorded and must sound.
#
# jalv_e2e.sh LV2_FOLDER PLUGIN_URI
set -uo pipefail
lv2_folder=$1 uri=$2
scratch=$(mktemp -d "${TEST_TMPDIR:-/tmp}/jalv.XXXXXX")
export JACK_DEFAULT_SERVER=velmora_jalv_$$ JACK_NO_AUDIO_RESERVATION=1
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for log in "$scratch"/*.log; do echo "--- $log"; cat "$log"; done
    exit 1
}

jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >"$scratch/jackd.log" 2>&1 &
pids+=($!)
jack_wait -w -t 10 >/dev/null 2>&1 || fail "the JACK server did not start"

# jalv reads commands from its input and ends at its end: a pipe held open here
# keeps it running.
mkfifo "$scratch/commands"
exec 3<>"$scratch/commands"
LV2_PATH=$lv2_folder jalv -x -n velmora_test "$uri" <"$scratch/commands" >"$scratch/jalv.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    jack_lsp 2>/dev/null | grep -q '^velmora_test:control$' && break
    sleep 0.1
done
ports=$(jack_lsp 2>/dev/null | grep '^velmora_test:' | tr '\n' ' ')
[ "$ports" = "velmora_test:control velmora_test:out_left velmora_test:out_right " ] ||
    fail "jalv's ports: '$ports'"

# A loop of two notes, half a second each, on the built-in bank's keys.
jack_midiseq seq 44100 0 60 20000 22050 67 20000 >"$scratch/seq.log" 2>&1 &
pids+=($!)
sleep 0.5
jack_connect seq:out velmora_test:control || fail "cannot connect the sequencer"
jack_rec -f "$scratch/out.wav" -d 2 -b 16 velmora_test:out_left velmora_test:out_right \
    >"$scratch/rec.log" 2>&1 || fail "jack_rec failed"

/usr/bin/python3 - "$scratch/out.wav" <<'PYTHON' || fail "the recording is silent"
import struct, sys, wave
with wave.open(sys.argv[1]) as w:
    frames = w.readframes(w.getnframes())
samples = struct.unpack(f"<{len(frames) // 2}h", frames)
peak = max(abs(s) for s in samples) / 32768
print(f"jalv over JACK: {len(samples) // 2} frames recorded, peak {peak:.3f}")
sys.exit(0 if peak > 0.01 else 1)
PYTHON
