#!/bin/sh
# The kernel test's guest: /init of the initramfs scripts/kernel-test builds. It loads the HID
# modules, starts systemd-udevd with the project's rule and vexmo-uhid-mouse (product 5b2e with
# its input and feature reports in separate nodes, a keyboard of another maker before it), and
# checks what only a real kernel shows: discovery, the reports' bytes, the mouse's own changes,
# hot-plug, the udev rule, missing permission and an unplug during an upload. Every check prints
# "ok: …" or "FAIL: …"; the last line, "vexmo-kernel-test: pass" or "…: fail N", is what the host
# reads. The guest then powers off.

/bin/busybox mkdir -p /proc /sys /dev /run /tmp /bin
/bin/busybox --install -s /bin
export PATH=/usr/bin:/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /tmp
# The sanitizers catch memory faults here too; leaks are left to the suite on the host, as the
# leak check costs half a second of emulated time at the end of every program.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LANG=C

failures=0
started=$(cut -d' ' -f1 /proc/uptime)
now() { cut -d' ' -f1 /proc/uptime; }
section() { echo "[$(now) s] $*"; }
pass() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
finish() {
    echo "guest time: $started s to start, $(now) s in all"
    if [ "$failures" = 0 ]; then
        echo "vexmo-kernel-test: pass"
    else
        echo "vexmo-kernel-test: fail $failures"
    fi
    poweroff -f
}
# Waits up to $2 tenths of a second for a line matching $1 in the uhid mouse's notices.
wait_notice() {
    i=0
    while ! grep -q "$1" /run/mouse.nodes 2>/dev/null; do
        i=$((i + 1))
        [ "$i" -gt "$2" ] && return 1
        sleep 0.1
    done
}
# The last path the uhid mouse named for a kind ("feature", "input", "node") and product.
named() { grep "^$1 $2 " /run/mouse.nodes | tail -n 1 | awk '{print $NF}'; }
mouse() { echo "$*" >/run/mouse.control; }
# vexmoctl as root with its own data folder: ctl FOLDER ARGS…
ctl() {
    folder=$1
    shift
    HOME=/root XDG_DATA_HOME="$folder" XDG_RUNTIME_DIR=/run/user/0 vexmoctl "$@"
}

for module in hid hid-generic uhid; do
    insmod "/lib/modules/$module.ko" || fail "insmod $module"
done
mkdir -p /run/user/0 /home/vexmo/data /run/user/1000
chmod 700 /run/user/0 /run/user/1000
chown -R 1000:1000 /home/vexmo /run/user/1000

/usr/lib/systemd/systemd-udevd --daemon --resolve-names=never 2>/run/udevd.log ||
    fail "systemd-udevd starts"
udevadm settle -t 10

mkfifo /run/mouse.control
vexmo-uhid-mouse --separate-5b2e --other-maker --control /run/mouse.control \
    --trace /run/mouse.trace 2>/run/mouse.nodes &
if ! wait_notice '^ready$' 300; then
    fail "the uhid mouse starts"
    cat /run/mouse.nodes
    finish
fi
udevadm settle -t 10
echo "the uhid mouse's nodes:"
grep -E '^(node|input|feature) ' /run/mouse.nodes
started=$(now)

section "discovery"
# Discovery without a window: both products through sysfs, the feature interfaces the mouse
# has, and the battery and sensor the mouse holds.
mouse "battery 37 1"
mouse "sensor 60"
status=$(ctl /tmp/status --json status)
code=$?
echo "vexmoctl status: $status"
[ "$code" = 0 ] || fail "vexmoctl status ends with 0, not $code"
for product in 5b2e 5b2f; do
    path=$(named feature $product)
    if echo "$status" | grep -qF "{\"open\":true,\"path\":\"$path\",\"product\":\"$product\"}"; then
        pass "vexmoctl status finds $product at its feature interface $path"
    else
        fail "vexmoctl status finds $product at its feature interface $path"
    fi
done
if echo "$status" | grep -q '"battery":37,"charging":"charging"' &&
    echo "$status" | grep -q '"sensor":"0x3360"'; then
    pass "vexmoctl status reports the mouse's battery and sensor"
else
    fail "vexmoctl status reports the mouse's battery (37, charging) and sensor (0x3360)"
