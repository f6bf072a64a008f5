# Helpers for the end-to-end scripts that open the show's window: sourced by
# them after they define $work (a scratch folder) and fail().

# Waits up to 60 s for a top-level window whose name matches; prints its id. The
# window comes after the shaders are built, which takes many seconds on a busy
# machine (seen: over 20 s while other builds ran).
find_window() {
    local pattern=$1 id
    for _ in $(seq 300); do
        # xwininfo, because xdotool's name search misses titles stored as UTF-8.
        id=$(xwininfo -root -tree 2>/dev/null | awk -v p="\"$pattern\":" '$2 " " $3 " " $4 ~ p || $2 == p {print $1; exit}')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

# Waits up to $2 seconds for process $1 to end; sets status to its exit status.
# Keys and signals are acted on at the first frame, after the shaders are built and
# the song is scanned, which takes many seconds on a busy machine: the limits are wide.
wait_exit() {
    local pid=$1 limit=$(( $2 * 10 ))
    for _ in $(seq "$limit"); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            return 0
        fi
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    status="still running"
}

# Starts a private X server for the window cases. -displayfd lets the server pick
# a free display number itself, so tests running side by side never share one,
# and it writes the number only once it accepts connections (its log then names
# the numbers it found taken: "server already running"). -noreset: an X server
# resets when its last client leaves, and a show started again at once could
# meet no server during the reset (seen on a busy machine: "no server answers
# there" for the second show of a case). A server started while another test's
# server on the same number is going away is only taken once a client is
# answered on the number it gave, else it is replaced by a fresh one. $1, when
# given, is the screen's size (WxH; 1280x1024 otherwise).
xvfb_pid=
in_xvfb() {
    unset WAYLAND_DISPLAY
    for _ in 1 2 3 4 5; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset \
            3>"$work/display" 2>>"$work/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 200); do
            [ -s "$work/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(cat "$work/display")"
            xwininfo -root >/dev/null 2>&1 && return 0
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
