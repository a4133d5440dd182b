# What the test scripts share, sourced by them: a scratch folder, the programs they start ended
# on exit, skipping when a tool is missing, and for those that run the program an Xvfb screen of
# its own and a home, data and runtime folder nobody else uses. A script may define show_logs,
# which fail calls.

# Skips the script (status 77, which ctest reports as skipped) unless every tool is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIPPED: $tool is not installed (scripts/deps installs it)"
            exit 77
        fi
    done
}

work=$(mktemp -d)
tracked_pids=()
# Ends the program with this process id when the script ends, last started first.
track() { tracked_pids+=("$@"); }

end_session() {
    local i pid
    for ((i = ${#tracked_pids[@]} - 1; i >= 0; i--)); do
        pid=${tracked_pids[i]}
        # A program stopped on purpose must run again to take the signal.
        kill -CONT "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
    done
    for ((i = 0; i < 50; i++)); do
        local alive=0
        for pid in "${tracked_pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        ((alive)) || break
        sleep 0.1
    done
    for pid in "${tracked_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap end_session EXIT

fail() {
    echo "FAILED: $*"
    if declare -F show_logs >/dev/null; then show_logs; fi
    exit 1
}

# Microseconds on the wall clock.
now_us() { echo $((${EPOCHREALTIME/./})); }
# Waits up to $1 whole seconds for the command to succeed.
wait_for() {
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    while (($(now_us) < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
# The resident memory of a process in KB.
rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }

# An Xvfb screen of its own (WIDTHxHEIGHT, 1920x1080 by default) as DISPLAY. It never resets
# when its last client goes, so that a program started next finds it.
start_screen() {
    local size=${1:-1920x1080} number
    exec {screen_fd}<> <(:)
    Xvfb -displayfd "$screen_fd" -screen 0 "${size}x24" -nolisten tcp -noreset \
        >"$work/xvfb.txt" 2>&1 &
    track $!
    read -r -t 20 -u "$screen_fd" number || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# Home, data and runtime folders of the session's own, and Qt on X11.
private_folders() {
    export QT_QPA_PLATFORM=xcb
    export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
