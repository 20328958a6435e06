#!/usr/bin/python3
"""Measures a corpus folder with tabulon's MeasurePicture and with other header
readers in one run, warm and cold cache, one thread and all cores, and prints
files per second and the ratios that matter.

Usage: compare.py BUILD_BIN_DIR CORPUS_DIR
"""
import json
import multiprocessing
import os
import subprocess
import sys
import time

from PIL import Image

Image.MAX_IMAGE_PIXELS = None  # print files are big; only the header is read


def corpus(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder))


def drop_cache(files):
    for path in files:
        fd = os.open(path, os.O_RDONLY)
        try:
            os.fdatasync(fd)
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def pillow_one(path):
    try:
        with Image.open(path) as im:
            return (im.size, im.info.get("dpi"))
    except Exception:
        return None


def pillow_chunk(paths):
    return sum(pillow_one(p) is not None for p in paths)


def split(files, parts):
    return [files[i::parts] for i in range(parts)]


def run_processes(commands):
    procs = [subprocess.Popen(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
             for c in commands]
    for p in procs:
        p.wait()


def timed(run, files, cold):
    if cold:
        drop_cache(files)
    else:
        run()  # fills the cache and warms up
    start = time.perf_counter()
    run()
    return len(files) / (time.perf_counter() - start)


def external(files, threads, argv):
    return lambda: run_processes([argv + part for part in split(files, threads)])


def main():
    bindir, folder = sys.argv[1], sys.argv[2]
    files = corpus(folder)
    cores = os.cpu_count() or 1
    results = {}

    env = dict(os.environ, TABULON_BENCH_CORPUS=folder)
    out = subprocess.run([os.path.join(bindir, "bench_measure"), "--benchmark_format=json",
                          "--benchmark_min_time=1"], env=env, check=True,
                         capture_output=True, text=True).stdout
    names = {0: "tabulon MeasurePicture", 1: "bare loop: open, read 4 KiB, close",
             2: "open, read 64 KiB, close"}
    for b in json.loads(out)["benchmarks"]:
        args = dict(part.split(":") for part in b["name"].split("/")[1:4])
        threads = "1" if args["threads"] == "1" else "all"
        key = (names[int(args["mode"])], "cold" if args["cold"] == "1" else "warm", threads)
        results[key] = b["items_per_second"]

    with multiprocessing.Pool(cores) as pool:
        pool.map(pillow_chunk, split(files, cores))  # start the workers
        for cold in (False, True):
            temp = "cold" if cold else "warm"
            results[("Pillow Image.open", temp, "1")] = timed(
                lambda: pillow_chunk(files), files, cold)
            results[("Pillow Image.open", temp, "all")] = timed(
                lambda: pool.map(pillow_chunk, split(files, cores)), files, cold)

    tools = {
        "identify -ping": ["identify", "-ping", "-format", "%w %h %x %y\n"],
        "exiftool -fast2 -n": ["exiftool", "-fast2", "-n", "-T", "-ImageWidth",
                               "-ImageHeight", "-XResolution", "-YResolution"],
    }
    for name, argv in tools.items():
        for cold in (False, True):
            temp = "cold" if cold else "warm"
            for threads, label in ((1, "1"), (cores, "all")):
                results[(name, temp, label)] = timed(external(files, threads, argv), files, cold)

    order = [names[0], "Pillow Image.open", "identify -ping", "exiftool -fast2 -n",
             names[1], names[2]]
    print(f"{len(files)} files, {cores} cores; files per second")
    print(f"| reader | warm, 1 thread | warm, all cores | cold, 1 thread | cold, all cores |")
    print("|---|---:|---:|---:|---:|")
    for name in order:
        cells = [results.get((name, t, c), 0) for t in ("warm", "cold") for c in ("1", "all")]
        print(f"| {name} | " + " | ".join(f"{v:,.0f}" for v in cells) + " |")

    ours = lambda t, c: results[(names[0], t, c)]
    print()
    print("| goal | ratio |")
    print("|---|---:|")
    print(f"| one thread / Pillow (≥ 5) | {ours('warm', '1') / results[('Pillow Image.open', 'warm', '1')]:.1f} |")
    print(f"| one thread / identify -ping (≥ 15) | {ours('warm', '1') / results[('identify -ping', 'warm', '1')]:.1f} |")
    print(f"| all cores / Pillow one thread (≥ 8) | {ours('warm', 'all') / results[('Pillow Image.open', 'warm', '1')]:.1f} |")
    print(f"| all cores / Pillow all cores | {ours('warm', 'all') / results[('Pillow Image.open', 'warm', 'all')]:.1f} |")
    print(f"| cold, 1 thread / reading 64 KiB cold (≥ 1) | {ours('cold', '1') / results[(names[2], 'cold', '1')]:.2f} |")
    print(f"| cold, all cores / reading 64 KiB cold (≥ 1) | {ours('cold', 'all') / results[(names[2], 'cold', 'all')]:.2f} |")
    print(f"| warm, 1 thread / bare 4 KiB loop | {ours('warm', '1') / results[(names[1], 'warm', '1')]:.2f} |")


if __name__ == "__main__":
    main()
