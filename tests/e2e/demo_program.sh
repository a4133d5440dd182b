#!/usr/bin/env bash
# End to end: starts `vexmo --demo` on an Xvfb screen of 1920x1080 (UiScale 1.0) over a settings
# file cut short, which must be set aside with the profile before the defaults replace them;
# presses the simulated mouse's DPI button through VEXMO_DEMO_CONTROL, clicks 500 Hz in the
# window, and checks the HID trace and the profile file; vexmoctl beside it must reach the mouse
# through the window; gives two buttons new functions through the button menu, a submenu and the
# shortcut dialog with a real key press; makes a macro in the macro manager by typing its name,
# records two real key presses into it and checks the macro library file; names a second macro
# by pasting two lines from the clipboard and checks that every macro survives two closes of the
# manager (and, further on, a restart); puts the first on button 5 through the button menu and
# the macro selection dialog; then a second start
# must leave at once, and unplugging both products with the DPI value dialog open must end the
# program with its files written. A start after that keeps the profiles, and SIGTERM with the
# dialog open ends it with the change written. A start adds a profile by typing its name,
# switches to it and checks the trace and files; the program without any mouse saves a change all
# the same; last, a bad VEXMO_DEMO_CONTROL path is told on the terminal.
set -u
vexmo=$1
vexmoctl=${2:-}
data_dir=$(cd "$(dirname "$0")/../data/settings" && pwd)
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool xclip iconv
vexmo_pid=""
show_logs() {
    echo "--- trace"; tail -n 20 "$work/trace.txt" 2>/dev/null
    echo "--- program output"; cat "$work/out.txt" 2>/dev/null
}
start_screen
private_folders
export VEXMO_HID_TRACE="$work/trace.txt" VEXMO_DEMO_CONTROL="$work/control"
mkfifo "$VEXMO_DEMO_CONTROL"
config="$XDG_DATA_HOME/VexmoraData20240827B/config"
profile="$config/default0.psf"
profile_has() { [[ -f "$profile" ]] && iconv -f UTF-16 -t UTF-8 "$profile" | grep -q "$1"; }
# The start's first upload makes a save due ten seconds later, which writes any change made
# meanwhile: a change may be checked as "not yet saved" only before then.
launched=$SECONDS
start_save_due() { ((SECONDS - launched >= 9)); }
# The dialogs carry the main window's title: the number of visible windows with that title.
title_windows() { xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" 2>/dev/null | wc -l; }
dialog_open() { [[ $(title_windows) -ge 2 ]]; }
dialog_closed() { [[ $(title_windows) -le 1 ]]; }
# UTF-16LE with its mark, as the program writes its files.
utf16() { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE; }

# A settings file cut after its first twelve lines, and a profile of the user's own.
mkdir -p "$config"
sed "s|@DATA@|$XDG_DATA_HOME/VexmoraData20240827B/|" "$data_dir/default_config.ini.txt" | head -n 12 \
    | utf16 >"$work/cut.ini"
sed "s|^ProfileName=.*|ProfileName=Kept by e2e|" "$data_dir/default_profile0.psf.txt" | utf16 \
    >"$work/own.psf"
cp "$work/cut.ini" "$config/config.ini"
cp "$work/own.psf" "$profile"

"$vexmo" --demo >"$work/out.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
launched=$SECONDS
window=""
# The main window is the one of the program's title that is wider than 1000 pixels (its dialogs
# carry the same title).
find_window() {
    window=""
    local w
    for w in $(xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" 2>/dev/null); do
        local width
        width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        if [[ -n "$width" && "$width" -gt 1000 ]]; then
            window=$w
            return 0
        fi
    done
    return 1
}
# A visible window of the program's title other than the main window.
other_window() {
    local w
    for w in $(xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" 2>/dev/null); do
        [[ "$w" != "$window" ]] && { echo "$w"; return 0; }
    done
    return 1
}
wait_for 60 find_window || fail "the main window did not appear"
wait_for 20 grep -q " get 5b2e " "$VEXMO_HID_TRACE" || fail "no status query at start"
sleep 1

# The user is told once, in a message whose OK closes it.
wait_for 20 other_window >/dev/null || fail "no message about the damaged files"
message=$(other_window)
xdotool mousemove --window "$message" 274 80 click 1
wait_for 20 dialog_closed || fail "the message about the damaged files did not close"

# The damaged settings and the profile the defaults replaced are kept byte for byte.
kept_config=$(ls "$config"/config.ini.damaged-* 2>/dev/null | head -n 1)
kept_profile=$(ls "$config"/default0.psf.damaged-* 2>/dev/null | head -n 1)
[[ -n "$kept_config" ]] && cmp -s "$kept_config" "$work/cut.ini" \
    || fail "the cut settings file was not kept"
[[ -n "$kept_profile" ]] && cmp -s "$kept_profile" "$work/own.psf" \
    || fail "the profile the defaults replaced was not kept"
[[ $(iconv -f UTF-16 -t UTF-8 "$config/config.ini" | grep -c '^[A-Za-z_0-9]*=.') == 16 ]] \
    || fail "the settings file written instead is not complete"

# The mouse's DPI button: an input report arrives and nothing is sent back.
echo "dpi-button 3" >"$VEXMO_DEMO_CONTROL"
wait_for 20 grep -q " in 5b2e 05 06 00 01 03" "$VEXMO_HID_TRACE" || fail "no input report in the trace"
sleep 1
after_in=$(sed -n '/ in 5b2e 05 06 00 01 03/,$p' "$VEXMO_HID_TRACE" | grep -c " set ")
[[ "$after_in" == 0 ]] || fail "the program sent reports back after the mouse's change"

# 500 Hz at its design position (the window is frameless: client and window coincide).
xdotool mousemove --window "$window" 1013 416 click 1
wait_for 20 grep -q " set 5b2e 0c 01 07 00 .. 01 01 02 " "$VEXMO_HID_TRACE" \
    || fail "no polling-rate command 0x07 with 2 in the trace"
profile_has "PollingRateValue=020000" && ! start_save_due \
    && fail "the profile was written before its ten seconds"

# vexmoctl beside the window: the window applies and sends the command and alone writes the file
# (with its deferred save); the tool answers through the window.
if [[ -n "$vexmoctl" ]]; then
    timeout 20 "$vexmoctl" -v dpi level 2 >"$work/ctl.txt" 2>&1 || fail "vexmoctl dpi level 2: $(cat "$work/ctl.txt")"
    # -v: the window sent the reports, so the tool shows none and says where they are.
    grep -q "running Vexmo window applied the command" "$work/ctl.txt" \
        || fail "vexmoctl -v does not say the window sent the reports: $(cat "$work/ctl.txt")"
    ! grep -qE '^[0-9]+ (set|get|in) ' "$work/ctl.txt" || fail "vexmoctl -v shows reports it did not send"
    wait_for 20 grep -q " set 5b2e 0c 01 05 00 .. .. .. 2" "$VEXMO_HID_TRACE" \
        || fail "no DPI command 0x05 with level 2 in the trace"
    profile_has "CurrentDPILevelValue=01" && ! start_save_due \
        && fail "the profile was written before the window's save"
    timeout 20 "$vexmoctl" --json show >"$work/ctl.txt" 2>&1 || fail "vexmoctl show failed"
    grep -q '"active":2' "$work/ctl.txt" || fail "the window does not hold level 2: $(cat "$work/ctl.txt")"
    timeout 20 "$vexmoctl" dpi set 1 99999 >"$work/ctl.txt" 2>&1
    [[ $? == 1 ]] || fail "an impossible DPI was not refused with status 1"
fi

# A second start hands over to the running one and leaves.
timeout 20 "$vexmo" --demo >/dev/null 2>&1 || fail "a second start did not leave cleanly"
kill -0 "$vexmo_pid" 2>/dev/null || fail "the first instance ended on a second start"

wait_for 15 profile_has "PollingRateValue=020000" || fail "the polling rate was not saved"
if [[ -n "$vexmoctl" ]]; then
    profile_has "CurrentDPILevelValue=01" || fail "the DPI level vexmoctl set was not saved"
else
    profile_has "CurrentDPILevelValue=02" || fail "the DPI level the mouse reported was not saved"
fi

# Button 4 through its menu: pointing at "Multimedia" opens that submenu beside the menu, and its
# seventh item (volume up) becomes the button's function, sent as one command 0x04 for device
# button 4. The window sits at (396, 170) on this screen, so no menu has to move up.
visible_windows() { xdotool search --onlyvisible --classname vexmo 2>/dev/null | wc -l; }
windows_shown() { [[ $(visible_windows) -ge $1 ]]; }
# Only the main window, for a second on end (the upload's progress window comes and goes).
main_window_alone() { [[ $(visible_windows) == 1 ]] && sleep 1 && [[ $(visible_windows) == 1 ]]; }
# A visible window of the program sized like the shortcut dialog (429 x 140 at UiScale 1.0).
dialog=""
shortcut_dialog_open() {
    local w
    for w in $(xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" 2>/dev/null); do
        xdotool getwindowgeometry "$w" | grep -q "Geometry: 429x140" && dialog=$w && return 0
    done
    return 1
}
dialog_has_keyboard() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$dialog" ]]; }
# The pointer rests on the menu's item 11 until the multimedia submenu is there.
point_at_multimedia() {
    xdotool mousemove --window "$window" 324 398 mousemove --window "$window" 326 402
    windows_shown 3
}
xdotool mousemove --window "$window" 163 179 click 1              # slot of button 4
wait_for 20 windows_shown 2 || fail "the button menu did not open"
wait_for 20 point_at_multimedia || fail "pointing at Multimedia opened no submenu"
xdotool mousemove --window "$window" 486 545 mousemove --window "$window" 486 547 click 1
wait_for 20 grep -q " set 5b2e 0c 01 04 00 .. .. .. 04 80 e9 00" "$VEXMO_HID_TRACE" \
    || fail "no button command 0x04 for volume up on device button 4 in the trace"
wait_for 20 main_window_alone || fail "the menus stayed open after the choice"

# Button 3 gets a shortcut: item 10 opens the shortcut dialog, centred over the window at
# (349, 300); Ctrl is ticked and A pressed on the keyboard.
xdotool mousemove --window "$window" 163 150 click 1              # slot of button 3
wait_for 20 windows_shown 2 || fail "the button menu did not open again"
xdotool mousemove --window "$window" 324 349 mousemove --window "$window" 324 351 click 1
wait_for 20 shortcut_dialog_open || fail "the shortcut dialog did not open"
wait_for 20 dialog_has_keyboard || fail "the shortcut dialog did not get the keyboard"
xdotool mousemove --window "$window" $((349 + 87)) $((300 + 77)) click 1   # Ctrl
wait_for 20 dialog_has_keyboard || fail "the shortcut dialog lost the keyboard"
# The dialog keeps the last key pressed: a second press changes nothing, and on a loaded machine
# it makes sure one press reaches the dialog once it is listening.
xdotool key a
sleep 1
xdotool key a
sleep 1
xdotool mousemove --window "$window" $((349 + 294)) $((300 + 120)) click 1  # OK
wait_for 20 grep -q " set 5b2e 0c 01 04 00 .. .. .. 02 70 01 04" "$VEXMO_HID_TRACE" \
    || fail "no button command 0x04 for Ctrl+A on device button 2 in the trace"
wait_for 15 profile_has "Key2Name=Ctrl+A" || fail "the shortcut was not saved"
profile_has "Key2Value=700104" || fail "the shortcut's code was not saved"
profile_has "Key3Name=Volume up" || fail "the multimedia function was not saved"
profile_has "Key3Value=80E900" || fail "the multimedia function's code was not saved"

# The macro manager (a dialog of 528x365 over the main window): a new macro named by typing, the
# keys A and B recorded, the library file written when the manager closes.
library="$XDG_DATA_HOME/VexmoraData20240827B/config/MacroLibraryFile.mlf"
library_has() { [[ -f "$library" ]] && iconv -f UTF-16 -t UTF-8 "$library" | grep -q "$1"; }
# Prints the id of the program's visible window of that size.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" 2>/dev/null); do
        if [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')" == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
manager=""
find_manager() { manager=$(window_of_size 528x365); }
name_dialog_open() { window_of_size 319x102 >/dev/null; }
name_dialog_gone() { ! name_dialog_open; }
manager_gone() { ! window_of_size 528x365 >/dev/null; }
xdotool mousemove --window "$window" 150 332 click 1
wait_for 20 find_manager || fail "the macro manager did not open"
xdotool mousemove --window "$manager" 56 344 click 1  # New
wait_for 20 name_dialog_open || fail "the name dialog did not open"
xdotool type --delay 50 "E2E Macro"
xdotool key Return
wait_for 20 name_dialog_gone || fail "the name dialog did not close"
xdotool mousemove --window "$manager" 415 62 click 1  # Record
xdotool windowfocus --sync "$manager" 2>/dev/null
xdotool key --delay 100 a b
sleep 1
xdotool mousemove --window "$manager" 415 62 click 1  # Stop: the library is written
wait_for 20 library_has "MacroActionNum=4" || fail "the recording did not reach the library file"
xdotool mousemove --window "$manager" 512 10 click 1  # close
wait_for 20 manager_gone || fail "the macro manager did not close"
library_has "MacroItemName=E2E Macro" || fail "the new macro's name is not in the library file"
library_has "MacroCommandActionNum=4" || fail "the library file does not count four steps"
library_has "AllAction=41000000418000004200000042800000" \
    || fail "the library file does not hold A and B pressed and released"

# A name pasted with a line break (two lines copied from anywhere) becomes one line of the
# library: after two closes of the manager every macro is still in the file.
library_names() { iconv -f UTF-16 -t UTF-8 "$library" | grep -c "MacroItemName="; }
printf 'Pasted first\nsecond line' | xclip -selection clipboard -i
xdotool mousemove --window "$window" 150 332 click 1
wait_for 20 find_manager || fail "the macro manager did not open again"
xdotool mousemove --window "$manager" 56 344 click 1  # New
wait_for 20 name_dialog_open || fail "the name dialog did not open for the paste"
xdotool windowfocus --sync "$(window_of_size 319x102)" 2>/dev/null
xdotool key ctrl+v
sleep 0.5
xdotool key Return
wait_for 20 name_dialog_gone || fail "the name dialog did not close after the paste"
xdotool mousemove --window "$manager" 56 344 click 1  # New
wait_for 20 name_dialog_open || fail "the name dialog did not open after the paste"
xdotool type --delay 50 "After paste"
xdotool key Return
wait_for 20 name_dialog_gone || fail "the name dialog did not close"
xdotool mousemove --window "$manager" 512 10 click 1  # close
wait_for 20 manager_gone || fail "the macro manager did not close after the paste"
xdotool mousemove --window "$window" 150 332 click 1
wait_for 20 find_manager || fail "the macro manager did not open a third time"
xdotool mousemove --window "$manager" 512 10 click 1  # close again
wait_for 20 manager_gone || fail "the macro manager did not close the second time"
sleep 1
library_has "MacroItemName=Pasted first second line$" || fail "the pasted name is not one line"
library_has "MacroItemName=After paste" || fail "the macro after the pasted one was lost"
[[ $(library_names) == 3 ]] || fail "the library holds $(library_names) items, not 3"
library_has "AllAction=41000000418000004200000042800000" || fail "the recorded macro was lost"
ls "$config" | grep -q "MacroLibraryFile.mlf.damaged" && fail "the library was taken for damaged"

# Button 5 runs the recorded macro: item 9 of its menu opens the macro selection (528x365 too),
# the macro's row is picked and confirmed; the mouse gets command 0x04 for device button 3 with
# 0x90 and the macro packets (0x0E) with A and B pressed and released, and the profile keeps it.
xdotool mousemove --window "$window" 163 208 click 1              # slot of button 5
wait_for 20 windows_shown 2 || fail "the button menu of button 5 did not open"
xdotool mousemove --window "$window" 324 385 mousemove --window "$window" 324 387 click 1
selector=""
find_selector() { selector=$(window_of_size 528x365); }
wait_for 20 find_selector || fail "the macro selection dialog did not open"
xdotool mousemove --window "$selector" 100 64 click 1   # the recorded macro
xdotool mousemove --window "$selector" 264 344 click 1  # OK
wait_for 20 manager_gone || fail "the macro selection dialog did not close"
wait_for 20 grep -q " set 5b2e 0c .. 04 00 .. .. .. 03 90 .1 " "$VEXMO_HID_TRACE" \
    || fail "no button command 0x04 for the macro on device button 3 in the trace"
wait_for 20 grep -q " set 5b2e 0c .. 0e .. .. .. .. 01 30 00 04 b0 00 04 30 00 05 b0 00 05" \
    "$VEXMO_HID_TRACE" || fail "no macro packet with A and B in the trace"
wait_for 15 profile_has "Key4Name=Macro:E2E Macro" || fail "the macro function was not saved"
profile_has "MacroKey4Name=E2E Macro" || fail "the button's macro was not saved"

# Unplugging both products ends the program, and the DPI value dialog with it.
xdotool mousemove --window "$window" 886 175 click 1
wait_for 20 dialog_open || fail "the DPI value dialog did not open"
echo "unplug 5b2e" >"$VEXMO_DEMO_CONTROL"
echo "unplug 5b2f" >"$VEXMO_DEMO_CONTROL"
ended() { ! kill -0 "$vexmo_pid" 2>/dev/null; }
wait_for 20 ended || fail "unplugging the last product did not end the program"
wait "$vexmo_pid"
status=$?
vexmo_pid=""
[[ "$status" == 0 ]] || fail "the program ended with status $status"

# Without the window vexmoctl applies the command itself and saves at once.
saved_rate=020000
if [[ -n "$vexmoctl" ]]; then
    saved_rate=000000
    timeout 20 "$vexmoctl" --demo polling 125 >"$work/ctl.txt" 2>&1 \
        || fail "vexmoctl without the window: $(cat "$work/ctl.txt")"
    profile_has "PollingRateValue=000000" || fail "vexmoctl without the window did not save"
fi

# SIGTERM ends the program like the tray's exit: a change made a moment before is written.
"$vexmo" --demo >>"$work/out.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
wait_for 60 find_window || fail "the main window did not appear again"
sleep 1
profile_has "PollingRateValue=$saved_rate" || fail "the second start did not keep the saved profile"
[[ $(ls "$config" | grep -c damaged) == 2 ]] || fail "the second start found damage again"
# Every macro survived the restart: the manager's close writes them all again.
xdotool mousemove --window "$window" 150 332 click 1
wait_for 20 find_manager || fail "the macro manager did not open after the restart"
xdotool mousemove --window "$manager" 512 10 click 1
wait_for 20 manager_gone || fail "the macro manager did not close after the restart"
wait_for 20 main_window_alone || fail "the upload after the manager did not end"
[[ $(library_names) == 3 ]] || fail "after the restart the library holds $(library_names) items"
library_has "MacroItemName=Pasted first second line$" || fail "the pasted macro was lost at restart"
xdotool mousemove --window "$window" 941 416 click 1  # 250 Hz
wait_for 20 grep -q " set 5b2e 0c 01 07 00 .. 01 01 04 " "$VEXMO_HID_TRACE" \
    || fail "no polling-rate command 0x07 with 4 in the trace"
# SIGTERM with a modal dialog open.
xdotool mousemove --window "$window" 886 175 click 1
wait_for 20 dialog_open || fail "the DPI value dialog did not open again"
kill -TERM "$vexmo_pid"
wait_for 20 ended || fail "SIGTERM did not end the program while a dialog was open"
wait "$vexmo_pid"
status=$?
vexmo_pid=""
[[ "$status" == 0 ]] || fail "the program ended on SIGTERM with status $status"
profile_has "PollingRateValue=010000" || fail "SIGTERM did not write the pending change"

# Profiles: the menu above the Profiles button, its last row adds a profile named in a dialog;
# a click on the new row switches to it.
config="$XDG_DATA_HOME/VexmoraData20240827B/config/config.ini"
file_has() { [[ -f "$1" ]] && iconv -f UTF-16 -t UTF-8 "$1" | grep -q "$2"; }
"$vexmo" --demo >>"$work/out.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
launched=$SECONDS
wait_for 60 find_window || fail "the main window did not appear for the profiles"
sleep 1
dialogs() { [[ $(xdotool search --name "Tessik TK-508 Gaming mouse" 2>/dev/null | wc -l) -ge 2 ]]; }
open_menu() {
    # The menu's rows are 25 high from 519 + 1 (design units, window coordinates).
    xdotool mousemove --window "$window" 60 705 sleep 0.2 mousemove --window "$window" 70 710 click 1
    sleep 1
}
open_menu
xdotool mousemove --window "$window" 136 682 click 1  # "New", the last row
wait_for 20 dialogs || fail "the name dialog did not open"
dialog=$(xdotool search --name "Tessik TK-508 Gaming mouse" | grep -vx "$window" | tail -n 1)
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 50 "Racing 2"
xdotool key Return
wait_for 20 file_has "$config" "ProfileShowCount=4" || fail "the added profile was not listed"
wait_for 20 file_has "${profile%0.psf}3.psf" "ProfileName=Racing 2" || fail "the added profile's name was not saved"
lines_before=$(wc -l <"$VEXMO_HID_TRACE")
open_menu
xdotool mousemove --window "$window" 136 632 click 1  # the fourth listed profile
# Slot 0 holds 250 Hz from before; the new profile has the factory rate.
wait_for 20 bash -c "tail -n +$((lines_before + 1)) '$VEXMO_HID_TRACE' | grep -q ' set 5b2e 0c .. 07 '" \
    || fail "switching sent no polling-rate command"
file_has "$config" "CurrentProfile=3" && ! start_save_due \
    && fail "the current profile was saved before its ten seconds"
wait_for 20 file_has "$config" "CurrentProfile=3" || fail "the switch was not saved"
kill -TERM "$vexmo_pid"
wait_for 20 ended || fail "SIGTERM did not end the program after the profiles"
wait "$vexmo_pid"
vexmo_pid=""
# Without any mouse (no --demo, and no such mouse on this machine) a change is saved all the same,
# into the profile that is current now (the one added above).
"$vexmo" >>"$work/out.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
wait_for 60 find_window || fail "the main window did not appear without a mouse"
sleep 1
xdotool mousemove --window "$window" 1013 416 click 1  # 500 Hz
wait_for 30 file_has "${profile%0.psf}3.psf" "PollingRateValue=020000" \
    || fail "the change without a mouse was not saved"
kill -TERM "$vexmo_pid"
wait_for 20 ended || fail "SIGTERM did not end the program without a mouse"
wait "$vexmo_pid"
status=$?
vexmo_pid=""
[[ "$status" == 0 ]] || fail "the program without a mouse ended with status $status"

# A control path that cannot be used is told on the terminal.
VEXMO_DEMO_CONTROL="$work/missing/control" "$vexmo" --demo >"$work/bad.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
told() { grep -q "demo control: $work/missing/control" "$work/bad.txt"; }
wait_for 60 told || { cat "$work/bad.txt"; fail "a bad VEXMO_DEMO_CONTROL printed nothing"; }
kill -TERM "$vexmo_pid"
wait_for 20 ended || fail "SIGTERM did not end the program"
wait "$vexmo_pid"
vexmo_pid=""
echo "PASSED"
