#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display for a few seconds, then closes the
# window as a player would. Passes when the game exited with status 0 after drawing a
# picture of the stage with something on it, and the window showed that picture stretched
# to its own size.
#
# Usage: window_smoke.sh ESCAPE_ROOM [EXTRA OPTIONS...]
# (extra options such as --bare --assets DIR try the window on another library)
# Exits 77, which CTest counts as skipped, when no virtual display can be started here.
set -u

binary=$1
shift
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
command -v python3 >/dev/null 2>&1 || skip "python3 is not installed"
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

python3 - "$work/stage.png" "$work/window.png" "$scale" <<'EOF' || exit 1
import struct
import sys
import zlib


def read_png(path):
    """Width, height and rows of (r, g, b) tuples of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"FAIL: {path} is not a PNG")
    pos, header, compressed = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"FAIL: {path}: unexpected PNG format depth={depth} colour={colour}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


stage_path, window_path, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
sw, sh, stage = read_png(stage_path)
if (sw, sh) != (800, 480):
    raise SystemExit(f"FAIL: the stage picture is {sw}x{sh}, not 800x480")
colours = {}
for row in stage:
    for pixel in row:
        colours[pixel] = colours.get(pixel, 0) + 1
commonest = max(colours.values()) / (sw * sh)
print(f"stage picture: {len(colours)} colours, the commonest covers {commonest:.0%}")
if len(colours) < 16 or commonest > 0.99:
    raise SystemExit("FAIL: the stage picture is (nearly) one flat colour")

ww, wh, window = read_png(window_path)
if (ww, wh) != (800 * scale, 480 * scale):
    raise SystemExit(f"FAIL: the window shows {ww}x{wh}, not {800 * scale}x{480 * scale}")
# Each stage pixel covers scale x scale window pixels; with linear filtering only pixels
# along edges in the picture may differ from it.
total, far = 0, 0
for y in range(sh):
    for x in range(sw):
        shown = window[y * scale + scale // 2][x * scale + scale // 2]
        difference = max(abs(a - b) for a, b in zip(shown, stage[y][x]))
        total += difference
        far += difference > 48
mean = total / (sw * sh)
print(f"window against stage: mean difference {mean:.2f}, {far} pixels far off")
if mean > 4 or far > sw * sh // 50:
    raise SystemExit("FAIL: the window does not show the stage picture stretched over it")
print("PASS")
EOF
