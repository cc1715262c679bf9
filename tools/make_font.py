#!/usr/bin/env python3
"""Writes the program's font file data/fnt/rf16.fnt.

The file is 256 glyphs of 8 x 16 pixels in code page 866 order, 16 row bytes
each, top row first, bit 7 the leftmost pixel, no header (4,096 bytes). The
glyphs come from a PSF console font with a Unicode table (by default Debian's
FullCyrSlav-VGA16, from the console-setup-linux package): each code page 866
character is looked up by its code point. Byte 0 is blank; byte 255, a blank
in code page 866, holds the program's own mark instead: a small glider in the
top ten rows, the part of it that shows in the screen's bottom-left corner.

In graphics mode the program draws the glyphs 8 pixels apart with no gap, so
a letter that uses the eighth column touches the next one. Four letters of
the source font do (Щ, Ы, щ, ы: it was made for text mode, where the card
adds a blank ninth column); OWN_GLYPHS redraws them within seven columns in
the same style. The tool refuses to write a font in which any letter uses the
eighth column, or a box-drawing character that runs to the right edge does
not fill it (those must join their neighbours).

Usage: tools/make_font.py [PSF_FILE] [OUTPUT]
"""
import gzip
import os
import sys
import unicodedata

GLYPH_HEIGHT = 16

# The pictures that code page 866 shows for the control bytes 0x01..0x1F.
CONTROL_PICTURES = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
HOUSE = "⌂"  # byte 0x7F

# Where a font lacks a character, the same picture under another code point.
ALTERNATIVES = {"►": "▶", "◄": "◀"}

# Glyph 255: a glider of 2 x 2 pixel cells, 3 pixels apart, in rows 1..8.
GLIDER = [0x00, 0x18, 0x18, 0x00, 0x03, 0x03, 0x00, 0xDB, 0xDB] + [0x00] * 7


def picture(rows, top):
    """A glyph from rows of '#' (set) and '.' (clear), the first at row top."""
    glyph = [0] * GLYPH_HEIGHT
    for i, row in enumerate(rows):
        glyph[top + i] = int(row.replace("#", "1").replace(".", "0"), 2)
    return glyph


# The four letters redrawn within seven columns: Щ and щ as Ш and ш with the
# tail of Ц and ц under the right stroke; Ы and ы with a one-pixel bowl.
OWN_GLYPHS = {
    "Щ": picture(["##...##."] + ["##.#.##."] * 8 + ["#######.", ".....##.", "......#."], 2),
    "щ": picture(["##...##."] + ["##.#.##."] * 5 + ["#######.", ".....##.", "......#."], 5),
    "Ы": picture(["##...##."] * 4 + ["###..##."] + ["##.#.##."] * 4 + ["###..##."], 2),
    "ы": picture(["##...##."] * 3 + ["###..##."] + ["##.#.##."] * 2 + ["###..##."], 5),
}

DEFAULT_SOURCE = os.path.join("consolefonts", "FullCyrSlav-VGA16.psf.gz")


def find_default_source():
    dirs = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    for d in dirs.split(":"):
        path = os.path.join(d, DEFAULT_SOURCE)
        if os.path.exists(path):
            return path
    sys.exit("make_font: %s not found; install console-setup-linux or name a PSF file"
             % DEFAULT_SOURCE)


def read_psf(path):
    """Returns (glyphs, by_code_point): the 16-byte glyphs and a map from a
    code point to the number of the glyph drawing it."""
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":  # PSF 1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        if not mode & 2:
            sys.exit("make_font: %s has no Unicode table" % path)
        width_bytes, offset = 1, 4
        glyph_size = height
        table = data[offset + count * glyph_size:]
        entries = psf1_table(table, count)
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF 2
        fields = [int.from_bytes(data[4 * i:4 * i + 4], "little") for i in range(8)]
        _, offset, flags, count, glyph_size, height, width = fields[1:]
        width_bytes = (width + 7) // 8
        if not flags & 1:
            sys.exit("make_font: %s has no Unicode table" % path)
        if width != 8:
            sys.exit("make_font: %s is %d pixels wide, not 8" % (path, width))
        table = data[offset + count * glyph_size:]
        entries = psf2_table(table, count)
    else:
        sys.exit("make_font: %s is not a PSF font" % path)
    if height != GLYPH_HEIGHT or width_bytes != 1:
        sys.exit("make_font: %s is not an 8 x 16 font" % path)
    glyphs = [data[offset + i * glyph_size:offset + (i + 1) * glyph_size] for i in range(count)]
    by_code_point = {}
    for number, code_points in enumerate(entries):
        for cp in code_points:
            by_code_point.setdefault(cp, number)
    return glyphs, by_code_point


