#!/usr/bin/env bash
# vexmoctl as a user runs it, on the simulated mouse: a file name is used as the bytes given (one
# that is no UTF-8 too), and what a refusal echoes reaches the terminal without a control
# character or a stray byte.
set -euo pipefail
tool=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" LANG=C.UTF-8
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$scratch"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

name=$'caf\xe9 %41.psf'
"$tool" --demo profile export 1 "$name" || fail "export to a name that is no UTF-8"
[[ -f "$scratch/$name" ]] || fail "the export is not under the name given: $(ls "$scratch")"
"$tool" --demo profile import 2 "$name" || fail "import from that name"

set +e
err=$("$tool" --demo profile import 2 $'\e]0;owned\a\e[2J\xff.psf' 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 1 ]] || fail "a missing file gave status $status"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f\xff]' <<<"$err"; then
    fail "raw control characters reached the terminal: $(od -c <<<"$err")"
fi
[[ "$err" == *'\x1b]0;owned\x07\x1b[2J\xff.psf'* ]] || fail "the name is not shown escaped: $err"

set +e
err=$("$tool" --demo show --profile 4 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 1 && "$err" == *"profile 4 is not in the list"* ]] ||
    fail "a deleted profile was shown ($status): $err"
echo "file names and refusals as given"
