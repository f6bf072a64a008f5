#!/bin/bash
# End-to-end checks of the authoring mode (--dev) in a copy of the source tree
# (its src/shaders and data only), in a small window under a private Xvfb with
# SDL's dummy audio. The picture is read back from the X server with ffmpeg's
# x11grab while the show is paused, so that only an edit can change it.
# Usage: dev_e2e.sh VELMORA SOURCE_DIR CASE
#   stage: change a constant in a scene's stage file, break it, fix it; break an
#          include; the show keeps running and names file and line.
#   song: change the song file (the note tables follow), then break it.
#   keys: pause, seeks, scene jumps and the loop, as the title reports them.
#   tree: a folder that is no source tree is refused before any window opens.
#   include: a missing include is named and watched for; a pipe is refused.
#   idle: paused, the show sleeps until something changes.
#   reload: a steady tone played through a private PulseAudio server's null
#          sink and recorded across two saves of the song: the sound goes on,
#          with no silence longer than one device buffer (1024 frames).
set -u
velmora=$1
source_dir=$2
case_name=$3
work=$(mktemp -d)
pid=

fail() {
    echo "FAIL: $*"
    [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err"
    exit 1
}

# shellcheck source=tests/app/xvfb_session.sh
source "$(dirname "$0")/../xvfb_session.sh"
# shellcheck source=tests/app/null_sink_session.sh
source "$(dirname "$0")/../null_sink_session.sh"

cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    null_sink_stop
    rm -rf "$work"
}
trap cleanup EXIT

tree=$work/tree
mkdir -p "$tree/src" "$tree/data"
cp -r "$source_dir/src/shaders" "$tree/src/"
cp "$source_dir/data/velmora.song" "$tree/data/"

# The authoring title, or nothing when no such window is there.
title() {
    xwininfo -root -tree 2>/dev/null | grep -o '"Kovra - Velmora | [^"]*"' | head -1
}

# The waits below last as long as the show runs: the show's own timeout bounds
# them, so a loaded machine only makes them slower, never wrong. A show that ends
# early fails the wait at once.
show_running() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }

# Waits for the title to match the extended regex $1.
wait_title() {
    local pattern=$1
    until title | grep -Eq -- "$pattern"; do
        show_running || fail "the show ended before its title matched '$pattern'"
        sleep 0.1
    done
}

# Waits for a stderr line matching the extended regex $1.
wait_log() {
    local pattern=$1
    until grep -Eq -- "$pattern" "$work/err"; do
        show_running || fail "the show ended before stderr matched '$pattern'"
        sleep 0.1
    done
}

# Starts the authoring show on the tree copy and focuses its window, which
# then takes the keys xdotool types.
start_dev() {
    in_xvfb
    timeout -k 5 170 "$velmora" --dev "$tree" 160 90 0 2>"$work/err" &
    pid=$!
    local id=
    for _ in $(seq 300); do
        id=$(xwininfo -root -tree 2>/dev/null | awk '/"Kovra - Velmora \|/ {print $1; exit}')
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no authoring window"
    window_id=$id
    xdotool windowfocus --sync "$window_id" 2>/dev/null || xdotool windowfocus "$window_id"
}

keys() { xdotool key --delay 50 "$@"; }

# The window's picture as RGB bytes, fingerprinted.
picture() {
    ffmpeg -loglevel error -f x11grab -video_size 160x90 -i "$DISPLAY+0,0" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - | md5sum | cut -d' ' -f1
}

# Waits for the picture to differ from $1; prints the new one. Fails (status 1)
# when the show ends first.
wait_picture_change() {
    local before=$1 now
    while show_running; do
        now=$(picture)
        [ "$now" != "$before" ] && { echo "$now"; return 0; }
        sleep 0.1
    done
    return 1
}

# Paused in the graveyard at 17 s, where the finishing pass draws scanlines. The
# show is paused first and then moved: seeks while paused land on exact times, so
# however slowly the frames come, the title reads 17.000 s.
pause_in_graveyard() {
    keys space
    wait_title '\| paused'
    keys Home Next shift+Right
    wait_title '\| 17\.000 s \| graveyard 10\.000 s \|.*\| paused'
}

