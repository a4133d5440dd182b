#!/usr/bin/env bash
# Stress: the instance lock and socket of `vexmo --demo` on an Xvfb screen, attacked as a hostile
# user of the same account would, and used from an environment without XDG_RUNTIME_DIR. Bounded
# in count and time; prints the figures.
#  - vexmoctl without XDG_RUNTIME_DIR goes through the window, with nothing on stderr;
#  - garbage, a request cut short, a 100 MB request, 1000 connections that never send (the window
#    under `ulimit -n 1024`), 200 clients at once: the window keeps answering, spends no CPU
#    spinning and grows by little;
#  - 1000 vexmoctl commands in a loop: every one answered, the last one saved, the window's
#    memory before and after;
#  - the window stopped (SIGSTOP): vexmoctl gives up with status 4 and the command is never
#    carried out, even after SIGCONT;
#  - a command over 64 KB is refused with status 1;
#  - SIGTERM with a file dialog open ends the program within a second, the pending change saved;
#  - an empty lock file left by a crash does not keep the program from starting;
#  - with few file descriptors left, a flood of connections never takes the program's own: it
#    paints, saves, answers and does not spin;
#  - SIGTERM always ends it.
#   instance_socket.sh VEXMO VEXMOCTL ABUSE [LOOP_COMMANDS]
set -u
vexmo=$1
vexmoctl=$2
abuse=$3
loop_commands=${4:-${VEXMO_STRESS_LOOP_COMMANDS:-1000}}
max_growth_kb=${VEXMO_STRESS_MAX_GROWTH_KB:-16384}
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool iconv
vexmo_pid=""
show_logs() { echo "--- program output"; tail -n 30 "$work/out.txt" 2>/dev/null; }
# User and system time of the window in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$vexmo_pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)
now_ns() { date +%s%N; }
seconds_since() { awk -v a="$1" -v b="$(now_ns)" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'; }
cpu_seconds_since() {
    awk -v a="$1" -v b="$(cpu_ticks)" -v t="$ticks_per_second" 'BEGIN { printf "%.2f", (b - a) / t }'
}
below() { awk -v x="$1" -v limit="$2" 'BEGIN { exit !(x < limit) }'; }
alive() { kill -0 "$vexmo_pid" 2>/dev/null; }

start_screen
private_folders
export XDG_CACHE_HOME="$work/cache"
config="$XDG_DATA_HOME/VexmoraData20240827B/config"
profile="$config/default0.psf"
lock="$config/20210610_Mouse_33XX.lock"

# Starts the window with at most $1 file descriptors and waits until it shows and answers.
start_window() {
    bash -c "ulimit -n $1 && exec \"\$0\" --demo" "$vexmo" >>"$work/out.txt" 2>&1 &
    vexmo_pid=$!
    track $vexmo_pid
    wait_for 60 test -f "$profile" || fail "the program did not start"
    wait_for 60 bash -c "xdotool search --onlyvisible --classname vexmo >/dev/null 2>&1" \
        || fail "no window appeared"
    sleep 3  # the start's upload and its progress window are over
    wait_for 30 bash -c "timeout 20 '$vexmoctl' status >/dev/null 2>&1" \
        || fail "vexmoctl does not reach the window"
    socket=$(sed -n 's/^socket=//p' "$lock")
    [[ -S "$socket" ]] || fail "the lock names no socket: $(cat "$lock")"
}
# Ends the window with SIGTERM within $1 seconds; its exit status in $status.
stop_window() {
    local started
    started=$(now_ns)
    kill -TERM "$vexmo_pid"
    wait_for "$1" bash -c "! kill -0 $vexmo_pid 2>/dev/null" || fail "SIGTERM did not end the program within $1 s"
    wait "$vexmo_pid"
    status=$?
    stop_seconds=$(seconds_since "$started")
    vexmo_pid=""
}
profile_has() { iconv -f UTF-16 -t UTF-8 "$profile" | tr -d '\r' | grep -qi "$1"; }

start_window 1024
echo "window up: socket $socket"
[[ "$(stat -c %a "$XDG_RUNTIME_DIR")" == 700 && "$(stat -c %a "$socket")" == 600 ]] \
    || fail "the socket or its folder is open to others"

# --- Without XDG_RUNTIME_DIR (cron, su, ssh) the window is found, and stderr stays empty.
env -u XDG_RUNTIME_DIR "$vexmoctl" dpi level 3 >"$work/noruntime.out" 2>"$work/noruntime.err" \
    || fail "vexmoctl without XDG_RUNTIME_DIR failed: $(cat "$work/noruntime.err")"
[[ -s "$work/noruntime.err" ]] && fail "vexmoctl without XDG_RUNTIME_DIR wrote to stderr: $(cat "$work/noruntime.err")"
"$vexmoctl" --json show | grep -q '"active":3' || fail "the change did not reach the window"
env -u XDG_RUNTIME_DIR "$vexmoctl" --json status 2>"$work/noruntime.err" | grep -q '"connected":true' \
    || fail "status without XDG_RUNTIME_DIR did not come from the window"
[[ -s "$work/noruntime.err" ]] && fail "stderr: $(cat "$work/noruntime.err")"
echo "without XDG_RUNTIME_DIR: through the window, stderr empty"

# --- Hostile clients.
rss_before=$(rss_kb "$vexmo_pid")
"$abuse" "$socket" garbage || fail "garbage was not refused plainly"
"$abuse" "$socket" half || fail "a request cut short was not dropped"
"$abuse" "$socket" huge 100 || fail "a 100 MB request was not refused"
timeout 20 "$vexmoctl" status >/dev/null || fail "the window stopped answering after the hostile requests"
rss_hostile=$(rss_kb "$vexmo_pid")
echo "hostile requests: window RSS ${rss_before} kB before, ${rss_hostile} kB after"

# 1000 connections that never send, under the window's ulimit -n 1024: the window drops them,
# keeps answering and does not spin.
ticks=$(cpu_ticks)
"$abuse" "$socket" idle 1000 6 >"$work/idle.txt" &
idle_pid=$!
sleep 2
asked=$(now_ns)
timeout 20 "$vexmoctl" status >/dev/null || fail "the window did not answer among 1000 idle connections"
answer_seconds=$(seconds_since "$asked")
wait "$idle_pid"
cpu_seconds=$(cpu_seconds_since "$ticks")
cat "$work/idle.txt"
echo "idle flood: vexmoctl answered in ${answer_seconds} s; the window used ${cpu_seconds} s of CPU in 6 s"
below "$cpu_seconds" 3 || fail "the window spun: ${cpu_seconds} s of CPU"
timeout 20 "$vexmoctl" status >/dev/null || fail "the window stopped answering after the idle flood"

"$abuse" "$socket" burst 200 || fail "not all of 200 clients at once were answered"

# --- 1000 commands in a loop: none lost, the window's memory before and after.
timeout 20 "$vexmoctl" dpi colour 2 000000 >/dev/null || fail "the first colour was refused"
rss_before=$(rss_kb "$vexmo_pid")
colour() { printf '%02x%02x%02x' $(($1 % 256)) $((($1 * 7) % 256)) $((($1 * 13) % 256)); }
failures=0
reads=(show status)
loop_start=$(now_ns)
for ((n = 1; n <= loop_commands; n++)); do
    # Every tenth a change (which waits for the previous change's upload), the others reading.
    if ((n % 10 == 1)); then
        timeout 20 "$vexmoctl" dpi colour 2 "$(colour "$n")" >/dev/null 2>>"$work/loop.err" || ((failures++))
    else
        timeout 20 "$vexmoctl" --json "${reads[n % 2]}" >/dev/null 2>>"$work/loop.err" || ((failures++))
    fi
done
loop_seconds=$(seconds_since "$loop_start")
rss_after=$(rss_kb "$vexmo_pid")
echo "loop: $loop_commands vexmoctl commands in ${loop_seconds} s, $failures failed;" \
    "window RSS ${rss_before} kB before, ${rss_after} kB after ($((rss_after - rss_before)) kB)"
((failures == 0)) || fail "$failures commands failed: $(head -n 3 "$work/loop.err")"
((rss_after - rss_before <= max_growth_kb)) || fail "the window grew by $((rss_after - rss_before)) kB"
last_colour=$(colour $(((loop_commands - 1) / 10 * 10 + 1)))

# --- The window stopped: the tool gives up after its deadline and the command never happens.
"$vexmoctl" --json show | grep -q '"polling":250' && fail "the polling rate is 250 Hz already"
kill -STOP "$vexmo_pid"
asked=$(now_ns)
"$vexmoctl" polling 250 >/dev/null 2>"$work/stopped.err"
stopped_status=$?
stopped_seconds=$(seconds_since "$asked")
kill -CONT "$vexmo_pid"
echo "window stopped: vexmoctl exited $stopped_status after ${stopped_seconds} s: $(cat "$work/stopped.err")"
((stopped_status == 4)) || fail "vexmoctl did not give up with status 4"
grep -q "nothing was done" "$work/stopped.err" || fail "vexmoctl did not say that nothing was done"
sleep 1
"$vexmoctl" --json show | grep -q '"polling":250' && fail "the request given up on was carried out after SIGCONT"
timeout 20 "$vexmoctl" polling 250 || fail "the window does not answer after SIGCONT"

# --- A command over 64 KB is refused plainly.
"$vexmoctl" dpi colour 1 "$(head -c 70000 /dev/zero | tr '\0' 'a')" 2>"$work/long.err"
long_status=$?
((long_status == 1)) && grep -q "too long" "$work/long.err" \
    || fail "a 70 KB argument gave status $long_status: $(cat "$work/long.err")"
echo "70 KB argument: status 1, $(cat "$work/long.err")"

# --- SIGTERM with the profile export dialog open: the program ends within a second, the
# pending change written. The change before is saved first, so that this one's save is due ten
# seconds after it is made.
wait_for 30 profile_has "PollingRateName=250Hz" || fail "the change to 250 Hz was not saved"
timeout 20 "$vexmoctl" sleep 7 >/dev/null || fail "vexmoctl sleep 7 failed"
changed=$(now_ns)
sleep 2  # the upload's progress window has closed
window=$(xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" | head -n 1)
before=$(xdotool search --onlyvisible --classname vexmo | sort)
xdotool mousemove --window "$window" 60 705 sleep 0.2 mousemove --window "$window" 70 710 click 1
sleep 1
xdotool mousemove --window "$window" 136 557 sleep 0.3 click 3  # the first profile's submenu
sleep 1
submenu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --classname vexmo | sort) | tail -n 1)
[[ -n "$submenu" ]] || fail "the profile submenu did not open"
xdotool mousemove --window "$submenu" 80 34 click 1  # Export
file_dialog() { xdotool search --onlyvisible --name "Export" >/dev/null 2>&1; }
wait_for 20 file_dialog || fail "the export dialog did not open"
# On a machine so loaded that the dialog took longer than the save's delay, the save came first
# and only the end within a second is shown here.
if profile_has "PowerDownTime=7"; then
    below "$(seconds_since "$changed")" 9.5 && fail "the change was saved before its time"
    echo "the dialog took $(seconds_since "$changed") s to open: the change was saved by its timer"
