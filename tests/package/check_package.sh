#!/usr/bin/env bash
# Packs the build tree with CPack and checks the .deb: exactly the files it must hold, the
# maintainer scripts, dependencies from the binaries, desktop-file-validate and appstreamcli on
# the installed files, and vexmo --version and vexmoctl --version from an extracted root.
set -u
build=$1
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/deps installs it)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.txt" 2>&1 \
    || { cat "$work/cpack.txt"; fail "cpack"; }
deb=$(ls "$work"/out/vexmo_"$version"_*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no vexmo_${version}_*.deb made: $(ls "$work/out")"

# The files: every one expected is there, and nothing else (directories, the skins and the pages
# of docs/ beside the README aside).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$work/files.txt"
expected=(
    /usr/bin/vexmo /usr/bin/vexmoctl /usr/lib/vexmo/vexmo
    /usr/lib/udev/rules.d/70-vexmo.rules
    /usr/lib/systemd/user/vexmo.service
    /usr/share/applications/vexmo.desktop
    /usr/share/metainfo/io.github.vexmo.Vexmo.metainfo.xml
    /usr/share/bash-completion/completions/vexmoctl
    /usr/share/doc/vexmo/README.md
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/vexmo.png")
done
for file in "${expected[@]}"; do
    grep -qx "$file" "$work/files.txt" || fail "$file is missing from the package"
done
grep -q '^/usr/lib/vexmo/skins/.*\.png$' "$work/files.txt" || fail "no skins in the package"
grep -qx '/usr/share/doc/vexmo/docs/vexmoctl.md' "$work/files.txt" || fail "no vexmoctl page in the package"
unexpected=$(grep -v '^/usr/lib/vexmo/skins/\|^/usr/share/doc/vexmo/docs/' "$work/files.txt" \
    | grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[[ -z "$unexpected" ]] || fail "files the package must not hold: $unexpected"

# Control data: the name, the version, dependencies computed from the binaries, udev scripts.
dpkg-deb -f "$deb" Package | grep -qx vexmo || fail "package name"
dpkg-deb -f "$deb" Version | grep -qx "$version" || fail "package version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6core6' || fail "Depends lacks Qt: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -e "$deb" "$work/control"
grep -q 'udevadm control --reload-rules' "$work/control/postinst" || fail "postinst does not reload udev"
grep -q 'udevadm trigger' "$work/control/postinst" || fail "postinst does not trigger udev"
grep -q 'udevadm control --reload-rules' "$work/control/postrm" || fail "postrm does not reload udev"

# The installed files validate, and the programs run from an extracted root.
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/vexmo.desktop" \
    || fail "desktop-file-validate"
appstreamcli validate --no-net --explain \
    "$work/root/usr/share/metainfo/io.github.vexmo.Vexmo.metainfo.xml" \
    || fail "appstreamcli validate"
grep -qx 'ExecStart=/usr/bin/vexmo --hidden' "$work/root/usr/lib/systemd/user/vexmo.service" \
    || fail "the user unit does not start /usr/bin/vexmo --hidden"
[[ "$("$work/root/usr/bin/vexmo" --version)" == "vexmo $version" ]] || fail "vexmo --version"
[[ "$("$work/root/usr/bin/vexmoctl" --version)" == "vexmoctl $version" ]] \
    || fail "vexmoctl --version"
echo "PASSED"
