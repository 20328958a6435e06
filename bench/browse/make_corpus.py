#!/usr/bin/env python3
"""Camera-sized JPEGs (6000 x 4000, quality 92, about 7 MB) for the browse
benchmark: four distinct pictures with detail and noise, hard-linked under COUNT
names (every file is still opened and decoded on its own). Like a camera's, each
carries a 160 x 120 EXIF thumbnail (the 3:2 picture between black bars), unless
--no-thumbnail is given. Usage: make_corpus.py FOLDER COUNT [--no-thumbnail]"""
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter

folder, count = sys.argv[1], int(sys.argv[2])
thumbnails = "--no-thumbnail" not in sys.argv[3:]
os.makedirs(folder, exist_ok=True)
W, H = 6000, 4000
masters = []
for k in range(4):
    path = os.path.join(folder, f"master{k}.tmp")
    noise = Image.effect_noise((W // 4, H // 4), 40 + 10 * k).convert("RGB")
    im = noise.resize((W, H), Image.BILINEAR)
    draw = ImageDraw.Draw(im)
    for i in range(0, W, 150 + 30 * k):
        draw.line([(i, 0), (W - i, H)], fill=(200 - i % 200, 40 * k, i % 255), width=9)
    im = Image.blend(im, Image.effect_noise((W, H), 30).convert("RGB"), 0.2)
    im = im.filter(ImageFilter.SMOOTH)
    im.save(path, "JPEG", quality=92)
    if thumbnails:
        thumb = Image.new("RGB", (160, 120))
        thumb.paste(im.resize((160, 107), Image.BILINEAR), (0, 6))
        thumb_path = path + ".thumb.jpg"
        thumb.save(thumb_path, "JPEG", quality=85)
        subprocess.run(["exiftool", "-q", "-overwrite_original", f"-ThumbnailImage<={thumb_path}", path],
                       check=True)
        os.remove(thumb_path)
    masters.append(path)
for i in range(count):
    os.link(masters[i % len(masters)], os.path.join(folder, f"IMG_{i + 1:04d}.JPG"))
for m in masters:
    os.remove(m)
