#!/usr/bin/env bash
# End to end on native Wayland: weston (its X11 backend, on Xvfb, so that xdotool can drive it)
# without XWayland. The program must start there on its own (no X display to fall back to), the
# button menu must open as a popup of the main window beside its slot, a click outside and Esc
# must close it, dragging the frameless window must move it, and after the window is minimised a second
# start must bring it back.
set -u
vexmo=$1
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool weston convert compare
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "SKIPPED: Qt's Wayland platform (qt6-wayland) is not installed"
    exit 77
fi

show_logs() {
    echo "--- weston"; tail -n 20 "$work/weston.txt" 2>/dev/null
    echo "--- program output"; cat "$work/out.txt" 2>/dev/null
}
start_screen
private_folders
# A white desktop without a panel: the program's dark windows stand out on it.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xffffffff
panel-position=none
locking=false
INI
weston --backend=x11-backend.so --use-pixman --width=1920 --height=1080 --socket=vexmo-e2e \
    --config="$work/weston.ini" >"$work/weston.txt" 2>&1 &
track $!
wait_for 30 test -S "$XDG_RUNTIME_DIR/vexmo-e2e" || fail "weston did not start"
sleep 2
compositor=$(xdotool search --class weston 2>/dev/null | head -n 1)
[[ -n "$compositor" ]] || fail "no weston window on the X display"

# The pointer rests in the screen's last corner for screenshots, which leave that corner out.
shot() {
    xdotool mousemove 1919 1079
    sleep 0.5
    import -window root "$work/$1.png"
}
# The box of what is not desktop on the screen: "WxH+X+Y".
drawn_box() {
    convert "$work/$1.png" -crop 1900x1060+0+0 +repage -fuzz 2% -trim -format '%wx%h%O' info: \
        2>/dev/null
}
# How many pixels differ in a region ("WxH+X+Y") between two screenshots.
changed() {
    convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}

# No X display for the program: it must choose native Wayland by itself.
program() {
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=vexmo-e2e ASAN_OPTIONS=detect_leaks=0 \
        "$vexmo" --demo "$@"
}
program >"$work/out.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
main_shown() {
    shot start
    [[ "$(drawn_box start)" == 1127x740* ]]
}
wait_for 60 main_shown || fail "the main window did not appear natively (screen: $(drawn_box start))"
sleep 2
shot before
box=$(drawn_box before)
read -r x y < <(sed 's/.*+\([0-9]*\)+\([0-9]*\)$/\1 \2/' <<<"$box")
echo "main window at $x,$y"

# Button 4's menu, placed beside its slot as on X11: 162x332 at (243, 170) in the window.
xdotool mousemove $((x + 163)) $((y + 179)) click 1
sleep 2
shot menu
menu_rect="162x332+$((x + 243))+$((y + 170))"
right_of_menu="40x332+$((x + 243 + 170))+$((y + 170))"
[[ $(changed before menu "$menu_rect") -gt 20000 ]] || fail "no menu beside the slot of button 4"
[[ $(changed before menu "$right_of_menu") -lt 200 ]] || fail "the menu is not where it belongs"

# A click on the desktop, outside the program, closes it.
xdotool mousemove 1900 1060 click 1
sleep 2
shot after
[[ $(changed before after "$menu_rect") -lt 200 ]] || fail "a click outside did not close the menu"
[[ "$(drawn_box after)" == "$box" ]] || fail "the window changed on a click outside the menu"

# Esc closes it too (the key reaches the popup, which holds the keyboard).
xdotool mousemove $((x + 163)) $((y + 179)) click 1
sleep 2
shot menu2
[[ $(changed before menu2 "$menu_rect") -gt 20000 ]] || fail "the menu did not open again"
xdotool key Escape
sleep 2
shot escaped
[[ $(changed before escaped "$menu_rect") -lt 200 ]] || fail "Esc did not close the menu"

# Dragging an empty part of the frameless window moves it (the compositor's own move).
xdotool mousemove $((x + 700)) $((y + 690)) sleep 0.3 mousedown 1 sleep 0.3 \
    mousemove $((x + 750)) $((y + 700)) sleep 0.3 mousemove $((x + 800)) $((y + 740)) sleep 0.3 \
    mouseup 1
sleep 1
shot moved
[[ "$(drawn_box moved)" == "1127x740+$((x + 100))+$((y + 50))" ]] \
    || fail "dragging did not move the window by 100,50: $(drawn_box moved)"
x=$((x + 100))
y=$((y + 50))

# Minimised (no tray here), the window is brought back by a second start, which leaves at once.
xdotool mousemove $((x + 1079)) $((y + 19)) click 1
minimised() {
    shot minimised
    [[ "$(drawn_box minimised)" != 1127x740* ]]
}
wait_for 20 minimised || fail "the minimise button did not minimise the window"
XDG_ACTIVATION_TOKEN=e2e-token timeout 20 env -u DISPLAY -u QT_QPA_PLATFORM \
    WAYLAND_DISPLAY=vexmo-e2e ASAN_OPTIONS=detect_leaks=0 "$vexmo" --demo \
    >"$work/second.txt" 2>&1 || fail "the second start did not leave cleanly: $(cat "$work/second.txt")"
wait_for 20 main_shown || fail "a second start did not bring the minimised window back"
kill -0 "$vexmo_pid" 2>/dev/null || fail "the program ended"
echo "PASSED"
