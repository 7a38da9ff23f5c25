#!/usr/bin/env python3
"""Draws Corvane's icon, a yellow lightning bolt on a night-blue disc, and
writes it as res/corvane.ico: 48, 32 and 16 pixels in 16 colours, and 16
pixels in 256 colours. The output depends on nothing but this script."""
import struct
import sys
from pathlib import Path

# The 16 colours of the standard Windows palette, as (red, green, blue).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
NIGHT, RIM, BOLT, GLOW = 4, 12, 11, 15
# The 256-colour image adds a softer ramp for the disc and the bolt's edge.
EXTRA = [(16 + i * 3, 24 + i * 4, 72 + i * 8) for i in range(16)] + [(255, 236, 120), (255, 210, 40)]
PALETTE_256 = VGA + EXTRA + [(0, 0, 0)] * (256 - len(VGA) - len(EXTRA))

BOLT_SHAPE = [(0.60, 0.08), (0.25, 0.56), (0.47, 0.56), (0.37, 0.93),
              (0.77, 0.40), (0.55, 0.40), (0.70, 0.08)]


def inside(polygon, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def draw(size, deep):
    """Rows of palette indices, top row first, and the transparency mask."""
    pixels, mask = [], []
    for row in range(size):
        line, transparent = [], []
        for col in range(size):
            x, y = (col + 0.5) / size, (row + 0.5) / size
            r = ((x - 0.5) ** 2 + (y - 0.5) ** 2) ** 0.5
            if r > 0.49:
                line.append(0)
                transparent.append(1)
                continue
            transparent.append(0)
            if inside(BOLT_SHAPE, x, y):
                near_edge = not all(inside(BOLT_SHAPE, x + dx / size, y + dy / size)
                                    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
                line.append((33 if near_edge else 32) if deep else (BOLT if near_edge else GLOW))
            elif r > 0.43:
                line.append(RIM)
            else:
                line.append(16 + min(15, int(r * 36)) if deep else NIGHT)
        pixels.append(line)
        mask.append(transparent)
    return pixels, mask


def pack_rows(rows, bits):
    """Bottom-up rows of `bits` per pixel, each padded to four bytes."""
    out = bytearray()
    for row in reversed(rows):
        value, count, packed = 0, 0, bytearray()
        for pixel in row:
            value = (value << bits) | pixel
            count += bits
            if count == 8:
                packed.append(value)
                value, count = 0, 0
        if count:
            packed.append(value << (8 - count))
        packed += b"\0" * (-len(packed) % 4)
        out += packed
    return bytes(out)


def image(size, bits):
    palette = PALETTE_256 if bits == 8 else VGA
    pixels, mask = draw(size, bits == 8)
    xor, andmask = pack_rows(pixels, bits), pack_rows(mask, 1)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                         len(xor) + len(andmask), 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + colours + xor + andmask


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "res/corvane.ico"
    formats = [(48, 4), (32, 4), (16, 4), (16, 8)]
    images = [image(size, bits) for size, bits in formats]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (size, bits), data in zip(formats, images):
        out += struct.pack("<BBBBHHII", size, size, 16 if bits == 4 else 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    target.write_bytes(out)


if __name__ == "__main__":
    main()