fi

section "reports"
# The reports: what the uhid mouse receives through the kernel is byte for byte what the
# simulated mouse's trace shows for the same commands (/expected/virtual.lines, taken by the
# host from vexmoctl --demo with the same commands on a fresh data folder).
mouse "battery 80 0"
mouse "sensor 25"
sleep 0.1
before=$(wc -l </run/mouse.trace)
while read -r command; do
    # shellcheck disable=SC2086
    ctl /tmp/real $command || fail "vexmoctl $command"
done </expected/commands
tail -n +$((before + 1)) /run/mouse.trace | cut -d' ' -f2- >/tmp/real.lines
if [ -s /tmp/real.lines ] && cmp -s /tmp/real.lines /expected/virtual.lines; then
    pass "the kernel carries the reports as the simulated mouse takes them ($(wc -l </tmp/real.lines) reports)"
else
    fail "the reports through the kernel differ from the simulated mouse's (- simulated, + kernel)"
    diff /expected/virtual.lines /tmp/real.lines
fi

section "readers and hot-plug"
# Readers, udev's notices and hot-plug, on a link that lives on.
vexmo-kernel-checks events /run/mouse.control /run/mouse.nodes --separate-5b2e ||
    failures=$((failures + 1))

section "udev rule"
# The udev rule tags the mouse's nodes for the logged-in user's access, and no other's.
grep '^node ' /run/mouse.nodes | awk '{print $2, $NF}' | sort -u >/tmp/nodes
while read -r product node; do
    [ -e "$node" ] || continue
    if udevadm info -q property -n "$node" | grep -q '^TAGS=.*:uaccess:'; then
        tagged=yes
    else
        tagged=no
    fi
    case "$product:$tagged" in
    5b2e:yes | 5b2f:yes) pass "$node of $product has the uaccess tag" ;;
    5b2e:no | 5b2f:no) fail "$node of $product has no uaccess tag" ;;
    *:no) pass "$node of another maker ($product) has no uaccess tag" ;;
    *) fail "$node of another maker ($product) has the uaccess tag" ;;
    esac
done </tmp/nodes

section "permission"
# Without permission on the nodes (no login session gives the user access here): the
# documented status and a hint to the rule.
denied=$(su -s /bin/sh vexmo -c \
    'XDG_DATA_HOME=/home/vexmo/data XDG_RUNTIME_DIR=/run/user/1000 vexmoctl status' 2>&1)
code=$?
if [ "$code" = 3 ] && echo "$denied" | grep -q '70-vexmo.rules'; then
    pass "without permission vexmoctl ends with 3 and names the udev rule"
else
    fail "without permission vexmoctl ends with 3 and names the udev rule (status $code)"
    echo "$denied"
fi

section "unplug during an upload"
# Both products pulled out while a button report waits in the kernel, against the same change
# with the mouse staying.
vexmo-kernel-checks unplug-during-upload /run/mouse.control /run/mouse.nodes /run/mouse.trace \
    -- env HOME=/root XDG_DATA_HOME=/tmp/stay XDG_RUNTIME_DIR=/run/user/0 \
    vexmoctl button 2 forward \
    -- env HOME=/root XDG_DATA_HOME=/tmp/unplug XDG_RUNTIME_DIR=/run/user/0 \
    vexmoctl button 2 forward || failures=$((failures + 1))
# The data folder is whole, with no file left half-written beside it (the writer's temporaries
# start with a dot; the instance lock stays), and keeps the change (profile files are UTF-16LE).
config=/tmp/unplug/VexmoraData20240827B/config
whole=$(ls $config/default?.psf $config/config.ini 2>/dev/null | wc -l)
all=$(ls -A $config | grep -vc '^20210610_Mouse_33XX\.lock$')
if [ "$whole" = 6 ] && [ "$all" = 9 ] &&
    tr -d '\0' <$config/default0.psf | grep -q '^Key1Name=Forward$'; then
    pass "the data folder is intact and keeps the change"
else
    fail "the data folder is intact and keeps the change"
    ls -lA $config
fi

if grep -q '^violation' /run/mouse.nodes; then
    fail "the uhid mouse saw protocol faults"
    grep '^violation' /run/mouse.nodes
fi
finish