fi
stop_window 10
echo "SIGTERM with the export dialog open: the program ended in ${stop_seconds} s with status $status"
[[ "$status" == 0 ]] || fail "the program ended with status $status"
below "$stop_seconds" 1.001 || fail "it took ${stop_seconds} s to end"
profile_has "PowerDownTime=7" || fail "the pending change was not written"
profile_has "DPILevelIndication1Valuer=$last_colour" || fail "the loop's last colour $last_colour was lost"

# --- An empty lock file from a crash locks nobody out; with few descriptors left, a flood of
# connections never takes the program's own: it still paints (a progress window), saves and
# answers, and does not spin.
: >"$lock"
start_window 1024
descriptors=$(ls "/proc/$vexmo_pid/fd" | wc -l)
stop_window 30
limit=$((descriptors + 24))
: >"$lock"
start_window "$limit"
echo "restarted over an empty lock file; now with ulimit -n $limit ($descriptors in use at rest)"
timeout 20 "$vexmoctl" sleep 8 >/dev/null || fail "vexmoctl sleep 8 failed"
ticks=$(cpu_ticks)
"$abuse" "$socket" idle 3000 14 >"$work/idle.txt" &
idle_pid=$!
sleep 2
timeout 20 "$vexmoctl" dpi colour 3 123456 >/dev/null || fail "a change among the connections failed"
wait "$idle_pid"
cpu_seconds=$(cpu_seconds_since "$ticks")
cat "$work/idle.txt"
echo "few descriptors: the window used ${cpu_seconds} s of CPU in 14 s"
below "$cpu_seconds" 5 || fail "the window spun: ${cpu_seconds} s of CPU"
profile_has "PowerDownTime=8" || fail "the change was not saved while the connections came"
timeout 20 "$vexmoctl" status >/dev/null || fail "the window stopped answering"
stop_window 30
[[ "$status" == 0 ]] || fail "the program ended with status $status"
profile_has "DPILevelIndication2Valuer=123456" || fail "the change made among the connections was lost"
echo "ok"
