#!/bin/bash
# End-to-end checks of what a release ships, on the built tree:
#   version     both programs' --version: name, project version, the checkout's commit
#   manual      the manual pages render without warnings and name every --help option
#   completion  bash completion offers every option and the right files per option
#   install     cmake --install: the layout, no build-tree path in any installed file,
#               --dev and --from-midi's defaults working from the installed copy
#   package     scripts/package: a lintian-clean .deb whose dependencies were computed,
#               unpacked with dpkg -x and run from there
#   page        docs/index.html in headless Chromium (tests/release/page_check.py)
# Usage: release_e2e.sh SOURCE_DIR BUILD_DIR VERSION CASE
set -uo pipefail
source_dir=$1
build_dir=$2
version=$3
case_name=$4
velmora=$build_dir/src/app/velmora
songc=$build_dir/tools/velmora-songc

work=$(mktemp -d "${TEST_TMPDIR:-/tmp}/release_${case_name}.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}

# The long options a program's --help names, one per line.
help_options() {
    "$1" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

# Runs "$@" with stdout and stderr in $work/out and $work/err; sets status.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$work/out" 2>"$work/err" || status=$?
}

case $case_name in
version)
    commit=
    if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
        commit=$(git -C "$source_dir" rev-parse --short=12 HEAD)
    fi
    for program in "$velmora" "$songc"; do
        name=$(basename "$program")
        run "$program" --version
        [ "$status" = 0 ] || fail "$name --version: status $status"
        [ "$(wc -l <"$work/out")" = 1 ] || fail "$name --version: not one line: $(cat "$work/out")"
        [ -s "$work/err" ] && fail "$name --version wrote to stderr: $(cat "$work/err")"
        line=$(cat "$work/out")
        if [ -n "$commit" ]; then
            [[ $line =~ ^"$name $version (commit $commit"(-modified)?")"$ ]] ||
                fail "$name --version: \"$line\", expected $version and commit $commit"
        else
            [ "$line" = "$name $version" ] || fail "$name --version: \"$line\""
        fi
    done
    ;;

manual)
    for program in "$velmora" "$songc"; do
        name=$(basename "$program")
        page=$build_dir/dist/$name.1
        [ -s "$page" ] || fail "no manual page $page"
        groff -ww -man -z "$page" 2>"$work/groff"
        [ -s "$work/groff" ] && fail "groff -ww warns on $name.1: $(cat "$work/groff")"
        MANWIDTH=100 man --warnings --nh --nj -l "$page" 2>"$work/man" | col -b >"$work/page"
        [ -s "$work/man" ] && fail "man -l warns on $name.1: $(cat "$work/man")"
        for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
            grep -qx "$section" "$work/page" || fail "$name.1 has no $section section"
        done
        # The statuses the programs use are each described.
        for status in 0 1 2; do
            sed -n '/^EXIT STATUS$/,/^[A-Z]/p' "$work/page" | grep -qE "^ +$status( |$)" ||
                fail "$name.1 does not describe exit status $status"
        done
        options=$(help_options "$program")
        [ -n "$options" ] || fail "$name --help names no option"
        for option in $options; do
            grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/page" ||
                fail "$name.1 does not mention $option, which --help lists"
        done
    done
    ;;

completion)
    shopt -s extglob
    # shellcheck source=/dev/null
    source "$source_dir/dist/completion/velmora.bash"
    cd "$work" || fail "no scratch folder"
    touch a.png b.wav c.mp4 d.mkv e.song f.bin g.mid h.cpp notes.txt
    mkdir shots
    # What the completion function offers for the words typed so far (the last is
    # the word being completed), sorted, on one line.
    offered() {
        local function=$1
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        "$function" "${COMP_WORDS[0]}" 2>/dev/null
        printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
    }
    # function | words | offered
    while IFS='|' read -r function words expected; do
        read -r -a typed <<<"$words"
        if [ -z "$words" ] || [ "${words: -1}" = " " ]; then typed+=(""); fi
        program=$velmora
        [ "$function" = _velmora_songc ] && program=$songc
        got=$(offered "$function" "$program" "${typed[@]}")
        [ "$got" = "$expected" ] ||
            fail "$(basename "$program") $words<TAB>: offered \"$got\", expected \"$expected\""
    done <<'TABLE'
