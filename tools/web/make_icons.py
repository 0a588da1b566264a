#!/usr/bin/env python3
"""The page's icons for the home screen (web/page/icon-192.png, icon-512.png): the window icon of
content/ui/sprites/make_sprites.py drawn at the sizes a web app manifest asks for."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
sprites = os.path.join(root, "content", "ui", "sprites")
sys.path.insert(0, os.path.join(root, "content"))
from pngwrite import write_png  # noqa: E402

# The drawing functions only: the sprite script writes its own files when run.
source = open(os.path.join(sprites, "make_sprites.py")).read()
definitions = {"__file__": os.path.join(sprites, "make_sprites.py"), "__name__": "icons"}
exec(compile(source[:source.index("\nhere = ")], "make_sprites.py", "exec"), definitions)
for size in (192, 512):
    write_png(os.path.join(root, "web", "page", "icon-%d.png" % size), size, size, definitions["icon"](size))
