#!/usr/bin/env bash
# Packs the build tree with CPack and checks the .deb: lintian passes it at error and warning
# level; it holds exactly the files it must (program data under /usr/share/vexmo, gzipped manual
# pages, copyright and changelog); its control data (dependencies, Recommends, a changelog of
# this version); maintainer scripts that stay quiet without udev and reload it where it runs;
# desktop-file-validate and appstreamcli on the installed files, both translated into Chinese;
# manual pages naming every option the programs' --help names; and the program finding its skins
# and guide from the extracted package, from `cmake --install` and from the build tree.
set -u
build=$1
version=$2
source "$(dirname "$0")/../common/session.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate appstreamcli lintian man

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.txt" 2>&1 \
    || { cat "$work/cpack.txt"; fail "cpack"; }
deb=$(ls "$work"/out/vexmo_"$version"_*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no vexmo_${version}_*.deb made: $(ls "$work/out")"

# lintian: no error and no warning (the root warning of lintian itself aside).
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 \
    || { cat "$work/lintian.txt"; fail "lintian"; }

# The files: every one expected is there, and nothing else (directories, the skins and the pages
# of docs/ aside).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$work/files.txt"
expected=(
    /usr/bin/vexmo /usr/bin/vexmoctl
    /usr/lib/udev/rules.d/70-vexmo.rules
    /usr/lib/systemd/user/vexmo.service
    /usr/share/applications/vexmo.desktop
    /usr/share/metainfo/io.github.vexmo.Vexmo.metainfo.xml
    /usr/share/bash-completion/completions/vexmoctl
    /usr/share/vexmo/guide/en.html /usr/share/vexmo/guide/zh.html /usr/share/vexmo/guide/guide.css
    /usr/share/man/man1/vexmo.1.gz /usr/share/man/man1/vexmoctl.1.gz
    /usr/share/doc/vexmo/README.md /usr/share/doc/vexmo/copyright /usr/share/doc/vexmo/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/vexmo.png")
done
for file in "${expected[@]}"; do
    grep -qx "$file" "$work/files.txt" || fail "$file is missing from the package"
done
grep -q '^/usr/share/vexmo/skins/.*\.png$' "$work/files.txt" || fail "no skins in the package"
grep -qx '/usr/share/doc/vexmo/docs/vexmoctl.md' "$work/files.txt" || fail "no vexmoctl page in the package"
unexpected=$(grep -v '^/usr/share/vexmo/skins/\|^/usr/share/doc/vexmo/docs/' "$work/files.txt" \
    | grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[[ -z "$unexpected" ]] || fail "files the package must not hold: $unexpected"

# Control data: the name, the version, dependencies computed from the binaries, what the program
# uses when present.
dpkg-deb -f "$deb" Package | grep -qx vexmo || fail "package name"
dpkg-deb -f "$deb" Version | grep -qx "$version" || fail "package version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6core6' || fail "Depends lacks Qt: $(dpkg-deb -f "$deb" Depends)"
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in fonts-wine fonts-wqy-microhei fonts-dejavu-core qt6-translations-l10n xdg-utils; do
    [[ ", $recommends," == *", $wanted,"* ]] || fail "Recommends lacks $wanted: $recommends"
done

dpkg-deb -x "$deb" "$work/root"
# The changelog is this version's.
zcat "$work/root/usr/share/doc/vexmo/changelog.gz" >"$work/changelog"
[[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" == "$version" ]] \
    || fail "the changelog's latest entry is not version $version"

# Maintainer scripts, with a stand-in udevadm that logs its calls and prints on stderr as the
# real one does: without a running udev they print nothing and reload nothing; with one they
# reload the rules and re-tag the hidraw nodes.
dpkg-deb -e "$deb" "$work/control"
mkdir "$work/bin"
cat >"$work/bin/udevadm" <<'EOF'
#!/bin/sh
echo "$*" >>"$UDEVADM_LOG"
if [ "$UDEV_RUNNING" != yes ]; then
    echo "Failed to send a request: No such file or directory" >&2
    exit 1
fi
EOF
chmod +x "$work/bin/udevadm"
for script in postinst postrm; do
    action=configure
    [[ $script == postrm ]] && action=remove
    for running in no yes; do
        log="$work/udevadm-$script-$running.log"
        : >"$log"
        out=$(PATH="$work/bin:$PATH" UDEVADM_LOG="$log" UDEV_RUNNING=$running \
            sh "$work/control/$script" "$action" 2>&1) || fail "$script $action failed: $out"
        [[ -z "$out" ]] || fail "$script $action printed (udev running: $running): $out"
        if [[ $running == no ]]; then
            ! grep -q 'reload-rules\|trigger' "$log" || fail "$script reloads a udev that does not run"
        else
            grep -q 'control --reload-rules' "$log" || fail "$script does not reload udev"
            grep -q 'trigger --subsystem-match=hidraw' "$log" || fail "$script does not trigger udev"
        fi
    done
done

# The installed files validate, in English and Chinese.
desktop="$work/root/usr/share/applications/vexmo.desktop"
metainfo="$work/root/usr/share/metainfo/io.github.vexmo.Vexmo.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
grep -q '^Comment\[zh_CN\]=' "$desktop" || fail "the desktop file has no Chinese comment"
grep -q '^GenericName\[zh_CN\]=' "$desktop" || fail "the desktop file has no Chinese generic name"
grep -q '<summary xml:lang="zh-CN">' "$metainfo" || fail "the metainfo has no Chinese summary"
grep -q '<p xml:lang="zh-CN">' "$metainfo" || fail "the metainfo has no Chinese description"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo's licence"

grep -qx 'ExecStart=/usr/bin/vexmo --hidden' "$work/root/usr/lib/systemd/user/vexmo.service" \
    || fail "the user unit does not start /usr/bin/vexmo --hidden"

# The programs run from the extracted root.
[[ "$("$work/root/usr/bin/vexmo" --version)" == "vexmo $version" ]] || fail "vexmo --version"
[[ "$("$work/root/usr/bin/vexmoctl" --version)" == "vexmoctl $version" ]] \
    || fail "vexmoctl --version"
[[ "$("$work/root/usr/bin/vexmoctl" -V)" == "vexmoctl $version" ]] || fail "vexmoctl -V"

# Each manual page names every option its program's --help names.
for program in vexmo vexmoctl; do
    page=$(LC_ALL=C MANWIDTH=200 man -l "$work/root/usr/share/man/man1/$program.1.gz" 2>/dev/null)
    [[ -n "$page" ]] || fail "man cannot show $program(1)"
    options=$("$work/root/usr/bin/$program" --help | grep -oE '(^| )-(-[a-z]+|[a-zA-Z])\b' | sort -u)
    [[ -n "$options" ]] || fail "$program --help names no option"
    for option in $options; do
        grep -qF -- "$option" <<<"$page" || fail "$program(1) does not name $option"
    done
done

# AppDirectory: the program's skins and guide from the package, from `cmake --install` and in
# the build tree (vexmo --help names the folders it reads).
skins_of() { "$1" --help | awk '$2 == "the" && $1 ~ /skins\/$/ {print $1}'; }
check_skins() {  # program, expected skins folder
    local found; found=$(skins_of "$1")
    [[ "$found" == "$2" ]] || fail "$1 reads its skins from '$found', not $2"
    ls "$found"/*.png >/dev/null 2>&1 || fail "no skins in $found"
    [[ -f "${found%skins/}guide/en.html" ]] || fail "no guide beside $found"
}
check_skins "$work/root/usr/bin/vexmo" "$(cd "$work/root/usr/share/vexmo" && pwd -P)/skins/"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.txt" 2>&1 \
    || { cat "$work/install.txt"; fail "cmake --install"; }
check_skins "$work/prefix/bin/vexmo" "$(cd "$work/prefix/share/vexmo" && pwd -P)/skins/"
check_skins "$build/vexmo" "$(cd "$build" && pwd -P)/skins/"
echo "PASSED"
