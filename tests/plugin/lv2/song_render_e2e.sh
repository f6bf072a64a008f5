#!/bin/bash
# The instrument renders a song to the bytes `velmora --song SONG --wav` writes:
# the bare host (under Wine when RUNNER is wine) against the show's program.
#
# song_render_e2e.sh VELMORA RENDER_HOST PLUGIN_LIBRARY SONG BLOCK [RUNNER]
set -uo pipefail
velmora=$1 host=$2 library=$3 song=$4 block=$5 runner=${6:-}
scratch=$(mktemp -d "${TEST_TMPDIR:-/tmp}/lv2_render.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$song" "$scratch/song.song"
cd "$scratch" || exit 1
# The whole show (111.5 s) for its song; songs shorter than that with their tail.
seconds=112
"$velmora" --song song.song --wav velmora.wav --seconds "$seconds" 2>/dev/null || {
    echo "FAIL: velmora --wav failed"
    exit 1
}
if [ "$runner" = wine ]; then
    export WINEDEBUG=${WINEDEBUG:--all}
    cp "$library" plugin.dll
    wine "$host" plugin.dll song.song plugin.wav "$seconds" "$block" || exit 1
else
    "$host" "$library" song.song plugin.wav "$seconds" "$block" || exit 1
fi
if cmp velmora.wav plugin.wav; then
    echo "same bytes: $(basename "$song"), $(stat -c %s plugin.wav) bytes"
else
    echo "FAIL: the plugin's WAV differs from velmora --wav"
    exit 1
fi
