#!/usr/bin/env python3
"""Writes the themes' pictures (PNG): each theme's list picture, a small screen in its colours,
and its header picture. Run from this folder: python3 make_pictures.py (standard library only)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngwrite import rgb, write_png  # noqa: E402

THEMES = [  # name, background, panel, accent
    ("blossom", "#FFE4EE", "#FFFFFF", "#FF5C8A"),
    ("ocean", "#D7F0FF", "#F4FBFF", "#2F80ED"),
    ("midnight", "#23243A", "#34365A", "#B38CFF"),
]


def rounded(x, y, w, h, r):
    dx = max(r - x, 0, x - (w - 1 - r))
    dy = max(r - y, 0, y - (h - 1 - r))
    return dx * dx + dy * dy <= r * r


for name, bg, panel, accent in THEMES:
    b, p, a = rgb(bg), rgb(panel), rgb(accent)
    def card(x, y):  # a phone screen: top bar, a panel with three tiles, a big button
        if not rounded(x, y, 180, 320, 24):
            return (0, 0, 0, 0)
        if y < 40:
            return a + (255,)
        if 70 <= y < 200 and 16 <= x < 164:
            if 90 <= y < 140 and any(26 + i * 46 <= x < 62 + i * 46 for i in range(3)):
                return a + (255,)
            return p + (255,)
        if 240 <= y < 284 and 40 <= x < 140:
            return a + (255,)
        return b + (255,)
    write_png(f"pictures/{name}.png", 180, 320, card)
    def header(x, y):  # a ribbon with a bow for the top of the screens
        if not rounded(x, y, 512, 96, 48):
            return (0, 0, 0, 0)
        stripe = (x // 24) % 2 == 0
        return (a if stripe else tuple((c + 255) // 2 for c in a)) + (255,)
    write_png(f"pictures/{name}_header.png", 512, 96, header)