end_dev() {
    kill -0 "$pid" 2>/dev/null || fail "the show ended by itself"
    xdotool key --window "$window_id" Escape
    wait_exit "$pid" 60
    [ "$status" = 0 ] || fail "exit status after Escape: $status"
    pid=
}

# Reads a raw 16-bit stereo recording of a tone that changes between 220 and
# 330 Hz: finds where it changes (from its zero crossings in 50 ms windows) and
# the longest run of frames at 0 on both sides within 0.5 s of each change.
# Prints "CHANGES LONGEST_FRAMES AT_SECONDS".
tone_changes_and_silence() {
    python3 - "$1" <<'PY'
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
frames = len(samples) // 2
window = 2205
def pitch(w):
    left = samples[2 * w * window:2 * (w + 1) * window:2]
    crossings = sum(1 for a, b in zip(left, left[1:]) if (a < 0) != (b < 0))
    if 18 <= crossings <= 26:
        return "low"
    if 29 <= crossings <= 37:
        return "high"
    return None
pitches = [pitch(w) for w in range(frames // window)]
# Runs of one pitch at least 0.2 s long (a stall inside a window reads as
# another pitch for a window or two): (pitch, first window, last window).
runs = []
for w, p in enumerate(pitches):
    if runs and runs[-1][0] == p and runs[-1][2] == w - 1:
        runs[-1][2] = w
    else:
        runs.append([p, w, w])
runs = [r for r in runs if r[0] is not None and r[2] - r[1] >= 3]
changes = []
for before, after in zip(runs, runs[1:]):
    if before[0] != after[0]:
        # Between the last window of the old tone and the first of the new.
        changes.append(((before[2] + 1) * window + after[1] * window) // 2)
silent = lambda i: samples[2 * i] == 0 and samples[2 * i + 1] == 0
longest, at = 0, 0
for centre in changes:
    run = 0
    for i in range(max(0, centre - 22050), min(frames, centre + 22050)):
        run = run + 1 if silent(i) else 0
        if run > longest:
            longest, at = run, i - run + 1
print(len(changes), longest, "%.3f" % (at / 44100.0))
PY
}

case "$case_name" in
reload)
    # The tree's song is a steady sine from the start to past the show's end,
    # so any run of zero frames is a gap in the output, not a rest in the music.
    cp "$source_dir/tests/app/fade_tone.song" "$tree/data/velmora.song"
    in_null_sink
    null_sink_record "$work/live.raw"
    export SDL_AUDIODRIVER=pulseaudio
    start_dev
    wait_title '\| ([3-9]|[1-9][0-9])\.[0-9]+ s \|'
    # Each save changes the tone (A3, then E4, then A3 again), so the
    # recording shows where the new song took over.
    for save in 1 2; do
        if [ "$save" = 1 ]; then
            sed -i 's/^  note \([0-9]*\) 69 /  note \1 76 /' "$tree/data/velmora.song"
        else
            sed -i 's/^  note \([0-9]*\) 76 /  note \1 69 /' "$tree/data/velmora.song"
        fi
        until [ "$(grep -c "song reloaded" "$work/err")" -ge "$save" ]; do
            show_running || fail "the show ended before reload $save"
            sleep 0.1
        done
        sleep 1.5
    done
    grep -q "no audio device" "$work/err" && fail "SDL's pulseaudio driver did not open"
    end_dev
    null_sink_stop
    read -r changes frames at < <(tone_changes_and_silence "$work/live.raw")
    [ "$changes" = 2 ] || fail "the recording changes tone $changes times, not at each of the 2 reloads"
    echo "longest silence within 0.5 s of a reload: $frames frames (at $at s of the recording)"
    [ "$frames" -le 1024 ] ||
        fail "the sound stopped for $frames frames (at $at s) at a reload"
    ;;
stage)
    start_dev
    pause_in_graveyard
    stage=$tree/src/shaders/grave_scene_post.glsl
    grep -q 'scanlines(colour.rgb, fragCoord, 0.9, 0.1)' "$stage" ||
        fail "the scanline constant this test edits is gone from grave_scene_post.glsl"
    # Paused, the picture stands still.
    first=$(picture)
    sleep 0.5
    [ "$(picture)" = "$first" ] || fail "the paused picture changes by itself"

    sed -i 's/fragCoord, 0\.9, 0\.1)/fragCoord, 0.3, 0.1)/' "$stage"
    started=$SECONDS
    second=$(wait_picture_change "$first") || fail "the picture did not change after the edit"
    echo "edit to picture: about $(( SECONDS - started )) s by this script's clock"
    grep -E "the first frame with it was done [0-9]+ ms after the change was seen" "$work/err" | tail -1

    # Broken: the last good program keeps drawing, the log and title name file and line.
    line=$(grep -n 'fragCoord, 0\.3, 0\.1)' "$stage" | cut -d: -f1)
    sed -i 's/fragCoord, 0\.3, 0\.1)/fragCoord, 0.3,, 0.1)/' "$stage"
    wait_log "graveScenePost keeps its last good program"
    grep -Eq "^grave_scene_post\.glsl:$line\([0-9]+\): error" "$work/err" ||
        fail "the log does not name grave_scene_post.glsl:$line"
    wait_title "\| grave_scene_post\.glsl:$line\("
    [ "$(picture)" = "$second" ] || fail "the picture changed while the stage was broken"

    # Fixed with another value: a third picture, and the error leaves the title.
    sed -i 's/fragCoord, 0\.3,, 0\.1)/fragCoord, 0.6, 0.1)/' "$stage"
    third=$(wait_picture_change "$second") || fail "the fixed stage brought no new picture"
    [ "$third" != "$first" ] || fail "the fixed stage shows the first picture"
    wait_title '\| paused"$'

    # An error in an included file is named with that file's own line.
    common=$tree/src/shaders/common.glsl
    sed -i '4s/^/float brokenHere = ;\n/' "$common"
    wait_log "^common\.glsl:4\([0-9]+\): error"
    end_dev
    ;;
song)
    start_dev
    pause_in_graveyard
    song=$tree/data/velmora.song
    grep -q '^  hit 17:1:0 45 80 500 ' "$song" || fail "the channel 11 hit this test follows is gone"
    # A second lead note: channel 11's table must grow a slot and two events
    # (the note and its release), as --events counts them in the edited song.
    sed -i 's/^  hit 17:1:0 45 80 500 .*/&\n  hit 9000 46 96 200/' "$song"
    wait_log "song reloaded"
    expected=$("$velmora" --events --song "$song" | awk -F, '
        $1 == 11 { n++; if (lo == "" || $2 < lo) lo = $2; if ($2 > hi) hi = $2 }
        END { print "channel 11: notes " lo "-" hi ", " n " events" }')
    got=$(grep "song reloaded" "$work/err" | tail -1 | grep -o "channel 11: notes [0-9-]*, [0-9]* events")
    [ "$got" = "$expected" ] || fail "tables after the reload say '$got', the song says '$expected'"
    grep -q "channel 11: notes 45-46," <<<"$got" || fail "the new note is not in the tables: $got"
    grep "song reloaded" "$work/err" | tail -1
    # Reloaded where the show stood, still paused.
    wait_title '\| 17\.[0-9]+ s .*\| paused'

    # A broken song keeps the old one and names file and line.
    line=$(grep -n '^  hit 9000 46 96 200' "$song" | cut -d: -f1)
    sed -i 's/^  hit 9000 46 96 200/  hit 9000 banana/' "$song"
    wait_log "the song keeps playing as it was: .*velmora\.song:$line:"
    wait_title "velmora\.song:$line:"
    end_dev
    ;;
keys)
    start_dev
    # Paused first: from then on every seek lands on an exact time.
    keys space
    wait_title '\| paused'
    held=$(title | cut -d'|' -f2)
    sleep 1
    [ "$(title | cut -d'|' -f2)" = "$held" ] || fail "paused time moved: $held, then $(title)"
    keys Home Next
    wait_title '\| 7\.000 s \| graveyard 0\.000 s \|.*\| paused'
    keys shift+Right Right
    wait_title '\| 18\.000 s \| graveyard 11\.000 s \|'
    keys Prior
    wait_title '\| 7\.000 s \| graveyard 0\.000 s \|'
    keys Next
    wait_title '\| 69\.500 s \| corridor 0\.000 s'
    keys space l
    wait_title '\| loop 69\.[0-9]+-73\.[0-9]+'
    # Round the loop and back into it.
    sleep 5
    now=$(title | grep -Eo '\| [0-9]+\.[0-9]+ s' | head -1 | tr -dc '0-9')
    (( now >= 69500 && now < 74000 )) || fail "left the loop: $(title)"
    keys l
    wait_title '[0-9] fps"$'
    keys Home
    wait_title '\| intro '
    end_dev
    ;;
