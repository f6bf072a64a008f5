#!/bin/bash
# The Linux and the Windows build give the same bytes: runs one case with both
# programs (the Windows ones under Wine) and compares what they wrote. A
# difference is named: the file, the first differing byte, and for WAV files the
# sample, its time and both values; for pictures the pixels that differ.
#
# identity_e2e.sh LINUX_VELMORA LINUX_SONGC WINDOWS_VELMORA WINDOWS_SONGC SOURCE_DIR CASE
# CASE: wav-show wav-examples events export-song songc-compile songc-decompile
#       songc-to-midi songc-from-midi frames
set -uo pipefail
linux_velmora=$1 linux_songc=$2 windows_velmora=$3 windows_songc=$4 source=$5 case=$6
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
scratch=$(mktemp -d "${TEST_TMPDIR:-/tmp}/identity.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/linux" "$scratch/windows"
failures=0

# Explains where two files differ; returns 1 when they do.
compare() {
    local name=$1 linux=$scratch/linux/$1 windows=$scratch/windows/$1
    if [ ! -f "$linux" ] || [ ! -f "$windows" ]; then
        echo "FAIL $name: not written by $([ -f "$linux" ] || echo Linux) $([ -f "$windows" ] || echo Windows)"
        failures=$((failures + 1))
        return 1
    fi
    if cmp -s "$linux" "$windows"; then
        echo "same $name ($(stat -c %s "$linux") bytes)"
        return 0
    fi
    # Pictures are compared as pixels: the two PNG encoders (libpng, ours over
    # zlib) may pack the same picture into other bytes.
    if [[ $name == *.png ]]; then
        local verdict
        verdict=$(/usr/bin/python3 "$here/png_difference.py" "$linux" "$windows")
        local status=$?
        echo "$([ $status = 0 ] && echo same || echo FAIL) $name: $verdict"
        [ $status = 0 ] && return 0
        failures=$((failures + 1))
        return 1
    fi
    failures=$((failures + 1))
    local sizes="Linux $(stat -c %s "$linux") bytes, Windows $(stat -c %s "$windows") bytes"
    local first
    first=$(cmp "$linux" "$windows" 2>&1 | sed -n 's/.* differ: byte \([0-9]*\).*/\1/p')
    local count
    count=$(cmp -l "$linux" "$windows" 2>/dev/null | wc -l)
    echo "FAIL $name differs ($sizes): first at byte $first, $count bytes differ"
    case $name in
    *.wav)
        /usr/bin/python3 - "$linux" "$windows" <<'PYTHON'
import struct, sys
a, b = (open(p, "rb").read()[44:] for p in sys.argv[1:3])
count = min(len(a), len(b)) // 2
sa, sb = struct.unpack(f"<{count}h", a[:2 * count]), struct.unpack(f"<{count}h", b[:2 * count])
diffs = [i for i in range(count) if sa[i] != sb[i]]
if diffs:
    first, largest = diffs[0], max(abs(sa[i] - sb[i]) for i in diffs)
    print(f"    {len(diffs)} of {count} samples differ; the first is frame {first // 2} "
          f"({first // 2 / 44100:.4f} s, {'left' if first % 2 == 0 else 'right'}): "
          f"Linux {sa[first]}, Windows {sb[first]}; largest difference {largest}")
PYTHON
        ;;
    *.csv | *.song | *.txt) diff -u "$linux" "$windows" | head -12 | sed 's/^/    /' ;;
    esac
    return 1
}

# run_program LINUX WINDOWS NAME ARGS...: runs both programs with ARGS, "@OUT" standing
# for each one's output file NAME; standard output goes to NAME when no @OUT is given.
run_program() {
    local linux_program=$1 windows_program=$2 name=$3
    shift 3
    local linux_args=() windows_args=() to_stdout=1
    for arg in "$@"; do
        if [ "$arg" = @OUT ]; then to_stdout=0; fi
        linux_args+=("${arg//@OUT/$scratch/linux/$name}")
        windows_args+=("${arg//@OUT/$scratch/windows/$name}")
    done
    if [ $to_stdout = 1 ]; then
        "$linux_program" "${linux_args[@]}" >"$scratch/linux/$name" 2>"$scratch/linux.err" ||
            { echo "Linux run failed: $(cat "$scratch/linux.err")"; }
        wine "$windows_program" "${windows_args[@]}" >"$scratch/windows/$name" 2>"$scratch/windows.err" ||
            { echo "Windows run failed: $(cat "$scratch/windows.err")"; }
    else
        "$linux_program" "${linux_args[@]}" >/dev/null 2>"$scratch/linux.err" ||
            { echo "Linux run failed: $(cat "$scratch/linux.err")"; }
        wine "$windows_program" "${windows_args[@]}" >/dev/null 2>"$scratch/windows.err" ||
            { echo "Windows run failed: $(cat "$scratch/windows.err")"; }
    fi
    compare "$name"
}
velmora() { run_program "$linux_velmora" "$windows_velmora" "$@"; }
songc() { run_program "$linux_songc" "$windows_songc" "$@"; }

case $case in
wav-show) velmora show.wav --wav @OUT ;;
wav-examples)
    for song in "$source"/examples/*.song; do
        velmora "$(basename "$song" .song).wav" --wav @OUT --song "$song"
    done
    ;;
events)
    velmora events.csv --events
    for song in "$source"/examples/*.song; do
        velmora "events-$(basename "$song" .song).csv" --events --song "$song"
    done
    ;;
export-song) velmora show-song.bin --export-song @OUT ;;
songc-compile)
    songc velmora.bin "$source/data/velmora.song" -o @OUT
    for song in "$source"/examples/*.song; do
        songc "$(basename "$song" .song).bin" "$song" -o @OUT
    done
    ;;
songc-decompile)
    "$linux_songc" "$source/data/velmora.song" -o "$scratch/image.bin" || exit 1
    songc decompiled.song "$scratch/image.bin" --decompile -o @OUT
    ;;
songc-to-midi)
    songc velmora.mid --to-midi "$source/data/velmora.song" -o @OUT
    for song in "$source"/examples/*.song; do
        songc "$(basename "$song" .song).mid" --to-midi "$song" -o @OUT
    done
    ;;
songc-from-midi)
    for midi in "$source"/examples/*.mid; do
        songc "$(basename "$midi" .mid)-from-midi.song" --from-midi "$midi" -o @OUT
    done
    ;;
frames)
    # One picture per scene (intro, graveyard, corridor) at 160x90.
    export MESA_SHADER_CACHE_DIR=$scratch/mesa-cache
    # A private X server, taken once it answers (xvfb_session.sh), met by a fresh
    # Wine desktop (wine_display.sh). Wine's first windows may still fail while it
    # sets up its desktop: the pictures are compared once a window was made.
    work=$scratch
    fail() {
        echo "FAIL: $*"
        exit 1
    }
    source "$here/../app/xvfb_session.sh"
    source "$here/wine_display.sh"
    trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
    in_xvfb
    wine_meets_display
    made=0
    for attempt in $(seq 60); do
        if wine "$windows_velmora" --frame 4 --size 16x9 --out "$scratch/warm-up.png" \
            >/dev/null 2>&1; then
            made=1
            break
        fi
        sleep 0.5
    done
    [ $made = 1 ] || echo "note: no window could be made under Wine in $attempt tries"
    for seconds in 4 30 90; do
        velmora "frame-$seconds.png" --frame "$seconds" --size 160x90 --out @OUT
    done
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
if [ $failures -ne 0 ]; then
    echo "$failures file(s) differ between the Linux and the Windows build"
    exit 1
fi
