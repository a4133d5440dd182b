#!/usr/bin/env bash
# Screenshots of the program's dialogs and button menu under a real window manager (openbox on
# Xvfb), taken by the end-to-end run that also checks them:
#   tools/gallery/window_manager_shots.sh OUTPUT_DIR [VEXMO]   (VEXMO: default build-test/vexmo)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: window_manager_shots.sh OUTPUT_DIR [VEXMO]}
mkdir -p "$out"
bash "$root/tests/e2e/window_manager.sh" "${2:-$root/build-test/vexmo}" "$(cd "$out" && pwd)"
