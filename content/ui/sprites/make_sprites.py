#!/usr/bin/env python3
"""Writes the white nine-slice sprite of the buttons and panels (PNG). Images tint it with their
colour and draw it sliced: the corners keep their pixels, the edges and the middle stretch. One
sprite for all of them keeps a screen of buttons, panels and labels in one draw call.
Run from this folder: python3 make_sprites.py (standard library only).

  round.png  96 x 96, corners of radius 30; used with "border": 32
  icon.png   64 x 64, the window's icon: a white dress on a pink rounded square
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from pngwrite import write_png  # noqa: E402


def rounded_distance(x, y, w, h, r):
    """Signed distance from the pixel centre to the edge of a w x h rectangle with round corners."""
    px, py = x + 0.5 - w / 2, y + 0.5 - h / 2
    qx, qy = abs(px) - (w / 2 - r), abs(py) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def sprite(w, h, r):
    def pixel(x, y):
        a = min(max(0.5 - rounded_distance(x, y, w, h, r), 0.0), 1.0)
        return (255, 255, 255, int(round(255 * a)))
    return pixel


def icon(size):
    """A white dress (bodice and flared skirt) on the game's pink, edges smoothed by coverage."""
    pink, white = (255, 92, 154), (255, 255, 255)

    def inside_dress(fx, fy):  # fx, fy in 0..1 from the top left
        dx = abs(fx - 0.5)
        if 0.20 <= fy <= 0.42:  # bodice: shoulders narrowing to the waist, a V neck
            if fy < 0.28 and dx < (0.28 - fy) * 0.9:
                return False
            return dx <= 0.15 - (fy - 0.20) / 0.22 * 0.08
        if 0.42 < fy <= 0.82:  # skirt, flaring out to the hem
            return dx <= 0.07 + ((fy - 0.42) / 0.40) ** 0.8 * 0.27
        return False

    def pixel(x, y):
        a = min(max(0.5 - rounded_distance(x, y, size, size, size * 0.22), 0.0), 1.0)
        samples = 4
        hits = sum(inside_dress((x + (i + 0.5) / samples) / size, (y + (j + 0.5) / samples) / size)
                   for i in range(samples) for j in range(samples))
        t = hits / (samples * samples)
        rgb = tuple(int(round(p + (w - p) * t)) for p, w in zip(pink, white))
        return rgb + (int(round(255 * a)),)
    return pixel


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "round.png"), 96, 96, sprite(96, 96, 30))
write_png(os.path.join(here, "icon.png"), 64, 64, icon(64))
