#!/usr/bin/env python3
"""Writes helix7.ico: the program's icon, 32 x 32 in 16 colours, two strands
of a helix as the SDL backend draws its window icon. Run it again only to
change the picture; the file is committed."""
import math
import struct
import sys

SIZE = 32
# The 16-colour palette: the colours the picture uses, the rest black.
PALETTE = [(0x10, 0x18, 0x28), (0x40, 0x60, 0x80), (0x40, 0xE0, 0xFF), (0x20, 0x70, 0xA0)] + [(0, 0, 0)] * 12
BACKGROUND, RUNG, NEAR_STRAND, FAR_STRAND = range(4)


def pixel(x, y):
    phase = y * 2.0 * math.pi / 16.0
    strand_a = round(15.5 + 10.0 * math.sin(phase))
    strand_b = round(15.5 - 10.0 * math.sin(phase))
    a_in_front = math.cos(phase) > 0.0
    colour = BACKGROUND
    if y % 4 == 0 and min(strand_a, strand_b) < x < max(strand_a, strand_b):
        colour = RUNG
    if abs(x - strand_a) <= 1:
        colour = NEAR_STRAND if a_in_front else FAR_STRAND
    if abs(x - strand_b) <= 1 and (not a_in_front or abs(x - strand_a) > 1):
        colour = FAR_STRAND if a_in_front else NEAR_STRAND
    return colour


def icon_bytes():
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    rows = []
    for y in reversed(range(SIZE)):  # bottom row first
        row = bytearray()
        for x in range(0, SIZE, 2):
            row.append(pixel(x, y) << 4 | pixel(x + 1, y))
        rows.append(bytes(row))
    mask = bytes(SIZE * SIZE // 8)  # every pixel opaque
    image = header + palette + b"".join(rows) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "helix7.ico", "wb") as out:
        out.write(icon_bytes())
