#!/bin/bash
# Ctrl-C during --wav under Wine (which turns SIGINT into the console's Ctrl-C
# event): velmora.exe says that no file was written, ends with a non-zero
# status, and leaves the previous file as it was and nothing beside it; while
# it writes, the partial file's name starts with a dot.
#
# stop_e2e.sh VELMORA_EXE
set -uo pipefail
velmora=$1
work=$(mktemp -d "${TEST_TMPDIR:-/tmp}/stop.XXXXXX")
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export WINEDEBUG=${WINEDEBUG:--all}
fail() {
    echo "FAIL: $*"
    exit 1
}
mkdir -p "$work/out"
echo previous >"$work/out/song.wav"
target=$(winepath -w "$work/out/song.wav" 2>/dev/null)
[ -n "$target" ] || fail "no Windows name for $work/out/song.wav"

wine "$velmora" --wav "$target" >/dev/null 2>"$work/stderr" &
pid=$!
# The render is under way once its temporary file holds more than a header.
partial=
for _ in $(seq 600); do
    partial=$(find "$work/out" -name '.song.wav-*.wav' -size +4k | head -1)
    [ -n "$partial" ] && break
    sleep 0.1
done
[ -n "$partial" ] || fail "no partial file after 60 s: $(ls -A "$work/out")"
kill -INT "$pid"
wait "$pid"
status=$?
pid=
[ "$status" != 0 ] || fail "a stopped render ended with status 0"
grep -q "stopped; no file written" "$work/stderr" ||
    fail "no message of the stop: $(tail -3 "$work/stderr")"
[ "$(cat "$work/out/song.wav")" = previous ] || fail "the previous file changed"
[ "$(ls -A "$work/out")" = song.wav ] || fail "files left beside the target: $(ls -A "$work/out")"
echo "stopped with status $status: $(tail -1 "$work/stderr")"
