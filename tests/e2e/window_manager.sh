#!/usr/bin/env bash
# End to end under a real window manager (openbox on Xvfb, 1920x1080): every dialog the user opens
# from the main window (macro manager, reset question, shortcut dialog) is a modal dialog that
# belongs to the main window for the window manager (WM_TRANSIENT_FOR, window type DIALOG, state
# MODAL, no taskbar entry), and a real click on the main window while it is open leaves the dialog
# on top and changes nothing. The button menu is a popup menu of the main window, and Esc closes it.
# With a second argument, screenshots of each dialog go to that folder.
set -u
vexmo=$1
shots=${2:-}
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool xprop openbox
show_logs() { echo "--- program output"; cat "$work/out.txt" 2>/dev/null; }
start_screen
openbox --config-file /dev/null >"$work/openbox.txt" 2>&1 &
track $!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for 20 wm_running || fail "openbox did not start"

private_folders
export VEXMO_HID_TRACE="$work/trace.txt"
"$vexmo" --demo >"$work/out.txt" 2>&1 &
track $!

title="Tessik TK-508 Gaming mouse"
window=""
find_window() {
    local w
    for w in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
        if xdotool getwindowgeometry "$w" | grep -q "Geometry: 1127x740"; then
            window=$w
            return 0
        fi
    done
    return 1
}
wait_for 60 find_window || fail "the main window did not appear"
wait_for 20 grep -q " get 5b2e " "$VEXMO_HID_TRACE" || fail "no status query at start"
sleep 1

dialog=""
find_dialog() {
    local w
    for w in $(xdotool search --onlyvisible --classname vexmo 2>/dev/null); do
        [[ "$w" != "$window" ]] && dialog=$w && return 0
    done
    return 1
}
no_dialog() { ! find_dialog; }
# The windows the window manager manages, bottom to top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
on_top() {
    local top
    top=$(stacking | awk '{print $NF}')
    [[ $((top)) == "$1" ]]
}
# What the window manager knows of window $1 (the $2, for messages): a transient of the main
# window, of window type $3 (DIALOG, POPUP_MENU), without a taskbar entry of its own. Its
# properties stay in props.txt for further checks.
check_kind() {
    xprop -id "$1" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE >"$work/props.txt"
    grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$window")" "$work/props.txt" \
        || fail "the $2 is no transient of the main window: $(cat "$work/props.txt")"
    grep -q "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_$3\b" "$work/props.txt" \
        || fail "the $2 is not of window type $3: $(cat "$work/props.txt")"
    grep -q "_NET_WM_STATE_SKIP_TASKBAR" "$work/props.txt" \
        || fail "the $2 has a taskbar entry of its own"
}

# Opens a dialog with the command given, checks what the window manager knows of it, clicks
# the 500 Hz button of the main window beside it and checks that the dialog stayed on top and
# the click changed nothing.
check_dialog() {
    local name=$1; shift
    "$@"
    wait_for 20 find_dialog || fail "the $name did not open"
    sleep 1
    check_kind "$dialog" "$name" DIALOG
    grep -q "_NET_WM_STATE_MODAL" "$work/props.txt" || fail "the $name is not marked modal"
    [[ -n "$shots" ]] && import -window root "$shots/wm-$name.png"
    local sets
    sets=$(grep -c " set " "$VEXMO_HID_TRACE")
    xdotool mousemove --window "$window" 1013 416 click 1  # 500 Hz
    sleep 1
    on_top "$dialog" || fail "a click on the main window raised it over the $name ($(stacking))"
    [[ $(grep -c " set " "$VEXMO_HID_TRACE") == "$sets" ]] \
        || fail "a click on the main window acted while the $name was open"
    xdotool search --onlyvisible --classname vexmo | grep -qx "$dialog" \
        || fail "the $name went away on a click on the main window"
}

open_manager() { xdotool mousemove --window "$window" 150 332 click 1; }
check_dialog "macro-manager" open_manager
xdotool mousemove --window "$dialog" 512 10 click 1  # close
wait_for 20 no_dialog || fail "the macro manager did not close"

open_reset() { xdotool mousemove --window "$window" 1074 710 click 1; }
check_dialog "reset-question" open_reset
xdotool key --window "$dialog" Escape
if ! wait_for 5 no_dialog; then
    # A question without Esc: its close button, top right.
    read -r width < <(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    xdotool mousemove --window "$dialog" $((width - 12)) 11 click 1
fi
wait_for 20 no_dialog || fail "the reset question did not close"

# The button menu of button 3: a popup menu of the main window, which Esc closes.
xdotool mousemove --window "$window" 163 150 click 1
wait_for 20 find_dialog || fail "the button menu did not open"
menu=$dialog
check_kind "$menu" "button menu" POPUP_MENU
[[ -n "$shots" ]] && import -window root "$shots/wm-button-menu.png"
xdotool key Escape
wait_for 20 no_dialog || fail "Esc did not close the button menu"

# Item 10 of the menu opens the shortcut dialog.
open_shortcut() {
    xdotool mousemove --window "$window" 163 150 click 1
    wait_for 20 find_dialog || fail "the button menu did not open again"
    xdotool mousemove --window "$window" 324 349 mousemove --window "$window" 324 351 click 1
    sleep 1
}
check_dialog "shortcut-dialog" open_shortcut
xdotool getwindowgeometry "$dialog" | grep -q "Geometry: 429x140" || fail "the shortcut dialog is not the one open"
xdotool mousemove --window "$dialog" 384 120 click 1  # Cancel
wait_for 20 no_dialog || fail "the shortcut dialog did not close"
echo "PASSED"
