#!/usr/bin/env bash
# Start-up of vexmoctl when no window runs: wall time from exec to exit for a few commands on the
# simulated mouse, with a prepared data folder (the files exist, as after the first use).
# usage: bench/vexmoctl_startup.sh BUILD_DIR [RUNS]   with a Release build (vexmoctl target)
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ctl="$build/vexmoctl"
"$ctl" --demo show >/dev/null  # creates the files

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
measure() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local t0 t1
        t0=$(date +%s%N)
        "$ctl" "$@" >/dev/null 2>&1 || true
        t1=$(date +%s%N)
        times+=($(((t1 - t0) / 100000)))
    done
    local m; m=$(printf '%s\n' "${times[@]}" | median)
    printf '%-34s %3d.%d ms (median of %d)\n' "vexmoctl $*" $((m / 10)) $((m % 10)) "$runs"
}
measure --version
measure --demo show --json
measure --demo status --json
measure --demo polling 500
measure --demo dpi level 2
