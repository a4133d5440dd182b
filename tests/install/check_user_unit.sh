#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks the systemd user unit found there:
# it names the installed program, `systemd-analyze verify --user` accepts it without a word, and
# its conditions hold only once `systemctl --user enable` (run on files only, never through a
# running service manager) has made its link, and only in a graphical session.
set -u
build=$1
source "$(dirname "$0")/../common/session.sh"
require_tools systemd-analyze systemctl

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 \
    || { cat "$work/install.txt"; fail "cmake --install"; }
unit="$prefix/lib/systemd/user/vexmo.service"
[[ -f "$unit" ]] || fail "no lib/systemd/user/vexmo.service installed"
grep -qx "ExecStart=$prefix/bin/vexmo --hidden" "$unit" \
    || fail "ExecStart does not name the installed program: $(grep ExecStart "$unit")"
[[ -x "$prefix/bin/vexmo" ]] || fail "bin/vexmo is not there to be started"

# The user manager's view needs a runtime folder; everything stays in the scratch folder.
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/systemd/user"
chmod 700 "$XDG_RUNTIME_DIR"
verify() { systemd-analyze verify --user "$1" >"$work/verify.txt" 2>&1 && [[ ! -s "$work/verify.txt" ]]; }
verify "$unit" || { cat "$work/verify.txt"; fail "systemd-analyze verify"; }
# The same check finds a unit whose program is missing.
sed "s|^ExecStart=.*|ExecStart=$prefix/bin/missing --hidden|" "$unit" >"$work/broken.service"
verify "$work/broken.service" && fail "verify passed a unit without its program"

# Enabled and disabled as the tray menu does, on files only.
cp "$unit" "$XDG_DATA_HOME/systemd/user/vexmo.service"
export SYSTEMCTL_INSTALL_CLIENT_SIDE=1
conditions() { env -u DISPLAY -u WAYLAND_DISPLAY "$@" systemd-analyze --user condition --unit vexmo.service >"$work/conditions.txt" 2>&1; }
conditions DISPLAY=:5 && fail "the unit may start for a user who did not enable it"
systemctl --user enable vexmo.service >"$work/enable.txt" 2>&1 \
    || { cat "$work/enable.txt"; fail "systemctl --user enable"; }
[[ "$(systemctl --user is-enabled vexmo.service)" == enabled ]] || fail "not enabled"
conditions DISPLAY=:5 || { cat "$work/conditions.txt"; fail "enabled, it may not start on X11"; }
conditions WAYLAND_DISPLAY=wayland-0 \
    || { cat "$work/conditions.txt"; fail "enabled, it may not start on Wayland"; }
conditions && fail "it may start without a graphical session"
systemctl --user disable vexmo.service >"$work/disable.txt" 2>&1 \
    || { cat "$work/disable.txt"; fail "systemctl --user disable"; }
conditions DISPLAY=:5 && fail "disabled, the unit may still start"
echo "PASSED"
