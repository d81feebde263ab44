"""Builds the theme's image package:  python3 -m theme_art OUTPUT.cpp [--png-dir DIRECTORY]"""

import argparse
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from . import catalog, package, sources


def rasterise(picture):
    command = ["rsvg-convert", "--format=png"]
    return subprocess.run(command, input=picture.svg().encode(), stdout=subprocess.PIPE, check=True).stdout


def main():
    parser = argparse.ArgumentParser(prog="theme_art", description=__doc__)
    parser.add_argument("output", type=Path, help="the C++ source to write")
    parser.add_argument("--png-dir", type=Path, help="also write each image there as NAME.png, to look at")
    arguments = parser.parse_args()

    ids = sources.shipped_image_ids()
    try:
        pictures = catalog.draw(ids)
    except catalog.Mismatch as error:
        sys.exit(f"theme_art: {error}")

    names = sorted(ids, key=ids.get)
    with ThreadPoolExecutor() as pool:
        pngs = list(pool.map(rasterise, (pictures[name] for name in names)))

    arguments.output.write_text(package.cpp_source([ids[name] for name in names], pngs))
    if arguments.png_dir:
        arguments.png_dir.mkdir(parents=True, exist_ok=True)
        for name, png in zip(names, pngs):
            (arguments.png_dir / f"{name}.png").write_bytes(png)


main()
