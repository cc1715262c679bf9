#!/usr/bin/env python3
"""Reads an xwd screenshot of the program's window back as its 640 x 480
screen: one palette index per screen pixel, sampled at the centre of the
pixel's square in the window (the picture's place in the window is given).

  screen_of_xwd.py convert SHOT.xwd LEFT TOP WIDTH HEIGHT OUT.idx
      OUT.idx: 640 * 480 bytes, row after row; 255 where the window shows a
      colour that is not one of the 16 (the message names the first).
  screen_of_xwd.py png OUT.idx OUT.png
      the screen as a PNG file, to look at (255 shows as magenta).
  screen_of_xwd.py border SHOT.xwd LEFT TOP WIDTH HEIGHT
      prints how many window pixels outside the picture are not black.
  screen_of_xwd.py count OUT.idx COLOUR LEFT TOP RIGHT BOTTOM
      prints how many screen pixels of the rectangle (corners included)
      have the colour.

The work is done a window row at a time with slices and C-level maps, so a
screenshot takes a few milliseconds, not a Python step per pixel.
"""
import array
import struct
import sys
import zlib

PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
W, H = 640, 480


class Shot:
    """An xwd file of 32-bit pixels: width, height, and rows of 0xRRGGBB words."""

    def __init__(self, path):
        data = open(path, 'rb').read()
        fields = struct.unpack('>25I', data[:100])
        header_size, version = fields[0], fields[1]
        if version != 7:
            sys.exit(f'{path}: not an xwd file of version 7')
        self.width, self.height = fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        masks = fields[14:17]
        if bits_per_pixel != 32 or bytes_per_line % 4:
            sys.exit(f'{path}: {bits_per_pixel} bits per pixel, only 32 are read')
        start = header_size + 12 * fields[19]
        words = array.array('I', data[start:start + bytes_per_line * self.height])
        if (byte_order == 0) != (sys.byteorder == 'little'):
            words.byteswap()
        if masks != (0xFF0000, 0xFF00, 0xFF):
            shifts = [(m & -m).bit_length() - 1 for m in masks]
            words = array.array('I', (
                ((v & masks[0]) >> shifts[0]) << 16 | ((v & masks[1]) >> shifts[1]) << 8 |
                ((v & masks[2]) >> shifts[2]) for v in words))
        else:
            # Only the colour bits count: the byte above them is cleared.
            padded = bytearray(words.tobytes())
            top_byte = 3 if sys.byteorder == 'little' else 0
            padded[top_byte::4] = bytes(len(padded) // 4)
            words = array.array('I', bytes(padded))
        self.words = words
        self.stride = bytes_per_line // 4

    def row(self, y):
        return self.words[y * self.stride:y * self.stride + self.width]


def convert(shot_path, left, top, width, height, out):
    shot = Shot(shot_path)
    if left < 0 or top < 0 or left + width > shot.width or top + height > shot.height:
        sys.exit(f'{shot_path}: the picture {width}x{height}+{left}+{top} is not inside the '
                 f'{shot.width}x{shot.height} window')
    index_of = {c: i for i, c in enumerate(PALETTE)}
    columns = [left + ((2 * x + 1) * width) // (2 * W) for x in range(W)]
    step = columns[1] - columns[0]
    even = columns == list(range(columns[0], columns[0] + step * W, step))
    indices = bytearray()
    strange = None
    for y in range(H):
        row = shot.row(top + ((2 * y + 1) * height) // (2 * H))
        samples = row[columns[0]:columns[0] + step * W:step] if even else [row[c] for c in columns]
        line = bytes(map(index_of.get, samples, [255] * W))
        if strange is None and 255 in line:
            x = line.index(255)
            strange = (x, y, samples[x])
        indices += line
    open(out, 'wb').write(indices)
    if strange:
        x, y, c = strange
        print(f'screen pixel {x},{y} shows 0x{c:06X}, not a palette colour', file=sys.stderr)


def write_png(idx, path):
    indices = open(idx, 'rb').read()
    table = bytes(range(16)) + bytes([16]) * 240  # 255 and the like: entry 16, magenta
    raw = b''.join(b'\0' + indices[y * W:(y + 1) * W].translate(table) for y in range(H))
    palette = b''.join(struct.pack('>I', c)[1:] for c in PALETTE + [0xFF00FF])

    def chunk(kind, body):
        out = struct.pack('>I', len(body)) + kind + body
        return out + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 3, 0, 0, 0))
    png += chunk(b'PLTE', palette) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def border(shot_path, left, top, width, height):
    shot = Shot(shot_path)
    lit = 0
    for y in range(shot.height):
        row = shot.row(y)
        parts = [row[:left], row[left + width:]] if top <= y < top + height else [row]
        lit += sum(len(p) - p.count(0) for p in parts)
    print(lit)


def count(idx, colour, left, top, right, bottom):
    data = open(idx, 'rb').read()
    print(sum(data[y * W + left:y * W + right + 1].count(colour) for y in range(top, bottom + 1)))


if __name__ == '__main__':
    args = sys.argv[1:]
    if args and args[0] == 'convert' and len(args) == 7:
        convert(args[1], *map(int, args[2:6]), args[6])
    elif args and args[0] == 'png' and len(args) == 3:
        write_png(args[1], args[2])
    elif args and args[0] == 'border' and len(args) == 6:
        border(args[1], *map(int, args[2:6]))
    elif args and args[0] == 'count' and len(args) == 7:
        count(args[1], *map(int, args[2:7]))
    else:
        sys.exit(__doc__)
