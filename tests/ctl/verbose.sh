#!/usr/bin/env bash
# vexmoctl -V prints the version; -v/--verbose prints every HID report the tool exchanges on
# stderr, line for line what VEXMO_HID_TRACE writes (times aside); without it stderr stays
# empty. Runs without a window, on the simulated mouse, in folders of its own.
set -u
vexmoctl=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

[[ "$("$vexmoctl" -V)" == "vexmoctl $version" ]] || fail "-V: $("$vexmoctl" -V 2>&1)"
"$vexmoctl" --help | grep -q -- '-v, --verbose' || fail "--help does not name -v, --verbose"
"$vexmoctl" --help | grep -q 'VEXMO_HID_TRACE' || fail "--help does not name VEXMO_HID_TRACE"

line='^[0-9]+ (set|get|in) 5b2[ef]( [0-9a-f]{2}){33}$'
without_time() { sed -E 's/^[0-9]+ //' "$1"; }
# Each run sends a new rate (the rate's code is the command's last byte), so each sends a report.
for run in "-v 500 02" "--verbose 250 04"; do
    read -r option rate code <<<"$run"
    : >"$work/trace.txt"
    VEXMO_HID_TRACE="$work/trace.txt" "$vexmoctl" --demo "$option" polling "$rate" \
        >"$work/out.txt" 2>"$work/err.txt" || fail "$option polling $rate: $(cat "$work/err.txt")"
    [[ -s "$work/err.txt" ]] || fail "$option printed no report"
    bad=$(grep -vE "$line" "$work/err.txt")
    [[ -z "$bad" ]] || fail "$option printed lines that are no report: $bad"
    grep -qE " set 5b2e 0c 01 07 00 .. 01 01 $code " "$work/err.txt" \
        || fail "$option: no polling command 0x07 with $code: $(cat "$work/err.txt")"
    [[ "$(without_time "$work/err.txt")" == "$(without_time "$work/trace.txt")" ]] \
        || fail "$option differs from the trace: $(diff <(without_time "$work/err.txt") <(without_time "$work/trace.txt"))"
done

"$vexmoctl" --demo polling 1000 >"$work/out.txt" 2>"$work/err.txt" || fail "polling 1000: $(cat "$work/err.txt")"
[[ ! -s "$work/err.txt" ]] || fail "without -v stderr is not empty: $(cat "$work/err.txt")"
echo "PASSED"
