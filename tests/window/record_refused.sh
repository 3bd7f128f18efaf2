#!/usr/bin/env bash
# --record as the window takes it: a target that is not a file of the disk's (a folder, a
# FIFO, a device, a file of the kernel's own) is refused at start with exit status 2, before
# any window opens; and a recording the disk stops taking is told at once, the game ends
# with a failing status, and what was written replays as a recording cut short, not as a
# session that passed. The full disk is a file size limit (ulimit -f) on SDL's dummy video
# driver, with a saved game large enough that the recording's first lines pass the limit.
#
# Usage: record_refused.sh ESCAPE_ROOM
set -u

binary=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=virtual_display.sh
source "$here/virtual_display.sh"
make_work_directory

mkfifo "$work/pipe"
targets=("$work" "$work/pipe" /dev/null)
[ -e /proc/version ] && targets+=(/proc/version)
for target in "${targets[@]}"; do
    status=0
    # No display is named: the refusal comes before the window would need one.
    output=$(env -u DISPLAY SDL_VIDEODRIVER= timeout 10 "$binary" --record "$target" 2>&1) || status=$?
    echo "$output"
    [ "$status" -eq 2 ] || fail "--record $target: expected exit status 2, got $status"
    grep -q "^escape-room: --record $target: .*not a file a recording can be written to$" <<<"$output" ||
        fail "--record $target: no message saying why"
done

mkdir "$work/data"
printf '{"note": "%04000d"}\n' 0 >"$work/data/Tarnwick-01.json"
status=0
output=$( (ulimit -f 1; trap '' XFSZ
           exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ESCAPE_QUIT_AFTER_MS=500 \
                LSAN_OPTIONS="$window_lsan_options" \
                timeout 30 "$binary" --data-dir "$work/data" --record "$work/cut.scn") 2>&1) || status=$?
echo "$output"
[ "$status" -eq 1 ] || fail "a recording the disk stopped taking: expected exit status 1, got $status"
grep -q "^escape-room: the recording to $work/cut.scn stopped: File too large" <<<"$output" ||
    fail "the recording's failure was not told"

status=0
replay=$("$binary" --script "$work/cut.scn" 2>&1) || status=$?
echo "$replay"
[ "$status" -eq 2 ] || fail "the cut recording replayed with exit status $status, not 2"
grep -q '^error line 4: the recording stops here' <<<"$replay" || fail "the replay did not name the line it stops at"