_velmora|--out |a.png shots
_velmora|--wav |b.wav shots
_velmora|--video |c.mp4 d.mkv shots
_velmora|--song |e.song f.bin g.mid shots
_velmora|--export-song |f.bin shots
_velmora|--song g.mid --patches |e.song f.bin shots
_velmora|--dev |shots
_velmora|--frame |
_velmora|--seed |
_velmora|--vi|--video
_velmora|--wav out.wav --sec|--seconds
_velmora_songc|--from-midi |g.mid shots
_velmora_songc|--to-midi |e.song f.bin shots
_velmora_songc|--patches |e.song f.bin shots
_velmora_songc|--cpp |h.cpp shots
_velmora_songc|--from-midi g.mid --channel-map |
_velmora_songc|--from-midi g.mid --program-map |
_velmora_songc|--from-midi g.mid --drum-map |
_velmora_songc|--from-midi g.mid --drum-program |
_velmora_songc||e.song f.bin shots
_velmora_songc|--dec|--decompile
TABLE
    # Every option --help lists is offered after "--", and nothing else.
    for function in _velmora _velmora_songc; do
        program=$velmora
        [ "$function" = _velmora_songc ] && program=$songc
        expected=$(help_options "$program" | tr '\n' ' ' | sed 's/ $//')
        got=$(offered "$function" "$program" --)
        [ "$got" = "$expected" ] || fail "$function --<TAB>: \"$got\", expected \"$expected\""
    done
    ;;

