#!/usr/bin/env python3
"""Draws the placeholder pictures of the gallery scene and of the drawing tests, until the game's art exists.

Run from the repository root: python3 tools/make_placeholder_sprites.py
The output is committed; running it again rewrites the same bytes (plain zlib, no timestamps in the PNGs).
"""
import json
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CLEAR = (0, 0, 0, 0)


def write_png(path, pixels):
    """pixels: rows (top first) of (r, g, b, a) tuples."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))


def write_sheet(path, frames):
    path.write_text(json.dumps({"frames": frames}, indent=2) + "\n")


def canvas(width, height, fill=CLEAR):
    return [[fill] * width for _ in range(height)]


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour


def hero():
    p = canvas(16, 16)
    rect(p, 4, 3, 12, 14, (70, 160, 230, 255))   # body
    rect(p, 4, 3, 12, 5, (40, 110, 190, 255))    # cap
    rect(p, 12, 4, 14, 5, (40, 110, 190, 255))   # cap peak: faces right
    rect(p, 9, 6, 11, 8, (255, 255, 255, 255))   # eye
    rect(p, 10, 6, 11, 8, (20, 20, 30, 255))
    rect(p, 4, 14, 7, 16, (50, 50, 60, 255))     # feet
    rect(p, 9, 14, 12, 16, (50, 50, 60, 255))
    return p


def coin_sheet():
    widths = [12, 8, 2, 8]
    p = canvas(64, 16)
    frames = []
    for i, w in enumerate(widths):
        x0 = i * 16 + (16 - w) // 2
        rect(p, x0, 2, x0 + w, 14, (250, 200, 40, 255))
        if w > 4:
            rect(p, x0 + 1, 3, x0 + 2, 13, (255, 240, 150, 255))
        frames.append({"name": f"Spin{i}", "x": i * 16, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5]})
    return p, frames


def tiles():
    # Four columns, two rows: grass, dirt, brick, stone; arrow, crate, water, lamp post.
    p = canvas(64, 32)
    rect(p, 0, 0, 16, 16, (120, 80, 50, 255))
    rect(p, 0, 0, 16, 5, (80, 180, 70, 255))
    rect(p, 16, 0, 32, 16, (120, 80, 50, 255))
    for y, x in [(3, 20), (9, 26), (12, 19)]:
        rect(p, x, y, x + 2, y + 2, (95, 60, 40, 255))
    rect(p, 32, 0, 48, 16, (170, 70, 60, 255))
    for y in (0, 7, 15):
        rect(p, 32, y, 48, y + 1, (110, 40, 40, 255))
    rect(p, 40, 0, 41, 7, (110, 40, 40, 255))
    rect(p, 35, 8, 36, 15, (110, 40, 40, 255))
    rect(p, 48, 0, 64, 16, (130, 130, 140, 255))
    rect(p, 49, 1, 63, 15, (150, 150, 160, 255))
    rect(p, 0, 16, 16, 32, (60, 60, 80, 255))     # arrow pointing right, on its top half
    rect(p, 2, 19, 10, 21, (240, 220, 90, 255))
    rect(p, 10, 17, 12, 23, (240, 220, 90, 255))
    rect(p, 12, 18, 13, 22, (240, 220, 90, 255))
    rect(p, 16, 16, 32, 32, (160, 110, 50, 255))
    rect(p, 18, 18, 30, 30, (190, 140, 70, 255))
    rect(p, 32, 16, 48, 32, (40, 90, 200, 200))
    rect(p, 54, 16, 58, 32, (60, 60, 60, 255))
    rect(p, 52, 16, 60, 20, (255, 230, 140, 255))
    return p


def spark():
    p = canvas(8, 8)
    for y in range(8):
        for x in range(8):
            d = ((x - 3.5) ** 2 + (y - 3.5) ** 2) ** 0.5 / 4.0
            p[y][x] = (255, 255, 255, max(0, int(round((1.0 - d) * 255))) if d < 1.0 else 0)
    return p


def test_quad():
    # Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    p = canvas(4, 4)
    rect(p, 0, 0, 2, 2, (255, 0, 0, 255))
    rect(p, 2, 0, 4, 2, (0, 255, 0, 255))
    rect(p, 0, 2, 2, 4, (0, 0, 255, 255))
    rect(p, 2, 2, 4, 4, (255, 255, 255, 255))
    frames = [{"name": "Red", "x": 0, "y": 0, "w": 2, "h": 2},
              {"name": "Green", "x": 2, "y": 0, "w": 2, "h": 2},
              {"name": "Corner", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0, 0]}]
    return p, frames


def main():
    gallery = ROOT / "assets" / "sprites" / "gallery"
    write_png(gallery / "hero.png", hero())
    coins, coin_frames = coin_sheet()
    write_png(gallery / "coin.png", coins)
    write_sheet(gallery / "coin.json", coin_frames)
    write_png(gallery / "tiles.png", tiles())
    write_png(gallery / "spark.png", spark())
    fixtures = ROOT / "tests" / "engine" / "render" / "fixtures" / "sprites" / "test"
    quad, quad_frames = test_quad()
    write_png(fixtures / "quad.png", quad)
    write_sheet(fixtures / "quad.json", quad_frames)


if __name__ == "__main__":
    main()
