#!/bin/bash
# End-to-end checks of the live show's executable: window, keys, failures, usage.
# Usage: show_e2e.sh VELMORA CASE. The window cases run under their own Xvfb.
set -u
velmora=$1
case_name=$2
work=$(mktemp -d)

fail() { echo "FAIL: $*"; [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err"; exit 1; }

# find_window, wait_exit and in_xvfb, shared with the authoring-mode checks.
# shellcheck source=tests/app/xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

case "$case_name" in
window)
    in_xvfb
    timeout -k 5 90 "$velmora" 320 240 0 2>"$work/err" &
    pid=$!
    id=$(find_window "Kovra - Velmora") || fail "no window titled \"Kovra - Velmora\""
    geometry=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}')
    [ "$geometry" = "320x240" ] || fail "window is $geometry, not 320x240"
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the show ended on its own"
    xdotool key --window "$id" Escape
    wait_exit "$pid" 60
    [ "$status" = 0 ] || fail "exit status after Escape: $status"
    ;;
terminate)
    # SIGTERM arrives as a quit request and ends the show like Escape.
    in_xvfb
    timeout -k 5 90 "$velmora" 200 100 0 2>"$work/err" &
    pid=$!
    find_window "Kovra - Velmora" >/dev/null || fail "no window"
    kill -TERM "$pid"
    wait_exit "$pid" 60
    [ "$status" = 0 ] || fail "exit status after SIGTERM: $status"
    ;;
old-gl)
    # A driver without OpenGL 4.4: an "Error" box, the same text on stderr, status 1.
    in_xvfb
    MESA_GL_VERSION_OVERRIDE=3.3 timeout -k 5 90 "$velmora" 320 240 0 2>"$work/err" &
    pid=$!
    id=$(find_window "Error") || fail "no window titled \"Error\""
    sleep 0.5
    xdotool key --window "$id" Return
    wait_exit "$pid" 60
    [ "$status" = 1 ] || fail "exit status: $status"
    grep -q "^Error: .*offers only OpenGL 3\.3.*needs an OpenGL 4\.4 core profile" "$work/err" ||
        fail "stderr does not say which version the driver offers"
    ;;
no-display)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 30 "$velmora" 320 240 0 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "exit status: $status"
    grep -q "^Error: No X11 or Wayland display" "$work/err" || fail "stderr lacks the message"
    ;;
offscreen-driver)
    # A display is named but SDL is told to use a driver that shows nothing.
    status=0
    SDL_VIDEODRIVER=offscreen DISPLAY=:99999 timeout -k 5 30 "$velmora" 320 240 0 \
        2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "exit status: $status"
    grep -q "^Error: SDL chose its \"offscreen\" video driver" "$work/err" ||
        fail "stderr lacks the message"
    ;;
dead-display)
    # DISPLAY names no running server, and no other driver was asked for.
    status=0
    env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:99998 timeout -k 5 30 "$velmora" 320 240 0 \
        2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "exit status: $status"
    grep -q "^Error: No X11 or Wayland display could be opened at DISPLAY=:99998" "$work/err" ||
        fail "stderr lacks the message"
    grep -q "SDL_VIDEODRIVER" "$work/err" && fail "blames SDL_VIDEODRIVER, which is not set"
    ;;
no-error-box)
    # A start-up error in a run that refuses the box ends at once with the text.
    in_xvfb
    status=0
    VELMORA_NO_ERROR_BOX=1 MESA_GL_VERSION_OVERRIDE=3.3 timeout -k 5 60 "$velmora" 320 240 0 \
        2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "exit status: $status"
    grep -q "^Error: .*needs an OpenGL 4\.4 core profile" "$work/err" || fail "stderr lacks the text"
    ;;
closed-descriptors)
    # Standard output and error closed by the parent: the display connection
    # must not take their place, or the statistics go into it and the show hangs.
    in_xvfb
    SDL_AUDIODRIVER=dummy timeout -k 5 90 "$velmora" --stats 200 100 0 >&- 2>&- &
    pid=$!
    id=$(find_window "Kovra - Velmora") || fail "no window titled \"Kovra - Velmora\""
    kill -0 "$pid" 2>/dev/null || fail "the show ended on its own"
    xdotool key --window "$id" Escape
    wait_exit "$pid" 60
    [ "$status" = 0 ] || fail "exit status after Escape: $status"
    ;;
stats)
    # --stats from the graveyard's last second into the corridor, with SDL's
    # dummy audio, scaled down and with the picture moved: a line per scene and
    # one for the sound, which must not have missed a buffer. The window opens
    # before the shaders are built, which takes seconds with a cold shader cache
    # on a busy machine: the Escape comes late enough to find the corridor.
    in_xvfb
    SDL_AUDIODRIVER=dummy timeout -k 5 90 "$velmora" --stats --scale 0.5 --av-offset 30 \
        --start 68.5 200 100 0 >"$work/out" 2>"$work/err" &
    pid=$!
    id=$(find_window "Kovra - Velmora") || fail "no window titled \"Kovra - Velmora\""
    sleep 12
    kill -0 "$pid" 2>/dev/null || fail "the show ended on its own"
    xdotool key --window "$id" Escape
    wait_exit "$pid" 60
    [ "$status" = 0 ] || fail "exit status after Escape: $status"
    sed 's/^/  stdout: /' "$work/out"
    frames() { sed -n "s/^velmora: stats: scene $1 ([a-zA-Z]*): \([0-9]*\) frames\?, .* fps mean, 95th percentile frame time .* ms$/\1/p" "$work/out"; }
    [ "$(frames 1)" = 0 ] || fail "the intro, never shown, drew frames: '$(frames 1)'"
    [ "$(frames 2)" -gt 0 ] 2>/dev/null || fail "no graveyard frames: '$(frames 2)'"
    [ "$(frames 3)" -gt 0 ] 2>/dev/null || fail "no corridor frames: '$(frames 3)'"
    grep -Eq "^velmora: stats: sound: the audio callback used [0-9.]+% of one core, 0 of [1-9][0-9]* callbacks late$" \
        "$work/out" || fail "no sound line with zero late callbacks"
    ;;
bad-argument)
    for args in "abc 600" "800 x600" "0 600 0" "800 99999999999" "--no-such-option"; do
        status=0
        # shellcheck disable=SC2086
        env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 30 "$velmora" $args \
            >"$work/out" 2>"$work/err" || status=$?
        [ "$status" = 2 ] || fail "'$args': exit status $status"
        [ "$(wc -l <"$work/err")" = 1 ] || fail "'$args': not one line on stderr"
        grep -q "usage: velmora" "$work/err" || fail "'$args': no usage"
    done
    ;;
help)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 30 "$velmora" --help >"$work/out" \
        2>"$work/err" || status=$?
    [ "$status" = 0 ] || fail "exit status: $status"
    grep -q "WIDTH HEIGHT" "$work/out" || fail "help does not mention the positionals"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
