#!/usr/bin/env python3
"""Compares screenshots pixel by pixel (8-bit RGB or RGBA PNGs, as the game writes them).

    tools/pngdiff.py BEFORE.png AFTER.png [--tolerance N]
    tools/pngdiff.py BEFORE_DIR AFTER_DIR [--tolerance N]   (every PNG of the same name)

Prints the pixels that differ by more than N (default 2) in any channel and the largest
difference; exits 1 when any picture differs or cannot be compared.
"""
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB/RGBA without interlacing")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def compare(before, after, tolerance):
    w1, h1, c1, r1 = read_png(before)
    w2, h2, c2, r2 = read_png(after)
    if (w1, h1) != (w2, h2):
        print(f"{after}: size {w2}x{h2}, was {w1}x{h1}")
        return False
    differing, largest = 0, 0
    for y in range(h1):
        a, b = r1[y], r2[y]
        if a == b and c1 == c2:
            continue
        for x in range(w1):
            d = max(abs(a[x * c1 + k] - b[x * c2 + k]) for k in range(3))
            largest = max(largest, d)
            if d > tolerance:
                differing += 1
    print(f"{os.path.basename(after)}: {differing} of {w1 * h1} pixels differ by more than {tolerance} (largest {largest})")
    return differing == 0


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    tolerance = 2
    if "--tolerance" in sys.argv:
        tolerance = int(sys.argv[sys.argv.index("--tolerance") + 1])
        args.remove(str(tolerance))
    if len(args) != 2:
        print(__doc__)
        return 2
    before, after = args
    pairs = [(before, after)]
    if os.path.isdir(before):
        pairs = [(os.path.join(before, n), os.path.join(after, n)) for n in sorted(os.listdir(before)) if n.endswith(".png")]
    same = True
    for b, a in pairs:
        try:
            same = compare(b, a, tolerance) and same
        except (OSError, ValueError) as e:
            print(e)
            same = False
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