include)
    # An include of a file that is not there yet: the title names it, and
    # creating it is an edit. An include of a pipe is refused at once, and
    # the show goes on (reading it would wait for a writer for ever).
    start_dev
    pause_in_graveyard
    stage=$tree/src/shaders/grave_scene_post.glsl
    line=$(grep -n '^#include "post.glsl"' "$stage" | cut -d: -f1)
    [ -n "$line" ] || fail "grave_scene_post.glsl no longer includes post.glsl"
    sed -i "${line}s/^/#include \"later_helpers.glsl\"\n/" "$stage"
    wait_log "graveScenePost keeps its last good program: grave_scene_post\.glsl:$line: later_helpers\.glsl: no such file" 30
    wait_title "later_helpers\.glsl: no such file" 10
    echo "// helpers to come" >"$tree/src/shaders/later_helpers.glsl"
    wait_log "rebuilt graveScenePost" 30
    wait_title '\| paused"$' 10
    mkfifo "$tree/src/shaders/pipe.glsl"
    sed -i "${line}s/later_helpers/pipe/" "$stage"
    wait_log "grave_scene_post\.glsl:$line: pipe\.glsl: is not a regular file" 30
    keys Right
    wait_title '\| 18\.[0-9]+ s \| graveyard' 10
    end_dev
    ;;
