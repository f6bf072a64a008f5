# Helpers for end-to-end scripts that play through a real sound server: a private
# PulseAudio server with one null sink, and a recording of what reaches it.
# Sourced after the script defines $work (a scratch folder) and fail(), like
# xvfb_session.sh. Needs the Debian packages pulseaudio and pulseaudio-utils.
#
#   in_null_sink            start the server; exports XDG_RUNTIME_DIR and
#                           PULSE_SERVER so every child (SDL, Wine) plays into it
#   null_sink_record FILE   record the sink's monitor to FILE: raw 44100 Hz
#                           16-bit stereo little-endian, the format the show plays
#   null_sink_stop          end the recording and the server (also safe in a trap)

null_sink_name=velmora_sink
null_sink_pid=
null_sink_recorder=

in_null_sink() {
    local runtime="$work/pulse-runtime"
    mkdir -p "$runtime" && chmod 700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime
    # The server's cookie and state stay in the scratch folder, not in $HOME.
    export PULSE_STATE_PATH="$runtime/state" PULSE_COOKIE="$runtime/cookie"
    # The sink runs at the show's own rate and format, so nothing is resampled or
    # converted on the way, and its volume stays at 100 % (0 dB): samples pass as
    # they are.
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
        --log-target="file:$work/pulseaudio.log" \
        --load="module-null-sink sink_name=$null_sink_name rate=44100 format=s16le channels=2" \
        --load=module-native-protocol-unix 2>>"$work/pulseaudio.log" ||
        fail "PulseAudio did not start: $(tail -5 "$work/pulseaudio.log")"
    export PULSE_SERVER="unix:$runtime/pulse/native"
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || fail "PulseAudio does not answer: $(tail -5 "$work/pulseaudio.log")"
    null_sink_pid=$(cat "$runtime/pulse/pid" 2>/dev/null)
    pactl set-default-sink "$null_sink_name" >/dev/null 2>&1
}

null_sink_record() {
    parec -d "$null_sink_name.monitor" --raw --format=s16le --rate=44100 --channels=2 \
        --latency-msec=20 "$1" 2>>"$work/parec.log" &
    null_sink_recorder=$!
}

null_sink_stop() {
    if [ -n "$null_sink_recorder" ]; then
        kill "$null_sink_recorder" 2>/dev/null
        wait "$null_sink_recorder" 2>/dev/null
        null_sink_recorder=
    fi
    if [ -n "$null_sink_pid" ]; then
        kill "$null_sink_pid" 2>/dev/null
        null_sink_pid=
    fi
}
