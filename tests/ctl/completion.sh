#!/usr/bin/env bash
# The bash completion offers the commands, their words and the function names.
set -u
source "$1"
complete_words() {  # the line's words; the last one is being completed
    COMP_WORDS=(vexmoctl "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _vexmoctl
    echo "${COMPREPLY[*]}"
}
failed=0
expect() {
    local want=$1; shift
    local got; got=$(complete_words "$@")
    if [[ " $got " != *" $want "* ]]; then
        echo "FAILED: vexmoctl $* -> [$got], missing $want"
        failed=1
    fi
}
expect status ""
expect switch profile ""
expect colour dpi c
expect 500 polling 5
expect far liftoff ""
expect 6 button ""
expect volume-up button 2 media v
expect select-all --json button 2 office s
expect dpi-cycle button 1 dpi-c
expect --yes reset ""
[[ -z "$(complete_words dpi level 3 "")" ]] || { echo "FAILED: words after a full command"; failed=1; }
exit $failed