idle)
    # Paused with nothing changing, the show sleeps: its own CPU time (all of
    # its threads) stays far below one core. Drawing regardless, even this
    # small window takes a good part of a core.
    start_dev
    pause_in_graveyard
    show=$(ps -o pid= --ppid "$pid" | tr -d ' ')
    [ -n "$show" ] || fail "no show process under $pid"
    cpu_ticks() { awk '{print $14 + $15}' "/proc/$show/stat"; }
    # The frame drawn for the pause may still be compiling its programs: the
    # quietest of three windows of two seconds counts.
    hz=$(getconf CLK_TCK)
    least=
    for _ in 1 2 3; do
        before=$(cpu_ticks)
        sleep 2
        used=$(( $(cpu_ticks) - before ))
        [ -z "$least" ] || (( used < least )) && least=$used
    done
    echo "paused: $(( least * 100 / (2 * hz) ))% of one core over 2 s"
    (( least * 100 < 2 * hz * 10 )) || fail "paused, the show used $least of $(( 2 * hz )) ticks"
    # A key still redraws at once: a seek while paused moves the picture.
    first=$(picture)
    keys Right
    wait_picture_change "$first" 20 >/dev/null || fail "a seek while paused drew nothing"
    end_dev
    ;;
tree)
    status=0
    env -u DISPLAY timeout -k 5 30 "$velmora" --dev "$work" 160 90 0 2>"$work/err" || status=$?
    [ "$status" = 2 ] || fail "a folder without src/shaders: exit status $status"
    grep -q "no src/shaders folder" "$work/err" || fail "no message for a folder without stages"
    rm "$tree/data/velmora.song"
    status=0
    env -u DISPLAY timeout -k 5 30 "$velmora" --dev "$tree" 160 90 0 2>"$work/err" || status=$?
    [ "$status" = 2 ] || fail "a tree without its song: exit status $status"
    grep -q "velmora.song: cannot be opened" "$work/err" || fail "no message for the missing song"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
