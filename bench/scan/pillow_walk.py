#!/usr/bin/python3
# The reference header walk: every file under FOLDER in sorted order, opened
# lazily with Pillow for its size and resolution, in one Python thread.
# Prints the number of pictures measured.
import os
import sys

from PIL import Image


def main(root):
    found = 0
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            try:
                with Image.open(os.path.join(folder, name)) as image:
                    image.size
                    image.info.get("dpi")
                    found += 1
            except Exception:
                pass
    print(found)


if __name__ == "__main__":
    main(sys.argv[1])