def psf1_table(table, count):
    """PSF 1: per glyph, 16-bit code points up to 0xFFFF; sequences after 0xFFFE
    (combinations) are skipped."""
    entries, pos = [], 0
    for _ in range(count):
        points, in_sequence = [], False
        while True:
            value = int.from_bytes(table[pos:pos + 2], "little")
            pos += 2
            if value == 0xFFFF:
                break
            if value == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                points.append(value)
        entries.append(points)
    return entries


def psf2_table(table, count):
    """PSF 2: per glyph, UTF-8 characters up to 0xFF; sequences after 0xFE skipped."""
    entries, pos = [], 0
    for _ in range(count):
        end = table.index(b"\xff", pos)
        single = table[pos:end].split(b"\xfe")[0]
        entries.append([ord(ch) for ch in single.decode("utf-8")])
        pos = end + 1
    return entries


def character_of(code):
    if code == 0:
        return None
    if code < 0x20:
        return CONTROL_PICTURES[code - 1]
    if code == 0x7F:
        return HOUSE
    return bytes([code]).decode("cp866")


def build(glyphs, by_code_point):
    out = bytearray()
    missing = []
    for code in range(256):
        if code == 0:
            out += bytes(GLYPH_HEIGHT)
            continue
        if code == 255:
            out += bytes(GLIDER)
            continue
        ch = character_of(code)
        if ch in OWN_GLYPHS:
            out += bytes(OWN_GLYPHS[ch])
            continue
        number = by_code_point.get(ord(ch))
        if number is None and ch in ALTERNATIVES:
            number = by_code_point.get(ord(ALTERNATIVES[ch]))
        if number is None:
            missing.append("0x%02X %s" % (code, ch))
            out += bytes(GLYPH_HEIGHT)
        else:
            out += glyphs[number]
    if missing:
        sys.exit("make_font: the font lacks " + ", ".join(missing))
    assert len(out) == 256 * GLYPH_HEIGHT
    faults = eighth_column_faults(out)
    if faults:
        sys.exit("make_font: " + "; ".join(faults))
    return bytes(out)


def runs_right(ch):
    """Whether a box-drawing character has a stroke to its right edge."""
    name = unicodedata.name(ch, "")
    return name.startswith("BOX DRAWINGS") and ("RIGHT" in name or "HORIZONTAL" in name)


def eighth_column_faults(font):
    """What breaks the eighth-column rule: letters leave it blank; a box-drawing
    character with a stroke to the right carries it on through the seventh
    and eighth columns."""
    faults = []
    for code in range(1, 255):
        ch = character_of(code)
        rows = font[code * GLYPH_HEIGHT:(code + 1) * GLYPH_HEIGHT]
        if unicodedata.category(ch).startswith("L") and any(r & 1 for r in rows):
            faults.append("0x%02X %s uses the eighth column" % (code, ch))
        if runs_right(ch) and not any(r & 3 == 3 for r in rows):
            faults.append("0x%02X %s does not reach the right edge" % (code, ch))
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else find_default_source()
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "data", "fnt",
                                                                  "rf16.fnt")
    glyphs, by_code_point = read_psf(source)
    font = build(glyphs, by_code_point)
    with open(output, "wb") as f:
        f.write(font)
    print("make_font: wrote %d bytes to %s" % (len(font), os.path.normpath(output)))


if __name__ == "__main__":
    main()
