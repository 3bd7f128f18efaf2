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

# shellcheck source-path=SCRIPTDIR source=virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
need_virtual_display
make_work_directory

status=0
env SDL_AUDIODRIVER=dummy \
    LSAN_OPTIONS="$window_lsan_options" \
    ESCAPE_WINDOW_SHOT="$work/stage.png" \
    ESCAPE_WINDOW_SHOWN_SHOT="$work/window.png" \
    ESCAPE_WINDOW_SHOT_AFTER_MS=3000 \
    ESCAPE_QUIT_AFTER_MS=4000 \
    timeout 40 "${on_virtual_display[@]}" "$binary" --data-dir "$work/data" --scale "$scale" "$@" >"$work/output.txt" 2>&1 ||
    status=$?
cat "$work/output.txt"
[ "$status" -eq 0 ] || fail "escape-room exited with status $status"
[ -s "$work/stage.png" ] || fail "no stage picture was written"
[ -s "$work/window.png" ] || fail "no window picture was written"

"$picture_check" "$work/stage.png" "$work/window.png" "$scale"
