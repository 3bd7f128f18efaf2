#!/usr/bin/env python3
"""The site's icons, cut from the game's own title screen: the door above the title. The
maskable one (which a launcher cuts to its own shape: circle, squircle, rounded square) holds
the same picture inside its safe zone, the middle circle of 80% of its width, on the title's
own background carried out to its edges.

    escape-room --script SCRIPT      (a scenario that ends on the title with `shot FILE`)
    web/make_icons.py FILE web/site/icons

Only the standard library: PNG read and written with zlib, scaled with bilinear filtering.
"""
import struct
import sys
import zlib

# The door and its glow on the 800 by 480 title screen.
CROP = (344, 30, 112, 112)
SIZES = (192, 512)
MASKABLE_SIZE = 512
# The share of the maskable icon's width the crop takes: the door's corners stay inside the
# safe zone, the crop's own corners (plain background) may go past it.
MASKABLE_SCALE = 0.7


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": unsupported PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def pixel(rows, channels, x, y):
    return rows[y][x * channels:x * channels + 3]


def scaled(rows, channels, crop, size, scale=1.0):
    """The crop scaled to SCALE of a SIZE square at its middle; beyond it, the crop's edge
    pixels carried outwards."""
    cx, cy, cw, ch = crop
    inset = size * (1 - scale) / 2

    def within(v, low, length):
        return min(max(v, low), low + length - 1.001) if scale < 1 else v

    out = []
    for oy in range(size):
        fy = within(cy + (oy + 0.5 - inset) * ch / (size * scale) - 0.5, cy, ch)
        y0 = int(fy)
        ty = fy - y0
        line = bytearray()
        for ox in range(size):
            fx = within(cx + (ox + 0.5 - inset) * cw / (size * scale) - 0.5, cx, cw)
            x0 = int(fx)
            tx = fx - x0
            a, b = pixel(rows, channels, x0, y0), pixel(rows, channels, x0 + 1, y0)
            c, d = pixel(rows, channels, x0, y0 + 1), pixel(rows, channels, x0 + 1, y0 + 1)
            for k in range(3):
                top = a[k] * (1 - tx) + b[k] * tx
                bottom = c[k] * (1 - tx) + d[k] * tx
                line.append(int(round(top * (1 - ty) + bottom * ty)))
        out.append(line)
    return out


def write_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(line) for line in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    shot, folder = sys.argv[1], sys.argv[2]
    _, _, channels, rows = read_png(shot)
    for size in SIZES:
        write_png("%s/icon-%d.png" % (folder, size), size, scaled(rows, channels, CROP, size))
    write_png("%s/icon-maskable-%d.png" % (folder, MASKABLE_SIZE), MASKABLE_SIZE,
              scaled(rows, channels, CROP, MASKABLE_SIZE, MASKABLE_SCALE))


if __name__ == "__main__":
    main()
