"""Exit status 0 when every file named is a whole PNG: signature, chunks whose
CRCs match, IHDR first and IEND last, and image data that inflates to the
rows the header promises (8-bit indexed, one filter byte a row)."""
import struct
import sys
import zlib


def whole(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature"
    at, types, idat = 8, [], b""
    width = height = 0
    while at < len(data):
        if at + 12 > len(data):
            return "a chunk cut short"
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length or at + 12 + length > len(data):
            return "a chunk cut short"
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return "a CRC does not match"
        types.append(kind)
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        if kind == b"IDAT":
            idat += body
        at += 12 + length
    if not types or types[0] != b"IHDR" or types[-1] != b"IEND":
        return "IHDR or IEND missing"
    try:
        rows = zlib.decompress(idat)
    except zlib.error as e:
        return "the image data does not inflate: %s" % e
    if len(rows) != height * (1 + width):
        return "%d bytes of rows, not %d" % (len(rows), height * (1 + width))
    return None


bad = 0
for name in sys.argv[1:]:
    why = whole(name)
    if why:
        print("%s: %s" % (name, why))
        bad += 1
sys.exit(1 if bad else 0)
