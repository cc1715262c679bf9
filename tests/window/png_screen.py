#!/usr/bin/env python3
"""Reads a screenshot the program wrote (an 8-bit indexed PNG of the 640 x 480
screen) back as palette indices, and compares it with the window as xwd saw it.

  png_screen.py compare SHOT.png SCREEN.idx LEFT TOP RIGHT BOTTOM
      prints "differ N" (screen pixels outside the rectangle where the PNG
      and SCREEN.idx, from screen_of_xwd, disagree) and "inside C1 C2 ..."
      (the PNG's colours inside it), after checking that the PNG is indexed
      with exactly the 16 screen colours.
"""
import struct
import sys
import zlib

PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
W, H = 640, 480


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        chunks.setdefault(kind, b'')
        chunks[kind] += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour_type = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
    if (width, height, depth, colour_type) != (W, H, 8, 3):
        sys.exit(f'{path}: {width}x{height}, depth {depth}, colour type {colour_type}')
    plte = chunks[b'PLTE']
    palette = [int.from_bytes(plte[i:i + 3], 'big') for i in range(0, len(plte), 3)]
    if palette != PALETTE:
        sys.exit(f'{path}: the palette is not the 16 screen colours: {[hex(c) for c in palette]}')
    raw = zlib.decompress(chunks[b'IDAT'])
    rows, above = [], bytes(W)
    for y in range(H):
        row = raw[y * (W + 1):(y + 1) * (W + 1)]
        if row[0] == 0:
            line = row[1:]
        elif row[0] == 2:  # each byte less the one above it
            line = bytes((v + a) & 0xFF for v, a in zip(row[1:], above))
        else:
            sys.exit(f'{path}: row {y} has filter {row[0]}; only filters 0 and 2 are read')
        rows.append(line)
        above = line
    return b''.join(rows)


def main():
    if len(sys.argv) != 8 or sys.argv[1] != 'compare':
        sys.exit(__doc__)
    png = read_png(sys.argv[2])
    screen = open(sys.argv[3], 'rb').read()
    left, top, right, bottom = map(int, sys.argv[4:8])
    differ, inside = 0, set()
    for y in range(H):
        for x in range(W):
            k = y * W + x
            if left <= x <= right and top <= y <= bottom:
                inside.add(png[k])
            elif png[k] != screen[k]:
                differ += 1
    print(f'differ {differ}')
    print('inside ' + ' '.join(str(c) for c in sorted(inside)))


main()
