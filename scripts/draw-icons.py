#!/usr/bin/env python3
"""Draws the editor's own icons (window icon and line-tool buttons) as PNG files.

Run from the repository root; the output lands in src/resources. Pure Python so
that it needs nothing beyond the interpreter.
"""
import math
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x + 0.5, y + 0.5))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def window_icon(x, y):
    # A closed tome with a candle flame above it.
    transparent = (0, 0, 0, 0)
    if 14 <= x <= 82 and 46 <= y <= 88:
        if x <= 20:
            return (92, 38, 24, 255)          # spine
        if 76 <= x and 50 <= y <= 84:
            return (236, 226, 196, 255)       # page edges
        if 36 <= x <= 62 and 58 <= y <= 62:
            return (214, 172, 64, 255)        # title band
        return (140, 54, 34, 255)             # cover
    # flame: a teardrop around (48, 26)
    dx, dy = (x - 48) / 10.0, (y - 28) / 16.0
    if dy > -1.0 and dx * dx + dy * dy * (1.4 if dy < 0 else 1.0) < 1.0 - max(0.0, -dy) * 0.6:
        inner = (x - 48) ** 2 / 16.0 + (y - 32) ** 2 / 49.0 < 1.0
        return (255, 236, 140, 255) if inner else (240, 128, 32, 255)
    if 46 <= x <= 50 and 40 <= y <= 46:
        return (40, 40, 40, 255)              # wick
    return transparent


def arrow(up):
    def pixel(x, y):
        yy = y if up else 16 - y
        head = [(8, 2), (14, 8), (10.5, 8), (10.5, 14), (5.5, 14), (5.5, 8), (2, 8)]
        return (40, 96, 168, 255) if inside_polygon(x, yy, head) else (0, 0, 0, 0)
    return pixel


def cross(x, y):
    d1 = abs((x - 8) - (y - 8)) / math.sqrt(2)
    d2 = abs((x - 8) + (y - 8)) / math.sqrt(2)
    if max(abs(x - 8), abs(y - 8)) < 6.5 and min(d1, d2) < 1.6:
        return (192, 40, 40, 255)
    return (0, 0, 0, 0)


write_png("src/resources/window/vx-icon-96.png", 96, 96, window_icon)
write_png("src/resources/buttons/buttons/line_up.png", 16, 16, arrow(True))
write_png("src/resources/buttons/buttons/line_down.png", 16, 16, arrow(False))
write_png("src/resources/buttons/buttons/line_delete.png", 16, 16, cross)
