#!/usr/bin/env bash
# A short scenario rendered to a walkthrough video: ffprobe finds VP9 in WebM at 800x480,
# the game's frame rate, one frame for each of the scenario's frame passes and the duration
# of its game time. A scenario with a failed check renders no video and fails the render.
#
# Usage: render_video_test.sh RENDER_SCRIPT RUNNER FRAME_RATE
# Exits 77, which CTest counts as skipped, when ffmpeg is not installed.
set -u
render=$1
runner=$2
rate=$3
here=$(cd "$(dirname "$0")" && pwd)
frames=70  # short.scn's passes

fail() {
  echo "FAIL: $*"
  exit 1
}
command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1 ||
  { echo "SKIP: ffmpeg is not installed (scripts/install-deps.sh installs it)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$render" "$here/short.scn" "$work/short.webm" "$runner" || fail "the render of short.scn failed"
probe() { ffprobe -v error -select_streams v:0 -count_frames "$@" -of default=noprint_wrappers=1 "$work/short.webm"; }
info=$(probe -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames:format=format_name,duration)
echo "$info"
expect() { grep -qx "$1" <<<"$info" || fail "expected $1"; }
expect "codec_name=vp9"
expect "width=800"
expect "height=480"
expect "r_frame_rate=$rate/1"
expect "nb_read_frames=$frames"
grep -q "^format_name=matroska,webm$" <<<"$info" || fail "expected a WebM file"
duration=$(sed -n 's/^duration=//p' <<<"$info")
awk -v d="$duration" -v n="$frames" -v r="$rate" 'BEGIN { exit !(d >= n / r - 0.5 / r && d <= (n + 1) / r) }' ||
  fail "duration $duration is not the game time of $frames frames at $rate a second"

out=$("$render" "$here/failing.scn" "$work/failing.webm" "$runner" 2>&1) && fail "a failing scenario rendered: $out"
echo "$out"
grep -q "FAIL line 3" <<<"$out" || fail "the failed check was not reported"
[ ! -e "$work/failing.webm" ] || fail "a failing scenario left a video"
[ -z "$(ls "$work" | grep -v '^short.webm$')" ] || fail "a render left files behind: $(ls "$work")"
echo "PASS"