install)
    prefix=$work/prefix
    cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$work/install.log")"
    for file in bin/velmora bin/velmora-songc \
        share/man/man1/velmora.1.gz share/man/man1/velmora-songc.1.gz \
        share/applications/org.kovra.Velmora.desktop share/metainfo/org.kovra.Velmora.metainfo.xml \
        share/icons/hicolor/256x256/apps/velmora.png \
        share/bash-completion/completions/velmora share/bash-completion/completions/velmora-songc \
        share/doc/velmora/README.md share/doc/velmora/CHANGELOG.md share/doc/velmora/copyright \
        share/doc/velmora/examples/small.song share/velmora/data/velmora.song \
        share/velmora/src/shaders/common.glsl; do
        [ -s "$prefix/$file" ] || fail "not installed: $file"
    done
    [ -x "$prefix/bin/velmora" ] || fail "bin/velmora is not executable"
    [ -e "$prefix/bin/velmora-source-tree" ] && fail "the build tree's note was installed"
    # Every stage the show is built from is in the installed tree.
    for stage in "$source_dir"/src/shaders/*.glsl; do
        cmp -s "$stage" "$prefix/share/velmora/src/shaders/$(basename "$stage")" ||
            fail "installed stages differ from $stage"
    done
    # No installed file names the tree it was built in.
    for path in "$source_dir" "$build_dir"; do
        found=$(grep -rlF -- "$path" "$prefix")
        [ -z "$found" ] || fail "installed files name $path: $found"
    done
    # --dev without a DIR reads the installed tree: it gets past the tree and the song
    # to the window, which cannot open without a display (status 1)...
    run "$prefix/bin/velmora" --dev 160 90 0
    [ "$status" = 1 ] || fail "installed --dev without a display: status $status: $(cat "$work/err")"
    grep -q "display" "$work/err" || fail "installed --dev did not stop at the window: $(cat "$work/err")"
    # ...while the same executable alone, with no tree beside it, stops before (status 2).
    mkdir "$work/lone" && cp "$prefix/bin/velmora" "$work/lone/"
    run "$work/lone/velmora" --dev 160 90 0
    [ "$status" = 2 ] || fail "--dev with no tree: status $status"
    grep -q "none was found" "$work/err" || fail "--dev with no tree: $(cat "$work/err")"
    # --from-midi's default patches (the show's song) from the installed program.
    run "$prefix/bin/velmora-songc" --from-midi "$prefix/share/doc/velmora/examples/small.mid" \
        -o "$work/small.song"
    [ "$status" = 0 ] || fail "installed --from-midi: status $status: $(cat "$work/err")"
    run "$prefix/bin/velmora" --events --song "$work/small.song"
    [ "$status" = 0 ] && [ -s "$work/out" ] || fail "the converted song does not play: $(cat "$work/err")"
    ;;

package)
    # scripts/package lints the package when lintian is there; here it must be.
    command -v lintian >/dev/null || fail "lintian is not installed (scripts/packages lists it)"
    "$source_dir/scripts/package" "$build_dir" >"$work/package.out" 2>"$work/package.err" ||
        fail "scripts/package failed: $(tail -40 "$work/package.err")"
    deb=$(tail -1 "$work/package.out")
    [ -f "$deb" ] || fail "no .deb: $deb"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
    depends=$(dpkg-deb -f "$deb" Depends)
    # Computed from the linked libraries: the C library, the C++ runtime, SDL and libpng
    # at least.
    for library in libc6 libstdc++6 libsdl2 libpng16; do
        [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
    done
    root=$work/root
    dpkg -x "$deb" "$root" || fail "dpkg -x failed"
    run "$root/usr/bin/velmora" --version
    [ "$status" = 0 ] && [[ $(cat "$work/out") == "velmora $version"* ]] ||
        fail "unpacked velmora --version: status $status: $(cat "$work/out" "$work/err")"
    run "$root/usr/bin/velmora" --wav "$work/two.wav" --seconds 2
    [ "$status" = 0 ] || fail "unpacked velmora --wav: status $status: $(cat "$work/err")"
    frames=$(ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 "$work/two.wav")
    [ "$frames" = 88200 ] || fail "unpacked --wav of 2 s has $frames frames"
    run "$root/usr/bin/velmora-songc" --to-midi "$root/usr/share/velmora/data/velmora.song" \
        -o "$work/show.mid"
    [ "$status" = 0 ] || fail "unpacked velmora-songc --to-midi: status $status: $(cat "$work/err")"
    [ "$(head -c 4 "$work/show.mid")" = MThd ] || fail "--to-midi did not write a MIDI file"
    # The round trip back, with the built-in patches, plays the same notes.
    run "$root/usr/bin/velmora-songc" --from-midi "$work/show.mid" -o "$work/back.song"
    [ "$status" = 0 ] || fail "unpacked --from-midi: status $status: $(cat "$work/err")"
    "$root/usr/bin/velmora" --events >"$work/show.csv" &&
        "$root/usr/bin/velmora" --events --song "$work/back.song" >"$work/back.csv" ||
        fail "unpacked --events failed"
    cmp -s "$work/show.csv" "$work/back.csv" || fail "the song's notes changed through MIDI"
    echo "package: $deb, $(stat -c %s "$deb") bytes; Depends: $depends"
    ;;

page)
    # docs/index.html in headless Chromium: images load, the video has its duration
    # and plays; a screenshot of the whole page is taken.
    python3 "$source_dir/tests/release/page_check.py" "$source_dir/docs/index.html" \
        "$work/page.png" >"$work/out" 2>"$work/err" ||
        fail "page check: $(cat "$work/err" "$work/out")"
    [ "$(head -c 8 "$work/page.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
        fail "the screenshot is not a PNG"
    ;;

*)
    fail "unknown case"
    ;;
esac
echo "release_e2e $case_name: ok"
