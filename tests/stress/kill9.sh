#!/usr/bin/env bash
# Crash injection on the real program: `vexmo --demo` on an Xvfb screen is killed with SIGKILL at
# a random moment while it adds, renames, deletes or switches a profile (through its profile menu
# and vexmoctl) or saves the macro library (a new macro in the macro manager, written when it
# closes), KILLS times. After each kill every file of the data folder is the version from before
# the operation or one that reads whole (vexmoctl reads them without the window and reports no
# damage, nothing is ever set aside), the profiles and macros are those of before or after the
# operation, and the next start clears what the kill left behind and lists the same profiles and
# macros. Prints the figures.
#   kill9.sh VEXMO VEXMOCTL [KILLS] [RANDOM_START]
set -u
vexmo=$1
vexmoctl=$2
kills=${3:-${VEXMO_KILLS:-100}}
random_start=${4:-$$}
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool iconv sha1sum
RANDOM=$random_start
kill=0
op=start
vexmo_pid=""
fail() {
    echo "FAILED (random start $random_start, kill $kill, $op): $*"
    echo "--- program output"; tail -n 20 "$work/out.txt" 2>/dev/null
    exit 1
}
start_screen
private_folders
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
config="$XDG_DATA_HOME/VexmoraData20240827B/config"
title="Tessik TK-508 Gaming mouse"

