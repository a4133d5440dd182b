#!/usr/bin/env bash
# Start-up time to the first shown main window, resident memory after start, and idle wake-ups,
# for `vexmo --demo` and for an empty Qt window of the same size in the same run, on an Xvfb
# screen; then the program's figures as multiples of the empty window's. A third window, empty
# but for one line of text, shows what drawing any text costs over the empty one. The program
# starts on a data folder with five profiles and a full macro library (bench/BenchData.cpp).
# usage: bench/startup.sh BUILD_DIR [RUNS [SCREEN]]   with a Release build with the benchmarks;
# SCREEN 1920x1080 (UiScale 1.0, the default) or 2560x1700 (2.0); needs Xvfb, xdotool, strace, bc
# VEXMO_BENCH_HEAPTRACK=FILE: also records the program's heap with heaptrack into FILE.zst.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
screen=${3:-1920x1080}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 ${screen}x24 -nolisten tcp -noreset >/dev/null 2>&1 &
read -r -t 20 -u "$fd" number
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Starts the program, waits for its visible window, prints "<ms> <pid>".
start() {
    local title=$1; shift
    local t0; t0=$(now_ms)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    local deadline=$((t0 + 30000))
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        (($(now_ms) < deadline)) || { echo "no window: $*" >&2; exit 1; }
        sleep 0.005
    done
    echo "$(($(now_ms) - t0)) $pid"
}
# Wake-ups of the main thread over ten seconds: the event-loop waits it returned from.
idle_wakeups() {
    timeout 10 strace -p "$1" -e trace=poll,ppoll,select,pselect6,epoll_wait -o "$work/strace" \
        >/dev/null 2>&1 || true
    echo "scale=1; $(grep -c '= ' "$work/strace") / 10" | bc
}
stop() {  # ends a program and waits until it is gone (it is not this shell's child)
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.01; done
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure() {
    local name=$1 title=$2; shift 2
    local times=() rss="" idle=""
    for ((i = 0; i < runs; i++)); do
        read -r ms pid < <(start "$title" "$@")
        times+=("$ms")
        if ((i == runs - 1)); then
            sleep 3
            rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
            idle=$(idle_wakeups "$pid")
        fi
        stop "$pid"
    done
    local start_ms; start_ms=$(printf '%s\n' "${times[@]}" | median)
    printf '%-14s start %4s ms (median of %d)   RSS %6s kB   idle %3s main-thread wake-ups/s\n' \
        "$name" "$start_ms" "$runs" "$rss" "$idle"
    echo "$start_ms $rss" >"$work/result.${name// /_}"
}

"$build/bench/vexmo_bench_data" "$XDG_DATA_HOME/VexmoraData20240827B"
"$build/vexmo" --demo >/dev/null 2>&1 & first=$!  # completes the data folder: later runs are warm
until xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" >/dev/null 2>&1; do sleep 0.05; done
stop "$first"

scale=1
[[ "$screen" == 2560x1700 ]] && scale=2
measure "empty window" "Empty window" "$build/bench/vexmo_empty_window" "$scale"
measure "text window" "Text window" "$build/bench/vexmo_empty_window" "$scale" text
measure "vexmo --demo" "Tessik TK-508 Gaming mouse" "$build/vexmo" --demo

read -r empty_ms empty_rss <"$work/result.empty_window"
read -r text_ms text_rss <"$work/result.text_window"
read -r vexmo_ms vexmo_rss <"$work/result.vexmo_--demo"
printf 'text window / empty window at %s: start x%s   RSS x%s\n' "$screen" \
    "$(echo "scale=2; $text_ms / $empty_ms" | bc)" "$(echo "scale=2; $text_rss / $empty_rss" | bc)"
printf 'vexmo / empty window at %s: start x%s   RSS x%s\n' "$screen" \
    "$(echo "scale=2; $vexmo_ms / $empty_ms" | bc)" "$(echo "scale=2; $vexmo_rss / $empty_rss" | bc)"

if [[ -n "${VEXMO_BENCH_HEAPTRACK:-}" ]]; then  # where the program's heap goes
    heaptrack -o "$VEXMO_BENCH_HEAPTRACK" "$build/vexmo" --demo >/dev/null 2>&1 & tracer=$!
    until xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" >/dev/null 2>&1; do
        sleep 0.05
    done
    sleep 3
    for child in $(pgrep -P "$tracer"); do kill -TERM "$child"; done  # the program ends in order
    wait "$tracer" 2>/dev/null || true
fi
