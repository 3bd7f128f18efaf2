#!/usr/bin/env bash
# Plays a short session in a real window on a virtual X display with real X input events
# (the loader's advertisement closed, Play, Next, room 1, a new game, a look round, F12 to
# mark the state), recording it with --record; then replays the recording in the scenario
# runner. Then a second session continues the game the first one saved, and its recording,
# which carries that saved game, replays from a fresh data directory. Passes when every
# expect the recordings wrote holds in their replays.
#
# Usage: record_replay.sh ESCAPE_ROOM
# Exits 77, which CTest counts as skipped, when no virtual display or xdotool is here.
set -u

binary=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=virtual_display.sh
source "$here/virtual_display.sh"

# Inside the virtual display: start the game on WORK/data, play, and close it once the last
# input is in the recording. SESSION "session" starts a new game, which the game saves as it
# closes; "continued" continues it.
if [ "${2:-}" = "--play" ]; then
    work=$3
    session=$4
    env SDL_AUDIODRIVER=dummy \
        "$binary" --data-dir "$work/data" --record "$work/$session.scn" >"$work/$session.txt" 2>&1 &
    game=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
    [ -n "$window" ] || { kill "$game"; echo "no window appeared"; exit 1; }
    # Stage points: at scale 1 the window's pixels are the stage's.
    click() {
        xdotool mousemove --window "$window" "$1" "$2" click 1
        sleep "$3"
    }
    sleep 7                # the loader, then its interstitial
    click 772 34 1         # the advertisement's close button
    click 400 298 1        # Play
    click 400 428 1        # Next
    click 210 215 3        # room 1
    if [ "$session" = session ]; then
        click 545 210 2.5  # New game
        click 760 240 1    # into the room
    else
        click 545 291 2.5  # Continue
        click 760 240 1    # on round the room
    fi
    xdotool key F12        # keys go to the window under the pointer: there is no window manager
    # The F12 check is the last input: once the recorder has written it whole, the window is
    # closed as a player closes it (SDL turns the TERM signal into its quit event), and the
    # game saves and writes its end check as ever. A check that never comes still ends the
    # session, after 10 s, and the checks below then say what is missing.
    for _ in $(seq 100); do
        grep -qx '# end of checkpoint' "$work/$session.scn" 2>/dev/null && break
        sleep 0.1
    done
    kill -TERM "$game"
    wait "$game"
    exit $?
fi

need_virtual_display xdotool
make_work_directory

status=0
env LSAN_OPTIONS="$window_lsan_options" \
    timeout 60 "${on_virtual_display[@]}" "$here/record_replay.sh" "$binary" --play "$work" session || status=$?
cat "$work/session.txt" 2>/dev/null
[ "$status" -eq 0 ] || fail "the windowed session exited with status $status"
[ -s "$work/session.scn" ] || fail "no recording was written"
cat "$work/session.scn"

# The header names the options the replay starts with.
options=$(sed -n 's/^# options: //p' "$work/session.scn")
[ -n "$options" ] || fail "the recording names no options"
grep -q '^# version: ' "$work/session.scn" || fail "the recording names no version"
# The clicks all arrived, and both the F12 mark and the end wrote their checks. A click whose
# press and release fall in different frame passes (a slow machine) is written as a press and a
# release rather than a tapat: each click is one line starting either way.
[ "$(grep -cE '^(tapat|press) ' "$work/session.scn")" -ge 6 ] || fail "fewer taps recorded than were made"
[ "$(grep -c '^expect screen ' "$work/session.scn")" -eq 2 ] || fail "expected the F12 and the end checks"

# shellcheck disable=SC2086  # the options are words of the command line
"$binary" --script "$work/session.scn" $options >"$work/replay.txt" 2>&1
replayed=$?
cat "$work/replay.txt"
[ "$replayed" -eq 0 ] || fail "the replay did not arrive where the session did"
grep -q ' 0 failed$' "$work/replay.txt" || fail "no result line from the replay"

# A second session on the game the first one saved: the recording begins with that saved
# game, so the replay starts on it from the runner's own fresh data directory.
ls "$work/data/"*.json >/dev/null 2>&1 || fail "the first session saved no game"
status=0
env LSAN_OPTIONS="$window_lsan_options" \
    timeout 60 "${on_virtual_display[@]}" "$here/record_replay.sh" "$binary" --play "$work" continued || status=$?
cat "$work/continued.txt" 2>/dev/null
[ "$status" -eq 0 ] || fail "the continued session exited with status $status"
cat "$work/continued.scn"
grep -q '^saved 1 {' "$work/continued.scn" || fail "the recording carries no saved game"
grep -q '^expect held == ' "$work/continued.scn" || fail "the continued game reached no level"
options=$(sed -n 's/^# options: //p' "$work/continued.scn")
# shellcheck disable=SC2086  # the options are words of the command line
"$binary" --script "$work/continued.scn" $options >"$work/replay-continued.txt" 2>&1
replayed=$?
cat "$work/replay-continued.txt"
[ "$replayed" -eq 0 ] || fail "the continued session's replay did not arrive where the session did"
grep -q ' 0 failed$' "$work/replay-continued.txt" || fail "no result line from the continued replay"
# And without it, the same input arrives somewhere else (the saved game's score goes on).
grep -v '^saved ' "$work/continued.scn" >"$work/without-saved.scn"
# shellcheck disable=SC2086
"$binary" --script "$work/without-saved.scn" $options >"$work/replay-without-saved.txt" 2>&1
[ $? -eq 1 ] || fail "the continued session replays as well without its saved game"
