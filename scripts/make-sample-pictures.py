#!/usr/bin/python3
"""Writes a small order of print files (JPEG and PNG with resolutions, a subfolder,
a file that is not a picture) into FOLDER, for screenshots and trying the program."""
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw

SAMPLES = [
    ("IMG_2.jpg", (3000, 4500), 300), ("IMG_10.jpg", (3000, 4500), 300),
    ("海报_A2.jpg", (4961, 7016), 300), ("证件照.jpg", (390, 567), 300),
    ("IMG_11.jpg", (1200, 1800), 72), ("全家福.png", (7200, 4800), 240),
    ("精修/婚纱_01.jpg", (3600, 5400), 300), ("精修/婚纱_02.jpg", (3600, 5400), 300),
    ("精修/婚纱_03.jpg", (5400, 3600), 300),
]


def main() -> None:
    base = Path(sys.argv[1])
    random.seed(3)
    for name, (w, h), dpi in SAMPLES:
        path = base / name
        path.parent.mkdir(parents=True, exist_ok=True)
        im = Image.new("RGB", (w // 10, h // 10), tuple(random.randint(60, 220) for _ in range(3)))
        ImageDraw.Draw(im).ellipse((w // 40, h // 40, w // 20, h // 20), fill=(250, 200, 50))
        im = im.resize((w, h))
        if name.endswith(".png"):
            im.save(path, dpi=(dpi, dpi))
        else:
            im.save(path, dpi=(dpi, dpi), quality=60)
    (base / "说明.txt").write_text("not a picture\n")


if __name__ == "__main__":
    main()
