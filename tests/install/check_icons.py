#!/usr/bin/env python3
"""Checks the installed theme icons: each PNG has the size of its folder, is drawn
(opaque in the middle) and has transparent corners, as the SVG has."""
import pathlib
import sys

from PIL import Image

icons = pathlib.Path(sys.argv[1])
app_id = sys.argv[2]
failed = False
for size in (16, 22, 24, 32, 48, 64, 128, 256):
    path = icons / f"{size}x{size}" / "apps" / f"{app_id}.png"
    image = Image.open(path).convert("RGBA")
    problems = []
    if image.size != (size, size):
        problems.append(f"size {image.size}")
    if image.getpixel((0, 0))[3] != 0 or image.getpixel((size - 1, size - 1))[3] != 0:
        problems.append("corners not transparent")
    middle = image.getpixel((size // 2, size // 2))
    if middle[3] != 255:
        problems.append(f"middle not opaque {middle}")
    if len(set(image.getdata())) < 4:
        problems.append("too few colours for the picture")
    if problems:
        failed = True
        print(f"{path}: {', '.join(problems)}")
sys.exit(1 if failed else 0)
