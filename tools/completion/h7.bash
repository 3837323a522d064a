# bash completion for h7. The commands and each command's options are read
# from h7's own --help texts, so they follow h7 as it changes.

_h7_words() {  # the commands, or the options of the command in "$@"
    if [ $# -eq 0 ]; then
        h7 --help 2>/dev/null | sed -n '/^commands:/,/^$/s/^  \([a-z]\+\).*/\1/p' | sort -u
    else
        h7 "$@" --help 2>/dev/null | grep -oE '(^|[ ,[])--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ,[' | sort -u
    fi
}

_h7() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
    local -a command=()
    local i word
    # The command is the first word that is not an option; "world" takes one more.
    for ((i = 1; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        [[ $word == -* ]] && continue
        if [ ${#command[@]} -eq 0 ] || [ "${command[*]}" = world ]; then command+=("$word"); fi
    done
    case $previous in
    -C | --frames | --web-player | --search) mapfile -t COMPREPLY < <(compgen -d -- "$current"); return ;;
    -o | --video | --console | --windows-player | --linux-player) mapfile -t COMPREPLY < <(compgen -f -- "$current"); return ;;
    esac
    if [ ${#command[@]} -eq 0 ]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_h7_words)" -- "$current")
    elif [ "${command[0]}" = world ] && [ ${#command[@]} -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "dump import" -- "$current")
    elif [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_h7_words "${command[@]}")" -- "$current")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
    fi
}
complete -o filenames -F _h7 h7
