#!/usr/bin/env bash
# Renders a scenario, as the runner plays it, into a WebM video (VP9) at the stage's size,
# 800x480, and the game's frame rate, with the taps and drags marked on it. The video lasts
# as long as the scenario's game time. Fails, leaving no video, when the scenario fails (a
# failed expect included), the runner cannot play it, or the encoder stops.
#
# Usage: render-walkthrough-video.sh SCENARIO OUT.webm [RUNNER]
#   RUNNER: the desktop's escape-room (default: build/escape-room of this checkout)
# A scenario's "# options: ..." lines are passed to the runner, as the test suite does.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 SCENARIO OUT.webm [RUNNER]" >&2
  exit 2
fi
scenario=$1
out=$2
runner=${3:-$(dirname "$0")/../build/escape-room}

command -v ffmpeg >/dev/null 2>&1 || { echo "$0: ffmpeg is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
[ -r "$scenario" ] || { echo "$0: cannot read scenario $scenario" >&2; exit 1; }
[ -x "$runner" ] || { echo "$0: no runner at $runner (build it first)" >&2; exit 1; }

options=()
while read -r line; do
  read -ra words <<<"$line"
  options+=("${words[@]}")
done < <(sed -n 's/^# options: //p' "$scenario")

mkdir -p "$(dirname "$out")"
partial=$(mktemp "$out.XXXXXX")
report=$(mktemp)
# The video is what this makes: pictures the scenario's shot lines take go to a scratch
# folder, never into the folder the script was started from.
shots=$(mktemp -d)
trap 'rm -f "$partial" "$report"; rm -rf "$shots"' EXIT

# The scenes stand still most of the time: the realtime encoder at constant quality spends
# next to nothing on a frame like the last, and keyframes every ten seconds keep seeking quick.
set +e
"$runner" --script "$scenario" "${options[@]}" --shots-dir "$shots" --frames-to - 2>"$report" |
  ffmpeg -hide_banner -loglevel error -nostdin -f yuv4mpegpipe -i - \
    -c:v libvpx-vp9 -pix_fmt yuv420p -colorspace smpte170m -color_range tv \
    -deadline realtime -cpu-used 6 -row-mt 1 -threads 4 -crf 35 -b:v 0 -g 300 \
    -f webm -y "$partial"
status=("${PIPESTATUS[@]}")
set -e

if [ "${status[0]}" -ne 0 ]; then
  cat "$report" >&2
  echo "$0: $scenario did not play through (runner exit status ${status[0]}); no video written" >&2
  exit 1
fi
if [ "${status[1]}" -ne 0 ]; then
  echo "$0: ffmpeg could not encode $scenario (exit status ${status[1]}); no video written" >&2
  exit 1
fi
chmod 644 "$partial"
mv "$partial" "$out"
echo "$out: $(tail -n 1 "$report")"
