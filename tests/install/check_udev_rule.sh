#!/usr/bin/env bash
# Runs udev's own rule processing (`udevadm test`) with 70-vexmo.rules as the only rule file on
# simulated hidraw nodes of the mouse and of other USB devices. Everything happens in a private
# mount namespace with its own /sys, /run, /dev and empty rule folders, so the machine's devices
# and udev state are never touched. Each mouse node must get the uaccess and systemd tags and ask
# for vexmo.service; other devices get nothing; the file must parse without a complaint.
set -u
rules=$1
source "$(dirname "$0")/../common/session.sh"
require_tools udevadm unshare

# Inside the namespace: a fake sysfs holding one USB device VENDOR:PRODUCT with a HID interface
# and its hidraw node, then udev's test of that node.
cat >"$work/inner.sh" <<'INNER'
set -eu
rules=$1 vendor=$2 product=$3
mount -t tmpfs none /sys
mount -t tmpfs none /run
mount -t tmpfs none /dev
for dir in /etc/udev/rules.d /usr/local/lib/udev/rules.d /usr/lib/udev/rules.d /lib/udev/rules.d; do
    [[ -d "$dir" && ! -L "$dir" ]] && mount -t tmpfs none "$dir"
done
mkdir -p /run/udev/rules.d
cp "$rules" /run/udev/rules.d/70-vexmo.rules
usb=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1
hid="$usb/1-1:1.0/0003:${vendor^^}:${product^^}.0001"
node="$hid/hidraw/hidraw0"
mkdir -p /sys/bus/usb /sys/bus/hid /sys/class/hidraw "$node"
printf 'DEVTYPE=usb_device\nPRODUCT=%s/%s/100\n' "$vendor" "$product" >"$usb/uevent"
echo "$vendor" >"$usb/idVendor"
echo "$product" >"$usb/idProduct"
ln -s /sys/bus/usb "$usb/subsystem"
echo "DEVTYPE=usb_interface" >"$usb/1-1:1.0/uevent"
ln -s /sys/bus/usb "$usb/1-1:1.0/subsystem"
echo "HID_ID=0003:0000${vendor^^}:0000${product^^}" >"$hid/uevent"
ln -s /sys/bus/hid "$hid/subsystem"
printf 'MAJOR=243\nMINOR=0\nDEVNAME=hidraw0\n' >"$node/uevent"
echo 243:0 >"$node/dev"
ln -s /sys/class/hidraw "$node/subsystem"
ln -s "$node" /sys/class/hidraw/hidraw0
# The simulated tree is not sysfs; udev's own tests run it the same way.
SYSTEMD_DEVICE_VERIFY_SYSFS=0 udevadm test --action=add "$node" 2>&1
INNER

if unshare -m true 2>/dev/null; then
    namespace=(unshare -m)
elif unshare -rm true 2>/dev/null; then
    namespace=(unshare -rm)
else
    echo "SKIPPED: no private mount namespace may be made here (unshare -m)"
    exit 77
fi
# udev's verdict on one device: its output, with the properties it set.
run() { "${namespace[@]}" bash "$work/inner.sh" "$1" "$2" "$3" >"$work/out.txt" 2>&1; }
property() { grep -E "^$1=" "$work/out.txt"; }
complaints() { grep -E "70-vexmo\.rules:[0-9]+ " "$work/out.txt"; }

for product in 5b2e 5b2f; do
    run "$rules" 248a "$product" || { cat "$work/out.txt"; fail "udevadm test on 248a:$product"; }
    grep -q "Reading rules file: .*70-vexmo.rules" "$work/out.txt" \
        || { cat "$work/out.txt"; fail "udev did not read the rule"; }
    if complaints; then fail "udev complains about the rule"; fi
    [[ "$(property TAGS)" == *:uaccess:* ]] || { cat "$work/out.txt"; fail "248a:$product lacks uaccess"; }
    [[ "$(property TAGS)" == *:systemd:* ]] || { cat "$work/out.txt"; fail "248a:$product lacks the systemd tag"; }
    [[ "$(property SYSTEMD_USER_WANTS)" == "SYSTEMD_USER_WANTS=vexmo.service" ]] \
        || { cat "$work/out.txt"; fail "248a:$product does not ask for vexmo.service"; }
done
for device in "248a 5b30" "046d 5b2e"; do
    run "$rules" $device || { cat "$work/out.txt"; fail "udevadm test on $device"; }
    if property TAGS || property SYSTEMD_USER_WANTS; then fail "the rule touches $device"; fi
done
# The same run tells a rule udev cannot parse.
{ cat "$rules"; echo 'SUBSYSTEM=="hidraw", ATTRS{idVendor}=="248a", TAG+="systemd' ; } >"$work/70-vexmo.rules"
run "$work/70-vexmo.rules" 248a 5b2e
complaints >/dev/null || { cat "$work/out.txt"; fail "a broken line passed unnoticed"; }
echo "PASSED"