window=""
# The id of the program's visible window of this size.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
        if [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')" == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
find_window() { window=$(window_of_size 1127x740); }
launch() {
    "$vexmo" --demo >>"$work/out.txt" 2>&1 &
    vexmo_pid=$!
    track $vexmo_pid
    wait_for 60 find_window || fail "the main window did not appear"
    sleep 0.5
}
dialog=""
find_dialog() { dialog=$(window_of_size "$1"); }
# Types a name into the dialog of that size and confirms it.
name_in_dialog() {
    wait_for 10 find_dialog "$1" || return 1
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
}
# The profile menu over the Profiles button; listed profile r (from 1) is its row r, "New" its
# last row.
open_menu() {
    xdotool mousemove --window "$window" 60 705 sleep 0.2 mousemove --window "$window" 70 710 click 1
    sleep 0.5
}
row_y() { echo $((532 + 25 * $1)); }
# Right click on a listed profile; its submenu: import, export, rename, delete.
profile_submenu() {
    open_menu
    xdotool mousemove --window "$window" 136 "$(row_y "$1")" click 3
    sleep 0.5
    xdotool mousemove --window "$window" 341 $(($(row_y "$1") + $2)) click 1
}

# What the files hold, read without the window (it reports any damaged file on stderr).
standalone() {
    timeout 60 "$vexmoctl" --demo "$@" 2>"$work/ctl-err.txt"
    local status=$?
    [[ $status == 0 ]] || fail "vexmoctl $* ended with $status: $(cat "$work/ctl-err.txt")"
    [[ -s "$work/ctl-err.txt" ]] && fail "vexmoctl $* reported: $(cat "$work/ctl-err.txt")"
    return 0
}
profiles() { standalone profile list; }
macros() { standalone macro list; }
sums() { (cd "$config" && sha1sum config.ini default?.psf MacroLibraryFile.mlf 2>/dev/null); }

launch
kill -TERM "$vexmo_pid"
wait "$vexmo_pid"
vexmo_pid=""

declare -A ops
checked=0 changed=0 left_behind=0 kills_after_a_write=0
names=(Racing Office "Night shift" Aim "Co-op")
for ((kill = 1; kill <= kills; kill++)); do
    launch
    # The start cleared what the last kill left, and lists what the files hold.
    ls -a "$config" | grep -q '^\.vexmo-save-' && fail "the start left temporary files"
    profile_list=$(profiles)
    macro_list=$(macros)
    [[ "$(timeout 30 "$vexmoctl" profile list)" == "$profile_list" ]] \
        || fail "the window lists other profiles than its files hold"
    [[ "$(timeout 30 "$vexmoctl" macro list)" == "$macro_list" ]] \
        || fail "the window lists other macros than its files hold"
    listed=$(grep -c . <<<"$profile_list")
    current=$(grep -n '^\*' <<<"$profile_list" | cut -d: -f1)
    before=$(sums)

    choices=(rename switch macro)
    ((listed < 5)) && choices+=(add)
    ((listed > 1)) && choices+=(delete)
    op=${choices[RANDOM % ${#choices[@]}]}
    ops[$op]=$((${ops[$op]:-0} + 1))
    delay=$((RANDOM % 300))
    case $op in
        add)
            open_menu
            xdotool mousemove --window "$window" 136 682 click 1
            name_in_dialog 429x140 "${names[RANDOM % 5]} $kill" || fail "no name dialog to add"
            ;;
        rename)
            profile_submenu $((RANDOM % listed + 1)) 42
            name_in_dialog 429x140 "${names[RANDOM % 5]} $kill" || fail "no name dialog to rename"
            ;;
        delete)
            row=$((RANDOM % listed + 1))
            ((row == current)) && row=$((row % listed + 1))
            profile_submenu "$row" 64
            ;;
        switch)
            target=$(sed -n "$((RANDOM % listed + 1))s/^[* ] *\([0-9]\).*/\1/p" <<<"$profile_list")
            timeout 30 "$vexmoctl" profile switch "$target" >/dev/null 2>&1
            # The switch is saved at the end (or ten seconds later): end the program, and kill it
            # while it ends.
            sleep 0.$((RANDOM % 10))
            kill -TERM "$vexmo_pid"
            delay=$((RANDOM % 100))
            ;;
        macro)
            xdotool mousemove --window "$window" 150 332 click 1
            wait_for 10 find_dialog 528x365 || fail "the macro manager did not open"
            manager=$dialog
            xdotool mousemove --window "$manager" 56 344 click 1  # New
            name_in_dialog 319x102 "Macro $kill" || fail "no name dialog for the macro"
            sleep 0.3
            xdotool mousemove --window "$manager" 512 10 click 1  # close: the library is written
            ;;
    esac
    sleep "$(printf '0.%03d' "$delay")"
    kill -9 "$vexmo_pid" 2>/dev/null
    wait "$vexmo_pid" 2>/dev/null
    vexmo_pid=""

    # Every file: as before, or a new version that reads whole.
    ls "$config" | grep -q 'damaged' && fail "a file was set aside as damaged: $(ls "$config")"
    left_behind=$((left_behind + $(ls -a "$config" | grep -c '^\.vexmo-save-')))
    after_profiles=$(profiles)
    after_macros=$(macros)
    after=$(sums)
    ls "$config" | grep -q 'damaged' && fail "a file read as damaged: $(ls "$config")"
    now_listed=$(grep -c . <<<"$after_profiles")
    case $op in
        add) ((now_listed == listed || now_listed == listed + 1)) ;;
        delete) ((now_listed == listed || now_listed == listed - 1)) ;;
        *) ((now_listed == listed)) ;;
    esac || fail "$listed profiles became $now_listed"
    macros_before=$(grep -c . <<<"$macro_list")
    macros_now=$(grep -c . <<<"$after_macros")
    added=0
    [[ $op == macro ]] && added=1
    ((macros_now == macros_before || macros_now == macros_before + added)) \
        || fail "$macros_before macros became $macros_now"
    files_changed=$(diff <(echo "$before") <(echo "$after") | grep -c '^>')
    checked=$((checked + $(grep -c . <<<"$after")))
    changed=$((changed + files_changed))
    ((files_changed > 0)) && kills_after_a_write=$((kills_after_a_write + 1))
done
op=end
launch
ls -a "$config" | grep -q '^\.vexmo-save-' && fail "the last start left temporary files"
kill -TERM "$vexmo_pid"
wait "$vexmo_pid"
vexmo_pid=""
summary=""
for name in "${!ops[@]}"; do summary+="${summary:+, }$name ${ops[$name]}"; done
echo "kill -9 (random start $random_start): $kills kills ($summary), $checked files checked, $changed new" \
    "versions ($kills_after_a_write kills after a write began), 0 broken, $left_behind temporary" \
    "files left and removed at the next start; every start listed all profiles and macros"
echo "PASSED"
