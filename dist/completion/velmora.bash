# Bash completion for velmora and velmora-songc.
#
# The option names come from the program's own --help, so an option added to the
# program is completed without a change here; the table below says which files
# each option that takes a value is offered.

# The options the program's --help lists, one per line.
_velmora_options() {
    "$1" --help 2>/dev/null | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

# Offers the files whose names end in one of the extensions (a|b|c), and folders.
_velmora_files() {
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -X "!*.@($1)" -- "$cur") $(compgen -d -- "$cur"))
    compopt -o filenames 2>/dev/null
}

_velmora_folders() {
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur"))
    compopt -o filenames 2>/dev/null
}

_velmora() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --out) _velmora_files 'png|PNG'; return ;;
        --wav) _velmora_files 'wav|WAV'; return ;;
        --video) _velmora_files 'mp4|MP4|mkv|MKV'; return ;;
        --song) _velmora_files 'song|bin|mid|midi|MID|MIDI'; return ;;
        --patches) _velmora_files 'song|bin'; return ;;
        --export-song) _velmora_files 'bin'; return ;;
        --dev)
            # DIR is optional: options stay on offer beside the folders.
            if [[ $cur != -* ]]; then _velmora_folders; return; fi ;;
        --size)
            COMPREPLY=($(compgen -W '640x360 1280x720 1920x1080 3840x2160' -- "$cur"))
            return ;;
        --scale)
            COMPREPLY=($(compgen -W '0.25 0.5 0.75 1' -- "$cur"))
            return ;;
        --fps)
            COMPREPLY=($(compgen -W '24 25 30 50 60' -- "$cur"))
            return ;;
        --frame | --seconds | --seed | --from | --to | --start | --av-offset)
            # A number: nothing to offer.
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_velmora_options "$1")" -- "$cur"))
    fi
}

_velmora_songc() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --from-midi) _velmora_files 'mid|midi|MID|MIDI'; return ;;
        --to-midi | --patches) _velmora_files 'song|bin'; return ;;
        -o | --output) _velmora_files 'song|bin|mid|midi'; return ;;
        --cpp) _velmora_files 'cpp|cc|cxx'; return ;;
        --symbol | --channel-map | --program-map | --drum-map | --drum-program)
            # A map or a number of the user's: nothing to offer.
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_velmora_options "$1")" -- "$cur"))
    else
        # The input: a song source or a song image.
        _velmora_files 'song|bin'
    fi
}

complete -F _velmora velmora
complete -F _velmora_songc velmora-songc
