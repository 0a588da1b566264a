#!/usr/bin/env python3
"""Writes the shop's item icons and previews (PNG) from the catalogue's colours.

Run from this folder: python3 make_pictures.py. Needs nothing beyond the standard library.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngwrite import rgb, write_png  # noqa: E402

FABRICS = [  # name, colour, pattern, ink
    ("cream_cotton", "#F4ECDF", "solid", None),
    ("peach_linen", "#FFC8A2", "solid", None),
    ("lemon_gingham", "#FFE27A", "check", "#FFFFFF"),
    ("sky_polka", "#9AD4FF", "dots", "#FFFFFF"),
    ("lilac_pinstripe", "#C9A7F5", "stripes", "#FFFFFF"),
    ("ruby_velvet", "#C2185B", "solid", None),
]
SPOOLS = [("rose", "#FF5C8A"), ("tangerine", "#FF9A3D"), ("mint", "#4CD3A0"),
          ("ocean", "#2F80ED"), ("orchid", "#9B51E0"), ("golden", "#F2C94C")]
RUNWAYS = [("blush", "#F7C6D9"), ("ivory", "#FFF6E5"), ("lavender", "#D9C8F5"),
           ("aqua", "#A8E6E2"), ("champagne", "#F1DDB0"), ("midnight", "#2C2F4A")]


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def pattern_colour(x, y, size, colour, pattern, ink):
    cell = size / 4.0
    if pattern == "check" and ((int(x // cell) + int(y // cell)) % 2 == 0):
        return tuple((a + b) // 2 for a, b in zip(colour, ink))
    if pattern == "dots":
        cx, cy = (x % cell) - cell / 2, (y % cell) - cell / 2
        if cx * cx + cy * cy < (cell * 0.25) ** 2:
            return ink
    if pattern == "stripes" and int(x // (cell / 2)) % 2 == 0 and (x % (cell / 2)) < cell / 8:
        return ink
    return colour


def rounded(x, y, w, h, r):
    dx = max(r - x, 0, x - (w - 1 - r))
    dy = max(r - y, 0, y - (h - 1 - r))
    return dx * dx + dy * dy <= r * r


def fabric(name, colour, pattern, ink):
    c, k = rgb(colour), rgb(ink) if ink else None
    def icon(x, y):
        if not rounded(x, y, 128, 128, 28):
            return (0, 0, 0, 0)
        return pattern_colour(x, y, 128, c, pattern, k) + (255,)
    write_png(f"pictures/fabric_{name}.png", 128, 128, icon)
    def dress(x, y):  # a dress on a soft card: bodice, waist and a flared skirt
        if not rounded(x, y, 256, 256, 40):
            return (0, 0, 0, 0)
        half = None
        if 40 <= y < 110:
            half = 30 + (y - 40) * 0.1
        elif 110 <= y < 226:
            half = 28 + (y - 110) * 0.75
        if half is not None and abs(x - 128) < half:
            col = pattern_colour(x, y, 128, c, pattern, k)
            return shade(col, 0.92 if x > 128 else 1.0) + (255,)
        return (250, 244, 248, 255)
    write_png(f"pictures/fabric_{name}_preview.png", 256, 256, dress)


def spool(name, colour):
    c = rgb(colour)
    wood = rgb("#D8A86B")
    def icon(x, y):
        d = math.hypot(x - 63.5, y - 63.5)
        if d > 62:
            return (0, 0, 0, 0)
        if d > 52:
            return wood + (255,)
        return shade(c, 1.0 - 0.25 * (d / 52)) + (255,)
    write_png(f"pictures/spool_{name}.png", 128, 128, icon)
    def preview(x, y):  # a standing spool: wooden flanges around a wound thread body
        if not rounded(x, y, 256, 256, 40):
            return (0, 0, 0, 0)
        if (36 <= y < 60 or 196 <= y < 220) and abs(x - 128) < 88:
            return shade(wood, 0.9 if y >= 196 else 1.0) + (255,)
        if 60 <= y < 196 and abs(x - 128) < 70:
            band = 1.0 - 0.3 * abs(x - 128) / 70 + (0.06 if (y // 8) % 2 else 0)
            return shade(c, band) + (255,)
        return (246, 246, 250, 255)
    write_png(f"pictures/spool_{name}_preview.png", 256, 256, preview)


def runway(name, colour):
    c = rgb(colour)
    def icon(x, y):
        if not rounded(x, y, 128, 128, 28):
            return (0, 0, 0, 0)
        return (c if abs(x - 64) < 44 else (255, 255, 255)) + (255,)
    write_png(f"pictures/runway_{name}.png", 128, 128, icon)
    def preview(x, y):  # the catwalk running away from the viewer
        if not rounded(x, y, 256, 256, 40):
            return (0, 0, 0, 0)
        half = 30 + (y / 255.0) * 90
        if abs(x - 128) < half:
            return c + (255,)
        if abs(x - 128) < half + 6:
            return (255, 255, 255, 255)
        return (120, 190, 120, 255) if y > 90 else (170, 215, 250, 255)
    write_png(f"pictures/runway_{name}_preview.png", 256, 256, preview)


if __name__ == "__main__":
    for f in FABRICS:
        fabric(*f)
    for s in SPOOLS:
        spool(*s)
    for r in RUNWAYS:
        runway(*r)
