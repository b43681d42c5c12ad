#!/usr/bin/env bash
# Builds the launcher and starts it; without a display it saves a snapshot of the window instead.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$top/scripts/ensure-packages.sh" build run
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target korvath-zerelin-launcher
program="$top/build/src/korvath-zerelin-launcher"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): saving a snapshot of the window instead."
    before="$(ls -1 KORVATH_ZERELIN_demo_ver_*.png 2>/dev/null || true)"
    if ! QT_QPA_PLATFORM=offscreen "$program" --snapshot "$@"; then
        echo "The snapshot could not be saved in $(pwd)." >&2
        exit 1
    fi
    after="$(ls -1 KORVATH_ZERELIN_demo_ver_*.png 2>/dev/null || true)"
    saved="$(comm -13 <(sort <<<"$before") <(sort <<<"$after") | head -n 1)"
    echo "Snapshot saved: $(pwd)/$saved"
    exit 0
fi

# The window places and moves itself, which Wayland does not allow a client; ask for X11 (XWayland) there.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=xcb
fi
exec "$program" "$@"
