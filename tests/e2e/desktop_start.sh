#!/usr/bin/env bash
# End to end, on an Xvfb screen without a tray and a private session bus with a stand-in
# notification service: `vexmo --demo --hidden` starts iconified and unfocused; the simulated
# mouse's battery falling to 10 % reaches the service as one notification with the program's
# name, icon and desktop entry; a second hidden start leaves at once without bringing the window
# up (a plain second start does bring it up); SIGTERM ends it with status 0. Without a mouse,
# `vexmo --hidden` ends by itself with status 0, silent on the terminal without XDG_RUNTIME_DIR,
# and never shows the missing-mouse warning, which a plain start does show.
set -u
vexmo=$1
server=$2
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool xprop dbus-daemon
show_logs() {
    echo "--- notifications"; cat "$work/notified.txt" 2>/dev/null
    echo "--- program output"; cat "$work/out.txt" 2>/dev/null
}
start_screen
private_folders
mkdir -p "$work/empty"

# The session bus, with nothing on it that could be started on demand, and the stand-in service.
XDG_DATA_DIRS="$work/empty" XDG_DATA_HOME="$work/empty" dbus-daemon --session --nofork \
    --nosyslog --print-address=1 --address="unix:dir=$work" >"$work/bus.txt" 2>"$work/bus-errors.txt" &
track $!
wait_for 20 test -s "$work/bus.txt" || fail "dbus-daemon did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.txt")
"$server" >"$work/notified.txt" 2>&1 &
track $!
wait_for 20 grep -qx ready "$work/notified.txt" || fail "the stand-in service did not start"

title="Tessik TK-508 Gaming mouse"
main_window() { xdotool search --name "$title" 2>/dev/null | head -n 1; }
has_window() { [[ -n "$(main_window)" ]]; }
title_windows() { xdotool search --onlyvisible --name "$title" 2>/dev/null | wc -l; }
focused_on() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# Hidden, with the simulated mouse: no tray here, so the window waits iconified.
export VEXMO_DEMO_CONTROL="$work/control"
mkfifo "$VEXMO_DEMO_CONTROL"
"$vexmo" --demo --hidden >"$work/out.txt" 2>&1 &
first=$!
track $first
wait_for 60 has_window || fail "the hidden program made no window"
window=$(main_window)
xprop -id "$window" WM_HINTS | grep -q "Initial state is Iconic" \
    || fail "the hidden window is not iconified: $(xprop -id "$window" WM_HINTS)"
focused_on "$window" && fail "the hidden window took the focus"

# The battery falls: the status is read every 21 s, so within about half a minute.
echo "battery 10 0" >"$VEXMO_DEMO_CONTROL"
told() { grep -q "summary=Mouse battery low" "$work/notified.txt"; }
wait_for 60 told || fail "no notification reached the service"
grep -qx "app=vexmo icon=vexmo entry=vexmo image=64x64 summary=Mouse battery low body=The mouse's battery is at 10 %. Charge it soon." \
    "$work/notified.txt" || fail "the notification is not as expected"

# A second hidden start (the mouse plugged in again) leaves the running window as it is.
"$vexmo" --demo --hidden >>"$work/out.txt" 2>&1 &
second=$!
wait_for 20 ended "$second" || fail "a second hidden start did not leave"
wait "$second" || fail "a second hidden start ended with status $?"
sleep 1
focused_on "$window" && fail "a second hidden start brought the window up"
# A plain second start does bring it up (so the check above can see it).
"$vexmo" --demo >>"$work/out.txt" 2>&1 &
second=$!
wait_for 20 ended "$second" || fail "a plain second start did not leave"
wait_for 10 focused_on "$window" || fail "a plain second start did not bring the window up"
[[ $(grep -c "summary=" "$work/notified.txt") == 1 ]] || fail "told more than once"
kill -TERM "$first"
wait_for 20 ended "$first" || fail "SIGTERM did not end the hidden program"
wait "$first" || fail "the hidden program ended with status $?"

# Without any mouse (no --demo, and no such mouse here): a hidden start ends by itself, quietly,
# and says nothing on the terminal even where XDG_RUNTIME_DIR is unset (started from su or ssh).
unset VEXMO_DEMO_CONTROL
env -u XDG_RUNTIME_DIR "$vexmo" --hidden >"$work/lone.txt" 2>&1 &
lone=$!
track $lone
most=0
steps=0
while running "$lone" && ((steps++ < 300)); do
    count=$(title_windows)
    ((count > most)) && most=$count
    sleep 0.1
done
ended "$lone" || fail "a hidden start without a mouse did not end"
wait "$lone" || fail "a hidden start without a mouse ended with status $?"
((most <= 1)) || fail "a hidden start without a mouse showed a warning"
[[ ! -s "$work/lone.txt" ]] || { cat "$work/lone.txt"; fail "a hidden start without a mouse wrote to the terminal"; }
# A plain start shows the warning beside its window.
"$vexmo" >>"$work/out.txt" 2>&1 &
lone=$!
track $lone
warned() { (($(title_windows) >= 2)); }
wait_for 30 warned || fail "a plain start without a mouse gave no warning"
kill -TERM "$lone"
wait_for 20 ended "$lone" || fail "SIGTERM did not end the program without a mouse"
echo "PASSED"
