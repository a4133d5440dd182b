#!/usr/bin/env bash
# Stress: `vexmo --demo` on an Xvfb screen takes a flood of vexmoctl changes through its instance
# socket, from a few shell loops at once. Every command must be answered with status 0; requests
# wait their turn, so the upload's progress window never opens inside another (the program never
# shows more than its main window, one progress window and the on-screen display); the window's
# memory stays within a small bound; SIGTERM right after the last answer ends the program with
# every change in the profile file. Prints the figures.
#   ctl_flood.sh VEXMO VEXMOCTL [COMMANDS] [LOOPS]
set -u
vexmo=$1
vexmoctl=$2
commands=${3:-${VEXMO_STRESS_COMMANDS:-300}}
loops=${4:-6}
max_growth_kb=${VEXMO_STRESS_MAX_GROWTH_KB:-40960}
source "$(dirname "$0")/../common/session.sh"
require_tools Xvfb xdotool iconv
vexmo_pid=""
watch_pid=""
show_logs() { echo "--- program output"; tail -n 30 "$work/out.txt" 2>/dev/null; }
visible_windows() { xdotool search --onlyvisible --classname vexmo 2>/dev/null | wc -l; }

start_screen
private_folders
profile="$XDG_DATA_HOME/VexmoraData20240827B/config/default0.psf"

"$vexmo" --demo >"$work/out.txt" 2>&1 &
vexmo_pid=$!
track $vexmo_pid
wait_for 60 test -f "$profile" || fail "the program did not start"
wait_for 60 bash -c "xdotool search --onlyvisible --classname vexmo >/dev/null 2>&1" \
    || fail "no window appeared"
# The start's upload and its progress window are over.
sleep 3
timeout 20 "$vexmoctl" status >/dev/null 2>&1 || fail "vexmoctl does not reach the window"
rss_before=$(rss_kb "$vexmo_pid")

# The most windows of the program seen at once while the commands run.
(
    most=0
    while kill -0 "$vexmo_pid" 2>/dev/null; do
        n=$(visible_windows)
        ((n > most)) && most=$n && echo "$most" >"$work/most"
        sleep 0.05
    done
) &
watch_pid=$!
track $watch_pid

# Loop k sets the colour of DPI level k again and again; its last colour is what must be saved.
colour() { printf '%02x%02x%02x' $(($1 % 256)) $((($1 * 7) % 256)) $((($1 * 13 + $2) % 256)); }
per_loop=$((commands / loops))
loop_pids=()
start=$(date +%s%N)
for ((k = 1; k <= loops; k++)); do
    (
        for ((n = 1; n <= per_loop; n++)); do
            if ! timeout 20 "$vexmoctl" dpi colour "$k" "$(colour "$n" "$k")" >>"$work/ctl$k.txt" 2>&1
            then
                echo "command $n of loop $k failed: $(tail -n 1 "$work/ctl$k.txt")" >>"$work/failures"
            fi
        done
    ) &
    loop_pids+=($!)
done
wait "${loop_pids[@]}"
end=$(date +%s%N)
rss_after=$(rss_kb "$vexmo_pid")
kill "$watch_pid" 2>/dev/null
wait "$watch_pid" 2>/dev/null
watch_pid=""
most=$(cat "$work/most" 2>/dev/null || echo 0)

# SIGTERM right after the last answer: the last changes are saved on the way out.
kill -TERM "$vexmo_pid"
wait_for 30 bash -c "! kill -0 $vexmo_pid 2>/dev/null" || fail "SIGTERM did not end the program"
wait "$vexmo_pid"
status=$?
vexmo_pid=""

seconds=$(printf "%d.%02d" $(((end - start) / 1000000000)) $((((end - start) / 10000000) % 100)))
echo "ctl flood: $((per_loop * loops)) commands in $loops loops took ${seconds} s;" \
    "window RSS ${rss_before} kB before, ${rss_after} kB after ($(((rss_after - rss_before) / 1024)) MB);" \
    "at most $most windows at once"
[[ -f "$work/failures" ]] && fail "$(wc -l <"$work/failures") commands failed: $(head -n 3 "$work/failures")"
[[ "$status" == 0 ]] || fail "the program ended with status $status"
# The main window, one progress window and the on-screen display at most: never one window per
# request.
((most <= 3)) || fail "$most windows at once: requests were served inside another's progress window"
((rss_after - rss_before <= max_growth_kb)) \
    || fail "the window grew by $(((rss_after - rss_before) / 1024)) MB"
saved=$(iconv -f UTF-16 -t UTF-8 "$profile" | tr -d '\r')
for ((k = 1; k <= loops; k++)); do
    want=$(colour "$per_loop" "$k")
    echo "$saved" | grep -qi "DPILevelIndication$((k - 1))Valuer=$want" \
        || fail "level $k's last colour $want is not in the profile file: $(echo "$saved" | grep "DPILevelIndication$((k - 1))")"
done
echo "ok"
