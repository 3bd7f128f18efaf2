#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display for a few seconds, then closes the
# window as a player would. Passes when the game exited with status 0 after drawing a
# picture of the stage with something on it, and the window showed that picture stretched
# to its own size.
#
# Usage: window_smoke.sh PICTURE_CHECK ESCAPE_ROOM [EXTRA OPTIONS...]
# (PICTURE_CHECK is escape-window-picture-check, which reads the two pictures and compares them)
# (extra options such as --bare --assets DIR try the window on another library)
# Exits 77, which CTest counts as skipped, when no virtual display can be started here.
set -u

picture_check=$1
binary=$2
shift 2
scale=2  # the window is twice the stage, so the stretch is exercised too

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}

command -v xvfb-run >/dev/null 2>&1 || skip "xvfb-run is not installed (package xvfb)"
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24")
"${xvfb[@]}" true >/dev/null 2>&1 || skip "Xvfb does not start on this machine"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Under AddressSanitizer, leaks of the system libraries the window loads are not ours.
here=$(cd "$(dirname "$0")" && pwd)
status=0
env SDL_AUDIODRIVER=dummy \
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp" \
    ESCAPE_WINDOW_SHOT="$work/stage.png" \
    ESCAPE_WINDOW_SHOWN_SHOT="$work/window.png" \
    ESCAPE_WINDOW_SHOT_AFTER_MS=3000 \
    ESCAPE_QUIT_AFTER_MS=4000 \
    timeout 40 "${xvfb[@]}" "$binary" --data-dir "$work/data" --scale "$scale" "$@" >"$work/output.txt" 2>&1 ||
    status=$?
cat "$work/output.txt"
[ "$status" -eq 0 ] || fail "escape-room exited with status $status"
[ -s "$work/stage.png" ] || fail "no stage picture was written"
[ -s "$work/window.png" ] || fail "no window picture was written"

"$picture_check" "$work/stage.png" "$work/window.png" "$scale"
