#!/usr/bin/env bash
# The longest time the window's thread stays away from its event loop while the largest upload
# runs: a 200-action macro (50 device steps, six packets) on each of the six buttons of profile 2,
# sent by `vexmoctl profile switch 2` to the demo mouse. The main thread's event-loop waits are
# traced with strace; a freeze is the time between leaving one wait and entering the next.
# Also the time vexmoctl takes for `status` while the upload runs.
# usage: bench/upload_freeze.sh BUILD_DIR [RUNS [PROGRAM [TOOL]]]
#   PROGRAM and TOOL default to BUILD_DIR/vexmo and BUILD_DIR/vexmoctl (another build's program
#   may be named to compare); needs Xvfb, xdotool, strace, python3
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-3}
program=${3:-$build/vexmo}
tool=${4:-$build/vexmoctl}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
read -r -t 20 -u "$fd" number
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=0

wait_window() {
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "Tessik TK-508 Gaming mouse" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "no window" >&2
    exit 1
}
stop() {
    kill -TERM "$1"
    wait "$1" 2>/dev/null || true
}

# Profile 2 with the six macros on its buttons, and the library that holds them.
make_data() {
    export XDG_DATA_HOME="$work/data"
    rm -rf "$XDG_DATA_HOME"
    mkdir -p "$XDG_DATA_HOME"
    "$program" --demo >/dev/null 2>&1 &
    local pid=$!
    wait_window
    stop "$pid"
    python3 - "$XDG_DATA_HOME"/*/config <<'EOF'
import sys
config = sys.argv[1]
def read(name):
    with open(f"{config}/{name}", "rb") as f:
        return f.read()[2:].decode("utf-16-le").split("\n")
def write(name, lines):
    with open(f"{config}/{name}", "wb") as f:
        f.write(b"\xff\xfe" + "\n".join(lines).encode("utf-16-le"))
actions = "".join("%02X%02X0000" % (0x10 + a % 26, 0x80 if a % 2 else 0) for a in range(200))
lib = ["[MacroLibrary]", "MacroKeyIndex=7",
       "Select Locaton:stage=-1;stage0Index=0;stage1Index=0;stage2Index=0;"]
for i in range(6):
    lib += [f"++++++++MacroItemName=Macro {i}",
            f"MacroItemLocation:stage=0;stage0Index={i};stage1Index=0;stage2Index=0;",
            "MacroItemIsFolder=0", "MacroItemFolderIsOpen=0", f"MacroKeyIndex={i + 1}",
            "MacroKeyLoopType=2", "MacroKeyLoopNum=1", "MacroActionNum=200",
            "MacroCommandActionNum=50", "AllAction=" + actions]
write("MacroLibraryFile.mlf", lib + [""])
profile = read("default1.psf")
button = -1
for n, line in enumerate(profile):
    key = line.lstrip("\t")
    if key.startswith("Key") and "Name=" in key and key[3].isdigit():
        button = int(key[3])
        profile[n] = line[:line.index("=") + 1] + f"Macro {button}"
    elif button >= 0 and key.startswith(f"Key{button}Value="):
        profile[n] = line[:line.index("=") + 1] + "900000"
    elif button >= 0 and key.startswith("MacroKeyIndex="):
        profile[n] = line[:line.index("=") + 1] + str(button + 1)
    elif button >= 0 and key.startswith(f"MacroKey{button}Name="):
        profile[n] = line[:line.index("=") + 1] + f"Macro {button}"
    elif button >= 0 and key.startswith("MacroActionNum="):
        profile[n] = line[:line.index("=") + 1] + "200"
    elif button >= 0 and key.startswith("AllAction="):
        profile[n] = line[:line.index("=") + 1] + actions
write("default1.psf", profile)
EOF
}

# Longest stretch (ms) between leaving one event-loop wait and entering the next.
longest_freeze() {
    python3 - "$1" <<'EOF'
import re, sys
times = []
for line in open(sys.argv[1]):
    m = re.match(r"(\d+):(\d+):(\d+\.\d+) \w*poll\w*\(.*<([\d.]+)>$", line.strip())
    if m:
        start = int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3])
        times.append((start, start + float(m[4])))
print("%.0f" % (1000 * max((b[0] - a[1] for a, b in zip(times, times[1:])), default=0)))
EOF
}

make_data
freezes=()
answers=()
for run in $(seq "$runs"); do
    "$program" --demo >/dev/null 2>&1 &
    pid=$!
    wait_window
    sleep 1
    strace -p "$pid" -tt -T -e trace=poll,ppoll -o "$work/strace" 2>/dev/null &
    tracer=$!
    sleep 0.5
    "$tool" profile switch 2 >/dev/null
    sleep 0.1
    t0=$(date +%s%N)
    "$tool" status >/dev/null
    answers+=($((($(date +%s%N) - t0) / 1000000)))
    sleep 5
    kill -INT "$tracer"
    wait "$tracer" 2>/dev/null || true
    freezes+=("$(longest_freeze "$work/strace")")
    "$tool" profile switch 1 >/dev/null
    sleep 5
    stop "$pid"
done
echo "longest freeze during the upload (ms): ${freezes[*]}"
echo "vexmoctl status during the upload (ms): ${answers[*]}"
