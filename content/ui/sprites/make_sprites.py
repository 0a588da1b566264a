#!/usr/bin/env python3
"""Writes the white nine-slice sprite of the buttons and panels (PNG). Images tint it with their
colour and draw it sliced: the corners keep their pixels, the edges and the middle stretch. One
sprite for all of them keeps a screen of buttons, panels and labels in one draw call.
Run from this folder: python3 make_sprites.py (standard library only).

  round.png  96 x 96, corners of radius 30; used with "border": 32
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


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "round.png"), 96, 96, sprite(96, 96, 30))
