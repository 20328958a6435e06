#!/usr/bin/env python3
"""The Pillow loop the browse benchmark compares with: one file after another,
draft mode (JPEG decoded at 1/2..1/8 scale), then thumbnail to the tile size."""
import sys
import time
from pathlib import Path

from PIL import Image

folder, width, height = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
files = sorted(p for p in folder.iterdir() if p.suffix.lower() in (".jpg", ".jpeg"))
start = time.perf_counter()
for path in files:
    with Image.open(path) as im:
        im.draft("RGB", (width, height))
        im.thumbnail((width, height))
print(f"pillow_loop files={len(files)} all_s={time.perf_counter() - start:.3f}")
