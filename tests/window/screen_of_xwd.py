#!/usr/bin/env python3
"""Reads an xwd screenshot of the program's window back as its 640 x 480
screen: one palette index per screen pixel, sampled at the centre of the
pixel's square in the window (the picture's place in the window is given).

  screen_of_xwd.py convert SHOT.xwd LEFT TOP WIDTH HEIGHT OUT.idx [OUT.png]
      OUT.idx: 640 * 480 bytes, row after row; 255 where the window shows a
      colour that is not one of the 16 (the message names the first).
  screen_of_xwd.py border SHOT.xwd LEFT TOP WIDTH HEIGHT
      prints how many window pixels outside the picture are not black.
  screen_of_xwd.py count OUT.idx COLOUR LEFT TOP RIGHT BOTTOM
      prints how many screen pixels of the rectangle (corners included)
      have the colour.
"""
import array
import struct
import sys
import zlib

PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
W, H = 640, 480


def read_xwd(path):
    """Width, height, and a function giving 0xRRGGBB at (x, y)."""
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        sys.exit(f'{path}: not an xwd file of version 7')
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel != 32 or bytes_per_line % 4:
        sys.exit(f'{path}: {bits_per_pixel} bits per pixel, only 32 are read')
    start = header_size + 12 * ncolors
    words = array.array('I', data[start:start + bytes_per_line * height])
    if (byte_order == 0) != (sys.byteorder == 'little'):
        words.byteswap()
    stride = bytes_per_line // 4
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def rgb(x, y):
        v = words[y * stride + x]
        if masks == (0xFF0000, 0xFF00, 0xFF):
            return v & 0xFFFFFF
        r, g, b = ((v & m) >> sh for m, sh in zip(masks, shifts))
        return (r << 16) | (g << 8) | b

    return width, height, rgb


def write_png(path, indices):
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        for i in indices[y * W:(y + 1) * W]:
            c = PALETTE[i] if i < 16 else 0xFF00FF
            raw += bytes(((c >> 16) & 255, (c >> 8) & 255, c & 255))

    def chunk(kind, body):
        out = struct.pack('>I', len(body)) + kind + body
        return out + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw))) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def convert(shot, left, top, width, height, out, png=None):
    ww, wh, rgb = read_xwd(shot)
    if left < 0 or top < 0 or left + width > ww or top + height > wh:
        sys.exit(f'{shot}: the picture {width}x{height}+{left}+{top} is not inside the {ww}x{wh} window')
    index_of = {c: i for i, c in enumerate(PALETTE)}
    columns = [left + ((2 * x + 1) * width) // (2 * W) for x in range(W)]
    indices = bytearray(W * H)
    strange = None
    for y in range(H):
        wy = top + ((2 * y + 1) * height) // (2 * H)
        for x, wx in enumerate(columns):
            c = rgb(wx, wy)
            i = index_of.get(c, 255)
            if i == 255 and strange is None:
                strange = (x, y, c)
            indices[y * W + x] = i
    open(out, 'wb').write(indices)
    if png:
        write_png(png, indices)
    if strange:
        x, y, c = strange
        print(f'screen pixel {x},{y} shows 0x{c:06X}, not a palette colour', file=sys.stderr)


def border(shot, left, top, width, height):
    ww, wh, rgb = read_xwd(shot)
    lit = 0
    for y in range(wh):
        inside_rows = top <= y < top + height
        for x in range(ww):
            if inside_rows and left <= x < left + width:
                continue
            lit += rgb(x, y) != 0
    print(lit)


def count(idx, colour, left, top, right, bottom):
    data = open(idx, 'rb').read()
    print(sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
              if data[y * W + x] == colour))


if __name__ == '__main__':
    args = sys.argv[1:]
    if args and args[0] == 'convert' and len(args) in (7, 8):
        convert(args[1], *map(int, args[2:6]), args[6], args[7] if len(args) == 8 else None)
    elif args and args[0] == 'border' and len(args) == 6:
        border(args[1], *map(int, args[2:6]))
    elif args and args[0] == 'count' and len(args) == 7:
        count(args[1], *map(int, args[2:7]))
    else:
        sys.exit(__doc__)
