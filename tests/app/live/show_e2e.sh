#!/bin/bash
# End-to-end checks of the live show's executable: window, keys, failures, usage.
# Usage: show_e2e.sh VELMORA CASE [SCREEN]. The window cases run under their own
# Xvfb; the full-screen case on a screen of SCREEN (WxH).
set -u
velmora=$1
case_name=$2
screen=${3:-}
work=$(mktemp -d)

fail() {
    echo "FAIL: $*"
    [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err"
    [ -s "$work/xvfb.log" ] && sed 's/^/  Xvfb: /' "$work/xvfb.log"
    exit 1
}

# find_window, wait_exit and in_xvfb, shared with the authoring-mode checks.
# shellcheck source=tests/app/xvfb_session.sh
source "$(dirname "$0")/../xvfb_session.sh"

trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# Mean grey level (0-255) of the screen's rectangle X Y W H (from the top left).
mean_grey() {
    ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size "$3x$4" -i "$DISPLAY+$1,$2" \
        -frames:v 1 -vf scale=1:1:flags=area -f rawvideo -pix_fmt gray - | od -An -tu1 | tr -d ' '
}
# How many pixels of the rectangle X Y W H are not black.
lit_pixels() {
    ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size "$3x$4" -i "$DISPLAY+$1,$2" \
        -frames:v 1 -f rawvideo -pix_fmt gray - | tr -d '\000' | wc -c
}

# Waits until the screen's rectangle X Y W H is lit (mean grey above 2), which in
# the running show happens at some frame; fails when the show ends first.
wait_lit() {
    until [ "$(mean_grey "$@")" -gt 2 ] 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || fail "the show ended with $* never lit"
        sleep 0.2
    done
}

# Starts the show full screen with the given arguments and waits for its window;
# sets pid and id.
launch_full_screen() {
    SDL_AUDIODRIVER=dummy timeout -k 5 300 "$velmora" "$@" 2>"$work/err" &
    pid=$!
    id=$(find_window "Kovra - Velmora") || fail "no window titled \"Kovra - Velmora\""
}
# The same, then waits for its first picture (the middle of the screen lit).
start_full_screen() {
    launch_full_screen "$@"
    wait_lit $((sw / 2 - 32)) $((sh / 2 - 32)) 64 64
}
end_full_screen() {
    kill -0 "$pid" 2>/dev/null || fail "the show ended on its own"
    xdotool key --window "$id" Escape
    wait_exit "$pid" 60
    [ "$status" = 0 ] || fail "exit status after Escape: $status"
}

case "$case_name" in
fullscreen)
    # Xvfb runs no window manager: nothing but the show sizes its window. The
    # graveyard (--start 10) moves, and every column of it is lit at some frame,
    # so the edges of the picture show where it lies.
    in_xvfb "$screen"
    sw=${screen%x*}
    sh=${screen#*x}

    # No size: the picture is the desktop's, corner to corner.
    start_full_screen --start 10 --scale 0.2
    geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
    [ "$geometry" = "${screen}+0+0" ] || fail "the window is $geometry on a $screen screen"
    # Its outermost columns are lit, at some frame: the picture reaches them.
    wait_lit 0 0 4 "$sh"
    wait_lit $((sw - 4)) 0 4 "$sh"
    end_full_screen

    # A square picture: fitted to the full height, centred, black bars left and
    # right that stay black whatever the picture does, while its own outermost
    # columns are lit at some frame.
    start_full_screen 240 240 --start 10 --scale 0.5
    left=$(((sw - sh) / 2))
    right=$((left + sh))
    bars_black() {
        [ "$(lit_pixels 0 0 "$left" "$sh")" = 0 ] || fail "the left bar (0-$left) is not black"
        [ "$(lit_pixels "$right" 0 $((sw - right)) "$sh")" = 0 ] ||
            fail "the right bar ($right-$sw) is not black"
    }
    bars_black
    wait_lit "$left" 0 4 "$sh"
    bars_black
    wait_lit $((right - 4)) 0 4 "$sh"
    bars_black
    end_full_screen

    # No --scale on a software renderer: a scene's first frames are far below
    # 30 fps at the desktop's size, and the show says what it chose, once. On a
    # loaded machine the first scene to be judged may be any of the three: the
    # whole show gives the watch the most frames.
    launch_full_screen
    until grep -q "rendering at --scale" "$work/err"; do
        kill -0 "$pid" 2>/dev/null || fail "the show ended without choosing a scale"
        sleep 0.2
    done
    end_full_screen
    sed 's/^/  stderr: /' "$work/err"
    grep -Eq "^velmora: the (intro|graveyard|corridor) ran at [0-9.]+ fps on .* at ${screen}; rendering at --scale 0\.[0-9]+ \([0-9]+x[0-9]+\) from here on, scaled up\. Give --scale F" \
        "$work/err" || fail "no line saying which scale was chosen and how to choose another"
    [ "$(grep -c "Give --scale F" "$work/err")" = 1 ] || fail "the override is explained more than once"
    ;;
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
    frames() { sed -n "s/^velmora: stats: scene $1 ($2): \([0-9]*\) frames\?, .* fps mean, 95th percentile frame time .* ms$/\1/p" "$work/out"; }
    [ "$(frames 1 intro)" = 0 ] || fail "the intro, never shown, drew frames: '$(frames 1 intro)'"
    [ "$(frames 2 graveyard)" -gt 0 ] 2>/dev/null || fail "no graveyard frames: '$(frames 2 graveyard)'"
    [ "$(frames 3 corridor)" -gt 0 ] 2>/dev/null || fail "no corridor frames: '$(frames 3 corridor)'"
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
